// Navigation: the current cell, the selection and its moving end, the typed
// text, the fill source and the handle corner. Every user move of the
// current cell goes through one funnel (MoveCurrentCell) and every extension
// of the selection through one more (ExtendTo); program changes of the grid's
// shape keep the state whole (ClampCurrentCell and the notices below).
#include <algorithm>
#include <utility>

#include "IntRange.h"
#include "ScopedChange.h"
#include "SmartGrid.h"

// ---------------------------------------------------------------------------
// The funnel

void TvxSmartGrid::MoveCurrentCell(int Col, int Row, TSelect How, const TRect& Range, TPoint End) {
  HideCaretAndEditor();
  FTypedText.clear();
  FUndo.EndMerging();  // typing into the next cell is an action of its own
  // A current cell that moves inside an unchanged selection (a click in the
  // corner when everything is selected already) still repaints: it shows
  // differently from the cells around it.
  bool Force = Col != FCurCol || Row != FCurRow;
  FCurCol = Col;
  FCurRow = Row;
  TRect NewSelection = CellRange(Col, Row);
  switch (How) {
    case TSelect::Cell:
      FSelEndCol = Col;
      FSelEndRow = Row;
      break;
    case TSelect::Row:
      FDragIndex = Row;
      FSelEndCol = ColCount() - 1;
      FSelEndRow = Row;
      FHandleCorner = HandleCorner::BottomLeft;
      NewSelection = Rect(0, Row, ColCount() - 1, Row);
      Force = true;
      break;
    case TSelect::Column:
      FDragIndex = Col;
      FSelEndCol = Col;
      FSelEndRow = FRowCount - 1;
      FHandleCorner = HandleCorner::TopRight;
      NewSelection = Rect(Col, 0, Col, FRowCount - 1);
      Force = true;
      break;
    case TSelect::Everything:
      FSelEndCol = ColCount() - 1;
      FSelEndRow = FRowCount - 1;
      NewSelection = Rect(0, 0, ColCount() - 1, FRowCount - 1);
      break;
    case TSelect::KeepRange: break;
    case TSelect::Given:
      FSelEndCol = End.X;
      FSelEndRow = End.Y;
      NewSelection = Range;
      break;
  }
  {
    // Nothing paints while the view moves; the selection's repaint follows.
    TScopedChange<bool> Scrolling(FUpdating, true);
    ScrollIntoView(Col, Row);
  }
  if (How == TSelect::KeepRange) {
    InvalidateCells();
    if (FGutterKind == gkPointer) InvalidateGutter();  // the pointer follows the current row
  } else {
    ChangeSelection(NewSelection, Force);
  }
  NotifyColRowChanged();
}

// The program's moves take the funnel the keys take; a cell outside the grid
// is no place to go, and nothing happens.
void TvxSmartGrid::SetCurrentCell(int Col, int Row) {
  if (!CellExists(Col, Row)) return;
  MoveCurrentCell(Col, Row, TSelect::Cell);
}

void TvxSmartGrid::SelectRange(int Col, int Row, int EndCol, int EndRow) {
  if (!CellExists(Col, Row) || !CellExists(EndCol, EndRow)) return;
  MoveCurrentCell(Col, Row, TSelect::Given, Span(Col, Row, EndCol, EndRow), Point(EndCol, EndRow));
}

// The current cell stays the anchor; the moving end goes to (Col, Row).
void TvxSmartGrid::ExtendTo(int Col, int Row, TExtend How) {
  switch (How) {
    case TExtend::FromCurrentCell:
      FSelEndCol = Col;
      FSelEndRow = Row;
      ChangeSelection(Span(FCurCol, FCurRow, Col, Row), false);
      ScrollIntoView(Col, Row);
      break;
    case TExtend::FromFillSource: {
      // The selection grows from the source block and always contains it.
      const TRect& S = FFillSource;
      FSelEndCol = Col;
      FSelEndRow = Row;
      ChangeSelection(Rect(std::min(Col, S.Left), std::min(Row, S.Top), std::max(S.Right, Col), std::max(S.Bottom, Row)),
                      false);
      ScrollIntoView(Col, Row);
      break;
    }
    case TExtend::Rows:
      FDragIndex = Row;
      FSelEndRow = Row;
      FHandleCorner = HandleCorner::BottomLeft;
      ChangeSelection(Rect(0, std::min(Row, FCurRow), ColCount() - 1, std::max(FCurRow, Row)), true);
      break;
    case TExtend::Columns:
      FDragIndex = Col;
      FSelEndCol = Col;
      FHandleCorner = HandleCorner::TopRight;
      ChangeSelection(Rect(std::min(Col, FCurCol), 0, std::max(FCurCol, Col), FRowCount - 1), true);
      break;
  }
}

