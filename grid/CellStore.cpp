// The cell store: the column and row counts, reading and writing cells
// (with the user-edit rules), inserting and deleting rows, the gutter texts.
#include <algorithm>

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
// makes it the whole selection. A negative row count counts as no rows.
void TvxSmartGrid::ClampCurrentCell() {
  FCurCol = std::max(0, std::min(FCurCol, ColCount() - 1));
  FCurRow = std::max(0, std::min(FCurRow, FRowCount - 1));
  if (FRowCount <= 0 || ColCount() == 0) {
    FCurCol = -1;
    FCurRow = -1;
  }
  FSelection = Rect(FCurCol, FCurRow, FCurCol, FCurRow);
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

std::string TvxSmartGrid::Cells(int ACol, int ARow) const {
  if (ACol > ColCount() - 1 || ARow > FRowCount - 1) throw Exception(CellIndexError);
  return ReadCell(ACol, ARow);
}

void TvxSmartGrid::WriteCell(int ACol, int ARow, const std::string& Value, bool ByUser) {
  if (ColCount() == 0 || FRowCount <= 0) return;
  if (ByUser && FColumns->Items(ACol)->ReadOnly()) return;
  if (ACol > ColCount() - 1 || ARow > FRowCount - 1) throw Exception(CellIndexError);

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
    bool CanChange = true;
    if (OnCellChanging) OnCellChanging(this, ACol, ARow, CanChange);
    if (!CanChange) return;
    if (OnCellChange) OnCellChange(this, ACol, ARow, NewStr);
  }
  // A handler may have changed the grid; the cell is looked up afresh.
  PaddedCells().Put(ARow, NewStr);
  if (!FUpdating) RedrawCell(ACol, ARow);
}

void TvxSmartGrid::InsertRow(int ARow) {
  HideCaretAndEditor();
  if (ARow < 0 || ARow >= FRowCount) return;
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
