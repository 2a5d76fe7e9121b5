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
  if (D->FRetired || !D->TakesKeys()) return;
  if (const TKeyCommand Command = D->KeyCommand(Key, Shift)) Command();
  if (!D->FRetired) TCustomPanel::KeyDown(Key, Shift);
}

// Left and Right move the way they point on the screen: in a mirrored grid
// the screen's left is towards the higher columns.
Word TvxSmartGridPrivate::LogicalKey(Word Key) const {
  if (!Q.MirroredLayout()) return Key;
  if (Key == VK_LEFT) return VK_RIGHT;
  if (Key == VK_RIGHT) return VK_LEFT;
  return Key;
}

void TvxSmartGrid::KeyUp(Word& Key, TShiftState Shift) {
  if (!D->FRetired) TCustomPanel::KeyUp(Key, Shift);
}

// The keys' tables, asked without acting: what a host uses to keep the
// grid's keys from the shortcuts around it.
bool TvxSmartGrid::AnswersKey(Word Key, TShiftState Shift) const {
  return D->TakesKeys() && D->KeyCommand(Key, Shift) != nullptr;
}

bool TvxSmartGridPrivate::TakesKeys() const { return ActsEnabled() && ColCount() > 0 && RowCount() > 0; }

// What Key with Shift does now: a free key while SpreadsheetKeys is on,
// else a key of the tables; none when it is neither. The tables speak of
// logical directions.
TKeyCommand TvxSmartGridPrivate::KeyCommand(Word Key, TShiftState Shift) {
  const Word Logical = LogicalKey(Key);
  if (FSpreadsheetKeys)
    if (TKeyCommand Command = SpreadsheetKeyCommand(Logical, Shift)) return Command;
  return TableKeyCommand(Logical, Shift);
}

// Ctrl wins over Shift; other modifiers are ignored, so Alt+Down acts as Down.
TKeyCommand TvxSmartGridPrivate::TableKeyCommand(Word Key, TShiftState Shift) {
  const int Col = FNav.CurCol();
  const int Row = FNav.CurRow();
  const int LastRow = RowCount() - 1;
  if (Shift.Contains(ssCtrl)) {
    switch (Key) {
      case VK_HOME: return [=, this] { MoveCurrentCell(HomeCol(Col), 0, TSelect::Cell); };
      case VK_END: return [=, this] { MoveCurrentCell(EndCol(Col), LastRow, TSelect::Cell); };
      case VK_DELETE: return [this] { DeleteCurrentRow(); };
      case 'C': return [this] { Q.CopyToClipboard(); };
      case 'V':
        return [this] {
          if (!FReadOnly) Q.PasteFromClipboard();
        };
      case 'X':
        return [this] {
          if (!FReadOnly) Q.CutToClipboard();
        };
      default: return {};
    }
  }
  if (Shift.Contains(ssShift)) {
    const int MovingCol = FNav.SelEndCol(), MovingRow = FNav.SelEndRow();  // the selection's moving end
    switch (Key) {
      case VK_LEFT: return [=, this] { ExtendTo(LeftOf(MovingCol), MovingRow, TExtend::FromCurrentCell); };
      case VK_UP: return [=, this] { ExtendTo(MovingCol, std::max(0, MovingRow - 1), TExtend::FromCurrentCell); };
      case VK_RIGHT: return [=, this] { ExtendTo(RightOf(MovingCol), MovingRow, TExtend::FromCurrentCell); };
      case VK_DOWN:
        return [=, this] { ExtendTo(MovingCol, std::min(MovingRow + 1, LastRow), TExtend::FromCurrentCell); };
      case VK_RETURN: return [this] { StepBack(); };
      default: return {};
    }
  }
  switch (Key) {
    case VK_RETURN: return [this] { PressEnter(); };
    case VK_PRIOR: return [=, this] { MoveCurrentCell(Col, 0, TSelect::Cell); };
    case VK_NEXT: return [=, this] { MoveCurrentCell(Col, LastRow, TSelect::Cell); };
    case VK_END: return [=, this] { MoveCurrentCell(EndCol(Col), Row, TSelect::Cell); };
    case VK_HOME: return [=, this] { MoveCurrentCell(HomeCol(Col), Row, TSelect::Cell); };
    case VK_LEFT: return [=, this] { MoveCurrentCell(LeftOf(Col), Row, TSelect::Cell); };
    case VK_RIGHT: return [=, this] { MoveCurrentCell(RightOf(Col), Row, TSelect::Cell); };
    case VK_UP: return [this] { MoveUp(); };
    case VK_DOWN: return [this] { MoveDown(); };
    case VK_INSERT: return [this] { InsertRowAtCurrentCell(); };
    case VK_DELETE:
      return [this] {
        if (FNav.TypedText().empty() && !FReadOnly) ClearSelection();
      };
    default: return {};
  }
}

// F2, Ctrl+A, Shift+Home and Shift+End, Ctrl (with Shift: extending) and
// an arrow, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, and the desktop's other
// clipboard keys (Ctrl+Insert, Shift+Insert, Shift+Delete).
TKeyCommand TvxSmartGridPrivate::SpreadsheetKeyCommand(Word Key, TShiftState Shift) {
  const bool Extend = Shift.Contains(ssShift);
  if (Shift.Contains(ssCtrl)) {
    switch (Key) {
      case 'A': return [this] { MoveCurrentCell(0, 0, TSelect::Everything); };
      case VK_INSERT:
        if (Extend) return {};
        return [this] { Q.CopyToClipboard(); };
      case 'Z': return [=, this] { Extend ? Q.Redo() : Q.Undo(); };
      case 'Y': return [this] { Q.Redo(); };
      case VK_LEFT: return [=, this] { JumpToBlockEdge(-1, 0, Extend); };
      case VK_RIGHT: return [=, this] { JumpToBlockEdge(1, 0, Extend); };
      case VK_UP: return [=, this] { JumpToBlockEdge(0, -1, Extend); };
      case VK_DOWN: return [=, this] { JumpToBlockEdge(0, 1, Extend); };
      default: return {};
    }
  }
  if (Extend) {
    const int MovingCol = FNav.SelEndCol(), MovingRow = FNav.SelEndRow();  // the selection's moving end
    switch (Key) {
      case VK_HOME: return [=, this] { ExtendTo(HomeCol(MovingCol), MovingRow, TExtend::FromCurrentCell); };
      case VK_END: return [=, this] { ExtendTo(EndCol(MovingCol), MovingRow, TExtend::FromCurrentCell); };
      case VK_INSERT:
        return [this] {
          if (!FReadOnly) Q.PasteFromClipboard();
        };
      case VK_DELETE:
        return [this] {
          if (!FReadOnly) Q.CutToClipboard();
        };
      default: return {};
    }
  }
  if (Key != VK_F2) return {};
  return [this] { EditCurrentCell(); };
}

// The OnKeyPress handler sees the character first; then it is typed.
void TvxSmartGrid::KeyPress(TUTF8Char& Key) {
  if (D->FRetired) return;
  TCustomPanel::KeyPress(Key);
  if (!D->FRetired) D->TypeCharacter(Key);
}