// Stores the new selection and repaints the union of the old and the new
// range (and the gutter of a pointer, which follows the current row).
void TvxSmartGrid::ChangeSelection(const TRect& NewSelection, bool Force) {
  if (NewSelection == FSelection && !Force) return;
  HideCaretAndEditor();
  const TRect Old = FSelection;
  FSelection = NewSelection;
  AccessibleSelectionChanged(this);
  const TRect U = Rect(std::min(Old.Left, NewSelection.Left), std::min(Old.Top, NewSelection.Top),
                       std::max(Old.Right, NewSelection.Right), std::max(Old.Bottom, NewSelection.Bottom));
  // With negative widths (the fitting pass has no lower bound) a cell's
  // rectangle can be the wrong way round, while its frame is drawn the right
  // way: what is repainted spans both corner cells whichever way they lie.
  // The columns between them may then reach past both: the rows are
  // repainted across the whole width.
  const TRect A = Normalized(CellClientRect(U.Left, U.Top));
  const TRect B = Normalized(CellClientRect(U.Right, U.Bottom));
  TRect Span = Rect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                    std::max(A.Bottom, B.Bottom));
  if (!FPositions.Monotonic()) Span = Rect(0, Span.Top, ClientWidth(), Span.Bottom);
  InvalidateRect(InflatedRect(Span, 3), false);
  if (FGutterKind == gkPointer) InvalidateGutter();
}

// ---------------------------------------------------------------------------
// Where the keys move a column index. With no column visible there is
// nowhere to go: the index stays, so the current cell never becomes half -1.

int TvxSmartGrid::HomeCol(int From) const {
  const int C = FirstVisibleCol();
  return C < 0 ? From : C;
}

int TvxSmartGrid::EndCol(int From) const {
  const int C = LastVisibleCol();
  return C < 0 ? From : C;
}

int TvxSmartGrid::LeftOf(int From) const { return std::max(FirstVisibleCol(), PrevVisibleCol(From)); }

int TvxSmartGrid::RightOf(int From) const {
  const int Last = LastVisibleCol();
  return Last < 0 ? From : std::min(Last, NextVisibleCol(From));
}

// ---------------------------------------------------------------------------
// Jumps over blocks of filled cells, as spreadsheets jump with Ctrl and an
// arrow: from a filled cell whose neighbour that way is filled too, to the
// last filled cell of that run; otherwise to the next filled cell that way,
// or, when there is none, as far as the grid goes. Columns count when
// visible; the current cell moves, or with Extend the selection's moving end.

void TvxSmartGrid::JumpToBlockEdge(int DCol, int DRow, bool Extend) {
  const int FromCol = Extend ? FSelEndCol : FCurCol;
  const int FromRow = Extend ? FSelEndRow : FCurRow;
  if (!CellExists(FromCol, FromRow)) return;
  const int Col = DCol != 0 ? JumpCol(FromCol, FromRow, DCol) : FromCol;
  const int Row = DRow != 0 ? JumpRow(FromCol, FromRow, DRow) : FromRow;
  if (Extend)
    ExtendTo(Col, Row, TExtend::FromCurrentCell);
  else
    MoveCurrentCell(Col, Row, TSelect::Cell);
}

bool TvxSmartGrid::Filled(int Col, int Row) const { return !FColumns->Items(Col)->Text(Row).empty(); }

int TvxSmartGrid::JumpCol(int From, int Row, int Step) const {
  auto NextOf = [&](int C) { return Step > 0 ? NextVisibleCol(C) : PrevVisibleCol(C); };
  int C = NextOf(From);
  if (C == From) return From;  // no visible column that way
  if (Filled(From, Row) && Filled(C, Row)) {
    for (int N = NextOf(C); N != C && Filled(N, Row); N = NextOf(C)) C = N;
    return C;
  }
  for (int N = NextOf(C); !Filled(C, Row) && N != C; N = NextOf(C)) C = N;
  return C;
}

