// A database table as the grid's data source, through the cell store the
// grid reads it with (no window): texts, refusals with the database's words,
// a batch of writes that one refusal takes back whole, rows appended,
// removed and brought back, failures of a paint told after it, and the walk
// through the keys in idle time.
#include <QCoreApplication>
#include <QSignalSpy>

#include "SmartColumns.h"
#include "SourceCellStore.h"
#include "SourceTestSupport.h"
#include "SqlCellSource.h"

namespace {

using Log = std::vector<std::string>;

// The notices the grid would hear, as lines: what the tests look for.
struct TStoreNotices final : TSourceNotices {
  Log Lines;
  bool Gone = false;
  void TextStored(int Col, int Row) override { Add("stored", Col, Row); }
  void RowsInserted(int Row, int Count) override { Add("inserted", Row, Count); }
  void RowsRemoved(int Row, int Count) override { Add("removed", Row, Count); }
  void RowCountChanged() override {}
  void ColumnCountChanged() override {}
  void CellsChangedElsewhere(int C0, int R0, int, int) override { Add("elsewhere", C0, R0); }
  void CellsToRepaint(int C0, int R0, int, int) override { Add("repaint", C0, R0); }
  void RowsInsertedElsewhere(int Row, int Count) override { Add("inserted elsewhere", Row, Count); }
  void RowsRemovedElsewhere(int Row, int Count) override { Add("removed elsewhere", Row, Count); }
  void RowsMovedElsewhere(int, int, int) override { Lines.push_back("moved elsewhere"); }
  std::vector<int> RowsToFollow() override { return {}; }
  void RowsRearranged(const std::vector<int>&, const std::vector<int>&) override {}
  void StoreReset() override { Lines.push_back("reset"); }
  void SourceError(int Col, int Row, const std::string& Message) override {
    Lines.push_back("error " + std::to_string(Col) + "," + std::to_string(Row) + ": " + Message);
  }
  void SourceGone() override { Gone = true; }
  void Add(const char* What, int A, int B) {
    Lines.push_back(What + (" " + std::to_string(A)) + "," + std::to_string(B));
  }
  Log Take() { return std::exchange(Lines, {}); }
};

// Table "people" (id, a unique name, a score >= 0), ids 10, 20, ...,
// shown through the store as a grid would; a second connection checks
// what another program sees.
class SqlCellSourceTest : public testing::Test {
protected:
  TSqliteFile File;
  std::unique_ptr<TConnection> Other = File.NewConnection();
  std::unique_ptr<SqlCellSource> Source = std::make_unique<SqlCellSource>(File.Db());
  TvxSmartColumns Columns{nullptr};
  TStoreNotices Notices;
  std::unique_ptr<TSourceCellStore> Store;

  void MakePeople(int Rows) {
    Exec(File.Db(),
         "CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT UNIQUE, "
         "score REAL NOT NULL DEFAULT 0 CHECK (score >= 0))");
    Exec(File.Db(), QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                                   "INSERT INTO people SELECT x * 10, 'p' || x, x / 2.0 FROM c")
                        .arg(Rows));
    ASSERT_TRUE(Source->table().setTable("people"));
    Show();
  }
  void Show() {
    Store = std::make_unique<TSourceCellStore>(Columns, Notices, *Source);
    Store->MatchColumns();
    Notices.Take();
  }
  std::string Stored(const QString& Sql) { return Scalar(Other->Db(), Sql); }
  // The notices told after the event loop ran.
  Log Later() {
    QCoreApplication::processEvents();
    return Notices.Take();
  }
};

TEST_F(SqlCellSourceTest, ShowsTheTableAsItsTextsAndLetsOnlyItsValueColumnsBeWritten) {
  MakePeople(600);
  EXPECT_EQ(Store->RowCount(), 600);
  ASSERT_EQ(Columns.Count(), 3);
  EXPECT_EQ(Columns.Items(0)->Title(), "id");
  EXPECT_EQ(Columns.Items(2)->Title(), "score");
  EXPECT_EQ(Store->Text(0, 599), "6000");
  EXPECT_EQ(Store->Text(1, 0), "p1");
  EXPECT_EQ(Store->Text(2, 2), "1.5");
  EXPECT_EQ(Store->Text(2, 600), "") << "outside the table";

  const qint64 Before = Source->table().statistics().bandReads;
  Store->Prefetch(300, 344);  // a paint's rows: one band (256 rows) and the next
  for (int Row = 300; Row < 345; ++Row) EXPECT_EQ(Store->Text(1, Row), "p" + std::to_string(Row + 1));
  EXPECT_LE(Source->table().statistics().bandReads - Before, 2);

  EXPECT_FALSE(Store->CanStore(0, 0)) << "the key";
  EXPECT_TRUE(Store->CanStore(1, 0));
  EXPECT_TRUE(Store->CanStore(2, 599));
  EXPECT_FALSE(Store->CanStore(2, 600));
  EXPECT_FALSE(Store->CanInsertRow(10)) << "rows sort by their key: only appended";
  EXPECT_TRUE(Store->CanInsertRow(600));
  EXPECT_TRUE(Store->CanRemoveRow(0));

  ASSERT_TRUE(Source->table().setQuery("SELECT name, score FROM people WHERE id > 100"));
  EXPECT_EQ(Notices.Take(), Log{"reset"});
  EXPECT_EQ(Store->RowCount(), 590);
  EXPECT_EQ(Columns.Count(), 2);
  EXPECT_EQ(Store->Text(0, 0), "p11");
  EXPECT_FALSE(Store->CanStore(0, 0)) << "a query is read-only";
  EXPECT_FALSE(Store->CanInsertRow(590));
  EXPECT_FALSE(Store->CanRemoveRow(0));
}

