// What the table source's tests share: SQLite files in a temporary folder
// with connections to them, statements that must succeed, the tables the
// tests page through, and the check that random jumps read the right rows.
#pragma once

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <random>
#include <string>

#include "SqlTableSource.h"

// A connection of its own name, removed with it (after every handle to it,
// a source's included, is gone).
class TConnection {
public:
  TConnection(const QString& Driver, const std::function<void(QSqlDatabase&)>& Configure) {
    static std::atomic<int> Count{0};
    FName = QStringLiteral("test-%1").arg(++Count);
    QSqlDatabase Db = QSqlDatabase::addDatabase(Driver, FName);
    Configure(Db);
    if (!Db.open()) ADD_FAILURE() << "cannot open: " << Db.lastError().text().toStdString();
  }
  ~TConnection() {
    { QSqlDatabase::database(FName, false).close(); }
    QSqlDatabase::removeDatabase(FName);
  }
  QSqlDatabase Db() const { return QSqlDatabase::database(FName, false); }

private:
  QString FName;
};

// Runs a statement that must succeed.
inline void Exec(QSqlDatabase Db, const QString& Sql) {
  QSqlQuery Q(Db);
  if (!Q.exec(Sql)) ADD_FAILURE() << Sql.toStdString() << ": " << Q.lastError().text().toStdString();
}

// The first column of the first row a query gives, as text; "<none>" when it
// gives no row, "<null>" for NULL.
inline std::string Scalar(QSqlDatabase Db, const QString& Sql) {
  QSqlQuery Q(Db);
  if (!Q.exec(Sql)) return "<error: " + Q.lastError().text().toStdString() + ">";
  if (!Q.next()) return "<none>";
  return Q.value(0).isNull() ? "<null>" : Q.value(0).toString().toStdString();
}

// An SQLite file in a temporary folder, with one connection that waits for
// no lock (a locked file fails at once rather than after seconds).
class TSqliteFile {
public:
  TSqliteFile() : FMain(NewConnection()) {}
  QSqlDatabase Db() const { return FMain->Db(); }
  QString Path() const { return FDir.filePath(QStringLiteral("test.sqlite")); }
  // Another connection to the same file: another program's. Nothing waits
  // for the disk: what the tests check does not hang on it.
  std::unique_ptr<TConnection> NewConnection() const {
    auto C = std::make_unique<TConnection>(QStringLiteral("QSQLITE"), [this](QSqlDatabase& Db) {
      Db.setDatabaseName(Path());
      Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    });
    Exec(C->Db(), "PRAGMA synchronous = OFF");
    return C;
  }

private:
  QTemporaryDir FDir;
  std::unique_ptr<TConnection> FMain;
};

// The rows the paging tests read: row R holds "name R" and R / 4 (a REAL),
// its key sorting at row R. Each kind of table is found by the source in
// its own way.
enum class TTableKind { IntegerKey, TextKey, CompositeKey, NoKey, Query };

struct TTableCase {
  const char* Name;
  TTableKind Kind;
};

inline const TTableCase TableCases[] = {
    {"integer key with gaps", TTableKind::IntegerKey},
    {"text key", TTableKind::TextKey},
    {"key of two columns", TTableKind::CompositeKey},
    {"no key", TTableKind::NoKey},
    {"query", TTableKind::Query},
};

// Creates table "t" of Rows rows with SQL the driver at hand understands
// (SQLite or PostgreSQL), and points Source at it; the column of "name R"
// is returned.
int MakeNumberedTable(QSqlDatabase Db, TTableKind Kind, int Rows, SqlTableSource& Source);

// Reads Reads rows at random (far jumps, near ones, both ends) and checks
// each one's text; the seed is in the trace.
void CheckRandomJumps(SqlTableSource& Source, int NameColumn, int Reads, unsigned Seed);

// The expected text of row R's name.
inline std::string NameOfRow(int Row) { return "name " + std::to_string(Row); }
