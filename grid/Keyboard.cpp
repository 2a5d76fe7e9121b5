// The keyboard: the three key tables of key-down (Ctrl, Shift, plain), the
// keys they leave free that spreadsheets use (SpreadsheetKeys), and the typed
// characters, translated into the grid's commands. The commands themselves
// are navigation (moves, ranges and jumps), editing (Enter, typing, the
// editor, the row commands) and the bulk edits (clear and the clipboard).
#include <algorithm>

#include "SmartGridPrivate.h"

// The grid handles a key only while it is enabled and has cells; otherwise
// not even OnKeyDown is raised. The free keys are none of the tables' keys,
// so the tables keep every meaning they give.
void TvxSmartGrid::KeyDown(Word& Key, TShiftState Shift) {
  if (D->FRetired || !D->ActsEnabled() || D->ColCount() == 0 || D->RowCount() <= 0) return;
  if (!D->FSpreadsheetKeys || !D->SpreadsheetKey(Key, Shift)) D->TableKey(Key, Shift);
  if (!D->FRetired) TCustomPanel::KeyDown(Key, Shift);
}

void TvxSmartGrid::KeyUp(Word& Key, TShiftState Shift) {
  if (!D->FRetired) TCustomPanel::KeyUp(Key, Shift);
}

// Ctrl wins over Shift; other modifiers are ignored, so Alt+Down acts as Down.
void TvxSmartGridPrivate::TableKey(Word Key, TShiftState Shift) {
  const int Col = FNav.CurCol();
  const int Row = FNav.CurRow();
  const int LastRow = RowCount() - 1;
  if (Shift.Contains(ssCtrl)) {
    switch (Key) {
      case VK_HOME: MoveCurrentCell(HomeCol(Col), 0, TSelect::Cell); break;
      case VK_END: MoveCurrentCell(EndCol(Col), LastRow, TSelect::Cell); break;
      case VK_DELETE: DeleteCurrentRow(); break;
      case 'C': Q.CopyToClipboard(); break;
      case 'V':
        if (!FReadOnly) Q.PasteFromClipboard();
        break;
      case 'X':
        if (!FReadOnly) Q.CutToClipboard();
        break;
      default: break;
    }
  } else if (Shift.Contains(ssShift)) {
    switch (Key) {
      case VK_LEFT: ExtendTo(LeftOf(FNav.SelEndCol()), FNav.SelEndRow(), TExtend::FromCurrentCell); break;
      case VK_UP: ExtendTo(FNav.SelEndCol(), std::max(0, FNav.SelEndRow() - 1), TExtend::FromCurrentCell); break;
      case VK_RIGHT: ExtendTo(RightOf(FNav.SelEndCol()), FNav.SelEndRow(), TExtend::FromCurrentCell); break;
      case VK_DOWN:
        ExtendTo(FNav.SelEndCol(), std::min(FNav.SelEndRow() + 1, LastRow), TExtend::FromCurrentCell);
        break;
      case VK_RETURN: StepBack(); break;
      default: break;
    }
  } else {
    switch (Key) {
      case VK_RETURN: PressEnter(); break;
      case VK_PRIOR: MoveCurrentCell(Col, 0, TSelect::Cell); break;
      case VK_NEXT: MoveCurrentCell(Col, LastRow, TSelect::Cell); break;
      case VK_END: MoveCurrentCell(EndCol(Col), Row, TSelect::Cell); break;
      case VK_HOME: MoveCurrentCell(HomeCol(Col), Row, TSelect::Cell); break;
      case VK_LEFT: MoveCurrentCell(LeftOf(Col), Row, TSelect::Cell); break;
      case VK_RIGHT: MoveCurrentCell(RightOf(Col), Row, TSelect::Cell); break;
      case VK_UP: MoveUp(); break;
      case VK_DOWN: MoveDown(); break;
      case VK_INSERT: InsertRowAtCurrentCell(); break;
      case VK_DELETE:
        if (FNav.TypedText().empty() && !FReadOnly) ClearSelection();
        break;
      default: break;
    }
  }
}

// F2, Ctrl+A, Shift+Home and Shift+End, Ctrl (with Shift: extending) and
// an arrow, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, and the desktop's other
// clipboard keys (Ctrl+Insert, Shift+Insert, Shift+Delete): true when Key was
// one of them.
bool TvxSmartGridPrivate::SpreadsheetKey(Word Key, TShiftState Shift) {
  const bool Extend = Shift.Contains(ssShift);
  if (Shift.Contains(ssCtrl)) {
    switch (Key) {
      case 'A': MoveCurrentCell(0, 0, TSelect::Everything); return true;
      case VK_INSERT:
        if (Extend) return false;
        Q.CopyToClipboard();
        return true;
      case 'Z': Extend ? Q.Redo() : Q.Undo(); return true;
      case 'Y': Q.Redo(); return true;
      case VK_LEFT: JumpToBlockEdge(-1, 0, Extend); return true;
      case VK_RIGHT: JumpToBlockEdge(1, 0, Extend); return true;
      case VK_UP: JumpToBlockEdge(0, -1, Extend); return true;
      case VK_DOWN: JumpToBlockEdge(0, 1, Extend); return true;
      default: return false;
    }
  }
  if (Extend) {
    switch (Key) {
      case VK_HOME: ExtendTo(HomeCol(FNav.SelEndCol()), FNav.SelEndRow(), TExtend::FromCurrentCell); return true;
      case VK_END: ExtendTo(EndCol(FNav.SelEndCol()), FNav.SelEndRow(), TExtend::FromCurrentCell); return true;
      case VK_INSERT:
        if (!FReadOnly) Q.PasteFromClipboard();
        return true;
      case VK_DELETE:
        if (!FReadOnly) Q.CutToClipboard();
        return true;
      default: return false;
    }
  }
  if (Key != VK_F2) return false;
  EditCurrentCell();
  return true;
}

// The same tables asked without acting: what a host uses to keep the grid's
// keys from the shortcuts around it.
bool TvxSmartGrid::AnswersKey(Word Key, TShiftState Shift) const {
  if (!D->ActsEnabled() || D->ColCount() == 0 || D->RowCount() <= 0) return false;
  const bool Arrow = Key >= VK_LEFT && Key <= VK_DOWN;
  if (Shift.Contains(ssCtrl)) {
    if (Key == VK_HOME || Key == VK_END || Key == VK_DELETE || Key == 'C' || Key == 'V' || Key == 'X') return true;
    const bool Insert = Key == VK_INSERT && !Shift.Contains(ssShift);
    return D->FSpreadsheetKeys && (Key == 'A' || Key == 'Z' || Key == 'Y' || Arrow || Insert);
  }
  if (Shift.Contains(ssShift)) {
    if (Arrow || Key == VK_RETURN) return true;
    return D->FSpreadsheetKeys && (Key == VK_HOME || Key == VK_END || Key == VK_INSERT || Key == VK_DELETE);
  }
  switch (Key) {
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_INSERT:
    case VK_DELETE: return true;
    case VK_F2: return D->FSpreadsheetKeys;
    default: return Arrow;
  }
}

// The OnKeyPress handler sees the character first; then it is typed.
void TvxSmartGrid::KeyPress(TUTF8Char& Key) {
  if (D->FRetired) return;
  TCustomPanel::KeyPress(Key);
  if (!D->FRetired) D->TypeCharacter(Key);
}