TEST_F(SqlCellSourceTest, AWriteShowsWhatTheDatabaseStoredOrItsRefusal) {
  MakePeople(5);
  std::string Replaced;
  EXPECT_EQ(Store->Store(2, 4, "2.50", &Replaced), TStoreResult::Unchanged) << "2.50 is stored as the 2.5 it held";
  EXPECT_EQ(Store->Store(2, 1, "7.250", &Replaced), TStoreResult::Stored);
  EXPECT_EQ(Replaced, "1");
  EXPECT_EQ(Store->Text(2, 1), "7.25");
  EXPECT_EQ(Stored("SELECT score FROM people WHERE id = 20"), "7.25");

  struct TRefusal {
    int Col;
    const char* Text;
    const char* Words;  // in the database's message
  };
  const TRefusal Refusals[] = {{2, "-1", "CHECK constraint failed"}, {1, "p1", "UNIQUE constraint failed"}};
  for (const TRefusal& R : Refusals) {
    SCOPED_TRACE(R.Text);
    Notices.Take();
    EXPECT_EQ(Store->Store(R.Col, 3, R.Text), TStoreResult::Refused);
    const Log Told = Notices.Take();
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_NE(Told[0].find("error " + std::to_string(R.Col) + ",3: "), std::string::npos) << Told[0];
    EXPECT_NE(Told[0].find(R.Words), std::string::npos) << Told[0];
    EXPECT_EQ(Later(), Log{}) << "the refusal is told once, with the write";
  }
  EXPECT_EQ(Store->Text(2, 3), "2");
  EXPECT_EQ(Store->Text(1, 3), "p4");
  EXPECT_EQ(Stored("SELECT name || ' ' || score FROM people WHERE id = 40"), "p4 2.0");
}

TEST_F(SqlCellSourceTest, ABatchThatMeetsARefusalKeepsNoneOfItsWrites) {
  MakePeople(5);
  Store->BeginWrites();
  EXPECT_EQ(Store->Store(1, 0, "first"), TStoreResult::Stored);
  EXPECT_EQ(Store->Store(1, 1, "second"), TStoreResult::Stored);
  EXPECT_EQ(Store->Store(2, 2, "-5"), TStoreResult::Refused);
  EXPECT_EQ(Store->Store(1, 3, "after"), TStoreResult::Refused);
  EXPECT_FALSE(Store->CommitWrites());
  // The cells taken back, the refusal at its cell, and that nothing was kept.
  const Log Told = Notices.Take();
  ASSERT_EQ(Told.size(), 5u) << testing::PrintToString(Told);
  EXPECT_EQ(Told[2], "repaint 1,0");
  EXPECT_EQ(Told[3].rfind("error 2,2: CHECK constraint failed", 0), 0u) << Told[3];
  EXPECT_EQ(Told[4].rfind("error -1,-1: The transaction was rolled back: CHECK constraint failed", 0), 0u) << Told[4];
  EXPECT_EQ(Later(), Log{});
  for (int Row = 0; Row < 4; ++Row) EXPECT_EQ(Store->Text(1, Row), "p" + std::to_string(Row + 1));
  EXPECT_EQ(Stored("SELECT COUNT(*) FROM people WHERE name IN ('first', 'second', 'after')"), "0");

  Store->BeginWrites();
  EXPECT_EQ(Store->Store(1, 0, "first"), TStoreResult::Stored);
  EXPECT_EQ(Store->Store(2, 4, "9"), TStoreResult::Stored);
  EXPECT_TRUE(Store->CommitWrites());
  EXPECT_EQ(Stored("SELECT name || ' ' || score FROM people WHERE id IN (10, 50) ORDER BY id DESC"), "p5 9.0");
}

