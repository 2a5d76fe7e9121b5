// The table source's reading, without a window: what it knows from the first
// moment, which bands a read brings in and which go, the seeks of a jump to
// the end and to the middle, each kind of table's paging, and reads outside
// the table.
#include <QSignalSpy>

#include <climits>

#include "CaseNames.h"
#include "SourceTestSupport.h"

namespace {

// GoogleTest builds a new fixture for each test, so no table, cache or counter carries over from
// one test to the next. File is declared before Source because members are destroyed in reverse
// order: the source must go while its connection still exists.
class SqlPagingTest : public testing::Test {
protected:
  TSqliteFile File;
  SqlTableSource Source{File.Db()};
  int Name = 1;

  // Table "t" (integer keys with gaps) of Rows rows, bands of RowsPerBand
  // rows, at most Bands of them cached.
  void Open(int Rows, int RowsPerBand = 10, int Bands = 4) {
    // A gigabyte is far more than these tables need, so in tests that use Open the number of bands
    // decides what is evicted, not the bytes.
    Source.setCacheLimits(RowsPerBand, Bands, qint64(1) << 30);
    Name = MakeNumberedTable(File.Db(), TTableKind::IntegerKey, Rows, Source);
  }
};

TEST_F(SqlPagingTest, KnowsCountColumnsAndKeyBeforeReadingAnyRow) {
  Open(1000);
  EXPECT_EQ(Source.rowCount(), 1000);
  ASSERT_EQ(Source.columnCount(), 3);
  EXPECT_EQ(Source.columnTitle(0), "id");
  EXPECT_EQ(Source.columnTitle(1), "name");
  EXPECT_EQ(Source.columnTitle(2), "amount");
  // Column 3 is one past the last; its title is empty rather than an error.
  EXPECT_EQ(Source.columnTitle(3), "");
  EXPECT_EQ(Source.columnType(1).id(), QMetaType::QString);
  EXPECT_EQ(Source.columnType(2).id(), QMetaType::Double);
  EXPECT_TRUE(Source.isKeyColumn(0));
  EXPECT_FALSE(Source.isKeyColumn(1));
  EXPECT_EQ(Source.paging(), SqlTableSource::Paging::Keyset);
  EXPECT_FALSE(Source.isReadOnly());
  EXPECT_FALSE(Source.columnEditable(0)) << "a key column would move its row";
  EXPECT_TRUE(Source.columnEditable(1));
  // Everything asked above must come from loading the table alone. A band read here would mean
  // that a mere question about a column costs a query.
  EXPECT_EQ(Source.statistics().bandReads, 0);
  EXPECT_TRUE(Source.cachedBands().empty());
}

TEST_F(SqlPagingTest, AMissReadsItsBandOnceAndTheBandUsedLongestAgoGoesFirst) {
  Open(1000);
  // With ten rows to a band, row 25 lies in band 25 / 10 = 2, which holds rows 20 to 29.
  EXPECT_EQ(Source.text(25, Name), NameOfRow(25));
  EXPECT_EQ(Source.cachedBands(), std::vector<int>{2});
  EXPECT_EQ(Source.text(29, 2), "7.25");  // the same band: no read
  // The keys run in steps of three from 7, so row 20 has id 67. A row number mistaken for a key
  // would show here.
  EXPECT_EQ(Source.text(20, 0), std::to_string(20 * 3 + 7));
  EXPECT_EQ(Source.statistics().bandReads, 1);

  for (int Row : {0, 10, 30}) Source.text(Row, Name);
  // The list runs from the band used last to the one used longest ago. Band 2 was read first and
  // not touched since, so it stands at the end, next to go.
  EXPECT_EQ(Source.cachedBands(), (std::vector<int>{3, 1, 0, 2}));
  Source.text(21, Name);  // band 2 used again: band 0 is now the oldest
  Source.text(45, Name);
  // Band 4 needed a place and band 0 lost its own. Had the hit on row 21 not moved band 2 to the
  // front, band 2 would be missing instead.
  EXPECT_EQ(Source.cachedBands(), (std::vector<int>{4, 2, 3, 1}));
  EXPECT_EQ(Source.statistics().bandReads, 5);
  EXPECT_EQ(Source.text(5, Name), NameOfRow(5));  // read again
  EXPECT_EQ(Source.statistics().bandReads, 6);
}

TEST_F(SqlPagingTest, ScrollingDownReadsEachBandByKeyWithoutSeeking) {
  Open(1000);
  for (int Row = 0; Row < 1000; ++Row) ASSERT_EQ(Source.text(Row, Name), NameOfRow(Row));
  // A thousand rows in bands of ten make 100 reads; the other nine rows of each band come from the
  // cache.
  EXPECT_EQ(Source.statistics().bandReads, 100);
  EXPECT_EQ(Source.statistics().seeks, 0) << "each band starts at the key after the one before";
  EXPECT_EQ(Source.statistics().rowsSkipped, 0);
}

TEST_F(SqlPagingTest, ScrollingUpSeeksEachBandFromTheOneBelowIt) {
  Open(1000);
  for (int Row = 999; Row >= 0; --Row) ASSERT_EQ(Source.text(Row, Name), NameOfRow(Row));
  EXPECT_EQ(Source.statistics().bandReads, 100);
  // The limit is on the sum: 1000 rows for the whole way up. Counting each band from the start of
  // the table would skip 990 + 980 + ... + 10 = 49,500.
  EXPECT_LE(Source.statistics().rowsSkipped, 100 * 10) << "never more than a band back";
}

TEST_F(SqlPagingTest, TheLastRowIsReachedFromTheEndAndTheMiddleLeavesRungsBehind) {
  // 20,000 rows in bands of 10: the ladder's stride is 640 rows.
  Open(20000);
  EXPECT_EQ(Source.text(19999, Name), NameOfRow(19999));
  EXPECT_LE(Source.statistics().rowsSkipped, 10) << "Ctrl+End counts back from the end, not from the start";

  EXPECT_EQ(Source.text(9000, Name), NameOfRow(9000));
  // The counter is never reset here, so this figure still holds the up to ten rows of the jump to
  // the end. That is why the upper bound below is 9000 + 10.
  const qint64 FirstJump = Source.statistics().rowsSkipped;
  EXPECT_GE(FirstJump, 9000) << "nothing was known near the middle";
  EXPECT_LE(FirstJump, 9000 + 10);

  // Anywhere between the start and the middle now seeks less than a stride.
  for (int Row : {700, 4321, 2500, 6999, 8650}) {
    // Only the difference belongs to this jump, as the statistics add up over the whole test.
    const qint64 Before = Source.statistics().rowsSkipped;
    EXPECT_EQ(Source.text(Row, Name), NameOfRow(Row));
    EXPECT_LE(Source.statistics().rowsSkipped - Before, 640) << "row " << Row;
  }
}

TEST_F(SqlPagingTest, KeysLearntInIdleTimeMakeEveryLaterJumpShort) {
  Open(20000);  // a stride of 640 rows
  // True means that keys are left to learn. The budget is counted in rows and may be overrun by up
  // to a stride, since the walk ends at a rung.
  EXPECT_TRUE(Source.learnKeys(5000));
  EXPECT_LE(Source.statistics().rowsSkipped, 5000 + 640);
  EXPECT_FALSE(Source.learnKeys(LLONG_MAX));
  const qint64 Walk = Source.statistics().rowsSkipped;
  // The walk may leave out up to two strides, so at least 18,720 of the 20,000 rows are passed.
  EXPECT_GE(Walk, 20000 - 2 * 640);
  EXPECT_LE(Walk, 20000);
  EXPECT_FALSE(Source.learnKeys(LLONG_MAX)) << "nothing is walked twice";
  EXPECT_EQ(Source.statistics().rowsSkipped, Walk);
  for (int Row : {9000, 15000, 4321, 12345, 19000}) {
    const qint64 Before = Source.statistics().rowsSkipped;
    EXPECT_EQ(Source.text(Row, Name), NameOfRow(Row));
    // Half a stride is enough only if a seek may start from the rung on either side. With rungs at
    // multiples of 640, row 4321 is 481 rows after the one at 3840 but 159 before the one at 4480.
    EXPECT_LE(Source.statistics().rowsSkipped - Before, 320) << "row " << Row;
  }
  // All keys are learnt by now, so the answer stays false for budgets of zero and below too.
  for (qint64 Budget : {qint64(0), qint64(-1), LLONG_MIN}) EXPECT_FALSE(Source.learnKeys(Budget));

  // Rows removed and added keep what was learnt right.
  ASSERT_TRUE(Source.removeRow(3000));
  // The count is 19,999 after the removal, so the new row becomes row 19999 and the total is
  // 20,000 again.
  ASSERT_TRUE(Source.insertRow(Source.rowCount()));
  EXPECT_FALSE(Source.learnKeys(LLONG_MAX));
  // Rows before 3000 keep their names and those from 3000 on moved up by one: row 3000 now reads
  // the name of 3001. A rung whose position was not moved with them would be one row off.
  for (int Row : {2999, 3000, 3001, 10000, 19998})
    EXPECT_EQ(Source.text(Row, Name), NameOfRow(Row < 3000 ? Row : Row + 1)) << "row " << Row;
  EXPECT_EQ(Source.text(19999, Name), "");

  ASSERT_TRUE(Source.setQuery("SELECT name FROM t"));
  EXPECT_FALSE(Source.learnKeys(LLONG_MAX)) << "rows found by position have no keys to learn";
}

TEST_F(SqlPagingTest, PrefetchReadsTheMissingBandsOfARangeUpToWhatTheCacheHolds) {
  Open(1000);
  Source.text(35, Name);
  Source.prefetch(18, 42);
  EXPECT_EQ(Source.statistics().bandReads, 4) << "bands 1, 2 and 4 are read; 3 was there";
  // Band 3 was cached before, yet it stands between 4 and 2: a prefetch also counts as a use of
  // the bands it finds.
  EXPECT_EQ(Source.cachedBands(), (std::vector<int>{4, 3, 2, 1}));
  Source.prefetch(0, 999);  // more than four bands: the first four
  EXPECT_EQ(Source.cachedBands(), (std::vector<int>{3, 2, 1, 0}));
  // The first range is cut to the table and again gives the first four bands; the reversed one and
  // the two outside the table must leave the cache as it is.
  for (auto [First, Last] : {std::pair{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {-5, -1}, {1000, INT_MAX}})
    Source.prefetch(First, Last);
  EXPECT_EQ(Source.cachedBands(), (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(SqlPagingTest, TheByteLimitEvictsBandsOfLongTexts) {
  Exec(File.Db(), "CREATE TABLE t (id INTEGER PRIMARY KEY, body TEXT)");
  // The hex of 600 zero bytes is 1200 digits, turned into "abab..." and cut to 1000 characters.
  // The row number is added at the end, so each text has 1001 or 1002 characters.
  Exec(File.Db(),
       "INSERT INTO t (body) WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < 99) "
       "SELECT substr(replace(hex(zeroblob(600)), '00', 'ab'), 1, 1000) || x FROM c");
  // The table has ten bands and 1000 are allowed, so only the 50,000 bytes can evict one.
  Source.setCacheLimits(10, 1000, 50000);
  ASSERT_TRUE(Source.setTable("t"));
  for (int Row = 0; Row < 100; ++Row) ASSERT_EQ(Source.text(Row, 1).size(), 1000 + std::to_string(Row).size());
  EXPECT_LE(Source.cachedBytes(), 50000);
  EXPECT_GE(Source.cachedBands().size(), 2u);
  EXPECT_LE(Source.cachedBands().size(), 5u) << "about 10 KB a band";
  EXPECT_EQ(Source.cachedBands().front(), 9);
}

TEST_F(SqlPagingTest, ReadsOutsideTheTableAndExtremeLimitsAnswerEmptyAndClamped) {
  Open(100);
  // The pairs are column first, while text() takes the row first. Valid are columns 0 to 2 and
  // rows 0 to 99.
  for (auto [Col, Row] :
       {std::pair{-1, 0}, {3, 0}, {INT_MIN, 0}, {INT_MAX, 5}, {0, -1}, {0, 100}, {1, INT_MAX}, {1, INT_MIN}})
    EXPECT_EQ(Source.text(Row, Col), "") << Col << ", " << Row;
  EXPECT_EQ(Source.statistics().bandReads, 0);

  Source.setCacheLimits(INT_MIN, INT_MIN, LLONG_MIN);
  EXPECT_EQ(Source.rowsPerBand(), 1);
  EXPECT_EQ(Source.cacheBands(), 1);
  EXPECT_EQ(Source.cacheBytes(), 1);
  for (int Row : {99, 0, 50}) EXPECT_EQ(Source.text(Row, Name), NameOfRow(Row));
  // Each band is now a single row, so band 50 is row 50. It is larger than the one byte allowed,
  // but evicting it would leave the read without an answer.
  EXPECT_EQ(Source.cachedBands(), std::vector<int>{50}) << "the band just read stays whatever the limits";

  Source.setCacheLimits(INT_MAX, INT_MAX, LLONG_MAX);
  EXPECT_EQ(Source.rowsPerBand(), 65536);
  EXPECT_EQ(Source.cacheBands(), 65536);
  EXPECT_EQ(Source.text(99, Name), NameOfRow(99));
  // Changing the rows per band renumbers the bands: row 99 was band 99 and now falls into band 0.
  EXPECT_EQ(Source.cachedBands(), std::vector<int>{0});
}

TEST_F(SqlPagingTest, AnEmptyTableHasNoRowsAndAMissingOneNoColumns) {
  Open(0);
  EXPECT_EQ(Source.rowCount(), 0);
  EXPECT_EQ(Source.text(0, Name), "");
  Source.prefetch(0, 100);
  EXPECT_EQ(Source.statistics().bandReads, 0);
  EXPECT_TRUE(Source.canInsertRow(0));

  QSignalSpy Errors(&Source, &SqlTableSource::errorOccurred);
  QSignalSpy Resets(&Source, &SqlTableSource::tableReset);
  const SqlTableSource::Result R = Source.setTable("missing");
  EXPECT_FALSE(R);
  EXPECT_EQ(R.message, "There is no table missing.");
  EXPECT_EQ(Errors.count(), 1);
  // A failed setTable also lets go of the table shown before, so views must be told by a reset
  // just as after a successful one.
  EXPECT_EQ(Resets.count(), 1);
  EXPECT_EQ(Source.rowCount(), 0);
  EXPECT_EQ(Source.columnCount(), 0);
  EXPECT_FALSE(Source.setQuery("SELECT nothing FROM nowhere"));
  EXPECT_FALSE(Source.lastError().isEmpty());
  EXPECT_EQ(Source.columnCount(), 0);
}

TEST_F(SqlPagingTest, RefreshSeesChangesMadeFromElsewhere) {
  Open(100);
  EXPECT_EQ(Source.text(0, Name), NameOfRow(0));
  EXPECT_EQ(Source.text(99, Name), NameOfRow(99));
  auto Other = File.NewConnection();
  // Id 7 is the key of row 0, and the new id 100000 sorts after the last key, 99 * 3 + 7 = 304.
  // One row goes and one comes, so the count stays 100 and only the texts show the refresh.
  Exec(Other->Db(), "DELETE FROM t WHERE id = 7");
  Exec(Other->Db(), "INSERT INTO t (id, name) VALUES (100000, 'last')");
  EXPECT_EQ(Source.text(0, Name), NameOfRow(0)) << "the cache answers until told";
  QSignalSpy Resets(&Source, &SqlTableSource::tableReset);
  EXPECT_TRUE(Source.refresh());
  EXPECT_EQ(Resets.count(), 1);
  EXPECT_EQ(Source.rowCount(), 100);
  EXPECT_EQ(Source.text(0, Name), NameOfRow(1));
  EXPECT_EQ(Source.text(99, Name), "last");
}

// --- Each kind of table -------------------------------------------------------

class SqlTableKindTest : public testing::TestWithParam<TTableCase> {
protected:
  TSqliteFile File;
  SqlTableSource Source{File.Db()};
};

TEST_P(SqlTableKindTest, RandomJumpsReadTheRightRows) {
  // The cache holds 48 of the 3000 rows, so most random jumps have to read from the database.
  Source.setCacheLimits(8, 6, qint64(1) << 30);
  // The column of the names depends on the kind of table, so it is taken from the helper and not
  // fixed.
  const int Name = MakeNumberedTable(File.Db(), GetParam().Kind, 3000, Source);
  EXPECT_EQ(Source.rowCount(), 3000);
  CheckRandomJumps(Source, Name, 1500, 22);
  EXPECT_EQ(Source.text(3, Name + 1), "0.75");
  const bool Keyed = GetParam().Kind != TTableKind::NoKey && GetParam().Kind != TTableKind::Query;
  EXPECT_EQ(Source.isReadOnly(), !Keyed);
  EXPECT_EQ(Source.columnEditable(Name), Keyed);
  // Without a declared key the rows are sought by SQLite's rowid; a query has neither and must be
  // paged by position.
  EXPECT_EQ(Source.paging(), GetParam().Kind == TTableKind::NoKey   ? SqlTableSource::Paging::RowId
                             : GetParam().Kind == TTableKind::Query ? SqlTableSource::Paging::Offset
                                                                    : SqlTableSource::Paging::Keyset);
}

INSTANTIATE_TEST_SUITE_P(Tables, SqlTableKindTest, testing::ValuesIn(TableCases), CaseName<TTableCase>);

}  // namespace
