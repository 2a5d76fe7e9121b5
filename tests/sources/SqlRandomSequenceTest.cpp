// Long random runs of everything a grid asks of a table source (reads near
// and far, writes, rows appended, removed and brought back, transactions
// committed, rolled back and failing) against a plain list of the rows that
// should be there: after every step the rows read are the list's, and at
// the end the database holds exactly the list.
#include <QSignalSpy>

#include <algorithm>

#include "SourceTestSupport.h"

namespace {

struct TRow {
  qlonglong Id;
  std::string Name;
};

class SqlRandomSequenceTest : public testing::TestWithParam<unsigned> {
protected:
  TSqliteFile File;
  std::unique_ptr<TConnection> Other = File.NewConnection();
  SqlTableSource Source{File.Db()};
  std::vector<TRow> Rows;  // what the table should hold, in key order
  std::mt19937 Random{GetParam()};

  void SetUp() override {
    // A CHECK refuses names starting with '!': a write the database refuses.
    Exec(File.Db(),
         "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL DEFAULT '' CHECK (substr(name, 1, 1) <> '!'))");
    Exec(File.Db(),
         "INSERT INTO t (id, name) WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < 599) "
         "SELECT x * 2 + 1, 'name ' || x FROM c");
    for (int X = 0; X < 600; ++X) Rows.push_back({X * 2 + 1, NameOfRow(X)});
    // Bands of three rows, four cached, rungs every 192 rows: every path of
    // the reading runs many times in a table this small.
    Source.setCacheLimits(3, 4, qint64(1) << 30);
    ASSERT_TRUE(Source.setTable("t"));
  }

  int AnyRow() {
    const int N = int(Rows.size());
    switch (Random() % 4) {
      case 0: return N - 1 - int(Random() % 4);
      case 1: return int(Random() % 4);
      default: return int(Random() % unsigned(N));
    }
  }

  std::string AnyName() {
    static const char* const Parts[] = {"a", "'", ";", "\xc3\xa9", "\xf0\x9f\x98\x80", " ", "--", "x"};
    std::string S = Random() % 10 == 0 ? "!" : "";
    for (unsigned I = Random() % 5; I > 0; --I) S += Parts[Random() % 8];
    return S;
  }

  // A write as the grid makes it; the list follows when the source says it
  // was stored.
  void Write(std::vector<TRow>& Into) {
    const int Row = AnyRow();
    const std::string Name = AnyName();
    const bool Stored = bool(Source.write(Row, 1, Name));
    EXPECT_EQ(Stored, Name.empty() || Name[0] != '!') << Name;
    if (Stored) Into[std::size_t(Row)].Name = Name;
  }

  void CheckSomeRows() {
    ASSERT_EQ(Source.rowCount(), int(Rows.size()));
    for (int I = 0; I < 5; ++I) {
      const int Row = AnyRow();
      ASSERT_EQ(Source.text(Row, 0), std::to_string(Rows[std::size_t(Row)].Id)) << "row " << Row;
      ASSERT_EQ(Source.text(Row, 1), Rows[std::size_t(Row)].Name) << "row " << Row;
    }
  }
};

TEST_P(SqlRandomSequenceTest, TheSourceAndTheDatabaseHoldWhatTheCallsLeft) {
  std::vector<SqlTableSource::RemovedRow> Removed;
  for (int Step = 0; Step < 600; ++Step) {
    SCOPED_TRACE(testing::Message() << "step " << Step);
    switch (Random() % 8) {
      case 0:
      case 1: Write(Rows); break;
      case 2: {
        const SqlTableSource::Result R = Source.insertRow(Source.rowCount());
        ASSERT_TRUE(R) << R.message;
        const qlonglong Id = Rows.empty() ? 1 : Rows.back().Id + 1;
        ASSERT_EQ(R.row, int(Rows.size()));
        Rows.push_back({Id, ""});
        break;
      }
      case 3: {
        if (Rows.size() < 10) break;
        const int Row = AnyRow();
        SqlTableSource::RemovedRow Taken;
        ASSERT_TRUE(Source.removeRow(Row, &Taken));
        ASSERT_EQ(Taken.row, Row);
        Removed.push_back(Taken);
        Rows.erase(Rows.begin() + Row);
        break;
      }
      case 4: {
        if (Removed.empty()) break;
        const SqlTableSource::RemovedRow Back = Removed.back();
        Removed.pop_back();
        const SqlTableSource::Result R = Source.restoreRow(Back);
        const qlonglong Id = Back.values[0].toLongLong();
        if (std::any_of(Rows.begin(), Rows.end(), [&](const TRow& X) { return X.Id == Id; })) {
          EXPECT_FALSE(R) << "an append took the key";
          break;
        }
        ASSERT_TRUE(R) << R.message;
        const auto At =
            std::lower_bound(Rows.begin(), Rows.end(), Id, [](const TRow& X, qlonglong K) { return X.Id < K; });
        ASSERT_EQ(R.row, int(At - Rows.begin()));
        Rows.insert(At, {Id, Back.values[1].toString().toStdString()});
        break;
      }
      case 5: {
        // A multi-cell write: all of it, or (rolled back or failing) none.
        std::vector<TRow> After = Rows;
        ASSERT_TRUE(Source.beginTransaction());
        bool Failed = false;
        for (int I = int(Random() % 6); I > 0; --I) {
          const int Row = AnyRow();
          const std::string Name = AnyName();
          const bool Stored = bool(Source.write(Row, 1, Name));
          if (!Stored) Failed = true;
          if (!Failed) After[std::size_t(Row)].Name = Name;
        }
        const bool Commit = Random() % 3 != 0;
        const bool Done = Commit ? bool(Source.commit()) : bool(Source.rollback());
        EXPECT_EQ(Done, !Commit || !Failed);
        if (Commit && !Failed) Rows = After;
        break;
      }
      default: break;
    }
    CheckSomeRows();
    if (HasFatalFailure()) return;
  }
  EXPECT_FALSE(Source.inTransaction());
  QSqlQuery Q(Other->Db());
  ASSERT_TRUE(Q.exec("SELECT id, name FROM t ORDER BY id"));
  std::size_t I = 0;
  for (; Q.next(); ++I) {
    ASSERT_LT(I, Rows.size());
    EXPECT_EQ(Q.value(0).toLongLong(), Rows[I].Id) << "row " << I;
    EXPECT_EQ(Q.value(1).toString().toStdString(), Rows[I].Name) << "row " << I;
  }
  EXPECT_EQ(I, Rows.size());
  for (int Row = 0; Row < int(Rows.size()); ++Row) ASSERT_EQ(Source.text(Row, 1), Rows[std::size_t(Row)].Name);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SqlRandomSequenceTest, testing::Values(1u, 2u, 3u, 22u));

}  // namespace
