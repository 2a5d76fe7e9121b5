// Writing: a cell by key, rows appended, removed and restored, and the
// transactions that make a multi-cell write all or nothing.
#include <QSqlDriver>
#include <QSqlQuery>

#include <algorithm>
#include <climits>

#include "SqlTableSourcePrivate.h"
#include "SqlValueText.h"

namespace {

using Result = SqlTableSource::Result;

Result Refused(const char* Message) { return {false, Message}; }

const char* const ReadOnlyColumn = "The column is read-only.";
const char* const ReadOnlyTable = "The table is read-only: it has no primary key.";
const char* const OutsideTable = "The row is outside the table.";
const char* const HoldsNul = "The text holds a NUL character, which the database cannot store.";
const char* const RowGone = "The row is no longer in the table.";
const char* const NoTransaction = "No transaction is open.";

}  // namespace

// --- Cells -------------------------------------------------------------------

SqlTableSource::Result SqlTableSource::write(int row, int column, const std::string& text) {
  if (!d->Editable()) return Refused(ReadOnlyTable);
  if (!columnEditable(column)) return Refused(ReadOnlyColumn);
  if (row < 0 || row >= d->RowCount()) return Refused(OutsideTable);
  if (text.find('\0') != std::string::npos) return Refused(HoldsNul);
  if (d->Doomed) return {false, "The transaction was rolled back: " + *d->Doomed};

  QSqlError Error;
  const int Index = row / d->BandRows;
  d->FailedBands.erase(Index);  // a write tries again what a paint gave up on
  const TBand* B = d->Band(Index, Error);
  const int InBand = row - Index * d->BandRows;
  if (!B || InBand >= B->Rows) return writeFailed(B ? QString::fromLatin1(RowGone) : ErrorMessage(Error));
  const QVariantList Key = B->Keys[std::size_t(InBand)];
  const std::size_t Cell = std::size_t(InBand) * std::size_t(d->Columns()) + std::size_t(column);
  const std::string Before = B->Cells[Cell];

  QSqlQuery* Q = d->Run(d->Sql.Update(column), QVariantList{SqlBoundValue(text, d->Record.field(column))} + Key, Error);
  if (!Q) return writeFailed(ErrorMessage(Error));
  const bool Found = Q->numRowsAffected() != 0;
  Q->finish();
  if (!Found) return writeFailed(QString::fromLatin1(RowGone));
  // The database may store the text otherwise (1.5 as 1.50): the cell shows
  // what it stored.
  std::string Stored = text;
  if ((Q = d->Run(d->Sql.ReadCell(column), Key, Error))) {
    if (Q->next()) Stored = SqlValueText(Q->value(0));
    Q->finish();
  }
  if (d->Depth > 0) d->Journal.Record(row, column, Before);
  d->Cache.SetCell(Index, Cell, std::move(Stored));
  return {};
}

// A write the database refused: inside a transaction, the whole transaction
// goes back at once, so that no later write can land on its own.
SqlTableSource::Result SqlTableSource::writeFailed(const QString& message) {
  if (d->Depth > 0 && !d->Doomed) {
    d->Doomed = message.toStdString();
    if (d->RealTransaction) d->Db.rollback();
    restoreJournal();
  }
  return failed(message);
}

// --- Rows --------------------------------------------------------------------

bool SqlTableSource::canInsertRow(int row) const { return d->Editable() && row == d->Rows && d->Rows < INT_MAX; }

bool SqlTableSource::canRemoveRow(int row) const { return d->Editable() && row >= 0 && row < d->RowCount(); }

SqlTableSource::Result SqlTableSource::insertRow(int row) {
  if (!canInsertRow(row)) return Refused(d->Editable() ? OutsideTable : ReadOnlyTable);
  if (d->Doomed) return {false, "The transaction was rolled back: " + *d->Doomed};
  QSqlError Error;
  QSqlQuery* Q = d->Run(d->Sql.InsertDefault(), {}, Error);
  if (!Q) return writeFailed(ErrorMessage(Error));
  QVariantList Key;
  if (Q->next())
    for (int K = 0; K < d->Sql.Keys.size(); ++K) Key << Q->value(K);
  Q->finish();
  return rowAdded(Key);
}

SqlTableSource::Result SqlTableSource::removeRow(int row, RemovedRow* removed) {
  if (!canRemoveRow(row)) return Refused(d->Editable() ? OutsideTable : ReadOnlyTable);
  if (d->Doomed) return {false, "The transaction was rolled back: " + *d->Doomed};
  QSqlError Error;
  const std::optional<QVariantList> Key = d->KeyOfRow(row, Error);
  if (!Key) return writeFailed(ErrorMessage(Error));
  if (Key->isEmpty()) return writeFailed(QString::fromLatin1(RowGone));
  // The row as stored now, every column, to bring it back whole.
  RemovedRow Taken{row, {}};
  if (QSqlQuery* Q = d->Run(d->Sql.ReadRow(), *Key, Error)) {
    if (Q->next())
      for (int C = 0; C < d->Columns(); ++C) Taken.values << Q->value(C);
    Q->finish();
  }
  if (Error.isValid()) return writeFailed(ErrorMessage(Error));
  if (Taken.values.isEmpty()) return writeFailed(QString::fromLatin1(RowGone));

  QSqlQuery* Q = d->Run(d->Sql.Delete(), *Key, Error);
  if (!Q) return writeFailed(ErrorMessage(Error));
  const bool Found = Q->numRowsAffected() != 0;
  Q->finish();
  if (!Found) return writeFailed(QString::fromLatin1(RowGone));
  --d->Rows;
  d->Ladder.Shift(row, -1);
  d->Walked = {};  // walked again, mostly through the rungs it left
  d->Cache.DropFrom(row / d->BandRows);
  if (d->Depth > 0) d->RowsChanged = true;
  if (removed) *removed = std::move(Taken);
  return {};
}

