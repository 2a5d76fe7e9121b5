// The table source's writes, without a window: texts bound whatever they
// hold, what the database stored read back, refusals by the source and by
// the database, rows appended, removed and brought back, and transactions
// that leave nothing half-written.
#include <QSignalSpy>

#include <climits>

#include "SourceTestSupport.h"

namespace {

// Table "people" of five rows (ids 10, 20, ... 50), read through the source
// and checked through a second connection, as another program sees it.
class SqlWritingTest : public testing::Test {
protected:
  // The file comes first so that it is destroyed last, after the second connection and the source
  // that use it.
  TSqliteFile File;
  // A separate connection does not see uncommitted writes, so what it reads has really been
  // committed.
  std::unique_ptr<TConnection> Other = File.NewConnection();
  SqlTableSource Source{File.Db()};
  // Both spies listen from before the table is loaded, so their counts cover the whole test, SetUp
  // included.
  QSignalSpy Errors{&Source, &SqlTableSource::errorOccurred};
  QSignalSpy Changes{&Source, &SqlTableSource::cellsChanged};

  void SetUp() override {
    // The tests use the column numbers 0 id, 1 name, 2 score, 3 note and 4 photo. The name refuses
    // NULL, score and note accept it, and the CHECK gives a simple way to make the database refuse
    // a write: a negative score.
    Exec(File.Db(),
         "CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT NOT NULL DEFAULT '', "
         "score NUMERIC CHECK (score IS NULL OR score >= 0), note TEXT, photo BLOB)");
    // arg() fills both places of %2, so I = 3 gives the row (30, 'p3', 3, NULL, x'00ff').
    for (int I = 1; I <= 5; ++I)
      Exec(File.Db(), QStringLiteral("INSERT INTO people VALUES (%1, 'p%2', %2, NULL, x'00ff')").arg(I * 10).arg(I));
    ASSERT_TRUE(Source.setTable("people"));
  }

