// Layout: the layout pass's inputs gathered from the grid and its result
// applied (widths, bars, ranges, the layout stored); the measuring behind
// automatic widths; the column-border drag, which changes widths the same
// direct way; and the notices that make the column positions stale.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "IntRange.h"
#include "LayoutPass.h"
#include "ScopedChange.h"
#include "SmartGrid.h"

int TvxSmartGrid::EffectiveHeaderLines() const { return LaidOutHeaderLines(FHeaderLine); }

// Showing or hiding a bar changes the client size, and the platform runs
// the layout again from inside the step that shows it; that pass finds the
// result it is inside of. The host hears of the outermost pass once it has
// ended.
void TvxSmartGrid::UpdateLayout() {
  {
    TScopedChange<int> Depth(FLayoutDepth, FLayoutDepth + 1);
    ApplyLayout(LayoutPass(LayoutInput()));
  }
  if (FLayoutDepth == 0) Tell([](TGridListener& L) { L.LayoutChanged(); });
}

TLayoutInput TvxSmartGrid::LayoutInput() {
  TLayoutInput In;
  In.GutterKind = FGutterKind;
  In.GutterWidth = FGutterWidth;
  In.HeaderLine = FHeaderLine;
  In.RowStep = RowStep();
  In.RowCount = RowCount();
  In.ShowFooter = FShowFooter;
  In.FitToWidth = FFitToWidth;
  In.SizingCol = FSizingCol;
  In.AutoColWidth = FAutoColWidth;
  In.DefColWidth = FDefColWidth;
  In.Columns = FColumns.get();
  In.ColumnsTotal = FPositions.WideLeft(ColCount());
  if (FAutoColWidth && FirstVisibleCol() >= 0) {
    Canvas().Font().Assign(&Font());
    In.MeasuredWidth = [this](int Index) { return MeasureColumnWidth(Index); };
  }
  auto Size = [this](bool Horz, bool Vert) {
    const TRect Area = ClientAreaWith(Horz, Vert);
    return TClientSize{Area.Width(), Area.Height()};
  };
  In.Client = {Size(false, false), Size(true, true)};
  In.Shown = FBarsShowing.value_or(TScrollBars{ScrollBarVisible(SB_HORZ), ScrollBarVisible(SB_VERT)});
  In.Previous = FLayout;
  return In;
}

// The widths go straight into the columns, the layout is stored, then the
// bars are shown and given their ranges. The positions are read back for
// the ranges: the size change a bar brings scrolls the current cell into
// view.
void TvxSmartGrid::ApplyLayout(const TLayoutResult& R) {
  for (std::size_t I = 0; I < R.Columns.size() && int(I) < ColCount(); ++I)
    FColumns->Items(int(I))->SetWidthDirect(R.Columns[I].Width);
  StoreLayout(R.Layout);
  ShowScrollBars(R.Bars.Horz, R.Bars.Vert);
  // A pass that bars being shown run is part of the pass showing them: that
  // one forgets SizingCol, once every pass of it has spared the column.
  if (R.Fitted && !FBarsShowing) FSizingCol = -1;
  if (!R.NoVisibleColumn) {
    UpdateScrollBar(SB_HORZ, FLayout.MaxScrollX, FLayout.ScrollX, SIF_RANGE | SIF_POS);
    UpdateScrollBar(SB_VERT, FLayout.MaxScrollY, FLayout.ScrollY, SIF_RANGE | SIF_POS);
  }
  PlaceEditor();
}

// The bands and limits as the pass left them; the positions through the
// funnel.
void TvxSmartGrid::StoreLayout(const TGridLayout& Layout) {
  const int X = FLayout.ScrollX, Y = FLayout.ScrollY;
  FLayout = Layout;
  FLayout.ScrollX = X;
  FLayout.ScrollY = Y;
  ScrollTo({true, true, Layout.ScrollX, Layout.ScrollY}, TScrollRule::Layout);
}

// Measuring happens in the grid's font, on a canvas of its own (the same
// widths as the grid's canvas in that font); each column keeps a record of
// its widths until its cells change other than through the cell store, or
// the font changes.
int TvxSmartGrid::MeasureColumnWidth(int Index) { return FColumns->Items(Index)->MeasuredWidth(); }

