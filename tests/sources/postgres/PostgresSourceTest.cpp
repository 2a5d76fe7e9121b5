// The table source against a real PostgreSQL server that this suite starts
// for itself: paging through every kind of table, the server's types as
// texts, writes and rows through Qt's PostgreSQL driver, and a backend
// terminated or a server stopped in the middle of a scroll and of a
// multi-row write; and a grid showing a table of the server through
// SqlCellSource while the server stops and starts again.
#include <QClipboard>
#include <QSignalSpy>

#include "CaseNames.h"
#include "PostgresServer.h"
#include "SourceTestSupport.h"
#include "SqlCellSource.h"
#include "grid/InputTestSupport.h"

namespace {

// One server for the whole run, made before the first test and removed
// after the last.
TPostgresServer* Server = nullptr;
// The reason Create or Start gave for failing; the fixtures print it, and tests that restart the
// server write into it again.
QString Why;
// Stays false when the server did not come up, and then the SetUp of each fixture fails with Why
// instead of running the test against nothing.
bool Up = false;

class TServerEnvironment : public testing::Environment {
public:
  void SetUp() override {
    Server = new TPostgresServer;
    // Start needs the cluster, so it is not tried after a failed Create. Nothing is asserted here;
    // the failure is told by the tests that need the server.
    Up = Server->Create(Why) && Server->Start(Why);
  }
  void TearDown() override {
    // The destructor stops the server and removes its folder.
    delete Server;
    Server = nullptr;
  }
};

// The initializer runs before main, which registers the environment in time for the run.
// GoogleTest owns the object and deletes it; the pointer exists only to have something to
// initialize.
[[maybe_unused]] testing::Environment* const Environment = testing::AddGlobalTestEnvironment(new TServerEnvironment);

// Main is the connection under test and Admin looks on from a second session. Admin therefore sees
// only what has been committed, and it still answers when Main's backend has been terminated.
class PostgresTest : public testing::Test {
protected:
  std::unique_ptr<TConnection> Connect() {
    return std::make_unique<TConnection>(QStringLiteral("QPSQL"), [](QSqlDatabase& Db) { Server->Configure(Db); });
  }

  void SetUp() override {
    ASSERT_TRUE(Up) << "the PostgreSQL server could not be started: " << Why.toStdString();
    Main = Connect();
    Admin = Connect();
    ASSERT_TRUE(Main->Db().isOpen());
    // All tests share one server. Dropping the schema with its contents takes away the tables and
    // sequences of the test before, so serial ids start at 1 again.
    Exec(Admin->Db(), "DROP SCHEMA public CASCADE");
    Exec(Admin->Db(), "CREATE SCHEMA public");
    Source = std::make_unique<SqlTableSource>(Main->Db());
  }
  // The source reads through Main's connection and so goes before it.
  void TearDown() override { Source.reset(); }

  // Ends this test's own connection on the server's side.
  void TerminateMain() {
    // The pid has to be asked for on Main, since the function answers for the session that calls
    // it; the termination is then sent from Admin.
    const std::string Pid = Scalar(Main->Db(), "SELECT pg_backend_pid()");
    EXPECT_EQ(Scalar(Admin->Db(), QStringLiteral("SELECT pg_terminate_backend(%1)").arg(QString::fromStdString(Pid))),
              "true");
  }

  // Table "people": ids 1 to 5, each with a name, a price and a day.
  void MakePeople() {
    // The tests use column numbers: 0 id, 1 name, 2 price, 3 day, 4 data. Row r holds id r + 1, so
    // row 2 is id 3 with "p3", 3.00 and 2024-03-04. The CHECK gives the tests a value of the right
    // type that the server still refuses.
    Exec(Main->Db(),
         "CREATE TABLE people (id serial PRIMARY KEY, name text NOT NULL DEFAULT '', "
         "price numeric(10,2) CHECK (price >= 0), day date, data bytea)");
    Exec(Main->Db(),
         "INSERT INTO people (name, price, day, data) SELECT 'p' || x, x, DATE '2024-03-01' + x, "
         "'\\x00ff'::bytea FROM generate_series(1, 5) AS x");
    ASSERT_TRUE(Source->setTable("people"));
  }