  // Column is put into the statement as it is, so a test can also pass an expression such as
  // "score IS NULL".
  std::string Stored(const QString& Column, int Id) {
    return Scalar(Other->Db(), QStringLiteral("SELECT %1 FROM people WHERE id = %2").arg(Column).arg(Id));
  }
};

TEST_F(SqlWritingTest, EveryTextIsBoundAsItIs) {
  // Quotes, semicolons and comment marks would break a statement built by joining strings, and the
  // placeholders would be taken for parameters. The long text and the characters outside ASCII
  // must come back without being cut or changed.
  const std::string Texts[] = {
      "O'Brien",
      "a\"b\"c",
      "x'); DROP TABLE people; --",
      "; DELETE FROM people WHERE 1=1;",
      "?, :name, @p, $1, %s",
      "back\\slash\\",
      "tab\there\r\nand lines\n",
      "Gr\xc3\xbc\xc3\x9f"
      "e \xe2\x80\x94 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xf0\x9f\x98\x80 e\xcc\x81",
      std::string(5000, 'w'),
  };
  for (const std::string& Text : Texts) {
    SCOPED_TRACE(Text.substr(0, 40));
    ASSERT_TRUE(Source.write(2, 1, Text));
    EXPECT_EQ(Source.text(2, 1), Text);
    // The expected text goes through QString as well, since that is the way a value read from the
    // database takes.
    EXPECT_EQ(Stored("name", 30), QString::fromUtf8(Text.data(), qsizetype(Text.size())).toStdString());
  }
  EXPECT_EQ(Scalar(Other->Db(), "SELECT COUNT(*) FROM people"), "5");
  EXPECT_EQ(Errors.count(), 0);
  // The signal is for changes the caller does not know of. A grid that has just written a cell
  // needs no news of it.
  EXPECT_EQ(Changes.count(), 0) << "the caller made these changes";
}

TEST_F(SqlWritingTest, TheCellReadsWhatTheDatabaseStored) {
  ASSERT_TRUE(Source.write(0, 2, "1.50"));
  // The text typed was "1.50". The cell must show what is stored, so keeping the written text in
  // the cache would be wrong here.
  EXPECT_EQ(Source.text(0, 2), "1.5") << "NUMERIC affinity keeps the number";
  ASSERT_TRUE(Source.write(0, 2, "12"));
  EXPECT_EQ(Source.text(0, 2), "12");
  ASSERT_TRUE(Source.write(0, 2, ""));
  EXPECT_EQ(Stored("score IS NULL", 10), "1") << "an empty text is NULL where NULL is allowed";
  EXPECT_EQ(Source.text(0, 2), "");
  ASSERT_TRUE(Source.write(0, 1, ""));
  EXPECT_EQ(Stored("name IS NULL", 10), "0") << "and the empty text where it is not";
  EXPECT_EQ(Stored("name", 10), "");
}

TEST_F(SqlWritingTest, TheSourceRefusesQuietlyWhatItCannotWrite) {
  // Column comes before row in these cases, but write() takes the row first.
  struct TCase {
    const char* Why;
    int Col, Row;
    // A std::string, as the case with the NUL needs its length: a plain C string would end after
    // the "a".
    std::string Text;
    const char* Message;
  } Cases[] = {
      {"the key", 0, 0, "99", "The column is read-only."},
      {"a binary column", 4, 0, "x", "The column is read-only."},
      {"a column past the last", 5, 0, "x", "The column is read-only."},
      {"a negative column", INT_MIN, 0, "x", "The column is read-only."},
      {"a row past the last", 1, 5, "x", "The row is outside the table."},
      {"the row INT_MAX", 1, INT_MAX, "x", "The row is outside the table."},
      {"the row INT_MIN", 1, INT_MIN, "x", "The row is outside the table."},
      {"a NUL character", 1, 0, std::string("a\0b", 3),
       "The text holds a NUL character, which the database cannot store."},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Why);
    const SqlTableSource::Result R = Source.write(C.Row, C.Col, C.Text);
    EXPECT_FALSE(R);
    EXPECT_EQ(R.message, C.Message);
  }
  EXPECT_EQ(Stored("name", 10), "p1");
  // These refusals are decided before a statement is run, so the caller learns of them from the
  // result alone and errorOccurred stays silent.
  EXPECT_EQ(Errors.count(), 0) << "a refusal is no failure of the database";
  EXPECT_FALSE(Source.canRemoveRow(-1));
  EXPECT_FALSE(Source.canRemoveRow(5));
  // The table has five rows, so 5 is the one place where a row can be added.
  EXPECT_FALSE(Source.canInsertRow(2)) << "rows go where their keys sort: at the end";
  EXPECT_FALSE(Source.canInsertRow(INT_MAX));
  EXPECT_FALSE(Source.removeRow(INT_MIN));
  EXPECT_FALSE(Source.insertRow(INT_MIN));
}

TEST_F(SqlWritingTest, ATableWithoutKeyAndAQueryAreReadOnly) {
  Exec(File.Db(), "CREATE TABLE loose (name TEXT)");
  Exec(File.Db(), "INSERT INTO loose VALUES ('a'), ('b')");
  for (bool Query : {false, true}) {
    SCOPED_TRACE(Query ? "query" : "table without key");
    ASSERT_TRUE(Query ? Source.setQuery("SELECT name FROM people") : Source.setTable("loose"));
    EXPECT_TRUE(Source.isReadOnly());
    EXPECT_FALSE(Source.columnEditable(0));
    const SqlTableSource::Result R = Source.write(0, 0, "x");
    EXPECT_FALSE(R);
    EXPECT_EQ(R.message, "The table is read-only: it has no primary key.");
    EXPECT_FALSE(Source.canInsertRow(Source.rowCount()));
    EXPECT_FALSE(Source.canRemoveRow(0));
    EXPECT_FALSE(Source.insertRow(Source.rowCount()));
    EXPECT_FALSE(Source.removeRow(0));
    // A row taken from elsewhere cannot be brought back either: without a key there is no place
    // where it belongs.
    EXPECT_FALSE(Source.restoreRow({0, {QVariant("a")}}));
  }
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(name) FROM loose"), "a,b");
  EXPECT_EQ(Stored("name", 10), "p1");
}

