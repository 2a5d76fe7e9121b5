// The table source as the grid's data source: the grid's (column, row)
// calls as the table's (row, column) ones, its results as the grid's, its
// signals as the listener's notices, and the walk through the keys in idle
// time.
#include "SqlCellSource.h"

#include <QPointer>

#include <utility>

namespace {

// One stride of the ladder a tick (16,384 rows by default): a fraction of a
// millisecond in SQLite, a few over a network, so input never waits long.
constexpr qint64 KeyWalkSlice = 1;

// A removed row as the table source keeps it, and the source that removed it:
// only that one brings it back.
struct TSqlRemovedRow final : TRemovedRow {
  const void* Owner = nullptr;
  SqlTableSource::RemovedRow Row;
  std::size_t Bytes() const override {
    std::size_t Sum = sizeof(*this);
    for (const QVariant& V : Row.values)
      Sum += sizeof(QVariant) + std::size_t(V.typeId() == QMetaType::QString ? V.toString().size() * 2 : 0) +
             std::size_t(V.typeId() == QMetaType::QByteArray ? V.toByteArray().size() : 0);
    return Sum;
  }
};

TSourceResult FromTable(const SqlTableSource::Result& R) { return {R.ok, R.message, R.row}; }

}  // namespace

SqlCellSource::SqlCellSource(QSqlDatabase db, QObject* parent) : QObject(parent), FTable(std::move(db)) {
  FKeyWalk.setInterval(0);
  connect(&FKeyWalk, &QTimer::timeout, this, &SqlCellSource::walkKeys);
  follow();
}

// The grid hears of the end while the table can still answer.
SqlCellSource::~SqlCellSource() {
  if (TCellSourceListener* L = Listener()) {
    SetListener(nullptr);
    L->SourceGone();
  }
}

void SqlCellSource::follow() {
  connect(&FTable, &SqlTableSource::cellsChanged, this, [this](int FirstRow, int FirstCol, int LastRow, int LastCol) {
    if (TCellSourceListener* L = Listener()) L->CellsChanged(FirstCol, FirstRow, LastCol, LastRow);
  });
  connect(&FTable, &SqlTableSource::tableReset, this, [this] {
    FKeysLearnt = false;
    if (TCellSourceListener* L = Listener()) L->Reset();
  });
  connect(&FTable, &SqlTableSource::errorOccurred, this, &SqlCellSource::heardError);
}

// ---------------------------------------------------------------------------
// Errors: in a call of the grid's, its answer tells the grid; anything else
// is told once the event loop runs again (a paint's read runs no handler).

void SqlCellSource::heardError(const QString& Message) {
  if (FWalking) FWalkFailed = true;
  if (FGridCalls > 0)
    FCallErrors << Message;
  else
    tellLater(Message);
}

void SqlCellSource::tellLater(const QString& Message) {
  if (!FQueuedErrors.isEmpty() && FQueuedErrors.back() == Message) return;
  if (FQueuedErrors.isEmpty())
    QMetaObject::invokeMethod(this, &SqlCellSource::tellQueuedErrors, Qt::QueuedConnection);
  FQueuedErrors << Message;
}

// A handler that hears one may free this source: the rest are not told.
void SqlCellSource::tellQueuedErrors() {
  const QStringList Errors = std::exchange(FQueuedErrors, {});
  const QPointer<SqlCellSource> Alive(this);
  for (const QString& E : Errors) {
    if (!Alive) return;
    if (TCellSourceListener* L = Listener()) L->Error(E.toStdString());
  }
}

// The failures a call met beside the one it answers with (a count after an
// appended row) are told as the others.
template <class F>
TSourceResult SqlCellSource::gridCall(F&& Call) {
  ++FGridCalls;
  const SqlTableSource::Result R = Call();
  --FGridCalls;
  if (FGridCalls == 0)
    for (const QString& E : std::exchange(FCallErrors, {}))
      if (R.ok || E.toStdString() != R.message) tellLater(E);
  return FromTable(R);
}

// ---------------------------------------------------------------------------
// Reading

int SqlCellSource::RowCount() const { return FTable.rowCount(); }

int SqlCellSource::ColumnCount() const { return FTable.columnCount(); }

std::optional<std::string> SqlCellSource::ColumnTitle(int Col) const { return FTable.columnTitle(Col); }

const std::string& SqlCellSource::Text(int Col, int Row) {
  FText = FTable.text(Row, Col);
  return FText;
}

void SqlCellSource::Prefetch(int FirstRow, int LastRow) {
  FTable.prefetch(FirstRow, LastRow);
  if (!FKeysLearnt && !FKeyWalk.isActive()) FKeyWalk.start();
}

// A slice of the walk; a transaction, a failure or the end stops it.
void SqlCellSource::walkKeys() {
  if (FTable.inTransaction() || !Listener()) return FKeyWalk.stop();
  FWalking = true;
  FWalkFailed = false;
  const bool More = FTable.learnKeys(KeyWalkSlice);
  FWalking = false;
  if (More && !FWalkFailed) return;
  FKeyWalk.stop();
  FKeysLearnt = !FWalkFailed;
}

// ---------------------------------------------------------------------------
// Writing

bool SqlCellSource::CanWrite(int Col, int Row) const {
  return Row >= 0 && Row < FTable.rowCount() && FTable.columnEditable(Col);
}

TSourceResult SqlCellSource::Write(int Col, int Row, const std::string& Text) {
  return gridCall([&] { return FTable.write(Row, Col, Text); });
}

TSourceResult SqlCellSource::BeginWrites() {
  return gridCall([&] { return FTable.beginTransaction(); });
}

TSourceResult SqlCellSource::CommitWrites() {
  return gridCall([&] { return FTable.commit(); });
}

// ---------------------------------------------------------------------------
// Rows. Each change sends the walk through the keys again (through the rungs
// it left, mostly).

bool SqlCellSource::CanInsertRow(int Row) const { return FTable.canInsertRow(Row); }

// A key the database picked may sort before the last row: the grid hears
// where the row went, so that its undo takes out that one.
TSourceResult SqlCellSource::InsertRow(int Row) {
  FKeysLearnt = false;
  const TSourceResult Result = gridCall([&] { return FTable.insertRow(Row); });
  if (Result && Result.Row >= 0 && Result.Row != Row)
    if (TCellSourceListener* L = Listener()) L->RowsInserted(Result.Row, 1);
  return Result;
}

bool SqlCellSource::CanRemoveRow(int Row) const { return FTable.canRemoveRow(Row); }

TSourceResult SqlCellSource::RemoveRow(int Row, std::unique_ptr<TRemovedRow>& Removed) {
  FKeysLearnt = false;
  auto Record = std::make_unique<TSqlRemovedRow>();
  Record->Owner = this;
  TSourceResult Result = gridCall([&] { return FTable.removeRow(Row, &Record->Row); });
  if (Result) Removed = std::move(Record);
  return Result;
}

TSourceResult SqlCellSource::RestoreRow(const TRemovedRow& Removed) {
  const auto* Record = dynamic_cast<const TSqlRemovedRow*>(&Removed);
  if (!Record || Record->Owner != this) return TSourceResult::Refused("The row cannot be brought back.");
  FKeysLearnt = false;
  return gridCall([&] { return FTable.restoreRow(Record->Row); });
}
