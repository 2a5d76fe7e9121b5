// The user's edits of single cells and rows: typing into the current cell
// with its caret, the in-place editor opened on it, Enter with its
// assignment event, and the row commands (insert, delete, and the rows that
// AutoAddRow appends and removes). Every write is a user write of the cell
// store; every move of the current cell goes through the navigation funnel.
#include <algorithm>
#include <climits>

#include "ScopedChange.h"
#include "SmartGridPrivate.h"

// ---------------------------------------------------------------------------
// Typing

// Characters typed while the grid has the focus collect in TypedText; each
// keystroke writes all of it into the current cell as a user edit, redraws the
// cell at once and puts the caret after its text. A handler that takes the
// cell away or moves the current cell ends the keystroke there.
void TvxSmartGridPrivate::TypeCharacter(TUTF8Char& Key) {
  if (TakeTypedCharacter(Key)) WriteTypedText();
}

// One typed character into TypedText by the typing rules: true when it was
// taken and the current cell is to be written.
bool TvxSmartGridPrivate::TakeTypedCharacter(const TUTF8Char& Key) {
  if (!ActsEnabled() || ColCount() == 0 || RowCount() <= 0 || FReadOnly) return false;
  const int Col = FNav.CurCol(), Row = FNav.CurRow();
  if (!IsCurrentCell(Col, Row)) return false;
  const std::uint32_t Code = CharCode(Key);
  if (Code < 8 || (Code > 8 && Code < 32)) return false;
  if (Code == 8) {
    Q.HideCaretAndEditor();
    FNav.EraseLastCharacter();
  } else {
    bool Allowed = true;
    Raise(Q.OnFilterChar, Col, Row, Key, Allowed);
    if (!Allowed || !IsCurrentCell(Col, Row)) return false;
    Q.HideCaretAndEditor();
    FNav.Type(Key);
  }
  FTypedColumnID = FColumns->Items(Col)->ID();
  return true;
}

// Writes TypedText into the current cell as one user edit, then draws the
// cell once, in view, and puts the caret after its text. The keystrokes into
// one cell are one action until the current cell moves. A handler that moves
// the current cell or changes the rows or columns has the cell repainted.
void TvxSmartGridPrivate::WriteTypedText() {
  const int Col = FNav.CurCol(), Row = FNav.CurRow();
  {
    TUndoAction Action(FUndo, Place(), {TUndoMerge::Typing, FColumns->Items(Col)->ID(), Row});
    TScopedChange<TPoint> DrawnBelow(FTypedCell, Point(Col, Row));
    Q.WriteCell(Col, Row, FNav.TypedText(), true);
  }
  if (!IsCurrentCell(Col, Row)) return;
  Q.ScrollIntoView(Col, Row);
  const TPoint P = Q.RedrawCell(Col, Row);
  Q.SetCaretPos(P.X, P.Y);
  Q.ShowTypingCaret();
}

bool TvxSmartGridPrivate::IsCurrentCell(int Col, int Row) const {
  return FNav.IsCurrentCell(Col, Row) && CellExists(Col, Row);
}

// Whether a user's edit of an existing cell would be stored: neither the grid
// nor the column read-only, and a cell the store can write.
bool TvxSmartGridPrivate::TakesUserEdits(int Col, int Row) const {
  return !FReadOnly && !FColumns->Items(Col)->ReadOnly() && FCells->CanStore(Col, Row);
}

// What the accessible table and the input method show as editable: a cell of
// an enabled grid that takes the user's edits.
bool TvxSmartGridPrivate::Editable(int Col, int Row) const {
  return ActsEnabled() && CellExists(Col, Row) && TakesUserEdits(Col, Row);
}

// The caret lives while the grid has the focus; the frame shows the focus.
void TvxSmartGrid::WMSetFocus() {
  CreateCaret(1, std::max(1, D->RowStep() - 2));
  CaretShown = false;
  InvalidateCells();  // the selection frame turns black
}