TEST_F(SqlWritingTest, TheDatabaseRefusesWithItsOwnMessageAndNothingChanges) {
  // Row 1 is id 20 with score 2, and -5 breaks the CHECK.
  const SqlTableSource::Result R = Source.write(1, 2, "-5");
  EXPECT_FALSE(R);
  EXPECT_NE(R.message.find("CHECK constraint failed"), std::string::npos) << R.message;
  ASSERT_EQ(Errors.count(), 1);
  // The signal carries the same message as the result, so a listener and the caller report the
  // same thing.
  EXPECT_EQ(Errors.front().front().toString().toStdString(), R.message);
  EXPECT_EQ(Source.text(1, 2), "2");
  EXPECT_EQ(Stored("score", 20), "2");

  Exec(Other->Db(), "DELETE FROM people WHERE id = 30");
  EXPECT_EQ(Source.text(2, 1), "p3");  // cached: the source does not know yet
  // An UPDATE that matches no row is no error in SQL. The source has to notice that nothing was
  // changed, or the cell would show a text stored nowhere.
  const SqlTableSource::Result Gone = Source.write(2, 1, "x");
  EXPECT_FALSE(Gone);
  EXPECT_EQ(Gone.message, "The row is no longer in the table.");
  EXPECT_EQ(Scalar(Other->Db(), "SELECT COUNT(*) FROM people WHERE name = 'x'"), "0");
}

TEST_F(SqlWritingTest, RowsAreAppendedRemovedAndBroughtBackWhole) {
  const SqlTableSource::Result Added = Source.insertRow(5);
  ASSERT_TRUE(Added) << Added.message;
  EXPECT_EQ(Added.row, 5);
  EXPECT_EQ(Source.rowCount(), 6);
  // SQLite gives a new INTEGER PRIMARY KEY the largest key plus one, here 50 + 1. The row has to
  // be read back to learn it.
  EXPECT_EQ(Source.text(5, 0), "51") << "the database chose the key";
  EXPECT_EQ(Source.text(5, 1), "");
  EXPECT_TRUE(Source.write(5, 3, "new"));
  EXPECT_EQ(Stored("note", 51), "new");

  SqlTableSource::RemovedRow Removed;
  // The removed row's values are handed out here, before they are gone from the table; restoreRow
  // needs them all, the key included.
  ASSERT_TRUE(Source.removeRow(1, &Removed));
  EXPECT_EQ(Removed.row, 1);
  EXPECT_EQ(Source.rowCount(), 5);
  EXPECT_EQ(Source.text(1, 1), "p3");
  EXPECT_EQ(Scalar(Other->Db(), "SELECT COUNT(*) FROM people WHERE id = 20"), "0");

  const SqlTableSource::Result Back = Source.restoreRow(Removed);
  ASSERT_TRUE(Back) << Back.message;
  // Key 20 sorts between 10 and 30. The place comes from the key, so the rows after it move down
  // by one.
  EXPECT_EQ(Back.row, 1) << "where its key sorts";
  EXPECT_EQ(Source.rowCount(), 6);
  EXPECT_EQ(Source.text(1, 1), "p2");
  EXPECT_EQ(Source.text(2, 1), "p3");
  EXPECT_EQ(Stored("hex(photo)", 20), "00FF") << "every value as it was stored";
  EXPECT_EQ(Stored("note IS NULL", 20), "1");
  EXPECT_EQ(Stored("typeof(score)", 20), "integer");

  const SqlTableSource::Result Again = Source.restoreRow(Removed);
  EXPECT_FALSE(Again) << "its key is taken";
  EXPECT_NE(Again.message.find("UNIQUE"), std::string::npos) << Again.message;
  EXPECT_EQ(Source.rowCount(), 6);
  // One value cannot fill a table of five columns. The source refuses this itself, so the one
  // error counted below is that of the taken key.
  EXPECT_FALSE(Source.restoreRow({1, {QVariant(1)}}));
  EXPECT_EQ(Errors.count(), 1);
}

