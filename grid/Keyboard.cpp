// Keyboard navigation and row commands: moving and extending the selection,
// Enter with its assignment event and fills, inserting and deleting rows,
// clearing, and the tab-separated clipboard.
#include <algorithm>

#include "Forms.h"
#include "SmartGrid.h"

// ---------------------------------------------------------------------------
// Visible columns

int TvxSmartGrid::FirstVisibleCol() const {
  for (int I = 0; I < ColCount(); ++I)
    if (FColumns->Items(I)->Visible()) return I;
  return -1;
}

int TvxSmartGrid::LastVisibleCol() const {
  for (int I = ColCount() - 1; I >= 0; --I)
    if (FColumns->Items(I)->Visible()) return I;
  return -1;
}

int TvxSmartGrid::NextVisibleCol(int Start) const {
  if (ColCount() <= 0 || Start >= ColCount()) return Start;
  for (int I = std::max(Start + 1, 0); I < ColCount(); ++I)
    if (FColumns->Items(I)->Visible()) return I;
  return Start;
}

int TvxSmartGrid::PrevVisibleCol(int Start) const {
  if (ColCount() <= 0 || Start <= 0) return Start;
  for (int I = std::min(Start - 1, ColCount() - 1); I >= 0; --I)
    if (FColumns->Items(I)->Visible()) return I;
  return Start;
}

// ---------------------------------------------------------------------------
// Moves

void TvxSmartGrid::ExtendSelection() {
  ChangeSelection(Rect(std::min(FCurCol, FSelEndCol), std::min(FCurRow, FSelEndRow), std::max(FCurCol, FSelEndCol),
                       std::max(FCurRow, FSelEndRow)),
                  false);
  ScrollIntoView(FSelEndCol, FSelEndRow);
}

// Finishes every keyboard move of the current cell, also one that left it
// where it was: the notification fires on every such key.
void TvxSmartGrid::AfterMove() {
  HideCaretAndEditor();
  {
    TUpdatingScope Scrolling(*this);
    FTypedText.clear();
    FSelEndCol = FCurCol;
    FSelEndRow = FCurRow;
    ScrollIntoView(FCurCol, FCurRow);
  }
  ChangeSelection(Rect(FCurCol, FCurRow, FCurCol, FCurRow), false);
  NotifyColRowChanged();
}

void TvxSmartGrid::MoveCurrentCell(int Col, int Row) {
  FCurCol = Col;
  FCurRow = Row;
  AfterMove();
}

// ---------------------------------------------------------------------------
// Key down

void TvxSmartGrid::KeyDown(Word& Key, TShiftState Shift) {
  if (!FEnabled || ColCount() == 0 || FRowCount <= 0) return;  // not even OnKeyDown
  if (Shift.Contains(ssCtrl))
    KeyDownCtrl(Key);
  else if (Shift.Contains(ssShift))
    KeyDownShift(Key);
  else
    KeyDownPlain(Key);
  TCustomPanel::KeyDown(Key, Shift);
}

void TvxSmartGrid::KeyDownCtrl(Word Key) {
  switch (Key) {
    case VK_HOME: MoveCurrentCell(FirstVisibleCol(), 0); break;
    case VK_END: MoveCurrentCell(LastVisibleCol(), FRowCount - 1); break;
    case VK_DELETE:
      if (!FReadOnly && FRowCount >= 2) {
        const int Row = FCurRow;
        DeleteRow(FCurRow);
        if (OnDeleteRow) OnDeleteRow(this, Row);
        AfterMove();
      }
      break;
    case 'C': CopyToClipboard(); break;
    case 'V':
      if (!FReadOnly) PasteFromClipboard();
      break;
    case 'X':
      if (!FReadOnly) CutToClipboard();
      break;
    default: break;
  }
}

void TvxSmartGrid::KeyDownShift(Word Key) {
  switch (Key) {
    case VK_LEFT:
      FSelEndCol = std::max(FirstVisibleCol(), PrevVisibleCol(FSelEndCol));
      ExtendSelection();
      break;
    case VK_UP:
      FSelEndRow = std::max(0, FSelEndRow - 1);
      ExtendSelection();
      break;
    case VK_RIGHT:
      FSelEndCol = std::min(LastVisibleCol(), NextVisibleCol(FSelEndCol));
      ExtendSelection();
      break;
    case VK_DOWN:
      FSelEndRow = std::min(FSelEndRow + 1, FRowCount - 1);
      ExtendSelection();
      break;
    case VK_RETURN:
      if (FSelection.Left == FSelection.Right && FSelection.Top == FSelection.Bottom)
        MoveCurrentCell(FCurCol, std::max(0, FCurRow - 1));
      else
        StepThroughRange(false);
      break;
    default: break;
  }
}