int TvxSmartGrid::MeasureText(const std::string& Text) const {
  if (!FMeasureCanvas) {
    FMeasureCanvas = std::make_unique<TCanvas>();
    FMeasureCanvas->Font().Assign(&Font());
  }
  return FMeasureCanvas->TextWidth(Text);
}

// ---------------------------------------------------------------------------
// Scroll bars

void TvxSmartGrid::UpdateScrollBar(int Bar, int RangeMax, int Pos, unsigned Mask) {
  SetScrollInfo(Bar, TScrollInfo{28, Mask, 0, RangeMax, 0, Pos, 0}, true);
}

// A layout pass that the size change of the first bar runs reads the bars
// being shown, not the half-way state.
void TvxSmartGrid::ShowScrollBars(bool Horz, bool Vert) {
  TScopedChange<std::optional<TScrollBars>> Showing(FBarsShowing, TScrollBars{Horz, Vert});
  ShowScrollBar(SB_HORZ, Horz);
  ShowScrollBar(SB_VERT, Vert);
}

// ---------------------------------------------------------------------------
// Column borders dragged with the mouse

// Resizes ResizeCol to reach client x X, never below 5 pixels. Under
// FitToWidth the total stays fixed: the next visible column gives or takes the
// difference, and the last visible column, which has no such neighbour, is
// not resized at all. The widths go straight in, then one layout and one
// repaint right of the gutter.
void TvxSmartGrid::ResizeColumnTo(int X) {
  if (ResizeCol() < 0 || ResizeCol() >= ColCount()) return;
  const int OldUsedWidth = FLayout.UsedWidth;
  const int W = Saturate(std::max<TWide>(5, TWide(FLayout.ScrollX) + X - ResizeColLeft() - FLayout.GutterPixels));
  TvxSmartColumn* Column = FColumns->Items(ResizeCol());
  if (!FFitToWidth) {
    Column->SetWidthDirect(W);
  } else {
    const int NextIndex = NextVisibleCol(ResizeCol());
    if (NextIndex == ResizeCol() || !Column->Visible()) return;
    TvxSmartColumn* Next = FColumns->Items(NextIndex);
    const TWide Shared = TWide(ClientWidth()) - FLayout.GutterPixels -
                         (TWide(VisibleColumnsWidth()) - Column->Width() - Next->Width());
    if (Shared > 10) {
      Column->SetWidthDirect(W);
      Next->SetWidthDirect(Saturate(Shared - W));
      if (Next->Width() < 5) {
        Column->SetWidthDirect(Saturate(Shared - 5));
        Next->SetWidthDirect(5);
      }
    }
  }
  UpdateLayout();
  InvalidateFromX(FLayout.GutterPixels);
  // The footer's filler starts at the columns' right edge; where that lies,
  // before or after the drag, no further than the gutter (columns of no or
  // negative width), the filler's outline stands left of the band
  // repainted above.
  const int LeastUsedWidth = std::min(OldUsedWidth, FLayout.UsedWidth);
  if (FShowFooter && LeastUsedWidth <= FLayout.GutterPixels)
    InvalidateRect(SaturatedRect(TWide(LeastUsedWidth) - 1, 0, FLayout.GutterPixels, ClientHeight()), false);
}

// ---------------------------------------------------------------------------
// The columns' notices that concern the layout

void TvxSmartGrid::ColumnExtentsChanged() {
  FPositions.Invalidate();
  ++FColumnSetChanges;
}

void TvxSmartGrid::ColumnWidthChanged(int Index, int OldWidth, int NewWidth) {
  FPositions.WidthChanged(FColumns->Items(Index)->Visible(), OldWidth, NewWidth);
  ++FWidthChanges;
}

// The next fitting pass leaves the width of a column just shown or hidden alone.
void TvxSmartGrid::ColumnVisibilityChanging(int Index) {
  FSizingCol = Index;
  FSizingColumnID = FColumns->Items(Index)->ID();
}

// SizingCol names the column by its index: once that column is deleted or
// moved, the index would name another one, and no column is spared.
void TvxSmartGrid::ForgetSizingColIfGone() {
  if (FSizingCol != -1 && !ColumnIs(FSizingCol, FSizingColumnID)) FSizingCol = -1;
}
