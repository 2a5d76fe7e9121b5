// The table source: opening a table or a query (its columns, its key, how
// its rows are found, its count), its shape, the cache's limits and the
// reporting of failures.
#include <QSqlDriver>
#include <QSqlIndex>
#include <QSqlQuery>

#include <algorithm>

#include "SqlTableSourcePrivate.h"

namespace {

const QString QueryAlias = QStringLiteral("smartgrid_rows");

// A program's SELECT as a derived table: without the semicolon that may end it.
QString DerivedTable(QString Select) {
  Select = Select.trimmed();
  while (Select.endsWith(QLatin1Char(';'))) Select = Select.chopped(1).trimmed();
  return QStringLiteral("(%1) AS %2").arg(Select, QueryAlias);
}

// SQLite's rowid orders a table without a primary key, unless a column
// has taken its name (or the table is a view, which has none).
bool HasRowId(QSqlDatabase& Db, const QString& Quoted, const QSqlRecord& Record) {
  if (Db.driverName() != QLatin1String("QSQLITE") || Record.contains(QStringLiteral("rowid"))) return false;
  QSqlQuery Q(Db);
  return Q.exec(QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(Quoted));
}

}  // namespace

QString ErrorMessage(const QSqlError& Error) {
  const QString Database = Error.databaseText().trimmed();
  return Database.isEmpty() ? Error.driverText().trimmed() : Database;
}

SqlTableSource::SqlTableSource(QSqlDatabase db, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(std::move(db))) {}

SqlTableSource::~SqlTableSource() {
  // An open transaction ends with the source, taking its changes back.
  if (d->Depth > 0 && d->RealTransaction && !d->Doomed) d->Db.rollback();
}

SqlTableSource::Result SqlTableSource::setTable(const QString& table) { return open(table, {}); }

SqlTableSource::Result SqlTableSource::setQuery(const QString& select) { return open({}, select); }

SqlTableSource::Result SqlTableSource::refresh() {
  if (d->Table.isEmpty() && d->Query.isEmpty()) return {};
  return open(d->Table, d->Query);
}

SqlTableSource::Result SqlTableSource::open(const QString& table, const QString& select) {
  if (d->Depth > 0) return {false, "A transaction is open: end it first."};
  d->Table = table;
  d->Query = select;
  d->Record.clear();
  d->KeyColumns.clear();
  d->RowPaging = Paging::Offset;
  d->Sql = {};
  d->Rows = 0;
  d->Reset();
  d->Prepared.Forget();
  auto Fail = [&](const QString& Message) {
    d->Record.clear();
    d->Sql = {};
    const Result R = failed(Message);
    emit tableReset();
    return R;
  };
  if (!d->Db.isOpen()) return Fail(QStringLiteral("The database connection is not open."));
  QSqlDriver* Driver = d->Db.driver();
  auto Field = [&](const QString& Name) { return Driver->escapeIdentifier(Name, QSqlDriver::FieldName); };

  if (select.isEmpty()) {
    d->Sql.From = Driver->escapeIdentifier(table, QSqlDriver::TableName);
    d->Record = d->Db.record(table);
    if (d->Record.isEmpty()) return Fail(QStringLiteral("There is no table %1.").arg(table));
    for (int C = 0; C < d->Record.count(); ++C) d->Sql.Columns << Field(d->Record.fieldName(C));
    // A key whose columns the record does not name (a driver's mismatch of
    // letter case) is no key the source can write by.
    const QSqlIndex Key = d->Db.primaryIndex(table);
    for (int K = 0; K < Key.count(); ++K) {
      d->KeyColumns.push_back(d->Record.indexOf(Key.fieldName(K)));
      d->Sql.Keys << Field(Key.fieldName(K));
    }
    if (std::count(d->KeyColumns.begin(), d->KeyColumns.end(), -1) > 0) {
      d->KeyColumns.clear();
      d->Sql.Keys.clear();
    }
    if (!d->KeyColumns.empty()) {
      d->RowPaging = Paging::Keyset;
    } else if (HasRowId(d->Db, d->Sql.From, d->Record)) {
      d->RowPaging = Paging::RowId;
      d->Sql.Keys << QStringLiteral("rowid");
    }
  } else {
    d->Sql.From = DerivedTable(select);
    QSqlQuery Q(d->Db);
    if (!Q.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(d->Sql.From))) return Fail(ErrorMessage(Q.lastError()));
    d->Record = Q.record();
    d->Sql.Columns << QStringLiteral("*");
  }

  QSqlError Error;
  const std::optional<qint64> Count = d->CountRows(d->Sql.Count(), {}, Error);
  if (!Count) return Fail(ErrorMessage(Error));
  d->Rows = *Count;
  emit tableReset();
  return {};
}

