// The cell store: the column and row counts, reading and writing cells
// (with the user-edit rules), inserting and deleting rows, the gutter texts.
#include <algorithm>
#include <climits>

#include "IntRange.h"
#include "SmartGrid.h"

namespace {

// More columns than this are not created: each column is a full object with
// its own font and cell list, and a runaway count must not exhaust memory.
constexpr int MaxColCount = 100000;

const char* const CellIndexError = "Cell Index out of bound.";

}  // namespace

void TvxSmartGrid::SetColCount(int Value) {
  const int N = std::min(Value, MaxColCount);
  if (N == FColumns->Count()) return;
  FColumns->BeginUpdate();
  try {
    while (FColumns->Count() > std::max(N, 0)) FColumns->Delete(FColumns->Count() - 1);
    while (FColumns->Count() < N) FColumns->Add();
  } catch (...) {
    FColumns->EndUpdate();
    throw;
  }
  FScrollX = 0;
  FScrollY = 0;
  ClampCurrentCell();
  FColumns->EndUpdate();  // one change of all columns: header blocks, layout, repaint
  NotifyColRowChanged();
}

void TvxSmartGrid::SetRowCount(int Value) {
  if (Value == FRowCount) return;
  FRowCount = Value;
  ClampCurrentCell();
  UpdateLayout();
  Invalidate();
  NotifyColRowChanged();
}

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
  FSelection = Rect(FCurCol, FCurRow, FCurCol, FCurRow);
  if (FCurCol != OldCol || FCurRow != OldRow) LeaveCurrentCell();
}

// The typed text, the typing caret and the in-place editor belong to the cell
// they were started in: when code takes that cell away, they end.
void TvxSmartGrid::LeaveCurrentCell() {
  FTypedText.clear();
  HideCaretAndEditor();
}

bool TvxSmartGrid::CellExists(int ACol, int ARow) const {
  return ACol >= 0 && ACol < ColCount() && ARow >= 0 && ARow < FRowCount;
}

void TvxSmartGrid::SetColumns(const TvxSmartColumns* Value) {
  if (Value) FColumns->Assign(Value);
}

void TvxSmartGrid::SetGutterStrings(const TStrings* Value) {
  if (Value) FGutterStrings->Assign(Value);
  if (FGutterKind == gkString) InvalidateGutter();
}

std::string TvxSmartGrid::ReadCell(int ACol, int ARow) const {
  const TStrings& S = FColumns->Items(ACol)->Strings();
  if (S.Count() > ARow) return S.Get(ARow);  // a negative row fails the list's own check
  return std::string();
}

// Only the upper bounds are tested here (in 64 bits: the row count may be
// any int); a negative index meets the list's own check.
bool TvxSmartGrid::BeyondLastCell(int ACol, int ARow) const {
  return ACol > ColCount() - 1 || TWide(ARow) > TWide(FRowCount) - 1;
}

std::string TvxSmartGrid::Cells(int ACol, int ARow) const {
  if (BeyondLastCell(ACol, ARow)) throw Exception(CellIndexError);
  return ReadCell(ACol, ARow);
}

void TvxSmartGrid::WriteCell(int ACol, int ARow, const std::string& Value, bool ByUser) {
  if (ColCount() == 0 || FRowCount <= 0) return;
  if (ByUser && FColumns->Items(ACol)->ReadOnly()) return;
  if (BeyondLastCell(ACol, ARow)) throw Exception(CellIndexError);

  // The list grows up to the row written; the padding stays even if the
  // write is then refused.
  auto PaddedCells = [&]() -> TStrings& {
    TStrings& S = FColumns->Items(ACol)->Strings();
    while (ARow > S.Count() - 1) S.Add(std::string());
    return S;
  };
  if (PaddedCells().Get(ARow) == Value) return;

  std::string NewStr = Value;
  if (ByUser) {
    // Each handler may change the grid: the write goes on only while its
    // cell still exists, in the same column.
    const int ColumnID = FColumns->Items(ACol)->ID();
    auto StillThere = [&] { return ColumnIs(ACol, ColumnID) && ARow < FRowCount; };
    bool CanChange = true;
    if (OnCellChanging) OnCellChanging(this, ACol, ARow, CanChange);
    if (!CanChange || !StillThere()) return;
    if (OnCellChange) OnCellChange(this, ACol, ARow, NewStr);
    if (!StillThere()) return;
  }
  PaddedCells().Put(ARow, NewStr);
  if (!FUpdating) RedrawCell(ACol, ARow);
}

// Rows moving under the current cell give it another row's text: what was
// typed into the old one must not go on into it.
void TvxSmartGrid::RowsMoved(int ARow) {
  if (ARow <= FCurRow) FTypedText.clear();
}

void TvxSmartGrid::InsertRow(int ARow) {
  HideCaretAndEditor();
  // A full grid (the int range's last row) takes no more rows.
  if (ARow < 0 || ARow >= FRowCount || FRowCount == INT_MAX) return;
  RowsMoved(ARow);
  for (int C = 0; C < ColCount(); ++C) {
    TStrings& S = FColumns->Items(C)->Strings();
    S.BeginUpdate();
    while (S.Count() < ARow) S.Add(std::string());
    S.Insert(ARow, std::string());
    S.EndUpdate();
  }
  SetRowCount(FRowCount + 1);  // the current cell stays, now on the new empty row
}

void TvxSmartGrid::DeleteRow(int ARow) {
  HideCaretAndEditor();
  if (ARow < 0 || ARow >= FRowCount) return;
  RowsMoved(ARow);
  for (int C = 0; C < ColCount(); ++C) {
    TStrings& S = FColumns->Items(C)->Strings();
    if (S.Count() <= ARow) continue;
    // The later rows move up one and the list keeps its length.
    S.BeginUpdate();
    S.Delete(ARow);
    S.Add(std::string());
    S.EndUpdate();
  }
  if (FCurRow == FRowCount - 1) --FCurRow;
  SetRowCount(FRowCount - 1);
}