TEST_F(SqlWritingTest, RowsMovedAtABandsStartAreNotSoughtByTheKeyThatWasThere) {
  Source.setCacheLimits(2, 8, qint64(1) << 20);  // bands {p1, p2}, {p3, p4}, {p5}
  EXPECT_EQ(Source.text(0, 1), "p1");            // band 0 knows the key of row 2
  SqlTableSource::RemovedRow Third, Fourth;
  // Band 1 started at key 30. After this removal it starts at 40, and after the next at 50.
  ASSERT_TRUE(Source.removeRow(2, &Third));
  ASSERT_TRUE(Source.removeRow(2, &Fourth)) << "row 2 is p4 now";
  // This read makes the source learn 50 as the key at row 2. Restoring p4 puts 40 there, and a
  // band still sought from 50 would skip it.
  EXPECT_EQ(Source.text(2, 1), "p5");
  // The later row goes back first, so both are put in at row 2 and the key at the band's start
  // changes twice.
  ASSERT_TRUE(Source.restoreRow(Fourth));
  ASSERT_TRUE(Source.restoreRow(Third));
  for (int Row = 0; Row < 5; ++Row) EXPECT_EQ(Source.text(Row, 1), "p" + std::to_string(Row + 1));
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(id) FROM people"), "10,20,30,40,50");
}

TEST_F(SqlWritingTest, AKeyOfTwoColumnsFindsItsRowByBoth) {
  Exec(File.Db(), "CREATE TABLE pairs (a INTEGER, b TEXT, v TEXT, PRIMARY KEY (a, b))");
  Exec(File.Db(), "INSERT INTO pairs VALUES (1, 'x', 'v1'), (1, 'y', 'v2'), (2, 'x', 'v3')");
  ASSERT_TRUE(Source.setTable("pairs"));
  EXPECT_FALSE(Source.columnEditable(0));
  EXPECT_FALSE(Source.columnEditable(1));
  // Row 1 has the key (1, 'y'). Sought by its first column alone, the write would also change v1.
  ASSERT_TRUE(Source.write(1, 2, "changed"));
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(v) FROM pairs"), "v1,changed,v3");
  SqlTableSource::RemovedRow Removed;
  ASSERT_TRUE(Source.removeRow(1, &Removed));
  EXPECT_EQ(Source.text(1, 2), "v3");
  const SqlTableSource::Result Back = Source.restoreRow(Removed);
  ASSERT_TRUE(Back) << Back.message;
  EXPECT_EQ(Back.row, 1);
  // The restored row gets a new rowid after the others, so it has to be sorted by its key before
  // the values are joined.
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(a || b || v) FROM (SELECT * FROM pairs ORDER BY a, b)"),
            "1xv1,1ychanged,2xv3");
}