void SqlTableSource::Private::Reset() {
  Cache.SetLimits(MaxBands, MaxBytes);
  Ladder.Clear();
  Ladder.SetStride(qint64(BandRows) * 64);
  Walked = {};
  FailedBands.clear();
  Stats = {};
  LastReported.clear();
}

// A statement kept from before may belong to a connection the program has
// closed and opened since (at the same address): outside a transaction it
// is prepared again once. A statement that failed changed nothing, so
// running it again is safe.
QSqlQuery* SqlTableSource::Private::Run(const QString& Statement, const QVariantList& Values, QSqlError& Error) {
  for (;;) {
    bool Fresh = false;
    QSqlQuery* Q = Prepared.Prepared(Statement, Error, Fresh);
    if (!Q) return nullptr;
    for (int I = 0; I < Values.size(); ++I) Q->bindValue(I, Values[I]);
    if (Q->exec()) return Q;
    Error = Q->lastError();
    Prepared.Forget();
    if (Fresh || Depth > 0) return nullptr;
  }
}

std::optional<qint64> SqlTableSource::Private::CountRows(const QString& Statement, const QVariantList& Values,
                                                         QSqlError& Error) {
  QSqlQuery* Q = Run(Statement, Values, Error);
  if (!Q) return std::nullopt;
  if (!Q->next()) {
    Error = Q->lastError();
    Q->finish();
    return std::nullopt;
  }
  const qint64 N = Q->value(0).toLongLong();
  Q->finish();
  return N;
}

SqlTableSource::Result SqlTableSource::failed(const QString& message) {
  d->LastError = message;
  emit errorOccurred(message);
  return {false, message.toStdString()};
}

void SqlTableSource::readFailed(const QString& message) {
  d->LastError = message;
  if (message == d->LastReported) return;
  d->LastReported = message;
  emit errorOccurred(message);
}

QSqlDatabase SqlTableSource::database() const { return d->Db; }
QString SqlTableSource::tableName() const { return d->Table; }
SqlTableSource::Paging SqlTableSource::paging() const { return d->RowPaging; }
bool SqlTableSource::isReadOnly() const { return !d->Editable(); }
int SqlTableSource::rowCount() const { return d->RowCount(); }
int SqlTableSource::columnCount() const { return d->Columns(); }

std::string SqlTableSource::columnTitle(int column) const {
  if (column < 0 || column >= d->Columns()) return {};
  return d->Record.fieldName(column).toStdString();
}

QMetaType SqlTableSource::columnType(int column) const {
  if (column < 0 || column >= d->Columns()) return {};
  return d->Record.field(column).metaType();
}

bool SqlTableSource::isKeyColumn(int column) const {
  return std::find(d->KeyColumns.begin(), d->KeyColumns.end(), column) != d->KeyColumns.end();
}

// A key column stays as it is (the row would move), and a binary one too
// (its text shows only its start).
bool SqlTableSource::columnEditable(int column) const {
  if (!d->Editable() || column < 0 || column >= d->Columns() || isKeyColumn(column)) return false;
  const QSqlField F = d->Record.field(column);
  return !F.isReadOnly() && F.metaType().id() != QMetaType::QByteArray;
}

void SqlTableSource::setCacheLimits(int rowsPerBand, int bands, qint64 bytes) {
  d->BandRows = std::clamp(rowsPerBand, 1, 65536);
  d->MaxBands = std::clamp(bands, 1, 65536);
  d->MaxBytes = std::max<qint64>(bytes, 1);
  d->Reset();
}

int SqlTableSource::rowsPerBand() const { return d->BandRows; }
int SqlTableSource::cacheBands() const { return d->MaxBands; }
qint64 SqlTableSource::cacheBytes() const { return d->MaxBytes; }
std::vector<int> SqlTableSource::cachedBands() const { return d->Cache.Recency(); }
qint64 SqlTableSource::cachedBytes() const { return d->Cache.Bytes(); }
SqlTableSource::Statistics SqlTableSource::statistics() const { return d->Stats; }
QString SqlTableSource::lastError() const { return d->LastError; }