// Down a column the rows no text was ever stored in are stepped over, so a
// jump through millions of empty rows does not visit them.
int TvxSmartGrid::JumpRow(int Col, int From, int Step) const {
  const int Last = FRowCount - 1;
  const int First = std::clamp(From + Step, 0, Last);
  if (First == From) return From;
  if (Filled(Col, From) && Filled(Col, First)) {
    int R = First;
    while (R + Step >= 0 && R + Step <= Last && Filled(Col, R + Step)) R += Step;
    return R;
  }
  const TvxSmartColumn* Column = FColumns->Items(Col);
  for (int R = First; R >= 0 && R <= Last; R += Step) {
    R = Step > 0 ? Column->NextStoredRow(R) : Column->PrevStoredRow(R);
    if (R < 0 || R > Last || R >= Column->Strings().Count()) break;
    if (Filled(Col, R)) return R;
  }
  return Step > 0 ? Last : 0;
}

// ---------------------------------------------------------------------------
// Program changes: the state stays whole under them.

// Keeps the current cell inside the grid (-1, -1 when it has no cells) and
// makes it the whole selection, its moving end included. A negative row
// count counts as no rows. When the current cell had to move, what belonged
// to the old one (the typed text, the caret, an open editor) goes with it.
void TvxSmartGrid::ClampCurrentCell() {
  const int OldCol = FCurCol;
  const int OldRow = FCurRow;
  if (FRowCount <= 0 || ColCount() == 0) {
    FCurCol = -1;
    FCurRow = -1;
  } else {
    FCurCol = std::clamp(FCurCol, 0, ColCount() - 1);
    FCurRow = std::clamp(FCurRow, 0, FRowCount - 1);
  }
  FSelEndCol = FCurCol;
  FSelEndRow = FCurRow;
  FSelection = CellRange(FCurCol, FCurRow);
  if (FCurCol != OldCol || FCurRow != OldRow) LeaveCurrentCell();
}

// The typed text, the typing caret and the in-place editor belong to the cell
// they were started in: when code takes that cell away, they end.
void TvxSmartGrid::LeaveCurrentCell() {
  FTypedText.clear();
  HideCaretAndEditor();
}

void TvxSmartGrid::RowCountChanged() {
  if (!std::exchange(FUserShapeChange, false)) FUndo.Clear();  // the first notice is the user's change itself
  AccessibleTableReset(this);
  ClampCurrentCell();
  UpdateLayout();
  Invalidate();
  NotifyColRowChanged();
}

void TvxSmartGrid::ColumnCountChanged() {
  FLayout.ScrollX = 0;
  FLayout.ScrollY = 0;
  ClampCurrentCell();
}

// Rows moving under the current cell give it another row's text: what was
// typed into the old one must not go on into it. Deleting the current last
// row moves the current row up with it.
void TvxSmartGrid::RowsMoved(int FromRow, bool Deleted) {
  if (FromRow > FCurRow) return;
  FTypedText.clear();
  Tell([](TGridListener& L) { L.CurrentCellShifted(); });
  if (Deleted && FCurRow == FRowCount - 1) --FCurRow;
}

// Columns come and go only by code, which changes the grid's shape: the
// history's cells are no longer where it holds them. (A moved column takes
// its history with it: the history knows columns by their IDs.)
void TvxSmartGrid::ColumnSetChanged() { FUndo.Clear(); }

// A change of the set of columns made through the collection itself (its
// Add, Delete, Clear or Assign, or a column moved) does not go through
// ColCount: a current cell or selection that no longer exists, or a grid
// that gained its first columns with no current cell, is brought back inside
// the grid here; one that still exists is left as it is. Typed text and an
// open editor whose column is no longer at its place end.
void TvxSmartGrid::ColumnsChanged() {
  const int Last = ColCount() - 1;
  const bool NoCell = FCurCol < 0 || FCurRow < 0;
  const bool GridHasCells = ColCount() > 0 && FRowCount > 0;
  if (FCurCol > Last || FSelection.Right > Last || FSelEndCol > Last || (NoCell && GridHasCells))
    ClampCurrentCell();
  if (!FTypedText.empty() && !ColumnIs(FCurCol, FTypedColumnID)) FTypedText.clear();
  if (Editing() && !ColumnIs(FInplace->EditCol(), FEditColumnID)) HideCaretAndEditor();
  ForgetSizingColIfGone();
  BuildHeaderInfos();
  AccessibleTableReset(this);
  Invalidate();
}
