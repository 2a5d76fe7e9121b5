// The navigation state's transitions: each a function of the value and its
// arguments alone.
#include "NavigationState.h"

#include <algorithm>
#include <climits>

namespace {

// Corners are inclusive cell indexes, so the result also covers cells between the two: cells (1,1)
// and (3,2) give columns 1 to 3, rows 1 to 2.
TRect Union(const TRect& A, const TRect& B) {
  return Rect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
              std::max(A.Bottom, B.Bottom));
}

}  // namespace

// ---------------------------------------------------------------------------
// Moves

TSelectionChange TNavigationState::MoveTo(int Col, int Row, TSelect How, TGridShape Shape, const TRect& Range,
                                          TPoint End) {
  FTypedText.clear();
  // A fill drag grows the selection it began with around the current cell
  // of then: a move (a key pressed while dragging) ends it, or the next step
  // would select a range without the current cell.
  const TRect Source = FFillSource;
  // EndFill resets FFillSource, so Source was copied first; the copy still forces the repaint
  // below and adds the old frame to it.
  if (FDragMode == TDragMode::Filling) EndFill();
  // A current cell that moves inside an unchanged selection (a click in the
  // corner when everything is selected already) still repaints: it shows
  // differently from the cells around it.
  bool Force = !IsCurrentCell(Col, Row);
  // Written only after Force has compared the target with the old cell; the other way round a move
  // would never count as one.
  FCurCol = Col;
  FCurRow = Row;
  TRect NewSelection = CellRange(Col, Row);
  switch (How) {
    case TSelect::Cell:
      FSelEndCol = Col;
      FSelEndRow = Row;
      break;
    // The moving end goes to the last column. FDragIndex holds the pressed row, so MouseMove
    // extends nothing until the pointer reaches another one.
    case TSelect::Row:
      FDragIndex = Row;
      FSelEndCol = Shape.ColCount - 1;
      FSelEndRow = Row;
      FHandleCorner = HandleCorner::BottomLeft;
      NewSelection = Rect(0, Row, Shape.ColCount - 1, Row);
      Force = true;
      break;
    case TSelect::Column:
      FDragIndex = Col;
      FSelEndCol = Col;
      FSelEndRow = Shape.RowCount - 1;
      FHandleCorner = HandleCorner::TopRight;
      NewSelection = Rect(Col, 0, Col, Shape.RowCount - 1);
      Force = true;
      break;
    case TSelect::Everything:
      FSelEndCol = Shape.ColCount - 1;
      FSelEndRow = Shape.RowCount - 1;
      NewSelection = Rect(0, 0, Shape.ColCount - 1, Shape.RowCount - 1);
      break;
    // Leaves before Select: selection and moving end stay, only the current cell changes. No Dirty
    // range is worked out, so every cell is repainted, a dropped fill frame included.
    case TSelect::KeepRange: {
      TSelectionChange Change;
      Change.RepaintCells = true;
      Change.Reveal = true;
      return Change;
    }
    // Range and End are taken as given, not checked against Shape. FollowRows differs only in not
    // scrolling the cell into view.
    case TSelect::Given:
    case TSelect::FollowRows:
      FSelEndCol = End.X;
      FSelEndRow = End.Y;
      NewSelection = Range;
      break;
  }
  TSelectionChange Change = Select(NewSelection, Force || Source != NoRange);
  if (Source != NoRange) Change.Dirty = Union(Change.Dirty, Source);  // its dotted frame goes
  Change.Reveal = How != TSelect::FollowRows;
  return Change;
}

TSelectionChange TNavigationState::ExtendTo(int Col, int Row, TExtend How, TGridShape Shape) {
  TSelectionChange Change;
  switch (How) {
    case TExtend::FromCurrentCell:
      FSelEndCol = Col;
      FSelEndRow = Row;
      Change = Select(Span(FCurCol, FCurRow, Col, Row), false);
      // Set after Select, whose result replaces the whole Change, and even when the selection
      // stayed the same.
      Change.Reveal = true;
      break;
    case TExtend::FromFillSource: {
      // The selection grows from the source block and always contains it.
      if (FFillSource == NoRange) break;
      const TRect& S = FFillSource;
      FSelEndCol = Col;
      FSelEndRow = Row;
      // Source columns 1 to 2, rows 1 to 2, with the pointer at column 4, row 0, gives columns 1
      // to 4, rows 0 to 2.
      Change = Select(
          Rect(std::min(Col, S.Left), std::min(Row, S.Top), std::max(S.Right, Col), std::max(S.Bottom, Row)), false);
      Change.Reveal = true;
      break;
    }
    // The current row is the anchor: with row 5 current, dragging up to row 2 selects rows 2 to 5
    // across all columns.
    case TExtend::Rows:
      FDragIndex = Row;
      FSelEndRow = Row;
      FHandleCorner = HandleCorner::BottomLeft;
      Change = Select(Rect(0, std::min(Row, FCurRow), Shape.ColCount - 1, std::max(FCurRow, Row)), true);
      break;
    case TExtend::Columns:
      FDragIndex = Col;
      FSelEndCol = Col;
      FHandleCorner = HandleCorner::TopRight;
      Change = Select(Rect(std::min(Col, FCurCol), 0, std::max(FCurCol, Col), Shape.RowCount - 1), true);
      break;
  }
  return Change;
}

TSelectionChange TNavigationState::Select(const TRect& Range, bool Force) {
  TSelectionChange Change;
  if (Range == FSelection && !Force) return Change;
  Change.Repaint = true;
  // Must read FSelection before it is overwritten, or the cells leaving the selection would not be
  // repainted.
  Change.Dirty = Union(FSelection, Range);
  FSelection = Range;
  return Change;
}

