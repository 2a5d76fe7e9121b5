// Navigation: the funnel that applies the navigation state's transitions
// (NavigationState.h) and runs their side effects. Every user move of the
// current cell goes through one funnel (MoveCurrentCell), every extension of
// the selection through one more (ExtendTo); program changes of the grid's
// shape keep the state whole (ClampCurrentCell and the notices below). Also
// where the keys move a column index, and the jumps over blocks of cells.
#include <algorithm>
#include <utility>

#include "IntRange.h"
#include "ScopedChange.h"
#include "SmartGridPrivate.h"

// ---------------------------------------------------------------------------
// The funnel

void TvxSmartGridPrivate::MoveCurrentCell(int Col, int Row, TSelect How, const TRect& Range, TPoint End) {
  Q.HideCaretAndEditor();
  const TSelectionChange Change = FNav.MoveTo(Col, Row, How, Shape(), Range, End);
  FUndo.EndMerging();  // typing into the next cell is an action of its own
  if (Change.Reveal) {
    // Nothing paints while the view moves; the selection's repaint follows.
    TScopedChange<bool> Scrolling(FUpdating, true);
    Q.ScrollIntoView(Col, Row);
  }
  RepaintSelection(Change);
  Q.NotifyColRowChanged();
}

// The program's moves take the funnel the keys take; a cell outside the grid
// is no place to go, and nothing happens.
void TvxSmartGrid::SetCurrentCell(int Col, int Row) {
  if (!D->CellExists(Col, Row)) return;
  D->MoveCurrentCell(Col, Row, TSelect::Cell);
}

void TvxSmartGrid::SelectRange(int Col, int Row, int EndCol, int EndRow) {
  if (!D->CellExists(Col, Row) || !D->CellExists(EndCol, EndRow)) return;
  D->MoveCurrentCell(Col, Row, TSelect::Given, Span(Col, Row, EndCol, EndRow), Point(EndCol, EndRow));
}

// The current cell stays the anchor; the moving end goes to (Col, Row).
void TvxSmartGridPrivate::ExtendTo(int Col, int Row, TExtend How) {
  const TSelectionChange Change = FNav.ExtendTo(Col, Row, How, Shape());
  RepaintSelection(Change);
  if (Change.Reveal) Q.ScrollIntoView(Col, Row);
}

void TvxSmartGrid::ChangeSelection(const TRect& NewSelection, bool Force) {
  D->RepaintSelection(D->FNav.Select(NewSelection, Force));
}

// After every move of the current cell, its changes repainted: assistive
// technology, OnColRowChanged, the host.
void TvxSmartGrid::NotifyColRowChanged() {
  AccessibleCurrentCellMoved(this);
  D->Raise(OnColRowChanged, D->FNav.CurCol(), D->FNav.CurRow());
  D->Tell([](TGridListener& L) { L.ColRowChanged(); });
}

// Repaints what a transition changed: the union of the old and the new
// selection, or every cell (and the gutter of a pointer, which follows the
// current row).
void TvxSmartGridPrivate::RepaintSelection(const TSelectionChange& Change) {
  if (Change.RepaintCells) {
    Q.InvalidateCells();
    if (FGutterKind == gkPointer) Q.InvalidateGutter();
    return;
  }
  if (!Change.Repaint) return;
  Q.HideCaretAndEditor();
  AccessibleSelectionChanged(&Q);
  // With negative widths (the fitting pass has no lower bound) a cell's
  // rectangle can be the wrong way round, while its frame is drawn the right
  // way: what is repainted spans both corner cells whichever way they lie.
  // The columns between them may then reach past both: the rows are
  // repainted across the whole width.
  TRect Span = Geometry().RangeSpan(Change.Dirty);
  if (!FPositions.Monotonic()) Span = Rect(0, Span.Top, Q.ClientWidth(), Span.Bottom);
  Q.InvalidateRect(InflatedRect(Span, 3), false);
  if (FGutterKind == gkPointer) Q.InvalidateGutter();
}

// ---------------------------------------------------------------------------
// Where the keys move a column index. With no column visible there is
// nowhere to go: the index stays, so the current cell never becomes half -1.

int TvxSmartGridPrivate::HomeCol(int From) const {
  const int C = FirstVisibleCol();
  return C < 0 ? From : C;
}

int TvxSmartGridPrivate::EndCol(int From) const {
  const int C = LastVisibleCol();
  return C < 0 ? From : C;
}

int TvxSmartGridPrivate::LeftOf(int From) const { return std::max(FirstVisibleCol(), PrevVisibleCol(From)); }

int TvxSmartGridPrivate::RightOf(int From) const {
  const int Last = LastVisibleCol();
  return Last < 0 ? From : std::min(Last, NextVisibleCol(From));
}