void TvxSmartGrid::KeyDownPlain(Word Key) {
  switch (Key) {
    case VK_RETURN: PressEnter(); break;
    case VK_PRIOR: MoveCurrentCell(FCurCol, 0); break;
    case VK_NEXT: MoveCurrentCell(FCurCol, FRowCount - 1); break;
    case VK_END: MoveCurrentCell(LastVisibleCol(), FCurRow); break;
    case VK_HOME: MoveCurrentCell(FirstVisibleCol(), FCurRow); break;
    case VK_LEFT: MoveCurrentCell(std::max(FirstVisibleCol(), PrevVisibleCol(FCurCol)), FCurRow); break;
    case VK_RIGHT: MoveCurrentCell(std::min(LastVisibleCol(), NextVisibleCol(FCurCol)), FCurRow); break;
    case VK_UP: MoveUp(); break;
    case VK_DOWN: MoveDown(); break;
    case VK_INSERT:
      if (!FReadOnly) {
        InsertRow(std::max(FCurRow, 0));
        if (OnInsertRow) OnInsertRow(this, FCurRow);
        AfterMove();  // the current cell now stands on the new empty row
      }
      break;
    case VK_DELETE:
      if (FTypedText.empty() && !FReadOnly) ClearSelection();
      break;
    default: break;
  }
}

// With AutoAddRow the last row is a row for new entries: Down appends
// another, Up from an empty last row removes it.
void TvxSmartGrid::MoveDown() {
  if (FAutoAddRow && FCurRow == FRowCount - 1 && !FReadOnly) {
    ++FCurRow;
    SetRowCount(FRowCount + 1);
    if (OnInsertRow) OnInsertRow(this, FCurRow);
    AfterMove();
    return;
  }
  MoveCurrentCell(FCurCol, std::min(FCurRow + 1, FRowCount - 1));
}

void TvxSmartGrid::MoveUp() {
  if (FAutoAddRow && FCurRow == FRowCount - 1 && FCurRow > 0 && !FReadOnly && RowIsEmpty(FCurRow)) {
    SetRowCount(FRowCount - 1);
    FCurRow = FRowCount - 1;
    if (OnDeleteRow) OnDeleteRow(this, FRowCount);
    AfterMove();
    return;
  }
  MoveCurrentCell(FCurCol, std::max(0, FCurRow - 1));
}

