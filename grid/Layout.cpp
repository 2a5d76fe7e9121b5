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
#include "SmartGridPrivate.h"

int TvxSmartGridPrivate::EffectiveHeaderLines() const { return LaidOutHeaderLines(FHeaderLine); }

// Showing or hiding a bar changes the client size, and the platform runs
// the layout again from inside the step that shows it; that pass finds the
// result it is inside of. The host hears of the outermost pass once it has
// ended.
void TvxSmartGrid::UpdateLayout() {
  {
    TScopedChange<int> Depth(D->FLayoutDepth, D->FLayoutDepth + 1);
    D->ApplyLayout(LayoutPass(D->LayoutInput()));
  }
  if (D->FLayoutDepth == 0) D->Tell([](TGridListener& L) { L.LayoutChanged(); });
}

TLayoutInput TvxSmartGridPrivate::LayoutInput() {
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
  In.FixedCols = FFixedCols;
  In.FixedRows = FFixedRows;
  In.Columns = FColumns.get();
  In.ColumnsTotal = FPositions.WideLeft(ColCount());
  if (FAutoColWidth && FirstVisibleCol() >= 0) {
    Q.Canvas().Font().Assign(&Q.Font());
    In.MeasuredWidth = [this](int Index) { return Q.MeasureColumnWidth(Index); };
  }
  auto Size = [this](bool Horz, bool Vert) {
    const TRect Area = Q.ClientAreaWith(Horz, Vert);
    return TClientSize{Area.Width(), Area.Height()};
  };
  In.Client = {Size(false, false), Size(true, true)};
  In.Shown = FBarsShowing.value_or(TScrollBars{Q.ScrollBarVisible(SB_HORZ), Q.ScrollBarVisible(SB_VERT)});
  In.Previous = FLayout;
  return In;
}

// The widths go straight into the columns, the layout is stored, then the
// bars are shown and given their ranges. The positions are read back for
// the ranges: the size change a bar brings scrolls the current cell into
// view.
void TvxSmartGridPrivate::ApplyLayout(const TLayoutResult& R) {
  for (std::size_t I = 0; I < R.Columns.size() && int(I) < ColCount(); ++I)
    FColumns->Items(int(I))->SetWidthDirect(R.Columns[I].Width);
  StoreLayout(R.Layout);
  Q.ShowScrollBars(R.Bars.Horz, R.Bars.Vert);
  // A pass that bars being shown run is part of the pass showing them: that
  // one forgets SizingCol, once every pass of it has spared the column.
  if (R.Fitted && !FBarsShowing) FSizingCol = -1;
  if (!R.NoVisibleColumn) {
    Q.UpdateScrollBar(SB_HORZ, FLayout.MaxScrollX, FLayout.ScrollX, SIF_RANGE | SIF_POS);
    Q.UpdateScrollBar(SB_VERT, FLayout.MaxScrollY, FLayout.ScrollY, SIF_RANGE | SIF_POS);
  }
  PlaceEditor();
}

