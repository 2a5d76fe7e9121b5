// Making the bench's SQLite table: in one statement that SQLite runs by
// itself, into a file that is renamed into place only once it is whole.
#include "BenchDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <fstream>

namespace {

// Marks a file as whole and of this layout; a different number makes it anew.
constexpr int Layout = 1;

// Only the first 60 characters of a failed statement go into Why, enough to tell the statements
// apart without quoting the long INSERT.
bool Run(QSqlDatabase& Db, const QString& Sql, QString& Why) {
  QSqlQuery Q(Db);
  if (Q.exec(Sql)) return true;
  Why = Sql.left(60) + QStringLiteral(": ") + Q.lastError().text();
  return false;
}

bool IsWhole(const QString& Path) {
  // Opening a missing SQLite file would create an empty one, so its existence is checked before
  // connecting.
  if (!QFile::exists(Path)) return false;
  TBenchConnection C(Path);
  QSqlQuery Q(C.Db());
  // A new SQLite file has user_version 0, so one whose filling stopped early never equals Layout.
  return Q.exec(QStringLiteral("PRAGMA user_version")) && Q.next() && Q.value(0).toInt() == Layout;
}

bool Make(const QString& Path, QString& Why) {
  // A part file left by an interrupted run would make CREATE TABLE fail.
  QFile::remove(Path);
  TBenchConnection C(Path);
  QSqlDatabase Db = C.Db();
  if (!Db.isOpen()) {
    Why = Db.lastError().text();
    return false;
  }
  // The order matters: user_version is written last, so the mark exists only if every statement
  // before it succeeded. Row 1000, for example, gets city 3, amount 250.0, quantity 0 and code
  // C00001000. arg() fills the lowest-numbered place marker, so %1 takes the row count and
  // printf's %08d is left for SQLite.
  return Run(Db, QStringLiteral("PRAGMA journal_mode = OFF"), Why) &&
         Run(Db, QStringLiteral("PRAGMA synchronous = OFF"), Why) &&
         Run(Db,
             QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, name TEXT, city TEXT, amount REAL, "
                            "quantity INTEGER, created TEXT, code TEXT, score INTEGER, ratio REAL, note TEXT)"),
             Why) &&
         Run(Db,
             QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                            "INSERT INTO orders SELECT x, 'name ' || x, 'city ' || (x % 997), x * 0.25, x % 1000, "
                            "date('2000-01-01', '+' || (x % 9000) || ' days'), printf('C%08d', x), "
                            "(x * 7919) % 100000, (x % 100) / 7.0, 'note ' || x FROM c")
                 .arg(BenchTableRows),
             Why) &&
         Run(Db, QStringLiteral("PRAGMA user_version = %1").arg(Layout), Why);
}

}  // namespace

QString BenchTableFile(QString& Why) {
  const QString Dir = QStringLiteral(SMARTGRID_BENCH_DATA_DIR);
  const QString Path = Dir + QStringLiteral("/orders-10m.sqlite");
  if (IsWhole(Path)) return Path;
  std::fprintf(stderr, "making %s (once)\n", qPrintable(Path));
  const QString Part = Path + QStringLiteral(".part");
  if (!QDir().mkpath(Dir) || !Make(Part, Why)) return {};
  // QFile::rename does not overwrite, so an old file has to go first. Make's connection to the
  // part file is already closed here.
  QFile::remove(Path);
  if (!QFile::rename(Part, Path)) {
    Why = QStringLiteral("cannot rename ") + Part;
    return {};
  }
  return Path;
}

TBenchConnection::TBenchConnection(const QString& File) {
  static int Count = 0;
  // Qt finds connections by name and replaces one whose name is reused; the counter lets several
  // be open at once.
  FName = QStringLiteral("bench-%1").arg(++Count);
  QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
  Db.setDatabaseName(File);
  Db.open();
}

TBenchConnection::~TBenchConnection() {
  // The handle is a temporary that is gone before removeDatabase runs. Copies taken from Db() and
  // queries on them must be gone by then too, so callers declare them after the connection.
  QSqlDatabase::database(FName, false).close();
  QSqlDatabase::removeDatabase(FName);
}

// Passing false keeps Qt from reopening a connection that failed to open, so callers see the
// constructor's result.
QSqlDatabase TBenchConnection::Db() const { return QSqlDatabase::database(FName, false); }

QString BenchTableFile(benchmark::State& State) {
  QString Why;
  const QString File = BenchTableFile(Why);
  if (File.isEmpty()) State.SkipWithError(Why.toStdString().c_str());
  return File;
}

qint64 ResidentBytes() {
  std::ifstream Statm("/proc/self/statm");
  qint64 Pages = 0, Resident = 0;
  // The second field of statm is the resident size in pages; it stays 0 when the file cannot be
  // read.
  Statm >> Pages >> Resident;
  return Resident * 4096;
}
