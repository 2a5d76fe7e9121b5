// The grid's own cell store: the texts in the columns' string lists, the row
// count beside them. It stores and tells its notices; what a change means
// for the view, the current cell and the undo history is the grid's.
#include "CellStore.h"

#include <algorithm>
#include <climits>

#include "GridDefaults.h"
#include "SmartColumns.h"

TColumnCellStore::TColumnCellStore(TvxSmartColumns& Columns, TCellStoreNotices& Notices, int RowCount)
    : TCellStore(Notices, RowCount), FColumns(Columns) {}

// ---------------------------------------------------------------------------
// Counts

// Stored as given, a negative count too: the lists keep their texts, which
// show again when the rows grow back.
bool TColumnCellStore::SetRowCount(int Value) {
  if (Value == RowCount()) return false;
  SetStoredRowCount(Value);
  Notices().RowCountChanged();
  return true;
}

// Inside one update of the columns, which ends in one change of them all
// (header blocks, layout, repaint), also when a notice throws.
bool TColumnCellStore::SetColumnCount(int Value) {
  const int N = std::min(Value, GridLimits::MaxColumns);
  if (N == FColumns.Count()) return false;
  FColumns.BeginUpdate();
  try {
    while (FColumns.Count() > std::max(N, 0)) FColumns.Delete(FColumns.Count() - 1);
    while (FColumns.Count() < N) FColumns.Add();
    Notices().ColumnCountChanged();
  } catch (...) {
    FColumns.EndUpdate();
    throw;
  }
  FColumns.EndUpdate();
  return true;
}

// ---------------------------------------------------------------------------
// Texts

const std::string& TColumnCellStore::Text(int Col, int Row) const { return FColumns.Items(Col)->Text(Row); }

TStoreResult TColumnCellStore::Store(int Col, int Row, const std::string& Text, std::string* Replaced) {
  if (!FColumns.Items(Col)->StoreText(Row, Text, Replaced)) return TStoreResult::Unchanged;
  Notices().TextStored(Col, Row);
  return TStoreResult::Stored;
}

void TColumnCellStore::StoreTexts(int Col, int Row, const TColumnTexts& Texts) {
  if (Texts.Count > 0 && FColumns.Items(Col)->StoreTexts(Row, Texts)) Notices().TextsStored(Col, Row, Texts.Count);
}

void TColumnCellStore::PadTo(int Col, int Rows) { FColumns.Items(Col)->PadTo(Rows); }

// Only a list's stored lines can hold a text; past its last line none does.
int TColumnCellStore::NextStoredRow(int Col, int From) const {
  const TvxSmartColumn* Column = FColumns.Items(Col);
  const int Row = Column->NextStoredRow(From);
  return Row < Column->Strings().Count() ? Row : INT_MAX;
}

int TColumnCellStore::PrevStoredRow(int Col, int From) const { return FColumns.Items(Col)->PrevStoredRow(From); }

// ---------------------------------------------------------------------------
// Rows: every column moves, hidden and read-only ones too.

bool TColumnCellStore::CanInsertRow(int Row) const { return Row >= 0 && Row <= RowCount() && RowCount() < INT_MAX; }

bool TColumnCellStore::InsertRow(int Row) {
  if (!CanInsertRow(Row)) return false;
  for (int C = 0; C < FColumns.Count(); ++C) FColumns.Items(C)->InsertEmptyText(Row);
  SetStoredRowCount(RowCount() + 1);
  Notices().RowsInserted(Row, 1);
  Notices().RowCountChanged();
  return true;
}

bool TColumnCellStore::CanRemoveRow(int Row) const { return Row >= 0 && Row < RowCount(); }

// Each list keeps its length: the later lines move up and an empty one
// closes it.
bool TColumnCellStore::RemoveRow(int Row, std::unique_ptr<TRemovedRow>*) {
  if (!CanRemoveRow(Row)) return false;
  for (int C = 0; C < FColumns.Count(); ++C) FColumns.Items(C)->DeleteText(Row);
  SetStoredRowCount(RowCount() - 1);
  Notices().RowsRemoved(Row, 1);
  Notices().RowCountChanged();
  return true;
}

// Memory running out half-way puts the columns done back, so that no row
// is left torn between two orders.
bool TColumnCellStore::ReorderRows(const std::vector<int>& Order) {
  if (Order.size() > std::size_t(std::max(RowCount(), 0))) return false;
  int Done = 0;
  try {
    for (; Done < FColumns.Count(); ++Done) FColumns.Items(Done)->ReorderTexts(Order);
  } catch (...) {
    std::vector<int> Back(Order.size());
    for (std::size_t I = 0; I < Order.size(); ++I) Back[std::size_t(Order[I])] = int(I);
    while (Done-- > 0) FColumns.Items(Done)->ReorderTexts(Back);
    throw;
  }
  Notices().RowsReordered(Order);
  return true;
}
