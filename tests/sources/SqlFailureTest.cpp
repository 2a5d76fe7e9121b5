// An SQLite table source when the database goes away under it: a file that
// another program locks in the middle of a scroll, a connection the program
// closes in the middle of a scroll and of a multi-row write. The source
// answers from its cache, reports once, writes nothing by halves, and reads
// again once the database is back.
#include <QFile>
#include <QSignalSpy>

#include "SourceTestSupport.h"

namespace {

class SqlFailureTest : public testing::Test {
protected:
  TSqliteFile File;
  std::unique_ptr<TConnection> Other = File.NewConnection();
  SqlTableSource Source{File.Db()};
  QSignalSpy Errors{&Source, &SqlTableSource::errorOccurred};
  int Name = 1;

  void SetUp() override {
    Source.setCacheLimits(10, 8, qint64(1) << 30);
    Name = MakeNumberedTable(File.Db(), TTableKind::IntegerKey, 1000, Source);
    for (int Row = 0; Row < 30; ++Row) ASSERT_EQ(Source.text(Row, Name), NameOfRow(Row));
  }
};

TEST_F(SqlFailureTest, ALockInTheMiddleOfAScrollLeavesTheCacheAnsweringAndReportsOnce) {
  Exec(Other->Db(), "BEGIN EXCLUSIVE");
  EXPECT_EQ(Source.text(500, Name), "");
  ASSERT_EQ(Errors.count(), 1);
  EXPECT_NE(Errors.front().front().toString().indexOf("locked"), -1) << Errors.front().front().toString().toStdString();
  // A paint of the same rows, and the next one, and a scroll further on.
  for (int Paint = 0; Paint < 3; ++Paint) {
    Source.prefetch(495, 540);
    for (int Row = 495; Row < 540; ++Row) EXPECT_EQ(Source.text(Row, Name), "");
  }
  EXPECT_EQ(Errors.count(), 1) << "the same failure again is not news";
  for (int Row = 0; Row < 30; ++Row) EXPECT_EQ(Source.text(Row, Name), NameOfRow(Row)) << "from the cache";
  EXPECT_EQ(Source.rowCount(), 1000);

  Exec(Other->Db(), "COMMIT");
  Source.prefetch(495, 540);
  for (int Row = 495; Row < 540; ++Row) EXPECT_EQ(Source.text(Row, Name), NameOfRow(Row));
  EXPECT_EQ(Errors.count(), 1);

  // The next failure after a success is reported again.
  Exec(Other->Db(), "BEGIN EXCLUSIVE");
  EXPECT_EQ(Source.text(900, Name), "");
  EXPECT_EQ(Errors.count(), 2);
  Exec(Other->Db(), "COMMIT");
}

TEST_F(SqlFailureTest, AClosedConnectionFailsReadsUntilItIsOpenedAgain) {
  File.Db().close();
  EXPECT_EQ(Source.text(700, Name), "");
  EXPECT_EQ(Source.text(15, Name), NameOfRow(15));
  ASSERT_EQ(Errors.count(), 1);
  EXPECT_EQ(Source.lastError(), "The database connection is not open.");
  const SqlTableSource::Result Write = Source.write(3, Name, "x");
  EXPECT_FALSE(Write);
  EXPECT_EQ(Write.message, "The database connection is not open.");

  ASSERT_TRUE(File.Db().open());
  Source.prefetch(700, 720);
  EXPECT_EQ(Source.text(705, Name), NameOfRow(705)) << "its statements prepared again on the new connection";
  ASSERT_TRUE(Source.write(3, Name, "x"));
  EXPECT_EQ(Scalar(Other->Db(), "SELECT name FROM t WHERE id = 16"), "x");
}

TEST_F(SqlFailureTest, AConnectionLostInTheMiddleOfAMultiRowWriteWritesNone) {
  ASSERT_TRUE(Source.beginTransaction());
  for (int Row = 0; Row < 3; ++Row) ASSERT_TRUE(Source.write(Row, Name, "pasted"));
  File.Db().close();  // closing takes the open transaction back
  const SqlTableSource::Result Fourth = Source.write(3, Name, "pasted");
  EXPECT_FALSE(Fourth);
  for (int Row = 0; Row < 4; ++Row) EXPECT_EQ(Source.text(Row, Name), NameOfRow(Row));
  EXPECT_FALSE(Source.write(4, Name, "pasted"));
  EXPECT_FALSE(Source.commit());
  EXPECT_EQ(Scalar(Other->Db(), "SELECT COUNT(*) FROM t WHERE name = 'pasted'"), "0");

  ASSERT_TRUE(File.Db().open());
  ASSERT_TRUE(Source.beginTransaction());
  for (int Row = 0; Row < 3; ++Row) ASSERT_TRUE(Source.write(Row, Name, "pasted"));
  ASSERT_TRUE(Source.commit());
  EXPECT_EQ(Scalar(Other->Db(), "SELECT COUNT(*) FROM t WHERE name = 'pasted'"), "3");
}

TEST_F(SqlFailureTest, AFileDeletedUnderTheSourceIsStillReadThroughItsConnection) {
  ASSERT_TRUE(QFile::remove(File.Path()));
  Source.prefetch(600, 640);
  EXPECT_EQ(Source.text(620, Name), NameOfRow(620)) << "the open file stays readable";
  EXPECT_EQ(Errors.count(), 0);
}

}  // namespace
