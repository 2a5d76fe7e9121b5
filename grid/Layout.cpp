// Layout: the one recalculation of every derived layout value, with the
// automatic and fitted column widths and the scroll bars; the column-border
// drag, which changes widths the same direct way; and the notices that make
// the column positions stale.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "IntRange.h"
#include "ScopedChange.h"
#include "SmartGrid.h"

namespace {

// Showing or hiding a scroll bar changes the client size, which runs the
// layout again from inside itself. Passes settle within a few levels; the
// limit only guards against a pathological see-saw.
constexpr int MaxLayoutDepth = 8;

// Header lines beyond this are not laid out or built: a runaway HeaderLine
// must not exhaust memory.
constexpr int MaxHeaderLines = 1024;

}  // namespace

// The header lines that are laid out and built: HeaderLine, at least 0.
int TvxSmartGrid::EffectiveHeaderLines() const { return std::clamp(FHeaderLine, 0, MaxHeaderLines); }

// The host hears of the outermost pass once it has ended.
void TvxSmartGrid::UpdateLayout() {
  if (FLayoutDepth >= MaxLayoutDepth) return;
  {
    TScopedChange<int> Depth(FLayoutDepth, FLayoutDepth + 1);
    LayOut();
  }
  if (FLayoutDepth == 0) Tell([](TGridListener& L) { L.LayoutChanged(); });
}

void TvxSmartGrid::LayOut() {
  if (FirstVisibleCol() < 0) {
    FLayout.HeaderHeight = FLayout.GutterPixels = FLayout.ColumnsWidth = FLayout.RowsHeight = 0;
    ShowScrollBars(false, false);
    PlaceEditor();
    return;
  }
  if (FAutoColWidth) ApplyAutoColWidths();

  const int H = RowStep();
  const TWide FooterRow = FShowFooter ? H : 0;
  FLayout.GutterPixels = FGutterKind != gkNone ? std::max(0, FGutterWidth) : 0;
  FLayout.HeaderHeight = Saturate(TWide(EffectiveHeaderLines()) * H);
  FLayout.RowsHeight = Saturate(TWide(std::max(0, RowCount())) * H);

  // Both taken before this pass shows or hides a scroll bar.
  const TWide AvailWidth = TWide(ClientWidth()) - FLayout.GutterPixels;
  const TWide AvailHeight = TWide(ClientHeight()) - FLayout.HeaderHeight - FooterRow;

  // The columns' total in 64 bits: widths near the int range's ends may
  // sum beyond it, and the comparisons and the fitting use the true sum.
  if (FFitToWidth) {
    FitColumnsToWidth(AvailWidth);
    FFitFilledTheWidth = ColumnsTotal() == AvailWidth;
    FSizingCol = -1;
  }
  const TWide Fitted = ColumnsTotal();
  FLayout.ColumnsWidth = Saturate(Fitted);

  if (Fitted < AvailWidth) FLayout.ScrollX = 0;
  if (FLayout.RowsHeight < AvailHeight) FLayout.ScrollY = 0;
  const TBars Bars = SettledBars({Fitted > AvailWidth, FLayout.RowsHeight > AvailHeight});
  ShowScrollBars(Bars.Horz, Bars.Vert);
  // The passes run inside may have fitted the columns to a narrower client.
  // A grid without a window runs none (its bars change no window): its
  // columns are fitted here to the width the bars leave, as that pass would.
  if (FFitToWidth) {
    const TWide Now = TWide(ClientWidth()) - FLayout.GutterPixels;
    if (Now != AvailWidth && ColumnsTotal() != Now) {
      FitColumnsToWidth(Now);
      FFitFilledTheWidth = ColumnsTotal() == Now;
    }
  }
  const TWide Total = ColumnsTotal();
  FLayout.ColumnsWidth = Saturate(Total);

  // From here on the client size is read afresh: the bars may have changed
  // it, and the passes run inside ShowScrollBars have settled them.
  const TWide CW = ClientWidth();
  const TWide CH = ClientHeight();
  FLayout.MaxScrollX = Saturate(std::max<TWide>(0, Total - CW + FLayout.GutterPixels));
  FLayout.MaxScrollY = RoundUpToRow(std::max<TWide>(0, FLayout.RowsHeight - CH + FLayout.HeaderHeight + FooterRow), H);

  if (FShowFooter) {
    FLayout.FooterTop = ScrollBarVisible(SB_VERT) ? Saturate((CH / H - 1) * H - 1)
                                           : Saturate((TWide(EffectiveHeaderLines()) + std::max(0, RowCount())) * H - 1);
  }

  FLayout.ScrollX = std::clamp(FLayout.ScrollX, 0, FLayout.MaxScrollX);
  FLayout.ScrollY = std::clamp(FLayout.ScrollY, 0, FLayout.MaxScrollY);
  UpdateScrollBar(SB_HORZ, FLayout.MaxScrollX, FLayout.ScrollX, SIF_RANGE | SIF_POS);
  UpdateScrollBar(SB_VERT, FLayout.MaxScrollY, FLayout.ScrollY, SIF_RANGE | SIF_POS);

  FLayout.UsedWidth = Saturate(std::min<TWide>(CW, Total + FLayout.GutterPixels));
  FLayout.UsedHeight = Saturate(std::min<TWide>(CH, TWide(FLayout.RowsHeight) + FLayout.HeaderHeight + FooterRow));
  FLayout.CellArea = Rect(FLayout.GutterPixels, FLayout.HeaderHeight, int(CW), FShowFooter ? FLayout.FooterTop : int(CH));
  PlaceEditor();
}