void TvxSmartGrid::WMKillFocus(TWinControl* NewFocus) {
  if (!Destroying() && NewFocus != D->FInplace.get()) HideCaretAndEditor();
  CaretShown = false;
  DestroyCaret();
  if (!Editing() && !Destroying()) InvalidateCells();  // the frame turns to the grid colour
}

// ---------------------------------------------------------------------------
// The in-place editor, over the current cell unless the grid or its column
// is read-only.

void TvxSmartGridPrivate::OpenEditorOnCurrentCell() {
  Q.ScrollIntoView(FNav.CurCol(), FNav.CurRow());
  if (!TakesUserEdits(FNav.CurCol(), FNav.CurRow())) return;
  FEditColumnID = FColumns->Items(FNav.CurCol())->ID();
  ++FEditSession;
  FInplace->ShowEditor(FNav.CurCol(), FNav.CurRow());
}

// F2: the editor opens as a click on the current cell opens it, and takes
// the keys at once, the caret after the text.
void TvxSmartGridPrivate::EditCurrentCell() {
  if (!HasCurrentCell()) return;
  FNav.EndTyping();
  OpenEditorOnCurrentCell();
  if (!FInplace->Editing() || !FInplace->CanFocus()) return;
  FInplace->SetFocus();
  FInplace->SetSelStart(INT_MAX);  // the end
}

// ---------------------------------------------------------------------------
// Enter

// Offers the current cell to OnCellAssignment and writes back what it made
// of the text; then fills a marked text down or to the right, or moves on.
// The handlers may change the grid: Enter goes on only while its cell is
// still there and still current. The write and the fill are one action.
void TvxSmartGridPrivate::PressEnter() {
  if (!HasCurrentCell()) return;
  TUndoAction Action(FUndo, Place());
  const int Col = FNav.CurCol();
  const int Row = FNav.CurRow();
  auto StillHere = [&] { return IsCurrentCell(Col, Row); };
  const std::string S = Q.Cells(Col, Row);
  std::string T = S;
  Raise(Q.OnCellAssignment, Col, Row, T);
  Tell([&](TGridListener& L) { L.CellAssigned(Col, Row, T); });
  if (!StillHere()) return;
  if (T != S) Q.WriteCell(Col, Row, T, true);
  if (!StillHere()) return;

  const bool FillDown = FAutoFillDown && !T.empty() && T.back() == '*';
  const bool FillRight = FAutoFillRight && !T.empty() && T.back() == '>';
  if (FillDown || FillRight) {
    T.pop_back();
    FillFromCurrentCell(T, FillDown);
  } else if (IsSingleCell(FNav.Selection())) {
    MoveCurrentCell(Col, std::min(Row + 1, RowCount() - 1), TSelect::Cell);
  } else {
    // Through the range column by column, by index (hidden columns are not
    // skipped), from the bottom-right cell back to the top-left one.
    const TRect R = FNav.Selection();
    if (Col == R.Right && Row == R.Bottom)
      MoveCurrentCell(R.Left, R.Top, TSelect::KeepRange);
    else if (Row == R.Bottom)
      MoveCurrentCell(Col + 1, R.Top, TSelect::KeepRange);
    else
      MoveCurrentCell(Col, Row + 1, TSelect::KeepRange);
  }
}

// Shift+Enter: one row up, or backwards through the range.
void TvxSmartGridPrivate::StepBack() {
  const TRect R = FNav.Selection();
  if (IsSingleCell(R))
    MoveCurrentCell(FNav.CurCol(), std::max(0, FNav.CurRow() - 1), TSelect::Cell);
  else if (FNav.CurCol() == R.Left && FNav.CurRow() == R.Top)
    MoveCurrentCell(R.Right, R.Bottom, TSelect::KeepRange);
  else if (FNav.CurRow() == R.Top)
    MoveCurrentCell(FNav.CurCol() - 1, R.Bottom, TSelect::KeepRange);
  else
    MoveCurrentCell(FNav.CurCol(), FNav.CurRow() - 1, TSelect::KeepRange);
}