TEST_F(SqlCellSourceTest, RowsAreAppendedRemovedAndBroughtBackWhole) {
  MakePeople(3);
  EXPECT_FALSE(Store->InsertRow(1));
  ASSERT_TRUE(Store->InsertRow(3)) << testing::PrintToString(Notices.Lines);
  EXPECT_EQ(Notices.Take(), Log{"inserted 3,1"});
  EXPECT_EQ(Store->RowCount(), 4);
  EXPECT_EQ(Store->Text(0, 3), "31") << "the database picked the key";
  EXPECT_EQ(Store->Text(1, 3), "");
  EXPECT_EQ(Store->Text(2, 3), "0") << "the column's default";

  std::unique_ptr<TRemovedRow> Removed;
  ASSERT_TRUE(Store->RemoveRow(1, &Removed));
  ASSERT_TRUE(Removed);
  EXPECT_GT(Removed->Bytes(), sizeof(TRemovedRow));
  EXPECT_EQ(Notices.Take(), Log{"removed 1,1"});
  EXPECT_EQ(Store->Text(1, 1), "p3");
  EXPECT_EQ(Stored("SELECT COUNT(*) FROM people WHERE id = 20"), "0");

  EXPECT_EQ(Store->RestoreRow(*Removed, 1), 1);
  EXPECT_EQ(Notices.Take(), Log{"inserted 1,1"});
  EXPECT_EQ(Store->Text(1, 1), "p2");
  EXPECT_EQ(Stored("SELECT name || ' ' || score FROM people WHERE id = 20"), "p2 1.0");

  // A record of another source's is not one this source can bring back.
  SqlCellSource Another(File.Db());
  ASSERT_TRUE(Another.table().setTable("people"));
  std::unique_ptr<TRemovedRow> Theirs;
  ASSERT_TRUE(Another.RemoveRow(0, Theirs));
  EXPECT_EQ(Store->RestoreRow(*Theirs, 0), -1);
  EXPECT_EQ(Another.RestoreRow(*Theirs).Row, 0);
}

TEST_F(SqlCellSourceTest, AReadThatFailsInAPaintIsToldAfterItOnceAndTheRowsReadStay) {
  MakePeople(2000);
  Source->table().setCacheLimits(100, 4, qint64(1) << 30);
  Store->Prefetch(0, 40);
  Exec(Other->Db(), "BEGIN EXCLUSIVE");
  for (int Paint = 0; Paint < 3; ++Paint) {  // a scroll down that reaches rows nobody read
    Store->Prefetch(1500 + Paint, 1540 + Paint);
    EXPECT_EQ(Store->Text(1, 1500 + Paint), "");
    EXPECT_EQ(Notices.Take(), Log{}) << "nothing is told inside the paint";
  }
  const Log Told = Later();
  ASSERT_EQ(Told.size(), 1u);
  EXPECT_NE(Told[0].find("error -1,-1: "), std::string::npos);
  EXPECT_NE(Told[0].find("locked"), std::string::npos) << Told[0];
  EXPECT_EQ(Store->Text(1, 40), "p41") << "from the cache";
  EXPECT_EQ(Store->RowCount(), 2000);

  Exec(Other->Db(), "COMMIT");
  Store->Prefetch(1500, 1540);
  EXPECT_EQ(Store->Text(1, 1520), "p1521");
  EXPECT_EQ(Later(), Log{});
}

TEST_F(SqlCellSourceTest, IdleTimeWalksTheKeysSoThatAFarJumpSeeksLittle) {
  MakePeople(200'000);
  Store->Prefetch(0, 40);
  for (int Tick = 0; Tick < 100; ++Tick) QCoreApplication::processEvents();
  const qint64 Skipped = Source->table().statistics().rowsSkipped;
  Store->Prefetch(123'456, 123'500);
  EXPECT_EQ(Store->Text(1, 123'456), "p123457");
  EXPECT_LE(Source->table().statistics().rowsSkipped - Skipped, 16'384) << "sought from a rung nearby";

  // A transaction stops the walk: nothing runs between its statements.
  Source->table().refresh();
  Store->BeginWrites();
  Store->Prefetch(0, 40);
  const qint64 Seeks = Source->table().statistics().seeks;
  for (int Tick = 0; Tick < 10; ++Tick) QCoreApplication::processEvents();
  EXPECT_EQ(Source->table().statistics().seeks, Seeks);
  EXPECT_TRUE(Store->CommitWrites());
}

TEST_F(SqlCellSourceTest, ASourceFreedFirstSendsTheStoreAway) {
  MakePeople(3);
  Source.reset();
  EXPECT_TRUE(Notices.Gone);
}

}  // namespace