TEST_F(SqlWritingTest, AnAppendTheDatabaseRefusesAddsNoRow) {
  Exec(File.Db(), "CREATE TABLE strict_rows (id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
  ASSERT_TRUE(Source.setTable("strict_rows"));
  // The append gives no name, and this column has neither a default nor room for NULL. Row 0 is
  // the end of an empty table, so the source lets the call through and the refusal is the
  // database's.
  const SqlTableSource::Result R = Source.insertRow(0);
  EXPECT_FALSE(R);
  EXPECT_NE(R.message.find("NOT NULL"), std::string::npos) << R.message;
  EXPECT_EQ(Source.rowCount(), 0);
  EXPECT_EQ(Scalar(Other->Db(), "SELECT COUNT(*) FROM strict_rows"), "0");
}

TEST_F(SqlWritingTest, ACommittedTransactionWritesEveryCellAndARolledBackOneNone) {
  ASSERT_TRUE(Source.hasTransactions());
  ASSERT_TRUE(Source.beginTransaction());
  EXPECT_TRUE(Source.inTransaction());
  for (int Row = 0; Row < 5; ++Row) ASSERT_TRUE(Source.write(Row, 1, "c" + std::to_string(Row)));
  ASSERT_TRUE(Source.commit());
  EXPECT_FALSE(Source.inTransaction());
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(name) FROM people"), "c0,c1,c2,c3,c4");

  ASSERT_TRUE(Source.beginTransaction());
  ASSERT_TRUE(Source.write(1, 1, "r1"));
  ASSERT_TRUE(Source.write(3, 3, "r3"));
  // The cell is written a second time, when its cached text is already "r1". What the rollback
  // needs is the text from before the first write, "c1".
  ASSERT_TRUE(Source.write(1, 1, "r1 again"));
  EXPECT_EQ(Source.text(1, 1), "r1 again");
  ASSERT_TRUE(Source.rollback());
  EXPECT_EQ(Source.text(1, 1), "c1") << "the text from before the transaction, not from its first write";
  EXPECT_EQ(Source.text(3, 3), "");
  ASSERT_EQ(Changes.count(), 1);
  // One signal covers both cells by the rectangle around them, from row 1, column 1 to row 3,
  // column 3. It also takes in cells that did not change.
  EXPECT_EQ(Changes.front(), (QVariantList{1, 1, 3, 3}));
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(name) FROM people"), "c0,c1,c2,c3,c4");
  EXPECT_EQ(Scalar(Other->Db(), "SELECT COUNT(note) FROM people"), "0");
  // Without an open transaction both calls fail, so a caller can see that its begin and end do not
  // match.
  EXPECT_FALSE(Source.commit()) << "none is open";
  EXPECT_FALSE(Source.rollback());
}

TEST_F(SqlWritingTest, AWriteThatFailsInsideATransactionTakesItAllBack) {
  ASSERT_TRUE(Source.beginTransaction());
  ASSERT_TRUE(Source.write(0, 1, "first"));
  ASSERT_TRUE(Source.write(0, 2, "7"));
  // Row 1's score breaks the CHECK. The source then undoes the two writes before it, without
  // waiting for the caller's rollback.
  const SqlTableSource::Result Failed = Source.write(1, 2, "-1");
  EXPECT_FALSE(Failed);
  EXPECT_EQ(Source.text(0, 1), "p1") << "rolled back at once";
  EXPECT_EQ(Source.text(0, 2), "1");
  ASSERT_EQ(Changes.count(), 1);
  // Only the two cells that had been written are reported; the refused one, row 1, column 2, never
  // changed.
  EXPECT_EQ(Changes.front(), (QVariantList{0, 1, 0, 2}));
  // The database's transaction is gone, but the caller has not ended its own yet. Until then
  // writes, appends and removals are refused, as the database would otherwise store them one by
  // one.
  const SqlTableSource::Result Later = Source.write(4, 1, "later");
  EXPECT_FALSE(Later) << "a later write would stand alone";
  EXPECT_EQ(Later.message, "The transaction was rolled back: " + Failed.message);
  EXPECT_FALSE(Source.insertRow(5));
  EXPECT_FALSE(Source.removeRow(0));
  // The commit must fail too, or the caller would believe its writes were stored. It also ends the
  // doomed state, so the write further down succeeds.
  const SqlTableSource::Result Commit = Source.commit();
  EXPECT_FALSE(Commit);
  EXPECT_EQ(Commit.message, Later.message);
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(name) || ' ' || group_concat(score) FROM people"),
            "p1,p2,p3,p4,p5 1,2,3,4,5");
  // The CHECK is the one failure of the database; the refusals after it send no signal.
  EXPECT_EQ(Errors.count(), 1);

  ASSERT_TRUE(Source.write(4, 1, "after")) << "the next write stands on its own again";
  EXPECT_EQ(Stored("name", 50), "after");
}