// ---------------------------------------------------------------------------
// Program changes of the grid's shape

bool TNavigationState::ClampInto(TGridShape Shape) {
  const int OldCol = FCurCol;
  const int OldRow = FCurRow;
  // Either count at zero clears both indexes, so the current cell is never half -1.
  if (Shape.RowCount <= 0 || Shape.ColCount <= 0) {
    FCurCol = -1;
    FCurRow = -1;
  } else {
    FCurCol = std::clamp(FCurCol, 0, Shape.ColCount - 1);
    FCurRow = std::clamp(FCurRow, 0, Shape.RowCount - 1);
  }
  FSelEndCol = FCurCol;
  FSelEndRow = FCurRow;
  // The selection shrinks to the current cell even if that cell did not move. Current cell (7,4)
  // in a grid cut to 5 columns becomes (4,4), and the result is true.
  FSelection = CellRange(FCurCol, FCurRow);
  if (FDragMode == TDragMode::Filling) EndFill();
  const bool Moved = !IsCurrentCell(OldCol, OldRow);
  if (Moved) FTypedText.clear();
  return Moved;
}

bool TNavigationState::RowsMoved(int FromRow, bool Deleted, int RowCount) {
  if (FromRow > FCurRow) return false;
  FTypedText.clear();
  // RowCount is the count before the deletion: with 10 rows and row 9 current, the current row
  // becomes 8.
  if (Deleted && FCurRow == RowCount - 1) --FCurRow;
  return true;
}

void TNavigationState::StepOntoAppendedRow() {
  FTypedText.clear();
  // Until the row is appended this index is one past the last row. The guard avoids signed
  // overflow.
  if (FCurRow < INT_MAX) ++FCurRow;
}

bool TNavigationState::FollowedRows(int Cur, int End, int Top, int Bottom, TGridShape Shape) {
  const int OldCol = FCurCol, OldRow = FCurRow;
  if (FDragMode == TDragMode::Filling) EndFill();
  if (Shape.RowCount <= 0 || Shape.ColCount <= 0 || FCurCol < 0) {
    ClampInto(Shape);
    return !IsCurrentCell(OldCol, OldRow);
  }
  // Clamping needs at least one row, which the early return above ensures.
  auto Inside = [&](int R) { return std::clamp(R, 0, Shape.RowCount - 1); };
  FCurRow = Inside(Cur);
  FSelEndRow = Inside(End);
  const int NewTop = Inside(Top), NewBottom = Inside(Bottom);
  auto Holds = [&](int R) { return NewTop <= R && R <= NewBottom; };
  // The columns stay and only the rows follow. With Cur 2, End 6 and a band of 3 to 6, row 2 falls
  // outside, so the selection collapses to the current cell.
  if (Holds(FCurRow) && Holds(FSelEndRow)) {
    FSelection.Top = NewTop;
    FSelection.Bottom = NewBottom;
  } else {
    FSelEndCol = FCurCol;
    FSelEndRow = FCurRow;
    FSelection = CellRange(FCurCol, FCurRow);
  }
  if (FDragMode == TDragMode::Rows && FDragIndex >= 0) FDragIndex = FSelEndRow;
  const bool Moved = FCurRow != OldRow;
  if (Moved) FTypedText.clear();
  return Moved;
}

// ---------------------------------------------------------------------------
// The fill handle and typing

void TNavigationState::FrameShown() {
  // A corner chosen by a row or column selection serves one frame, then the handle returns to the
  // bottom right.
  FShownCorner = FHandleCorner;
  FHandleCorner = HandleCorner::BottomRight;
  FAnyFrameShown = true;
}

void TNavigationState::EraseLastCharacter() {
  if (FTypedText.empty()) return;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte: in 61 C3 A9, End goes
  // from 2 to 1 and 61 remains.
  std::size_t End = FTypedText.size() - 1;
  while (End > 0 && (static_cast<unsigned char>(FTypedText[End]) & 0xC0) == 0x80) --End;
  FTypedText.erase(End);
}

// ---------------------------------------------------------------------------
// Drags. A fill source lives exactly as long as its drag.

bool TNavigationState::BeginDrag(TDragMode Mode, int ResizeColumnLeft) {
  const bool Dropped = DropFillSource();
  FDragMode = Mode;
  if (Mode == TDragMode::Resizing) FResizeColLeft = ResizeColumnLeft;
  // A selection of -1s (no cells) is nothing to fill from.
  if (Mode == TDragMode::Filling && FSelection.Left == -1) FDragMode = TDragMode::None;
  // Tests FDragMode, not Mode, since the line above may have refused the fill.
  if (FDragMode == TDragMode::Filling) {
    FFillSource = FSelection;
    FFillStart = Place();
  }
  return Dropped;
}

void TNavigationState::DragWithoutPress(TDragMode Mode) {
  // Filling is left out because only BeginDrag records the source that ExtendTo grows from.
  if (FDragMode == TDragMode::None && Mode != TDragMode::Filling) FDragMode = Mode;
}

void TNavigationState::EndFill() {
  DropFillSource();
  FDragMode = TDragMode::None;
}

bool TNavigationState::EndDrag() {
  const bool Dropped = DropFillSource();
  FDragMode = TDragMode::None;
  // With -1 here, the first row or column of a later drag counts as a new one.
  FDragIndex = -1;
  return Dropped;
}

bool TNavigationState::DropFillSource() {
  // True only when a source was really dropped, which tells callers of BeginDrag and EndDrag to
  // repaint its frame.
  if (FFillSource == NoRange) return false;
  FFillSource = NoRange;
  return true;
}
