// Opening an SQLite file under a connection name of its own, and closing it
// once its source is gone.
#include "TableDatabase.h"

#include <QFile>
#include <QSqlError>

#include <atomic>

bool TTableDatabase::IsDatabaseFile(const QString& Path) {
  static const QByteArray Header("SQLite format 3", 16);  // with its NUL
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) && File.read(Header.size()) == Header;
}

TTableDatabase::TTableDatabase(const QString& Path) {
  static std::atomic<int> Count{0};
  FConnection = QStringLiteral("table-editor-%1").arg(++Count);
  QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
  Db.setDatabaseName(Path);
  // Another program writing the file makes a write wait a little, not fail at once.
  Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
  if (!Db.open()) {
    FError = Db.lastError().text();
    return;
  }
  FSource = std::make_unique<SqlCellSource>(Db);
}

TTableDatabase::~TTableDatabase() {
  FSource.reset();
  QSqlDatabase::database(FConnection, false).close();
  QSqlDatabase::removeDatabase(FConnection);
}

QStringList TTableDatabase::Tables() const {
  QStringList Names = QSqlDatabase::database(FConnection, false).tables(QSql::Tables);
  Names.sort(Qt::CaseInsensitive);
  return Names;
}

bool TTableDatabase::SetTable(const QString& Table) {
  if (!FSource) return false;
  const SqlTableSource::Result Opened = FSource->table().setTable(Table);
  if (!Opened) FError = QString::fromStdString(Opened.message);
  return bool(Opened);
}