// The bars a pass would ask for if the given bars were shown. Once the
// fitting pass has made the columns fill the width, the pass that another
// width brings fits them to that one too while a column can take part, so
// then no horizontal bar is needed at any width. A pass that could not fill
// it (the column just shown or hidden is not narrowed) leaves the columns as
// wide as they are, and they need the bar if they are wider.
TvxSmartGrid::TBars TvxSmartGrid::BarsNeededWith(TBars Shown) const {
  const TRect Area = ClientAreaWith(Shown.Horz, Shown.Vert);
  const TWide AvailWidth = TWide(Area.Width()) - FLayout.GutterPixels;
  const TWide AvailHeight = TWide(Area.Height()) - FLayout.HeaderHeight - (FShowFooter ? RowStep() : 0);
  bool Fits = false;
  for (int I = 0; FFitToWidth && FFitFilledTheWidth && I < ColCount() && !Fits; ++I)
    Fits = FColumns->Items(I)->Visible() && FColumns->Items(I)->CanResize();
  return {!Fits && ColumnsTotal() > AvailWidth, FLayout.RowsHeight > AvailHeight};
}

// The bars to show. Showing the bars a pass asks for changes the client
// size, and the next pass asks again; usually that settles at once. But where
// the content fits the client only without any bar, one bar calls for the
// other and that one calls for neither: one bar against the other, for
// ever. Then both are shown, which is consistent (each is needed once the
// other is there); every other decision is followed to where it settles.
TvxSmartGrid::TBars TvxSmartGrid::SettledBars(TBars Decision) const {
  TBars Previous{ScrollBarVisible(SB_HORZ), ScrollBarVisible(SB_VERT)};
  TBars Bars = Decision;
  for (int Step = 0; Step < 4; ++Step) {
    const TBars Next = BarsNeededWith(Bars);
    if (Next == Bars) return Bars;
    if (Next == Previous) return {Bars.Horz || Next.Horz, Bars.Vert || Next.Vert};
    Previous = Bars;
    Bars = Next;
  }
  return {true, true};
}

// M rounded up to a whole multiple of the row height (down, when the
// rounded value would not fit the scroll range).
int TvxSmartGrid::RoundUpToRow(TWide M, int H) {
  const TWide Rows = M / H + (M % H > 0 ? 1 : 0);
  return int(std::min<TWide>(Rows, INT_MAX / H) * H);
}

void TvxSmartGrid::ApplyAutoColWidths() {
  Canvas().Font().Assign(&Font());
  for (int I = 0; I < ColCount(); ++I)
    FColumns->Items(I)->SetWidthDirect(std::max(FDefColWidth, MeasureColumnWidth(I)));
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

// Stretches or squeezes the columns until they fill AvailWidth exactly. The
// widths are those of a pass that moves one pixel at a time round-robin over
// the columns that take part, always starting again at column 0: each column
// that takes part gets the same share, and the first ones one pixel more.
// Growing uses the visible resizable columns; shrinking also spares
// SizingCol, and has no lower bound. With no column taking part nothing changes.
TWide TvxSmartGrid::ColumnsTotal() const { return FPositions.WideLeft(ColCount()); }

void TvxSmartGrid::FitColumnsToWidth(TWide AvailWidth) {
  auto Distribute = [&](bool Grow) {
    std::vector<TvxSmartColumn*> Taking;
    for (int I = 0; I < ColCount(); ++I) {
      TvxSmartColumn* C = FColumns->Items(I);
      if (C->Visible() && C->CanResize() && (Grow || I != FSizingCol)) Taking.push_back(C);
    }
    if (Taking.empty()) return;
    const TWide Diff = Grow ? AvailWidth - ColumnsTotal() : ColumnsTotal() - AvailWidth;
    const TWide Share = Diff / TWide(Taking.size());
    const TWide Extra = Diff % TWide(Taking.size());
    for (std::size_t K = 0; K < Taking.size(); ++K) {
      const TWide Step = Share + (TWide(K) < Extra ? 1 : 0);
      Taking[K]->SetWidthDirect(Saturate(TWide(Taking[K]->Width()) + (Grow ? Step : -Step)));
    }
  };
  if (ColumnsTotal() < AvailWidth) Distribute(true);
  if (ColumnsTotal() > AvailWidth) Distribute(false);
}

// ---------------------------------------------------------------------------
// Scroll bars

void TvxSmartGrid::UpdateScrollBar(int Bar, int RangeMax, int Pos, unsigned Mask) {
  SetScrollInfo(Bar, TScrollInfo{28, Mask, 0, RangeMax, 0, Pos, 0}, true);
}

void TvxSmartGrid::ShowScrollBars(bool Horz, bool Vert) {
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