  // Members are destroyed in reverse order, so Source, declared last, goes before the connections
  // here too.
  std::unique_ptr<TConnection> Main, Admin;
  std::unique_ptr<SqlTableSource> Source;
};

class PostgresKindTest : public PostgresTest, public testing::WithParamInterface<TTableCase> {};

TEST_P(PostgresKindTest, RandomJumpsReadTheRightRows) {
  Source->setCacheLimits(8, 6, qint64(1) << 30);
  // Name is the number of the column that holds the NameOfRow texts; the column after it is
  // checked once below, at row 3.
  const int Name = MakeNumberedTable(Main->Db(), GetParam().Kind, 3000, *Source);
  EXPECT_EQ(Source->rowCount(), 3000);
  CheckRandomJumps(*Source, Name, 1000, 15);
  EXPECT_EQ(Source->text(3, Name + 1), "0.75");
  // A table with a key is paged by key and can be written. Without a key, or for a query, the
  // source falls back to offsets and is read only, as no row could be addressed for a write.
  const bool Keyed = GetParam().Kind != TTableKind::NoKey && GetParam().Kind != TTableKind::Query;
  EXPECT_EQ(Source->paging(), Keyed ? SqlTableSource::Paging::Keyset : SqlTableSource::Paging::Offset);
  EXPECT_EQ(Source->isReadOnly(), !Keyed);
}

INSTANTIATE_TEST_SUITE_P(Tables, PostgresKindTest, testing::ValuesIn(TableCases), CaseName<TTableCase>);

TEST_F(PostgresTest, TheLastRowIsReachedFromTheEnd) {
  Source->setCacheLimits(10, 4, qint64(1) << 30);
  const int Name = MakeNumberedTable(Main->Db(), TTableKind::IntegerKey, 20000, *Source);
  EXPECT_EQ(Source->text(19999, Name), NameOfRow(19999));
  // Counting from the front, the last of 20000 rows lies behind 19999 others. A bound of 10 can be
  // met only by reading from the end.
  EXPECT_LE(Source->statistics().rowsSkipped, 10);
  EXPECT_EQ(Source->text(10000, Name), NameOfRow(10000));
  EXPECT_EQ(Source->text(10001 + 640, Name), NameOfRow(10001 + 640));
  // The bound adds up the three reads: 10 for the last row, 10000 for the middle and 640 for the
  // step from 10001 to 10641, which makes 10650.
  EXPECT_LE(Source->statistics().rowsSkipped, 10000 + 10 + 640);
}

TEST_F(PostgresTest, TheServersTypesReadAsAUserWritesThem) {
  Exec(Main->Db(),
       "CREATE TABLE typed (id bigint PRIMARY KEY, price numeric(12,2), ratio double precision, day date, "
       "at timestamp, flag boolean, data bytea, note text)");
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through floating point
  // would show as a changed last digit. The row of NULLs is inserted second but has id 1, and so
  // is read as row 0.
  Exec(Main->Db(),
       "INSERT INTO typed VALUES (9007199254740993, 1.5, 0.1, '2024-03-01', '2024-03-01 13:05:00.25', true, "
       "'\\x00ff10', 'Gr\u00fc\u00dfe'), (1, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  ASSERT_TRUE(Source->setTable("typed"));
  // The texts follow the column's type, not the input: 1.5 in numeric(12,2) reads as 1.50, and a
  // quarter second as .250. The last literal is split because the "e" is a hex digit and would be
  // taken into the escape before it.
  const std::vector<std::string> Filled = {"9007199254740993",
                                           "1.50",
                                           "0.1",
                                           "2024-03-01",
                                           "2024-03-01 13:05:00.250",
                                           "true",
                                           "\\x00ff10",
                                           "Gr\xc3\xbc\xc3\x9f"
                                           "e"};
  ASSERT_EQ(Source->columnCount(), int(Filled.size()));
  for (int Col = 0; Col < Source->columnCount(); ++Col) {
    SCOPED_TRACE(Source->columnTitle(Col));
    // NULL reads as an empty text; only the key of row 0 has a value.
    EXPECT_EQ(Source->text(0, Col), Col == 0 ? "1" : "");
    EXPECT_EQ(Source->text(1, Col), Filled[std::size_t(Col)]);
  }
  // The key column and the bytea column refuse edits, while an ordinary numeric column takes them.
  EXPECT_FALSE(Source->columnEditable(0));
  EXPECT_TRUE(Source->columnEditable(1));
  EXPECT_FALSE(Source->columnEditable(6)) << "bytea";
}

TEST_F(PostgresTest, WritesAreBoundAndReadBackAsStored) {
  MakePeople();
  // Texts that would end a quoted literal, add a statement or pass for a placeholder if they were
  // put into the SQL itself, and one beyond ASCII that must come back byte for byte.
  for (const std::string Text : {"O'Brien \\ \"quoted\"", "x'); DROP TABLE people; --", "$1 ? :name %s E'\\n'",
                                 "\xf0\x9f\x98\x80 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d e\xcc\x81"}) {
    SCOPED_TRACE(Text);
    ASSERT_TRUE(Source->write(0, 1, Text));
    EXPECT_EQ(Source->text(0, 1), Text);
    // Read from the other session, this also shows that a write outside a transaction is committed
    // at once.
    EXPECT_EQ(Scalar(Admin->Db(), "SELECT name FROM people WHERE id = 1"),
              QString::fromUtf8(Text.data(), qsizetype(Text.size())).toStdString());
  }
  ASSERT_TRUE(Source->write(1, 2, "1.5"));
  EXPECT_EQ(Source->text(1, 2), "1.50") << "as the column stores it";
  // An empty text is stored as NULL in the price column, the counterpart of NULL reading as empty.
  ASSERT_TRUE(Source->write(1, 2, ""));
  EXPECT_EQ(Scalar(Admin->Db(), "SELECT price IS NULL FROM people WHERE id = 2"), "true");
  ASSERT_TRUE(Source->write(1, 3, "2025-12-31"));
  EXPECT_EQ(Source->text(1, 3), "2025-12-31");

  QSignalSpy Errors(Source.get(), &SqlTableSource::errorOccurred);
  // Three ways to be refused: no number, a day that February 2024 does not have, and a price that
  // breaks the CHECK. Each is returned as a failed Result with a message and also signalled once.
  for (auto [Col, Text] : {std::pair{2, "abc"}, {3, "2024-02-30"}, {2, "-1"}}) {
    const SqlTableSource::Result R = Source->write(2, Col, Text);
    EXPECT_FALSE(R) << Text;
    EXPECT_FALSE(R.message.empty());
  }
  EXPECT_EQ(Errors.count(), 3);
  // Row 2 is id 3, whose price was 3 from the start, so a refused write leaves the old value
  // showing.
  EXPECT_EQ(Source->text(2, 2), "3.00");
  EXPECT_EQ(Scalar(Admin->Db(), "SELECT COUNT(*) FROM people"), "5");
}

TEST_F(PostgresTest, RowsAreAppendedRemovedAndBroughtBackWhole) {
  MakePeople();
  // Rows 0 to 4 exist, so 5 is the place just past the end. The serial has given out 1 to 5 and
  // the new row gets id 6.
  const SqlTableSource::Result Added = Source->insertRow(5);
  ASSERT_TRUE(Added) << Added.message;
  EXPECT_EQ(Added.row, 5);
  EXPECT_EQ(Source->text(5, 0), "6") << "from the sequence";
  SqlTableSource::RemovedRow Removed;
  // Row 2 is id 3; once it is gone, id 4 moves up into its place.
  ASSERT_TRUE(Source->removeRow(2, &Removed));
  EXPECT_EQ(Source->text(2, 1), "p4");
  const SqlTableSource::Result Back = Source->restoreRow(Removed);
  ASSERT_TRUE(Back) << Back.message;
  // The row keeps its old key 3, which sorts between 2 and 4 and so leads back to row 2.
  EXPECT_EQ(Back.row, 2);
  // Checks every column besides the key, bytea included, so nothing was lost between removal and
  // restoring. The day is 2024-03-01 plus 3.
  EXPECT_EQ(Scalar(Admin->Db(),
                   "SELECT name || ' ' || price || ' ' || day || ' ' || encode(data, 'hex') FROM people WHERE id = 3"),
            "p3 3.00 2024-03-04 00ff");
  EXPECT_EQ(Source->rowCount(), 6);
}

TEST_F(PostgresTest, AFailedWriteRollsTheTransactionBack) {
  MakePeople();
  ASSERT_TRUE(Source->beginTransaction());
  ASSERT_TRUE(Source->write(0, 1, "first"));
  ASSERT_TRUE(Source->write(1, 1, "second"));
  EXPECT_FALSE(Source->write(2, 2, "-7"));
  // This value is fine in itself, but after an error PostgreSQL refuses further statements until
  // the transaction is rolled back.
  EXPECT_FALSE(Source->write(3, 1, "after"));
  EXPECT_FALSE(Source->commit());
  EXPECT_EQ(Scalar(Admin->Db(), "SELECT string_agg(name, ',' ORDER BY id) FROM people"), "p1,p2,p3,p4,p5");
  // The source must drop "first" as well, or it would go on showing a value the server never kept.
  EXPECT_EQ(Source->text(0, 1), "p1");
  // Shows that the failed commit has ended the transaction: a single write is committed by itself
  // again.
  ASSERT_TRUE(Source->write(0, 1, "alone"));
  EXPECT_EQ(Scalar(Admin->Db(), "SELECT name FROM people WHERE id = 1"), "alone");
}

TEST_F(PostgresTest, ATerminatedBackendInTheMiddleOfAScrollLeavesTheCacheAnswering) {
  Source->setCacheLimits(10, 8, qint64(1) << 30);
  const int Name = MakeNumberedTable(Main->Db(), TTableKind::IntegerKey, 2000, *Source);
  QSignalSpy Errors(Source.get(), &SqlTableSource::errorOccurred);
  // Reads the first 30 rows while the connection lives; they are asked for again after it is dead.
  for (int Row = 0; Row < 30; ++Row) ASSERT_EQ(Source->text(Row, Name), NameOfRow(Row));
  TerminateMain();
  EXPECT_EQ(Source->text(1500, Name), "");
  EXPECT_GE(Errors.count(), 1);
  Source->prefetch(1490, 1540);
  // Counted after one more failed prefetch, so that whatever the lost connection has to tell is
  // already told. The three rounds of 50 reads below may add nothing to it.
  const int Reported = int(Errors.count());
  for (int Paint = 0; Paint < 3; ++Paint) {
    Source->prefetch(1490, 1540);
    for (int Row = 1490; Row < 1540; ++Row) EXPECT_EQ(Source->text(Row, Name), "");
  }
  EXPECT_EQ(Errors.count(), Reported) << "a dead connection does not flood the program";
  for (int Row = 0; Row < 30; ++Row) EXPECT_EQ(Source->text(Row, Name), NameOfRow(Row));

  // The program reopens the connection, and the same source then reads through it without being
  // set up again.
  Main->Db().close();
  ASSERT_TRUE(Main->Db().open());
  Source->prefetch(1490, 1540);
  EXPECT_EQ(Source->text(1500, Name), NameOfRow(1500));
}

TEST_F(PostgresTest, ATerminatedBackendInTheMiddleOfAMultiRowWriteWritesNone) {
  MakePeople();
  ASSERT_TRUE(Source->beginTransaction());
  // These three succeed, but inside an open transaction, so the server throws them away when the
  // session ends.
  for (int Row = 0; Row < 3; ++Row) ASSERT_TRUE(Source->write(Row, 1, "pasted"));
  TerminateMain();
  EXPECT_FALSE(Source->write(3, 1, "pasted"));
  EXPECT_FALSE(Source->write(4, 1, "pasted"));
  EXPECT_FALSE(Source->commit());
  // Even a commit that fails must leave the source out of the transaction, or later writes would
  // wait for a commit that never comes.
  EXPECT_FALSE(Source->inTransaction());
  // Main is still dead here, so the old names cannot have been fetched again; the source has to
  // answer with them from what it holds.
  for (int Row = 0; Row < 5; ++Row) EXPECT_EQ(Source->text(Row, 1), "p" + std::to_string(Row + 1));
  EXPECT_EQ(Scalar(Admin->Db(), "SELECT COUNT(*) FROM people WHERE name = 'pasted'"), "0");

  Main->Db().close();
  ASSERT_TRUE(Main->Db().open());
  ASSERT_TRUE(Source->write(4, 1, "after"));
  EXPECT_EQ(Scalar(Admin->Db(), "SELECT name FROM people WHERE id = 5"), "after");
}

TEST_F(PostgresTest, AServerStoppedInTheMiddleOfAScrollIsReadAgainOnceItIsBack) {
  Source->setCacheLimits(10, 8, qint64(1) << 30);
  const int Name = MakeNumberedTable(Main->Db(), TTableKind::IntegerKey, 2000, *Source);
  for (int Row = 0; Row < 30; ++Row) ASSERT_EQ(Source->text(Row, Name), NameOfRow(Row));
  QSignalSpy Errors(Source.get(), &SqlTableSource::errorOccurred);
  // Admin's session would be cut off by the stop, and the rest of this test does not need it.
  Admin.reset();
  Server->Stop();
  Source->prefetch(990, 1030);
  EXPECT_EQ(Source->text(1000, Name), "");
  EXPECT_GE(Errors.count(), 1);
  EXPECT_EQ(Source->text(15, Name), NameOfRow(15));

  ASSERT_TRUE(Server->Start(Why)) << Why.toStdString();
  // Copies of a QSqlDatabase share one connection, so closing and opening Db does the same to the
  // connection that Source uses. Configure must come before open, because the restarted server
  // listens on a newly chosen port.
  QSqlDatabase Db = Main->Db();
  Db.close();
  Server->Configure(Db);
  ASSERT_TRUE(Db.open()) << Db.lastError().text().toStdString();
  Source->prefetch(990, 1030);
  EXPECT_EQ(Source->text(1000, Name), NameOfRow(1000)) << Source->lastError().toStdString();
}

// The grid over the server's table through real keys: a paste lands, one the
// server refuses lands nowhere, and a server stopped under a scroll and a
// paste leaves the grid showing what it read and telling the failure once;
// once the program connects again, the grid reads and writes as before.
class PostgresGridTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    ASSERT_TRUE(Up) << "the PostgreSQL server could not be started: " << Why.toStdString();
    Main = Connect();
    Admin = Connect();
    Exec(Admin->Db(), "DROP SCHEMA public CASCADE");
    Exec(Admin->Db(), "CREATE SCHEMA public");
    // Columns 0 to 2 are id, name and price, and row r holds id r + 1. In the grid's calls the
    // column comes first: Cells(2, 1) is the price of id 2.
    Exec(Main->Db(), "CREATE TABLE items (id serial PRIMARY KEY, name text, price numeric(10,2) CHECK (price >= 0))");
    Exec(Main->Db(), "INSERT INTO items (name, price) SELECT 'n' || x, x FROM generate_series(1, 3000) AS x");
    MakeFocusedGrid(1, 0, 300, 220);
    // Each error becomes "column,row message", so a test can check the place and the text in one
    // string.
    Grid->OnSourceError = [this](TObject*, int Col, int Row, const std::string& Message) {
      Errors.push_back(std::to_string(Col) + "," + std::to_string(Row) + " " + Message);
    };
    Source = std::make_unique<SqlCellSource>(Main->Db());
    Source->table().setCacheLimits(50, 4, qint64(1) << 30);
    ASSERT_TRUE(Source->table().setTable("items"));
    Grid->SetSource(Source.get());
    Flush();
  }
  void TearDown() override {
    // The grid is given a bare pointer to the source and must let go of it before the source is
    // destroyed. SetUp may have stopped before there was a grid, hence the test.
    if (Grid) Grid->SetSource(nullptr);
    Source.reset();
    InputTest::TearDown();
  }
  static std::unique_ptr<TConnection> Connect() {
    return std::make_unique<TConnection>(QStringLiteral("QPSQL"), [](QSqlDatabase& Db) { Server->Configure(Db); });
  }
  void Paste(const QString& Text) {
    QApplication::clipboard()->setText(Text);
    Key(Qt::Key_V, Qt::ControlModifier);
  }
  std::vector<std::string> Told() {
    Flush();
    // Empties the list as it returns it, so each call gives only what was told since the call
    // before.
    return std::exchange(Errors, {});
  }
  std::string Stored(const char* Where) {
    // Reads through Admin and so sees committed rows only. When no row matches, string_agg gives
    // NULL, which arrives as "<null>".
    return Scalar(Admin->Db(),
                  QStringLiteral("SELECT string_agg(name, ' ' ORDER BY id) FROM items WHERE %1").arg(Where));
  }