SqlTableSource::Result SqlTableSource::restoreRow(const RemovedRow& removed) {
  if (!d->Editable()) return Refused(ReadOnlyTable);
  if (removed.values.size() != d->Columns()) return Refused("The row does not fit the table.");
  if (d->Rows >= INT_MAX) return Refused(OutsideTable);
  if (d->Doomed) return {false, "The transaction was rolled back: " + *d->Doomed};
  QSqlError Error;
  QSqlQuery* Q = d->Run(d->Sql.InsertRow(), removed.values, Error);
  if (!Q) return writeFailed(ErrorMessage(Error));
  Q->finish();
  QVariantList Key;
  for (int C : d->KeyColumns) Key << removed.values[C];
  return rowAdded(Key);
}

// A row the database took in: it lands where its key sorts, found by
// counting the rows after it (none, when it is the new last row).
SqlTableSource::Result SqlTableSource::rowAdded(const QVariantList& key) {
  QSqlError Error;
  const std::optional<qint64> After = key.isEmpty() ? std::nullopt : d->CountRows(d->Sql.CountAfter(), key, Error);
  ++d->Rows;
  if (d->Depth > 0) d->RowsChanged = true;
  if (!After) {
    // The row is in, but where it landed is unknown: every row is read afresh.
    d->Reset();
    emit tableReset();
    if (Error.isValid()) readFailed(ErrorMessage(Error));
    return {};
  }
  Result R;
  R.row = int(std::clamp<qint64>(d->Rows - 1 - *After, 0, INT_MAX));
  d->Ladder.Shift(R.row, 1);
  d->Walked = {};  // walked again, mostly through the rungs it left
  d->Cache.DropFrom(R.row / d->BandRows);
  return R;
}

// --- Transactions ------------------------------------------------------------

bool SqlTableSource::hasTransactions() const {
  return d->Db.driver() && d->Db.driver()->hasFeature(QSqlDriver::Transactions);
}

bool SqlTableSource::inTransaction() const { return d->Depth > 0; }

SqlTableSource::Result SqlTableSource::beginTransaction() {
  if (d->Depth++ > 0) return {};
  d->Journal.Start(std::size_t(d->MaxBands) * std::size_t(d->BandRows) * std::size_t(std::max(d->Columns(), 1)));
  d->RowsChanged = false;
  d->Doomed.reset();
  d->RealTransaction = hasTransactions();
  if (d->RealTransaction && !d->Db.transaction()) {
    d->Depth = 0;
    return failed(ErrorMessage(d->Db.lastError()));
  }
  return {};
}

SqlTableSource::Result SqlTableSource::commit() {
  if (d->Depth == 0) return Refused(NoTransaction);
  if (--d->Depth > 0) return {};
  if (d->Doomed) {
    const std::string Why = *d->Doomed;
    endTransaction();
    return {false, "The transaction was rolled back: " + Why};
  }
  if (d->RealTransaction && !d->Db.commit()) {
    // A commit the database refused (a lock, a lost connection) changes nothing.
    const QString Message = ErrorMessage(d->Db.lastError());
    d->Db.rollback();
    restoreJournal();
    endTransaction();
    return failed(Message);
  }
  endTransaction();
  return {};
}

// An inner rollback dooms the outer transaction: its writes cannot stand
// without the inner ones.
SqlTableSource::Result SqlTableSource::rollback() {
  if (d->Depth == 0) return Refused(NoTransaction);
  if (!d->Doomed) {
    d->Doomed = "rolled back on request";
    if (d->RealTransaction) d->Db.rollback();
    restoreJournal();
  }
  if (--d->Depth == 0) endTransaction();
  return {};
}

void SqlTableSource::endTransaction() {
  d->Depth = 0;
  d->Journal.Clear();
  d->RowsChanged = false;
  d->Doomed.reset();
  d->RealTransaction = false;
}

// The cells the transaction wrote read again what they held before it (or,
// when it wrote more than the cache holds, are read afresh); rows it
// inserted or removed have every row read afresh.
void SqlTableSource::restoreJournal() {
  if (d->RowsChanged) {
    d->Journal.Clear();
    d->RowsChanged = false;
    QSqlError Error;
    if (auto Count = d->CountRows(d->Sql.Count(), {}, Error)) d->Rows = *Count;
    d->Reset();
    emit tableReset();
    return;
  }
  if (d->Journal.Empty()) return;
  if (d->Journal.Overflowed()) {
    d->Cache.Clear();
    d->FailedBands.clear();
  }
  const std::vector<TJournalEntry>& Entries = d->Journal.Entries();
  for (auto It = Entries.rbegin(); It != Entries.rend(); ++It) {
    const int Index = It->Row / d->BandRows;
    const std::size_t Cell =
        std::size_t(It->Row - Index * d->BandRows) * std::size_t(d->Columns()) + std::size_t(It->Col);
    d->Cache.SetCell(Index, Cell, It->Text);
  }
  const TWriteJournal& J = d->Journal;
  const int FirstRow = J.FirstRow(), FirstCol = J.FirstCol(), LastRow = J.LastRow(), LastCol = J.LastCol();
  d->Journal.Clear();
  emit cellsChanged(FirstRow, FirstCol, LastRow, LastCol);
}
