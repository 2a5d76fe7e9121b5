// Layout and geometry: the one recalculation of every derived layout value
// (with the automatic and fitted column widths and the scroll bars), cell and
// footer rectangles, hit tests, and the repaint that follows a selection change.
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

void TvxSmartGrid::UpdateLayout() {
  if (FLayoutDepth >= MaxLayoutDepth) return;
  TScopedChange<int> Depth(FLayoutDepth, FLayoutDepth + 1);

  if (FirstVisibleCol() < 0) {
    FHeaderHeight = FGutterPixels = FColumnsWidth = FRowsHeight = 0;
    ShowScrollBars(false, false);
    return;
  }
  if (FAutoColWidth) ApplyAutoColWidths();

  const int H = RowStep();
  const TWide FooterRow = FShowFooter ? H : 0;
  FGutterPixels = FGutterKind != gkNone ? std::max(0, FGutterWidth) : 0;
  FHeaderHeight = Saturate(TWide(EffectiveHeaderLines()) * H);
  FRowsHeight = Saturate(TWide(std::max(0, FRowCount)) * H);

  // Both taken before this pass shows or hides a scroll bar.
  const TWide AvailWidth = TWide(ClientWidth()) - FGutterPixels;
  const TWide AvailHeight = TWide(ClientHeight()) - FHeaderHeight - FooterRow;

  FColumnsWidth = VisibleColumnsWidth();
  if (FFitToWidth) {
    FitColumnsToWidth(Saturate(AvailWidth));
    FSizingCol = -1;
  }

  if (FColumnsWidth < AvailWidth) FScrollX = 0;
  if (FRowsHeight < AvailHeight) FScrollY = 0;
  const TBars Bars = SettledBars({FColumnsWidth > AvailWidth, FRowsHeight > AvailHeight});
  ShowScrollBars(Bars.Horz, Bars.Vert);

  // From here on the client size is read afresh: the bars may have changed
  // it, and the passes run inside ShowScrollBars have settled them.
  const TWide CW = ClientWidth();
  const TWide CH = ClientHeight();
  FMaxScrollX = Saturate(std::max<TWide>(0, FColumnsWidth - CW + FGutterPixels));
  FMaxScrollY = RoundUpToRow(std::max<TWide>(0, FRowsHeight - CH + FHeaderHeight + FooterRow), H);

  if (FShowFooter) {
    FFooterTop = ScrollBarVisible(SB_VERT) ? Saturate((CH / H - 1) * H - 1)
                                           : Saturate((TWide(EffectiveHeaderLines()) + std::max(0, FRowCount)) * H - 1);
  }

  FScrollX = std::clamp(FScrollX, 0, FMaxScrollX);
  FScrollY = std::clamp(FScrollY, 0, FMaxScrollY);
  UpdateScrollBar(SB_HORZ, FMaxScrollX, FScrollX, SIF_RANGE | SIF_POS);
  UpdateScrollBar(SB_VERT, FMaxScrollY, FScrollY, SIF_RANGE | SIF_POS);

  FUsedWidth = Saturate(std::min<TWide>(CW, TWide(FColumnsWidth) + FGutterPixels));
  FUsedHeight = Saturate(std::min<TWide>(CH, TWide(FRowsHeight) + FHeaderHeight + FooterRow));
  FCellArea = Rect(FGutterPixels, FHeaderHeight, int(CW), FShowFooter ? FFooterTop : int(CH));
}