  std::unique_ptr<TConnection> Main, Admin;
  std::unique_ptr<SqlCellSource> Source;
  std::vector<std::string> Errors;
};

TEST_F(PostgresGridTest, ThePastesTheServerTakesLandAndTheOthersNowhere) {
  EXPECT_EQ(Grid->RowCount(), 3000);
  EXPECT_EQ(Grid->Cells(2, 1), "2.00");
  Grid->SetCurrentCell(1, 0);
  // Tabs part columns and line ends part rows, so this fills names and prices of rows 0 and 1. The
  // final line end starts no third row: n3 stays.
  Paste("a\t1.5\nb\t2\n");
  EXPECT_EQ(Stored("id <= 3"), "a b n3");
  EXPECT_EQ(Grid->Cells(2, 0), "1.50") << "as the server stored it";
  // Only the -1 in the second line breaks the CHECK, yet the valid first line must not land
  // either: a paste is stored whole or not at all.
  Paste("c\t1\nd\t-1\n");
  EXPECT_EQ(Stored("id <= 3"), "a b n3");
  EXPECT_EQ(Grid->Cells(1, 0), "a");
  const std::vector<std::string> Refusals = Told();
  ASSERT_FALSE(Refusals.empty());
  // rfind with position 0 tests for a prefix. The refused cell is column 2, row 1, where the -1
  // was to go.
  EXPECT_EQ(Refusals[0].rfind("2,1 ", 0), 0u) << Refusals[0];
  EXPECT_NE(Refusals[0].find("check constraint"), std::string::npos) << Refusals[0];
}