// The bands and limits as the pass left them; the positions through the
// funnel.
void TvxSmartGridPrivate::StoreLayout(const TGridLayout& Layout) {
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
int TvxSmartGrid::MeasureColumnWidth(int Index) {
  if (D->FSource) return D->MeasureShownRows(Index);
  return D->FColumns->Items(Index)->MeasuredWidth();
}

// A data source hands over the rows in view only: they are what its columns
// are measured by, each time the grid lays out (after a change of the
// source's rows or columns, a resize), not as the view scrolls.
int TvxSmartGridPrivate::MeasureShownRows(int Index) const {
  const TvxSmartColumn* Column = FColumns->Items(Index);
  const TGridGeometry G = Geometry();
  int Widest = TvxSmartColumn::LeastMeasure;
  for (TPart Part : {TPart::Frozen, TPart::Scrolling}) {
    int First, Last;
    G.VisibleRows(FLayout.CellArea, First, Last, Part);
    if (First > Last) continue;
    FCells->Prefetch(First, Last);
    for (int R = First; R <= Last; ++R) Widest = std::max(Widest, Column->Measure(FCells->Text(Index, R)));
  }
  return Widest;
}

int TvxSmartGridPrivate::MeasureText(const std::string& Text) const {
  if (!FMeasureCanvas) {
    FMeasureCanvas = std::make_unique<TCanvas>();
    FMeasureCanvas->Font().Assign(&Q.Font());
  }
  return FMeasureCanvas->TextWidth(Text);
}

// ---------------------------------------------------------------------------
// Geometry, as the program asks for it: the one value's answers

TGridGeometry TvxSmartGrid::Geometry() const { return D->Geometry(); }
int TvxSmartGrid::ColumnLeft(int Index) const { return D->FPositions.Left(Index); }
int TvxSmartGrid::VisibleColumnsWidth() const { return D->FPositions.Left(D->ColCount()); }

TRect TvxSmartGrid::CellRect(int Col, int Row) const {
  if (Col != -1 && Row != -1) D->FColumns->Items(Col);
  return D->Geometry().CellRect(Col, Row);
}

TRect TvxSmartGrid::CellClientRect(int Col, int Row) const {
  if (Col != -1 && Row != -1) D->FColumns->Items(Col);
  return D->Geometry().CellClientRect(Col, Row);
}

TRect TvxSmartGrid::ContentToClient(const TRect& R) const { return D->Geometry().ContentToClient(R); }
TRect TvxSmartGrid::RangeClientRect(const TRect& Range) const { return D->Geometry().RangeClientRect(Range); }
TPoint TvxSmartGrid::CellAtPos(int X, int Y) const { return D->Geometry().CellAtPos(X, Y); }
int TvxSmartGrid::ColumnAtX(int X) const { return D->Geometry().ColumnAtX(X); }
int TvxSmartGrid::RowAtY(int Y) const { return D->Geometry().RowAtY(Y); }
TRect TvxSmartGrid::FooterCellRect(int Col) const { return D->Geometry().FooterCellRect(Col); }
TRect TvxSmartGrid::HeaderBlockRect(const THeaderInfo& B) const { return D->Geometry().HeaderBlockRect(B.Rc); }

// ---------------------------------------------------------------------------
// Scroll bars

void TvxSmartGrid::UpdateScrollBar(int Bar, int RangeMax, int Pos, unsigned Mask) {
  SetScrollInfo(Bar, TScrollInfo{28, Mask, 0, RangeMax, 0, Pos, 0}, true);
}

// A layout pass that the size change of the first bar runs reads the bars
// being shown, not the half-way state.
void TvxSmartGrid::ShowScrollBars(bool Horz, bool Vert) {
  TScopedChange<std::optional<TScrollBars>> Showing(D->FBarsShowing, TScrollBars{Horz, Vert});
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
void TvxSmartGridPrivate::ResizeColumnTo(int X) {
  if (FNav.ResizeCol() < 0 || FNav.ResizeCol() >= ColCount()) return;
  const int OldUsedWidth = FLayout.UsedWidth;
  const int W = Saturate(std::max<TWide>(5, TWide(X) - Geometry().ClientX(FNav.ResizeCol(), FNav.ResizeColLeft())));
  TvxSmartColumn* Column = FColumns->Items(FNav.ResizeCol());
  if (!FFitToWidth) {
    Column->SetWidthDirect(W);
  } else {
    const int NextIndex = NextVisibleCol(FNav.ResizeCol());
    if (NextIndex == FNav.ResizeCol() || !Column->Visible()) return;
    TvxSmartColumn* Next = FColumns->Items(NextIndex);
    const TWide Shared = TWide(Q.ClientWidth()) - FLayout.GutterPixels -
                         (TWide(Q.VisibleColumnsWidth()) - Column->Width() - Next->Width());
    if (Shared > 10) {
      Column->SetWidthDirect(W);
      Next->SetWidthDirect(Saturate(Shared - W));
      if (Next->Width() < 5) {
        Column->SetWidthDirect(Saturate(Shared - 5));
        Next->SetWidthDirect(5);
      }
    }
  }
  Q.UpdateLayout();
  Q.InvalidateFromX(FLayout.GutterPixels);
  // The footer's filler starts at the columns' right edge; where that lies,
  // before or after the drag, no further than the gutter (columns of no or
  // negative width), the filler's outline stands left of the band
  // repainted above.
  const int LeastUsedWidth = std::min(OldUsedWidth, FLayout.UsedWidth);
  if (FShowFooter && LeastUsedWidth <= FLayout.GutterPixels)
    Q.InvalidateRect(SaturatedRect(TWide(LeastUsedWidth) - 1, 0, FLayout.GutterPixels, Q.ClientHeight()), false);
}

// ---------------------------------------------------------------------------
// The columns' notices that concern the layout

void TvxSmartGridPrivate::ColumnExtentsChanged() {
  FPositions.Invalidate();
  ++FColumnSetChanges;
}

void TvxSmartGridPrivate::ColumnWidthChanged(int Index, int OldWidth, int NewWidth) {
  FPositions.WidthChanged(FColumns->Items(Index)->Visible(), OldWidth, NewWidth);
  ++FWidthChanges;
}

// The next fitting pass leaves the width of a column just shown or hidden alone.
void TvxSmartGridPrivate::ColumnVisibilityChanging(int Index) {
  FSizingCol = Index;
  FSizingColumnID = FColumns->Items(Index)->ID();
}

// SizingCol names the column by its index: once that column is deleted or
// moved, the index would name another one, and no column is spared.
void TvxSmartGridPrivate::ForgetSizingColIfGone() {
  if (FSizingCol != -1 && !ColumnIs(FSizingCol, FSizingColumnID)) FSizingCol = -1;
}