TEST_F(SqlWritingTest, ATransactionLargerThanTheCacheIsReadAfreshWhenRolledBack) {
  // Two bands of two rows and five columns make the 20 cells. The loop below makes 3 * 5 * 2 = 30
  // writes, which is more.
  Source.setCacheLimits(2, 2, qint64(1) << 20);  // 20 cells: the journal keeps no more texts than that
  ASSERT_TRUE(Source.beginTransaction());
  for (int Pass = 0; Pass < 3; ++Pass)
    for (int Row = 0; Row < 5; ++Row)
      for (int Col : {1, 3}) ASSERT_TRUE(Source.write(Row, Col, "w" + std::to_string(Pass)));
  EXPECT_EQ(Source.text(4, 1), "w2");
  ASSERT_TRUE(Source.rollback());
  // The old texts are not all at hand any more, so the cache is emptied and the rows are read from
  // the database again.
  EXPECT_TRUE(Source.cachedBands().empty());
  ASSERT_EQ(Changes.count(), 1);
  // The rectangle is still exact although texts were given up: rows 0 to 4, columns 1 to 3.
  EXPECT_EQ(Changes.front(), (QVariantList{0, 1, 4, 3}));
  for (int Row = 0; Row < 5; ++Row) {
    EXPECT_EQ(Source.text(Row, 1), "p" + std::to_string(Row + 1));
    EXPECT_EQ(Source.text(Row, 3), "");
  }
  EXPECT_EQ(Scalar(Other->Db(), "SELECT COUNT(*) FROM people WHERE name LIKE 'w%' OR note IS NOT NULL"), "0");
}

TEST_F(SqlWritingTest, AnInnerRollbackTakesTheOuterTransactionBack) {
  ASSERT_TRUE(Source.beginTransaction());
  ASSERT_TRUE(Source.write(0, 1, "outer"));
  ASSERT_TRUE(Source.beginTransaction());
  ASSERT_TRUE(Source.write(1, 1, "inner"));
  // An inner rollback cannot undo its part alone. The outer transaction stays open in name, but it
  // is doomed: its next write and its commit fail.
  ASSERT_TRUE(Source.rollback());
  EXPECT_TRUE(Source.inTransaction());
  EXPECT_FALSE(Source.write(2, 1, "x"));
  EXPECT_FALSE(Source.commit());
  EXPECT_FALSE(Source.inTransaction());
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(name) FROM people"), "p1,p2,p3,p4,p5");
  EXPECT_EQ(Source.text(0, 1), "p1");
}

TEST_F(SqlWritingTest, AnOpenTransactionKeepsItsTableAndEndsWithTheSource) {
  // A second source on the same connection, so a transaction it left open would also catch the
  // writes of Source.
  auto Doomed = std::make_unique<SqlTableSource>(File.Db());
  ASSERT_TRUE(Doomed->setTable("people"));
  ASSERT_TRUE(Doomed->beginTransaction());
  ASSERT_TRUE(Doomed->write(0, 1, "unfinished"));
  // All three calls are made before the first result is checked. Each must leave the open table
  // alone, which the read after the loop confirms.
  for (const SqlTableSource::Result& R :
       {Doomed->setTable("people"), Doomed->refresh(), Doomed->setQuery("SELECT 1")}) {
    EXPECT_FALSE(R);
    EXPECT_EQ(R.message, "A transaction is open: end it first.");
  }
  EXPECT_EQ(Doomed->text(0, 1), "unfinished");
  Doomed.reset();  // freed with its transaction open: nothing of it stays
  EXPECT_EQ(Stored("name", 10), "p1");
  // If the freed source's transaction were still open, this write would be part of it and the
  // second connection would not see it.
  ASSERT_TRUE(Source.write(0, 1, "next"));
  EXPECT_EQ(Stored("name", 10), "next");
}

