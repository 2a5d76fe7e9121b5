// Layout and geometry: the one recalculation of every derived layout value
// (with the automatic and fitted column widths and the scroll bars), cell and
// footer rectangles, hit tests, and the repaint that follows a selection change.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "IntRange.h"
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
  ++FLayoutDepth;
  struct TDepth {
    int& D;
    ~TDepth() { --D; }
  } Depth{FLayoutDepth};

  if (FirstVisibleCol() < 0) {
    FHeaderHeight = FGutterPixels = FColumnsWidth = FRowsHeight = 0;
    ShowScrollBars(false, false);
    return;
  }
  if (FAutoColWidth) ApplyAutoColWidths();

  const int H = RowStep();
  const int FooterRow = FShowFooter ? H : 0;
  FGutterPixels = FGutterKind != gkNone ? std::max(0, FGutterWidth) : 0;
  FHeaderHeight = Saturate(std::int64_t(EffectiveHeaderLines()) * H);
  FRowsHeight = Saturate(std::int64_t(std::max(0, FRowCount)) * H);

  // Both taken before this pass shows or hides a scroll bar.
  const int AvailWidth = ClientWidth() - FGutterPixels;
  const int AvailHeight = ClientHeight() - FHeaderHeight - FooterRow;

  FColumnsWidth = VisibleColumnsWidth();
  if (FFitToWidth) {
    FitColumnsToWidth(AvailWidth);
    FSizingCol = -1;
  }

  if (FColumnsWidth < AvailWidth) FScrollX = 0;
  if (FRowsHeight < AvailHeight) FScrollY = 0;
  const bool NeedH = FColumnsWidth > AvailWidth;
  const bool NeedV = FRowsHeight > AvailHeight;
  ShowScrollBars(NeedH, NeedV);

  // From here on the client size is read afresh: the bars may have changed it.
  FMaxScrollX = std::max(0, FColumnsWidth - ClientWidth() + FGutterPixels);
  const std::int64_t M =
      std::max<std::int64_t>(0, std::int64_t(FRowsHeight) - ClientHeight() + FHeaderHeight + FooterRow);
  FMaxScrollY = RoundUpToRow(M, H);

  if (FShowFooter) {
    FFooterTop = NeedV ? Saturate((std::int64_t(ClientHeight() / H) - 1) * H - 1)
                       : Saturate((std::int64_t(EffectiveHeaderLines()) + std::max(0, FRowCount)) * H - 1);
  }

  FScrollX = std::clamp(FScrollX, 0, FMaxScrollX);
  FScrollY = std::clamp(FScrollY, 0, FMaxScrollY);
  UpdateScrollBar(SB_HORZ, FMaxScrollX, FScrollX, SIF_RANGE | SIF_POS);
  UpdateScrollBar(SB_VERT, FMaxScrollY, FScrollY, SIF_RANGE | SIF_POS);

  FUsedWidth = Saturate(std::min<std::int64_t>(ClientWidth(), std::int64_t(FColumnsWidth) + FGutterPixels));
  FUsedHeight = Saturate(
      std::min<std::int64_t>(ClientHeight(), std::int64_t(FRowsHeight) + FHeaderHeight + FooterRow));
  FCellArea = Rect(FGutterPixels, FHeaderHeight, ClientWidth(), FShowFooter ? FFooterTop : ClientHeight());
}

// M rounded up to a whole multiple of the row height (down, when the
// rounded value would not fit the scroll range).
int TvxSmartGrid::RoundUpToRow(std::int64_t M, int H) {
  const std::int64_t Rows = M / H + (M % H > 0 ? 1 : 0);
  return int(std::min<std::int64_t>(Rows, INT_MAX / H) * H);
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
    const std::int64_t Diff = Grow ? std::int64_t(AvailWidth) - FColumnsWidth : std::int64_t(FColumnsWidth) - AvailWidth;
    const std::int64_t Share = Diff / std::int64_t(Taking.size());
    const std::int64_t Extra = Diff % std::int64_t(Taking.size());
    for (std::size_t K = 0; K < Taking.size(); ++K) {
      const std::int64_t Step = Share + (std::int64_t(K) < Extra ? 1 : 0);
      Taking[K]->SetWidthDirect(Saturate(Taking[K]->Width() + (Grow ? Step : -Step)));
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

int TvxSmartGrid::RowTop(int Row) const { return Saturate(std::int64_t(Row) * RowStep()); }

TRect TvxSmartGrid::CellRect(int Col, int Row) const {
  if (Col == -1 || Row == -1) return Rect(0, 0, 0, 0);
  const TvxSmartColumn* Column = FColumns->Items(Col);
  const int H = RowStep();
  const int L = ColumnLeft(Col);
  const int T = RowTop(Row);
  const int W = Column->Visible() ? Column->Width() : 0;
  return Rect(L - 1, T - 1, L + W, Saturate(std::int64_t(T) + H));
}

TRect TvxSmartGrid::ContentToClient(const TRect& R) const {
  return Offset(R, FGutterPixels - FScrollX, FHeaderHeight - FScrollY);
}

TRect TvxSmartGrid::FooterCellRect(int Col) const {
  const int DX = FGutterPixels - FScrollX;
  return Rect(DX + ColumnLeft(Col) - 1, FFooterTop, DX + ColumnLeft(Col + 1), FFooterTop + RowStep() + 1);
}

TRect TvxSmartGrid::HeaderBlockRect(const THeaderInfo& B) const {
  const int DX = FGutterPixels - FScrollX;
  const int H = RowStep();
  return Rect(DX + ColumnLeft(B.Rc.Left) - 1, Saturate(std::int64_t(B.Rc.Top) * H - 1),
              DX + ColumnLeft(B.Rc.Right + 1), Saturate((std::int64_t(B.Rc.Bottom) + 1) * H));
}

// ---------------------------------------------------------------------------
// Hit tests, in client coordinates. A boundary x between two columns belongs
// to the left one.

TPoint TvxSmartGrid::CellAtPos(int X, int Y) const {
  const int CX = X + FScrollX - FGutterPixels;
  const int CY = Y + FScrollY - FHeaderHeight;
  const int Col = std::max(0, FPositions.FirstLeftAtOrAfter(CX, ColCount()) - 1);
  const int Row = std::max(0, std::min(CY / RowStep(), FRowCount - 1));
  return Point(Col, Row);
}

int TvxSmartGrid::ColumnAtX(int X) const {
  if (X < FGutterPixels) return -1;
  const int CX = X + FScrollX - FGutterPixels;
  const int Col = FPositions.FirstLeftAtOrAfter(CX, ColCount()) - 1;
  return Col >= 0 && Col <= ColCount() - 1 ? Col : -1;
}

int TvxSmartGrid::RowAtY(int Y) const {
  if (Y < FHeaderHeight) return -1;
  const int Row = (Y + FScrollY - FHeaderHeight) / RowStep();
  return Row > FRowCount - 1 ? -1 : Row;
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
  const TRect A = CellRect(U.Left, U.Top);
  const TRect B = CellRect(U.Right, U.Bottom);
  InvalidateRect(Inflated(ContentToClient(Rect(A.Left, A.Top, B.Right, B.Bottom)), 3, 3), false);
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
