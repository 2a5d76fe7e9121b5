// The cell store: the column and row counts, reading and writing cells
// (with the user-edit rules), inserting and deleting rows, the gutter texts.
// It stores and notifies; the layers above redraw, lay out and move the
// current cell (the TCellStoreNotices it calls).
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

// ---------------------------------------------------------------------------
// Counts

void TvxSmartGrid::SetColCount(int Value) {
  const int N = std::min(Value, MaxColCount);
  if (N == FColumns->Count()) return;
  FColumns->BeginUpdate();
  try {
    while (FColumns->Count() > std::max(N, 0)) FColumns->Delete(FColumns->Count() - 1);
    while (FColumns->Count() < N) FColumns->Add();
    static_cast<TCellStoreNotices*>(this)->ColumnCountChanged();
  } catch (...) {
    FColumns->EndUpdate();
    throw;
  }
  FColumns->EndUpdate();  // one change of all columns: header blocks, layout, repaint
  NotifyColRowChanged();
}

void TvxSmartGrid::SetRowCount(int Value) {
  if (Value == FRowCount) return;
  FRowCount = Value;
  static_cast<TCellStoreNotices*>(this)->RowCountChanged();
}

void TvxSmartGrid::SetColumns(const TvxSmartColumns* Value) {
  if (Value) FColumns->Assign(Value);
}

void TvxSmartGrid::SetGutterStrings(const TStrings* Value) {
  if (Value) FGutterStrings->Assign(Value);
  static_cast<TCellStoreNotices*>(this)->GutterStringsChanged();
}

// ---------------------------------------------------------------------------
// Cells

bool TvxSmartGrid::CellExists(int ACol, int ARow) const {
  return ACol >= 0 && ACol < ColCount() && ARow >= 0 && ARow < FRowCount;
}

// Only the upper bounds are tested here (in 64 bits: the row count may be
// any int); a negative index meets the list's own check.
bool TvxSmartGrid::BeyondLastCell(int ACol, int ARow) const {
  return ACol > ColCount() - 1 || TWide(ARow) > TWide(FRowCount) - 1;
}

// Whether the column at Index is the one with the collection's ID.
bool TvxSmartGrid::ColumnIs(int Index, int ID) const {
  return Index >= 0 && Index < ColCount() && FColumns->Items(Index)->ID() == ID;
}

// Where the column with the collection's ID stands now; -1 once it is gone.
int TvxSmartGrid::ColumnIndexOf(int ID) const {
  for (int C = 0; C < ColCount(); ++C)
    if (FColumns->Items(C)->ID() == ID) return C;
  return -1;
}

std::string TvxSmartGrid::ReadCell(int ACol, int ARow) const {
  const TStrings& S = FColumns->Items(ACol)->Strings();
  if (S.Count() > ARow) return S.Get(ARow);  // a negative row fails the list's own check
  return std::string();
}

std::string TvxSmartGrid::Cells(int ACol, int ARow) const {
  if (BeyondLastCell(ACol, ARow)) throw Exception(CellIndexError);
  return ReadCell(ACol, ARow);
}

// Stores a text; while a user action is under way, the text it replaced
// goes into the history (through one buffer, whose room the line takes in
// exchange for its own, so the write allocates nothing more). A write
// outside the actions is the program's, which an undo must not overwrite.
inline bool TvxSmartGrid::StoreRecorded(TvxSmartColumn* Column, int ARow, const std::string& Value, bool ByUser) {
  if (!FUndo.Recording()) {
    if (!Column->StoreText(ARow, Value)) return false;
    FUndo.ProgramWrote(Column->ID(), ARow);
    return true;
  }
  if (!Column->StoreText(ARow, Value, &FReplacedText)) return false;
  FUndo.Record(ByUser ? TUndoStep::UserText : TUndoStep::CodeText, Column->ID(), ARow, FReplacedText);
  return true;
}

void TvxSmartGrid::WriteCell(int ACol, int ARow, const std::string& Value, bool ByUser) {
  if (ColCount() == 0 || FRowCount <= 0) return;
  if (ByUser && FColumns->Items(ACol)->ReadOnly()) return;
  if (BeyondLastCell(ACol, ARow)) throw Exception(CellIndexError);

  // The list grows up to the row written; the padding stays even if the
  // write is then refused.
  TvxSmartColumn* Column = FColumns->Items(ACol);
  if (!ByUser || (!OnCellChanging && !OnCellChange)) {
    // No handler to ask: pad, compare and store in one step.
    if (!StoreRecorded(Column, ARow, Value, ByUser)) return;
    static_cast<TCellStoreNotices*>(this)->CellStored(ACol, ARow);
    if (ByUser) Tell([&](TGridListener& L) { L.CellEdited(ACol, ARow); });
    return;
  }
  Column->PadTo(ARow + 1);
  if (Column->Strings().Get(ARow) == Value) return;  // a negative row meets the list's own check

  std::string NewStr = Value;
  {
    // Each handler may change the grid: the write goes on only while its
    // cell still exists, in the same column.
    const int ColumnID = FColumns->Items(ACol)->ID();
    auto StillThere = [&] { return ColumnIs(ACol, ColumnID) && ARow < FRowCount; };
    bool CanChange = true;
    Raise(OnCellChanging, ACol, ARow, CanChange);
    if (!CanChange || !StillThere()) return;
    Raise(OnCellChange, ACol, ARow, NewStr);
    if (!StillThere()) return;
  }
  StoreRecorded(FColumns->Items(ACol), ARow, NewStr, ByUser);
  static_cast<TCellStoreNotices*>(this)->CellStored(ACol, ARow);
  Tell([&](TGridListener& L) { L.CellEdited(ACol, ARow); });
}

// ---------------------------------------------------------------------------
// Rows

void TvxSmartGrid::InsertRow(int ARow) { InsertEmptyRow(ARow, false); }

// An empty row before ARow; with AtEnd also after the last row (ARow =
// RowCount), as an undo puts a deleted last row back: the texts kept past
// the rows move down with it, as the delete moved them up.
void TvxSmartGrid::InsertEmptyRow(int ARow, bool AtEnd) {
  static_cast<TCellStoreNotices*>(this)->RowsMoving();
  // A full grid (the int range's last row) takes no more rows.
  if (ARow < 0 || ARow > FRowCount || (ARow == FRowCount && !AtEnd) || FRowCount == INT_MAX) return;
  for (int C = 0; C < ColCount(); ++C) FColumns->Items(C)->InsertEmptyText(ARow);
  static_cast<TCellStoreNotices*>(this)->RowsMoved(ARow, false);
  SetRowCount(FRowCount + 1);  // the current cell stays, now on the new empty row
}

void TvxSmartGrid::DeleteRow(int ARow) {
  static_cast<TCellStoreNotices*>(this)->RowsMoving();
  if (ARow < 0 || ARow >= FRowCount) return;
  // The later rows move up one and each list keeps its length.
  for (int C = 0; C < ColCount(); ++C) FColumns->Items(C)->DeleteText(ARow);
  static_cast<TCellStoreNotices*>(this)->RowsMoved(ARow, true);
  SetRowCount(FRowCount - 1);
}