TEST_F(SqlWritingTest, RowsChangedInARolledBackTransactionAreReadAfresh) {
  QSignalSpy Resets(&Source, &SqlTableSource::tableReset);
  ASSERT_TRUE(Source.beginTransaction());
  // One row is removed and one appended, so the count is five throughout and cannot show whether
  // the rollback worked. The texts and keys can.
  ASSERT_TRUE(Source.removeRow(0));
  ASSERT_TRUE(Source.insertRow(4));
  EXPECT_EQ(Source.rowCount(), 5);
  EXPECT_EQ(Source.text(0, 1), "p2");
  ASSERT_TRUE(Source.rollback());
  // Rows had changed their places, so putting back single cells is not enough: the views get a
  // reset.
  EXPECT_EQ(Resets.count(), 1);
  EXPECT_EQ(Source.rowCount(), 5);
  EXPECT_EQ(Source.text(0, 1), "p1");
  // Inside the transaction the last row was the appended one; now it is id 50 again.
  EXPECT_EQ(Source.text(4, 0), "50");
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(id) FROM people"), "10,20,30,40,50");
}

TEST_F(SqlWritingTest, ACommitThatALockRefusesWritesNothing) {
  ASSERT_TRUE(Source.beginTransaction());
  ASSERT_TRUE(Source.write(0, 1, "locked out"));
  ASSERT_TRUE(Source.write(3, 1, "locked out too"));
  // Another program reads, in a transaction of its own: the commit cannot
  // take the file.
  Exec(Other->Db(), "BEGIN");
  // BEGIN alone takes no lock in SQLite. This read does, and keeps it until the COMMIT below.
  EXPECT_EQ(Scalar(Other->Db(), "SELECT name FROM people WHERE id = 10"), "p1");
  const SqlTableSource::Result R = Source.commit();
  EXPECT_FALSE(R);
  EXPECT_NE(R.message.find("locked"), std::string::npos) << R.message;
  // SQLite keeps a transaction open when its COMMIT finds the file locked. The source has to roll
  // it back, or the connection would stay inside it.
  EXPECT_FALSE(Source.inTransaction());
  EXPECT_EQ(Source.text(0, 1), "p1");
  EXPECT_EQ(Source.text(3, 1), "p4");
  EXPECT_EQ(Changes.count(), 1);
  // This gives up the read lock, without which the last write would be refused as well.
  Exec(Other->Db(), "COMMIT");
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(name) FROM people"), "p1,p2,p3,p4,p5");
  ASSERT_TRUE(Source.write(0, 1, "free again"));
  EXPECT_EQ(Stored("name", 10), "free again");
}

TEST_F(SqlWritingTest, ASlotThatCallsBackFindsTheSourceWhole) {
  std::vector<std::string> Seen;
  // The slot runs inside the failing write, while the source is still dealing with the rollback.
  // It reads and writes at once, so the cache must already hold the old texts and the doomed state
  // must be set before the signal goes out.
  QObject::connect(&Source, &SqlTableSource::cellsChanged, [&](int Row, int Col, int, int) {
    Seen.push_back(Source.text(Row, Col));
    EXPECT_FALSE(Source.write(Row, Col, "from the slot")) << "the transaction is still doomed";
  });
  ASSERT_TRUE(Source.beginTransaction());
  ASSERT_TRUE(Source.write(0, 1, "a"));
  EXPECT_FALSE(Source.write(0, 2, "-3"));
  // One entry shows that the slot ran once, and "p1" that the old text was back by then.
  EXPECT_EQ(Seen, std::vector<std::string>{"p1"});
  EXPECT_FALSE(Source.commit());
  EXPECT_EQ(Stored("name", 10), "p1");
}

}  // namespace