bool TvxSmartGrid::RowIsEmpty(int Row) const {
  for (int C = 0; C < ColCount(); ++C)
    if (!ReadCell(C, Row).empty()) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Enter

void TvxSmartGrid::PressEnter() {
  if (FCurCol < 0 || FCurRow < 0) return;  // no current cell: nothing to offer
  const std::string S = Cells(FCurCol, FCurRow);
  std::string T = S;
  if (OnCellAssignment) OnCellAssignment(this, FCurCol, FCurRow, T);
  if (T != S) WriteCell(FCurCol, FCurRow, T, true);

  const bool Single = FSelection.Left == FSelection.Right && FSelection.Top == FSelection.Bottom;
  const bool FillDown = FAutoFillDown && !T.empty() && T.back() == '*';
  const bool FillRight = FAutoFillRight && !T.empty() && T.back() == '>';
  if (FillDown || FillRight) {
    FTypedText.clear();
    HideCaretAndEditor();
    T.pop_back();
    // Written through Cells: no read-only test, no events, each cell redrawn at once.
    if (FillDown) {
      const int Last = std::min(Single ? FRowCount - 1 : FSelection.Bottom, FRowCount - 1);
      for (int Row = FCurRow; Row <= Last; ++Row) SetCells(FCurCol, Row, T);
    } else {
      const int Last = std::min(Single ? ColCount() - 1 : FSelection.Right, ColCount() - 1);
      for (int Col = FCurCol; Col <= Last; ++Col) SetCells(Col, FCurRow, T);
    }
    return;
  }
  if (Single)
    MoveCurrentCell(FCurCol, std::min(FCurRow + 1, FRowCount - 1));
  else
    StepThroughRange(true);
}

// Enter and Shift+Enter walk the current cell through a selected range
// column by column, by index (hidden columns are not skipped), and keep the
// range selected.
void TvxSmartGrid::StepThroughRange(bool Forward) {
  const TRect& S = FSelection;
  if (Forward) {
    if (FCurCol == S.Right && FCurRow == S.Bottom) {
      FCurCol = S.Left;
      FCurRow = S.Top;
    } else if (FCurRow == S.Bottom) {
      FCurCol += 1;
      FCurRow = S.Top;
    } else {
      FCurRow += 1;
    }
  } else {
    if (FCurCol == S.Left && FCurRow == S.Top) {
      FCurCol = S.Right;
      FCurRow = S.Bottom;
    } else if (FCurRow == S.Top) {
      FCurCol -= 1;
      FCurRow = S.Bottom;
    } else {
      FCurRow -= 1;
    }
  }
  HideCaretAndEditor();
  FTypedText.clear();
  ScrollIntoView(FCurCol, FCurRow);
  InvalidateCells();
  NotifyColRowChanged();
}

// ---------------------------------------------------------------------------
// Clearing and the clipboard. Each bulk operation writes every cell once
// without its own repaint, then repaints the cells once, also when an event
// handler throws half-way (the cells written so far must show).

namespace {

struct TRepaintCellsAtEnd {
  TvxSmartGrid& Grid;
  ~TRepaintCellsAtEnd() { Grid.InvalidateCells(); }
};

}  // namespace

void TvxSmartGrid::ClearSelection() {
  if (FCurCol < 0 || FCurRow < 0) return;
  TRepaintCellsAtEnd Repaint{*this};
  TUpdatingScope Bulk(*this);
  for (int C = FSelection.Left; C <= FSelection.Right; ++C)
    for (int R = FSelection.Top; R <= FSelection.Bottom; ++R) WriteCell(C, R, std::string(), true);
}

// One line per selected row, the visible columns' texts joined by TAB. The
// range's first column starts the line, so when it is hidden every line
// begins with a TAB.
std::string TvxSmartGrid::SelectionText() const {
  std::string Text;
  for (int R = FSelection.Top; R <= FSelection.Bottom; ++R) {
    for (int C = FSelection.Left; C <= FSelection.Right; ++C) {
      if (!FColumns->Items(C)->Visible()) continue;
      if (C != FSelection.Left) Text += '\t';
      Text += ReadCell(C, R);
    }
    Text += "\r\n";
  }
  return Text;
}

void TvxSmartGrid::ClearVisibleSelection() {
  for (int R = FSelection.Top; R <= FSelection.Bottom; ++R)
    for (int C = FSelection.Left; C <= FSelection.Right; ++C)
      if (FColumns->Items(C)->Visible()) WriteCell(C, R, std::string(), true);
}

void TvxSmartGrid::CopyToClipboard() {
  if (FCurCol < 0 || FCurRow < 0) return;
  Clipboard()->SetAsText(SelectionText());
}

// The text is on the clipboard before the first cell is emptied, so a
// handler that throws half-way through loses no text: what was cleared can
// be pasted back.
void TvxSmartGrid::CutToClipboard() {
  if (FCurCol < 0 || FCurRow < 0) return;
  TRepaintCellsAtEnd Repaint{*this};
  TUpdatingScope Bulk(*this);
  Clipboard()->SetAsText(SelectionText());
  ClearVisibleSelection();
}

namespace {

// The TAB-separated parts of a pasted line, read one after the other and only
// as far as they are used: a line is never split up or padded in memory, and
// the parts past its end read as empty.
class TLineParts {
public:
  explicit TLineParts(const std::string& Line) : FLine(&Line) {}
  std::string Next() {
    if (FPos > FLine->size()) return std::string();
    std::size_t End = FLine->find('\t', FPos);
    if (End == std::string::npos) End = FLine->size();
    std::string Part = FLine->substr(FPos, End - FPos);
    FPos = End + 1;
    return Part;
  }
  void Restart() { FPos = 0; }

private:
  const std::string* FLine;
  std::size_t FPos = 0;
};

// The widest line's number of parts: 1 + its TAB characters.
std::size_t BlockWidth(const std::vector<std::string>& Lines) {
  std::size_t Width = 1;
  for (const std::string& L : Lines) Width = std::max(Width, std::size_t(std::count(L.begin(), L.end(), '\t')) + 1);
  return Width;
}

}  // namespace

void TvxSmartGrid::PasteFromClipboard() {
  if (FCurCol < 0 || FCurRow < 0 || !Clipboard()->HasText()) return;
  HideCaretAndEditor();
  TRepaintCellsAtEnd Repaint{*this};
  TUpdatingScope Bulk(*this);
  const std::vector<std::string> Lines = SplitLines(Clipboard()->AsText());
  if (Lines.empty()) return;
  const std::size_t Width = BlockWidth(Lines);

  const bool Single = FSelection.Left == FSelection.Right && FSelection.Top == FSelection.Bottom;
  if (Single) {
    // The block from the current cell on; what falls outside the grid is dropped.
    for (std::size_t I = 0; I < Lines.size() && std::int64_t(FCurRow) + std::int64_t(I) < FRowCount; ++I) {
      TLineParts Parts(Lines[I]);
      std::size_t P = 0;
      for (int C = FCurCol; C < ColCount() && P < Width; ++C) {
        if (!FColumns->Items(C)->Visible()) continue;
        WriteCell(C, FCurRow + int(I), Parts.Next(), true);
        ++P;
      }
    }
  } else {
    // The block repeated across and down the whole range.
    for (int R = FSelection.Top; R <= FSelection.Bottom; ++R) {
      TLineParts Parts(Lines[std::size_t(R - FSelection.Top) % Lines.size()]);
      std::size_t P = 0;
      for (int C = FSelection.Left; C <= FSelection.Right; ++C) {
        if (!FColumns->Items(C)->Visible()) continue;
        WriteCell(C, R, Parts.Next(), true);
        if (++P == Width) {
          P = 0;
          Parts.Restart();
        }
      }
    }
  }
}