TEST_F(PostgresGridTest, AServerStoppedUnderAScrollAndAPasteLeavesTheGridWorking) {
  Grid->SetCurrentCell(1, 0);
  Admin.reset();
  Server->Stop();
  // Ctrl+End goes to the last cell, column 2 of row 2999, and Left to its name. That row has not
  // been read yet, so it can only show as empty.
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Left);
  Flush();
  EXPECT_EQ(Grid->CurRow(), 2999);
  EXPECT_EQ(Grid->Cells(1, 2999), "");
  // The lost connection, then that it is closed, is told; not again at each paint.
  std::vector<std::string> Failures = Told();
  for (int Paint = 0; Paint < 3; ++Paint) {
    Key(Qt::Key_Up);
    Flush();
    for (std::string& F : Told()) Failures.push_back(std::move(F));
  }
  ASSERT_FALSE(Failures.empty());
  // The messages are gathered over the jump and three more paints, so one message per paint would
  // break the bound of two.
  EXPECT_LE(Failures.size(), 2u) << testing::PrintToString(Failures);
  // The place -1,-1 stands for no cell: the message concerns the connection.
  EXPECT_EQ(Failures.back(), "-1,-1 The database connection is not open.");
  // Back to the name in row 0, which was read while the server ran and must survive the refused
  // paste.
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_Right);
  EXPECT_EQ(Grid->Cells(1, 0), "n1") << "read before the server stopped";
  Paste("x\ny\n");
  EXPECT_EQ(Grid->Cells(1, 0), "n1");
  EXPECT_FALSE(Told().empty());

  ASSERT_TRUE(Server->Start(Why)) << Why.toStdString();
  QSqlDatabase Db = Main->Db();
  Db.close();
  Server->Configure(Db);
  ASSERT_TRUE(Db.open()) << Db.lastError().text().toStdString();
  Admin = Connect();
  // Asked only now, as it takes a running server and a new Admin connection to see what was
  // stored.
  EXPECT_EQ(Stored("name IN ('x', 'y')"), "<null>") << "nothing of the paste";
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Left);
  Flush();
  EXPECT_EQ(Grid->Cells(1, 2999), "n3000");
  Paste("z\n");
  EXPECT_EQ(Stored("id = 3000"), "z");
  // With the connection back, neither the jump nor the paste may report anything left over from
  // the outage.
  EXPECT_EQ(Told(), std::vector<std::string>{});
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

}  // namespace