// ---------------------------------------------------------------------------
// Jumps over blocks of filled cells, as spreadsheets jump with Ctrl and an
// arrow: from a filled cell whose neighbour that way is filled too, to the
// last filled cell of that run; otherwise to the next filled cell that way,
// or, when there is none, as far as the grid goes. Columns count when
// visible; the current cell moves, or with Extend the selection's moving end.

void TvxSmartGridPrivate::JumpToBlockEdge(int DCol, int DRow, bool Extend) {
  const int FromCol = Extend ? FNav.SelEndCol() : FNav.CurCol();
  const int FromRow = Extend ? FNav.SelEndRow() : FNav.CurRow();
  if (!CellExists(FromCol, FromRow)) return;
  const int Col = DCol != 0 ? JumpCol(FromCol, FromRow, DCol) : FromCol;
  const int Row = DRow != 0 ? JumpRow(FromCol, FromRow, DRow) : FromRow;
  if (Extend)
    ExtendTo(Col, Row, TExtend::FromCurrentCell);
  else
    MoveCurrentCell(Col, Row, TSelect::Cell);
}

bool TvxSmartGridPrivate::Filled(int Col, int Row) const { return !FCells->Text(Col, Row).empty(); }

int TvxSmartGridPrivate::JumpCol(int From, int Row, int Step) const {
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
int TvxSmartGridPrivate::JumpRow(int Col, int From, int Step) const {
  const int Last = RowCount() - 1;
  const int First = std::clamp(From + Step, 0, Last);
  if (First == From) return From;
  if (Filled(Col, From) && Filled(Col, First)) {
    int R = First;
    while (R + Step >= 0 && R + Step <= Last && Filled(Col, R + Step)) R += Step;
    return R;
  }
  for (int R = First; R >= 0 && R <= Last; R += Step) {
    R = Step > 0 ? FCells->NextStoredRow(Col, R) : FCells->PrevStoredRow(Col, R);
    if (R < 0 || R > Last) break;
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
void TvxSmartGridPrivate::ClampCurrentCell() {
  if (FNav.ClampInto(Shape())) Q.HideCaretAndEditor();
}

// Down on the last row with AutoAddRow: the current row steps onto the row
// about to be appended, and what belonged to the old cell goes.
void TvxSmartGridPrivate::StepOntoAppendedRow() {
  FNav.StepOntoAppendedRow();
  Q.HideCaretAndEditor();
}

void TvxSmartGridPrivate::RowCountChanged() {
  if (!std::exchange(FUserShapeChange, false)) FUndo.Clear();  // the first notice is the user's change itself
  AccessibleTableReset(&Q);
  ClampCurrentCell();
  Q.UpdateLayout();
  Q.Invalidate();
  Q.NotifyColRowChanged();
}

void TvxSmartGridPrivate::ColumnCountChanged() {
  ScrollTo({true, true, 0, 0}, TScrollRule::Home);
  ClampCurrentCell();
}

// Rows moving under the current cell give it another row's text: what was
// typed into the old one must not go on into it. Deleting the current last
// row moves the current row up with it (the navigation counts the rows as
// they were before).
void TvxSmartGridPrivate::RowsInserted(int Row, int) {
  if (FNav.RowsMoved(Row, false, RowCount())) Tell([](TGridListener& L) { L.CurrentCellShifted(); });
}

void TvxSmartGridPrivate::RowsRemoved(int Row, int Count) {
  if (FNav.RowsMoved(Row, true, RowCount() + Count)) Tell([](TGridListener& L) { L.CurrentCellShifted(); });
}

// Columns come and go only by code, which changes the grid's shape: the
// history's cells are no longer where it holds them. (A moved column takes
// its history with it: the history knows columns by their IDs.)
void TvxSmartGridPrivate::ColumnSetChanged() { FUndo.Clear(); }

// A change of the set of columns made through the collection itself (its
// Add, Delete, Clear or Assign, or a column moved) does not go through
// ColCount: a current cell or selection that no longer exists, or a grid
// that gained its first columns with no current cell, is brought back inside
// the grid here; one that still exists is left as it is. Typed text and an
// open editor whose column is no longer at its place end.
void TvxSmartGridPrivate::ColumnsChanged() {
  const int Last = ColCount() - 1;
  const bool NoCell = FNav.CurCol() < 0 || FNav.CurRow() < 0;
  const bool GridHasCells = ColCount() > 0 && RowCount() > 0;
  if (FNav.CurCol() > Last || FNav.Selection().Right > Last || FNav.SelEndCol() > Last || (NoCell && GridHasCells))
    ClampCurrentCell();
  if (!FNav.TypedText().empty() && !ColumnIs(FNav.CurCol(), FTypedColumnID)) FNav.EndTyping();
  if (FInplace->Editing() && !ColumnIs(FInplace->EditCol(), FEditColumnID)) Q.HideCaretAndEditor();
  ForgetSizingColIfGone();
  HeaderTitlesChanged();
  AccessibleTableReset(&Q);
  Q.Invalidate();
}
