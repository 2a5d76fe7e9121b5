// The numbered tables and the random jumps through them.
#include "SourceTestSupport.h"

namespace {

// The numbers 0 .. Rows - 1 as x, in SQL both SQLite and PostgreSQL run.
QString Numbers(int Rows) {
  // The row 0 comes out before the condition is tested, so Rows = 3 gives 0, 1, 2, but Rows = 0
  // would still give one row; callers must skip the insert then.
  return QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < %1) ").arg(Rows - 1);
}

}  // namespace

// Db must not hold a table t yet. Returns the index of the name column in Source, which differs by
// kind.
int MakeNumberedTable(QSqlDatabase Db, TTableKind Kind, int Rows, SqlTableSource& Source) {
  const QString N = Numbers(Rows);
  int NameColumn = 1;
  switch (Kind) {
    case TTableKind::IntegerKey:
      // Keys run 7, 10, 13, ..., so a key is never equal to its row number.
      Exec(Db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, amount REAL)");
      if (Rows > 0)
        Exec(Db, "INSERT INTO t (id, name, amount) " + N + "SELECT x * 3 + 7, 'name ' || x, x / 4.0 FROM c");
      break;
    case TTableKind::TextKey:
      // Adding 1000000 keeps the digit count equal, so text order follows x: k1000002 sorts before
      // k1000010, while k2 would sort after k10.
      Exec(Db, "CREATE TABLE t (code TEXT PRIMARY KEY, name TEXT, amount REAL)");
      if (Rows > 0)
        Exec(Db,
             "INSERT INTO t (code, name, amount) " + N + "SELECT 'k' || (1000000 + x), 'name ' || x, x / 4.0 FROM c");
      break;
    case TTableKind::CompositeKey:
      // Row 37 gets the key (3, 7), so ordering by a, then b, follows x.
      Exec(Db, "CREATE TABLE t (a INTEGER, b INTEGER, name TEXT, amount REAL, PRIMARY KEY (a, b))");
      if (Rows > 0)
        Exec(Db, "INSERT INTO t (a, b, name, amount) " + N + "SELECT x / 10, x % 10, 'name ' || x, x / 4.0 FROM c");
      NameColumn = 2;
      break;
    case TTableKind::NoKey:
      Exec(Db, "CREATE TABLE t (name TEXT, amount REAL)");
      if (Rows > 0) Exec(Db, "INSERT INTO t (name, amount) " + N + "SELECT 'name ' || x, x / 4.0 FROM c");
      NameColumn = 0;
      break;
    case TTableKind::Query:
      // Row R of the query is the table's row Rows - 1 - R.
      Exec(Db, "CREATE TABLE t (name TEXT, amount REAL)");
      if (Rows > 0)
        Exec(Db, "INSERT INTO t (name, amount) " + N +
                     QStringLiteral("SELECT 'name ' || (%1 - x), (%1 - x) / 4.0 FROM c").arg(Rows - 1));
      EXPECT_TRUE(Source.setQuery("SELECT name, amount FROM t ORDER BY amount;"));
      // Returns early because setTable below is for the kinds read as a table.
      return 0;
  }
  EXPECT_TRUE(Source.setTable("t"));
  return NameColumn;
}

void CheckRandomJumps(SqlTableSource& Source, int NameColumn, int Reads, unsigned Seed) {
  SCOPED_TRACE(testing::Message() << "seed " << Seed);
  std::mt19937 Random(Seed);
  const int Rows = Source.rowCount();
  // Also guards the modulo by Rows below against zero.
  ASSERT_GT(Rows, 0);
  int Row = 0;
  for (int I = 0; I < Reads; ++I) {
    switch (Random() % 5) {
      case 0: Row = int(Random() % unsigned(Rows)); break;                            // a thumb drag anywhere
      // The cast comes before the subtraction, so the step is a signed -300 to 300.
      case 1: Row = std::clamp(Row + int(Random() % 601) - 300, 0, Rows - 1); break;  // pages near by
      case 2: Row = std::clamp(Row + int(Random() % 3) - 1, 0, Rows - 1); break;      // a line
      case 3: Row = Rows - 1 - int(Random() % 3); break;                              // Ctrl+End
      default: Row = int(Random() % 3); break;                                        // Ctrl+Home
    }
    // Only the Ctrl+End case can go negative: one row gives 0, -1 or -2.
    if (Row < 0) Row = 0;
    ASSERT_EQ(Source.text(Row, NameColumn), NameOfRow(Row)) << "read " << I << ", row " << Row;
  }
}