// ---------------------------------------------------------------------------
// Row commands. Each raises its row event after the cell store's work and
// before the move that follows, so a program sees the cell store's
// notification, then the row event, then the move. Each is one action.

void TvxSmartGridPrivate::InsertRowAtCurrentCell() {
  if (FReadOnly) return;
  TUndoAction Action(FUndo, Place());
  const bool Inserted = ChangeRowsAsUser(TUndoStep::InsertRow, std::max(FNav.CurRow(), 0));
  // The current cell now stands on the new empty row; a full grid took none.
  if (Inserted)
    ReportRowThenSettle(true, FNav.CurRow());
  else
    MoveCurrentCell(FNav.CurCol(), FNav.CurRow(), TSelect::Cell);
}

// The user's row insert or delete is reported, and then the current cell
// settles where it now stands (its selection, typed text and editor with it),
// also when the handler fails.
void TvxSmartGridPrivate::ReportRowThenSettle(bool Inserted, int Row) {
  try {
    Inserted ? RaiseRowInserted(Row) : RaiseRowDeleted(Row);
  } catch (...) {
    MoveCurrentCell(FNav.CurCol(), FNav.CurRow(), TSelect::Cell);
    throw;
  }
  MoveCurrentCell(FNav.CurCol(), FNav.CurRow(), TSelect::Cell);
}

void TvxSmartGridPrivate::DeleteCurrentRow() {
  if (FReadOnly || RowCount() < 2) return;
  TUndoAction Action(FUndo, Place());
  const int Row = FNav.CurRow();
  if (ChangeRowsAsUser(TUndoStep::DeleteRow, Row)) ReportRowThenSettle(false, Row);  // a source may not remove it
}

// With AutoAddRow the last row is a row for new entries: Down appends
// another, Up from an empty last row removes it.
void TvxSmartGridPrivate::MoveDown() {
  if (FAutoAddRow && FNav.CurRow() == RowCount() - 1 && !FReadOnly && RowCount() < INT_MAX) {
    TUndoAction Action(FUndo, Place());
    // The current row steps onto the new row before the count grows, so the
    // count's own notification already reports it there.
    StepOntoAppendedRow();
    ChangeRowsAsUser(TUndoStep::AppendRow, RowCount());
    ReportRowThenSettle(true, FNav.CurRow());
    return;
  }
  MoveCurrentCell(FNav.CurCol(), std::min(FNav.CurRow() + 1, RowCount() - 1), TSelect::Cell);
}

void TvxSmartGridPrivate::MoveUp() {
  if (FAutoAddRow && FNav.CurRow() == RowCount() - 1 && FNav.CurRow() > 0 && !FReadOnly && RowIsEmpty(FNav.CurRow())) {
    TUndoAction Action(FUndo, Place());
    ChangeRowsAsUser(TUndoStep::DropLastRow, FNav.CurRow());  // the current cell follows onto the new last row
    ReportRowThenSettle(false, RowCount());
    return;
  }
  MoveCurrentCell(FNav.CurCol(), std::max(0, FNav.CurRow() - 1), TSelect::Cell);
}

void TvxSmartGridPrivate::RaiseRowInserted(int Row) {
  Raise(Q.OnInsertRow, Row);
  Tell([Row](TGridListener& L) { L.RowInserted(Row); });
}

void TvxSmartGridPrivate::RaiseRowDeleted(int Row) {
  Raise(Q.OnDeleteRow, Row);
  Tell([Row](TGridListener& L) { L.RowDeleted(Row); });
}

bool TvxSmartGridPrivate::RowIsEmpty(int Row) const {
  for (int C = 0; C < ColCount(); ++C)
    if (!FCells->Text(C, Row).empty()) return false;
  return true;
}