// The bars a pass would ask for if the given bars were shown. The fitting
// pass makes the columns fill whatever width there is while a column can
// take part, so then no horizontal bar is needed at any width.
TvxSmartGrid::TBars TvxSmartGrid::BarsNeededWith(TBars Shown) const {
  const TRect Area = ClientAreaWith(Shown.Horz, Shown.Vert);
  const TWide AvailWidth = TWide(Area.Width()) - FGutterPixels;
  const TWide AvailHeight = TWide(Area.Height()) - FHeaderHeight - (FShowFooter ? RowStep() : 0);
  bool Fits = false;
  for (int I = 0; FFitToWidth && I < ColCount() && !Fits; ++I)
    Fits = FColumns->Items(I)->Visible() && FColumns->Items(I)->CanResize();
  return {!Fits && FColumnsWidth > AvailWidth, FRowsHeight > AvailHeight};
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

int TvxSmartGrid::MeasureColumnWidth(int Index) {
  TvxSmartColumn* Column = FColumns->Items(Index);
  // Measuring happens in the grid's font; the column keeps the result until
  // its cells or that font change.
  if (!Column->HasMeasure(FFontGeneration)) Canvas().Font().Assign(&Font());
  return Column->MeasuredWidth(Canvas(), FFontGeneration);
}

// Stretches or squeezes the columns until they fill AvailWidth exactly. The
// widths are those of a pass that moves one pixel at a time round-robin over
// the columns that take part, always starting again at column 0: each column
// that takes part gets the same share, and the first ones one pixel more.
// Growing uses the visible resizable columns; shrinking also spares
// SizingCol, and has no lower bound. With no column taking part nothing changes.
void TvxSmartGrid::FitColumnsToWidth(int AvailWidth) {
  auto Distribute = [&](bool Grow) {
    std::vector<TvxSmartColumn*> Taking;
    for (int I = 0; I < ColCount(); ++I) {
      TvxSmartColumn* C = FColumns->Items(I);
      if (C->Visible() && C->CanResize() && (Grow || I != FSizingCol)) Taking.push_back(C);
    }
    if (Taking.empty()) return;
    const TWide Diff = Grow ? TWide(AvailWidth) - FColumnsWidth : TWide(FColumnsWidth) - AvailWidth;
    const TWide Share = Diff / TWide(Taking.size());
    const TWide Extra = Diff % TWide(Taking.size());
    for (std::size_t K = 0; K < Taking.size(); ++K) {
      const TWide Step = Share + (TWide(K) < Extra ? 1 : 0);
      Taking[K]->SetWidthDirect(Saturate(TWide(Taking[K]->Width()) + (Grow ? Step : -Step)));
    }
    FColumnsWidth = AvailWidth;
  };
  if (FColumnsWidth < AvailWidth) Distribute(true);
  if (FColumnsWidth > AvailWidth) Distribute(false);
}

// ---------------------------------------------------------------------------
// Positions and rectangles

int TvxSmartGrid::ColumnLeft(int Index) const { return FPositions.Left(Index); }

int TvxSmartGrid::VisibleColumnsWidth() const { return FPositions.Left(ColCount()); }

TWide TvxSmartGrid::ContentHeight() const { return TWide(std::max(0, FRowCount)) * RowStep(); }

TRect TvxSmartGrid::CellRect(int Col, int Row) const {
  if (Col == -1 || Row == -1) return Rect(0, 0, 0, 0);
  const TvxSmartColumn* Column = FColumns->Items(Col);
  const TWide L = ColumnLeft(Col);
  const TWide T = TWide(Row) * RowStep();
  const TWide W = Column->Visible() ? Column->Width() : 0;
  return SaturatedRect(L - 1, T - 1, L + W, T + RowStep());
}

// The client rectangle of a cell, computed wide from its content position:
// a row whose content y lies beyond the int range (a grid taller than it,
// scrolled to the end) still lands where the view shows it.
TRect TvxSmartGrid::CellClientRect(int Col, int Row) const {
  if (Col == -1 || Row == -1) return ContentToClient(Rect(0, 0, 0, 0));
  const TvxSmartColumn* Column = FColumns->Items(Col);
  const TWide L = TWide(ColumnLeft(Col)) + FGutterPixels - FScrollX;
  const TWide T = TWide(Row) * RowStep() + FHeaderHeight - FScrollY;
  const TWide W = Column->Visible() ? Column->Width() : 0;
  return SaturatedRect(L - 1, T - 1, L + W, T + RowStep());
}

// The client rectangle of a range of cells: from its top-left cell's
// rectangle to its bottom-right one's.
TRect TvxSmartGrid::RangeClientRect(const TRect& Range) const {
  const TRect A = CellClientRect(Range.Left, Range.Top);
  const TRect B = CellClientRect(Range.Right, Range.Bottom);
  return Rect(A.Left, A.Top, B.Right, B.Bottom);
}

TRect TvxSmartGrid::ContentToClient(const TRect& R) const {
  return OffsetRect(R, TWide(FGutterPixels) - FScrollX, TWide(FHeaderHeight) - FScrollY);
}

TRect TvxSmartGrid::FooterCellRect(int Col) const {
  const TWide DX = TWide(FGutterPixels) - FScrollX;
  return SaturatedRect(DX + ColumnLeft(Col) - 1, FFooterTop, DX + ColumnLeft(Col + 1), TWide(FFooterTop) + RowStep() + 1);
}

TRect TvxSmartGrid::HeaderBlockRect(const THeaderInfo& B) const {
  const TWide DX = TWide(FGutterPixels) - FScrollX;
  const TWide H = RowStep();
  return SaturatedRect(DX + ColumnLeft(B.Rc.Left) - 1, TWide(B.Rc.Top) * H - 1, DX + ColumnLeft(B.Rc.Right + 1),
                       (TWide(B.Rc.Bottom) + 1) * H);
}

// ---------------------------------------------------------------------------
// Hit tests, in client coordinates. A boundary x between two columns belongs
// to the left one.

// Content coordinates of a client point, in 64 bits: a scroll position near
// the int range's end plus a pointer below the client area leaves it.
TWide TvxSmartGrid::ContentX(int X) const { return TWide(X) + FScrollX - FGutterPixels; }
TWide TvxSmartGrid::ContentY(int Y) const { return TWide(Y) + FScrollY - FHeaderHeight; }

// The first column whose left edge lies at or after content x CX (the step
// of the walk over the columns), limited to Limit.
int TvxSmartGrid::FirstColumnFrom(TWide CX, int Limit) const {
  return FPositions.FirstLeftAtOrAfter(Saturate(CX), Limit);
}

TPoint TvxSmartGrid::CellAtPos(int X, int Y) const {
  const int Col = std::max(0, FirstColumnFrom(ContentX(X), ColCount()) - 1);
  const TWide Row = std::clamp<TWide>(ContentY(Y) / RowStep(), 0, std::max(0, FRowCount - 1));
  return Point(Col, int(Row));
}

int TvxSmartGrid::ColumnAtX(int X) const {
  if (X < FGutterPixels) return -1;
  const int Col = FirstColumnFrom(ContentX(X), ColCount()) - 1;
  return Col >= 0 && Col <= ColCount() - 1 ? Col : -1;
}

int TvxSmartGrid::RowAtY(int Y) const {
  if (Y < FHeaderHeight) return -1;
  const TWide Row = ContentY(Y) / RowStep();
  return Row > TWide(FRowCount) - 1 ? -1 : int(Row);
}

// ---------------------------------------------------------------------------
// Selection, caret and scroll bars

void TvxSmartGrid::ChangeSelection(const TRect& NewSelection, bool Force) {
  if (NewSelection == FSelection && !Force) return;
  HideCaretAndEditor();
  const TRect Old = FSelection;
  FSelection = NewSelection;

  const TRect U = Rect(std::min(Old.Left, NewSelection.Left), std::min(Old.Top, NewSelection.Top),
                       std::max(Old.Right, NewSelection.Right), std::max(Old.Bottom, NewSelection.Bottom));
  InvalidateRect(InflatedRect(RangeClientRect(U), 3), false);
  if (FGutterKind == gkPointer) InvalidateRect(Rect(0, FHeaderHeight, FGutterPixels, ClientHeight()), false);
}

void TvxSmartGrid::HideCaretAndEditor() {
  if (Destroying()) return;
  if (CaretShown) HideCaret();
  CaretShown = false;
  if (FInplace) FInplace->EndEdit();
}

void TvxSmartGrid::UpdateScrollBar(int Bar, int RangeMax, int Pos, unsigned Mask) {
  SetScrollInfo(Bar, TScrollInfo{28, Mask, 0, RangeMax, 0, Pos, 0}, true);
}

void TvxSmartGrid::ShowScrollBars(bool Horz, bool Vert) {
  ShowScrollBar(SB_HORZ, Horz);
  ShowScrollBar(SB_VERT, Vert);
}
