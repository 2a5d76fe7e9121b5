// Keyboard navigation and row commands: moving and extending the selection,
// Enter with its assignment event and fills, inserting and deleting rows,
// clearing, and the tab-separated clipboard.
#include <algorithm>
#include <climits>

#include "Forms.h"
#include "IntRange.h"
#include "ScopedChange.h"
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
    TScopedChange<bool> Scrolling(FUpdating, true);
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
    case VK_HOME: MoveCurrentCell(HomeCol(FCurCol), 0); break;
    case VK_END: MoveCurrentCell(EndCol(FCurCol), FRowCount - 1); break;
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
      FSelEndCol = LeftOf(FSelEndCol);
      ExtendSelection();
      break;
    case VK_UP:
      FSelEndRow = std::max(0, FSelEndRow - 1);
      ExtendSelection();
      break;
    case VK_RIGHT:
      FSelEndCol = RightOf(FSelEndCol);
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
    case VK_END: MoveCurrentCell(EndCol(FCurCol), FCurRow); break;
    case VK_HOME: MoveCurrentCell(HomeCol(FCurCol), FCurRow); break;
    case VK_LEFT: MoveCurrentCell(LeftOf(FCurCol), FCurRow); break;
    case VK_RIGHT: MoveCurrentCell(RightOf(FCurCol), FCurRow); break;
    case VK_UP: MoveUp(); break;
    case VK_DOWN: MoveDown(); break;
    case VK_INSERT:
      if (!FReadOnly) {
        const int Rows = FRowCount;
        InsertRow(std::max(FCurRow, 0));
        if (FRowCount != Rows && OnInsertRow) OnInsertRow(this, FCurRow);  // a full grid took no row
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
  if (FAutoAddRow && FCurRow == FRowCount - 1 && !FReadOnly && FRowCount < INT_MAX) {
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
  if (!CellExists(FCurCol, FCurRow)) return;  // no current cell: nothing to offer
  const int Col = FCurCol;
  const int Row = FCurRow;
  // The handlers may change the grid: Enter goes on only while its cell is
  // still there and still current.
  auto StillHere = [&] { return FCurCol == Col && FCurRow == Row && CellExists(Col, Row); };
  const std::string S = Cells(Col, Row);
  std::string T = S;
  if (OnCellAssignment) OnCellAssignment(this, Col, Row, T);
  if (!StillHere()) return;
  if (T != S) WriteCell(Col, Row, T, true);
  if (!StillHere()) return;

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
      for (int R = Row; R <= Last && CellExists(Col, R); ++R) SetCells(Col, R, T);
    } else {
      const int Last = std::min(Single ? ColCount() - 1 : FSelection.Right, ColCount() - 1);
      for (int C = Col; C <= Last && CellExists(C, Row); ++C) SetCells(C, Row, T);
    }
    return;
  }
  if (Single)
    MoveCurrentCell(Col, std::min(Row + 1, FRowCount - 1));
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
  if (FGutterKind == gkPointer) InvalidateGutter();  // the pointer follows the current row
  NotifyColRowChanged();
}

// ---------------------------------------------------------------------------
// Clearing and the clipboard. Each bulk operation writes every cell once
// without its own repaint, then repaints the cells once, also when an event
// handler throws half-way (the cells written so far must show). The range is
// taken when the operation starts; a handler may change the grid, and a cell
// it took away is skipped.

namespace {

struct TRepaintCellsAtEnd {
  TvxSmartGrid& Grid;
  ~TRepaintCellsAtEnd() { Grid.InvalidateCells(); }
};

}  // namespace

void TvxSmartGrid::ClearSelection() {
  if (FCurCol < 0 || FCurRow < 0) return;
  TRepaintCellsAtEnd Repaint{*this};
  TScopedChange<bool> Bulk(FUpdating, true);
  const TRect S = FSelection;
  for (int C = S.Left; C <= S.Right; ++C)
    for (int R = S.Top; R <= S.Bottom; ++R)
      if (CellExists(C, R)) WriteCell(C, R, std::string(), true);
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
  const TRect S = FSelection;
  for (int R = S.Top; R <= S.Bottom; ++R)
    for (int C = S.Left; C <= S.Right; ++C)
      if (CellExists(C, R) && FColumns->Items(C)->Visible()) WriteCell(C, R, std::string(), true);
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
  TScopedChange<bool> Bulk(FUpdating, true);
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
  TScopedChange<bool> Bulk(FUpdating, true);
  const std::vector<std::string> Lines = SplitLines(Clipboard()->AsText());
  if (Lines.empty()) return;
  const std::size_t Width = BlockWidth(Lines);
  const TRect S = FSelection;
  const int Col = FCurCol;
  const int Row = FCurRow;
  auto Writable = [&](int C, int R) { return CellExists(C, R) && FColumns->Items(C)->Visible(); };

  if (S.Left == S.Right && S.Top == S.Bottom) {
    // The block from the current cell on; what falls outside the grid is dropped.
    for (std::size_t I = 0; I < Lines.size() && TWide(Row) + TWide(I) < FRowCount; ++I) {
      TLineParts Parts(Lines[I]);
      std::size_t P = 0;
      for (int C = Col; C < ColCount() && P < Width; ++C) {
        if (!Writable(C, Row + int(I))) continue;
        WriteCell(C, Row + int(I), Parts.Next(), true);
        ++P;
      }
    }
  } else {
    // The block repeated across and down the whole range.
    for (int R = S.Top; R <= S.Bottom; ++R) {
      TLineParts Parts(Lines[std::size_t(R - S.Top) % Lines.size()]);
      std::size_t P = 0;
      for (int C = S.Left; C <= S.Right; ++C) {
        if (!Writable(C, R)) continue;
        WriteCell(C, R, Parts.Next(), true);
        if (++P == Width) {
          P = 0;
          Parts.Restart();
        }
      }
    }
  }
}
