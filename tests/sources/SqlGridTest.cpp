// A grid showing an SQLite table through SqlCellSource, driven by real keys
// and mouse drags: typing, paste, fill, Delete, Insert and Ctrl+Delete,
// undo and redo each land in the table as another program reads it; writes
// the database refuses leave the table and the cells as they were; a query
// refuses every edit; a file locked or a connection closed in the middle of
// a scroll or of a paste leaves the grid working, showing what it read and
// reporting once, with nothing half-written.
#include <QClipboard>

#include "SourceTestSupport.h"
#include "SqlCellSource.h"
#include "grid/InputTestSupport.h"
#include "grid/RandomSupport.h"

namespace {

class SqlGridTest : public InputTest {
protected:
  TSqliteFile File;
  std::unique_ptr<TConnection> Other = File.NewConnection();
  std::unique_ptr<SqlCellSource> Source;
  std::vector<std::string> Errors;

  // Table "items" of Rows rows: id 1, 2, ...; name "n1", "n2", ...; qty
  // 10, 20, ..., which must not go below 0; Strict: qty takes integers only.
  void ShowItems(int Rows, int GridRows = 6, bool Strict = false) {
    Exec(File.Db(), QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, "
                                   "qty INTEGER NOT NULL DEFAULT 0 CHECK (qty >= 0))%1")
                        .arg(Strict ? " STRICT" : ""));
    if (Rows > 0)
      Exec(File.Db(), QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                                     "INSERT INTO items SELECT x, 'n' || x, x * 10 FROM c")
                          .arg(Rows));
    Show([](SqlTableSource& T) { return T.setTable("items"); }, GridRows);
  }
  template <class F>
  void Show(F&& Open, int GridRows) {
    MakeFocusedGrid(1, 0, 300, 40 + GridRows * 18);
    Grid->OnSourceError = [this](TObject*, int Col, int Row, const std::string& Message) {
      Errors.push_back(std::to_string(Col) + "," + std::to_string(Row) + " " + Message);
    };
    Source = std::make_unique<SqlCellSource>(File.Db());
    ASSERT_TRUE(Open(Source->table()));
    Grid->SetSource(Source.get());
    Flush();
  }
  void TearDown() override {
    if (Grid) Grid->SetSource(nullptr);
    InputTest::TearDown();
  }

  // The names of rows First .. Last (ids) as another program reads them.
  std::string Names(int First, int Last) {
    return Scalar(Other->Db(), QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name FROM items "
                                              "WHERE id BETWEEN %1 AND %2 ORDER BY id)")
                                   .arg(First)
                                   .arg(Last));
  }
  std::string Count() { return Scalar(Other->Db(), "SELECT COUNT(*) FROM items"); }
  void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
  void Redo() { Key(Qt::Key_Y, Qt::ControlModifier); }
  void Paste(const QString& Text) {
    QApplication::clipboard()->setText(Text);
    Key(Qt::Key_V, Qt::ControlModifier);
  }
  void FillTo(int C, int R) {
    Flush();
    const TRect H = Grid->HandleRect();
    Drag(QPoint((H.Left + H.Right) / 2, (H.Top + H.Bottom) / 2), {CellPoint(C, R)});
  }
  // What is told once the event loop runs.
  std::vector<std::string> Told() {
    Flush();
    return std::exchange(Errors, {});
  }
};

TEST_F(SqlGridTest, TheUsersEditsLandInTheTableAndUndoAndRedoTakeThemBackAndForth) {
  ShowItems(6);
  EXPECT_EQ(Grid->ColCount(), 3);
  EXPECT_EQ(Grid->RowCount(), 6);
  EXPECT_EQ(Grid->Columns()[1]->Title(), "name");
  EXPECT_EQ(Grid->Cells(2, 5), "60");

  ClickCell(1, 0);
  Type("apple");
  Key(Qt::Key_Return);
  EXPECT_EQ(Names(1, 2), "apple n2");

  Grid->SetCurrentCell(1, 1);
  Paste("x\t7\ny\t8\n");
  EXPECT_EQ(Names(1, 4), "apple x y n4");
  EXPECT_EQ(Scalar(Other->Db(), "SELECT qty FROM items WHERE id = 3"), "8");

  Grid->SetCurrentCell(1, 3);
  FillTo(1, 5);
  EXPECT_EQ(Names(1, 6), "apple x y n4 n4 n4");

  Grid->SelectRange(1, 0, 2, 1);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Scalar(Other->Db(), "SELECT quote(name) || ' ' || quote(qty) FROM items WHERE id = 1"), "NULL ''")
      << "emptied: NULL where the column takes it";

  Undo();  // the Delete
  EXPECT_EQ(Names(1, 2), "apple x");
  Undo();  // the fill
  EXPECT_EQ(Names(1, 6), "apple x y n4 n5 n6");
  Undo();  // the paste
  EXPECT_EQ(Names(1, 4), "apple n2 n3 n4");
  EXPECT_EQ(Scalar(Other->Db(), "SELECT qty FROM items WHERE id = 3"), "30");
  Redo();
  EXPECT_EQ(Names(1, 4), "apple x y n4");
  EXPECT_EQ(Grid->Cells(1, 2), "y");
  EXPECT_EQ(Told(), std::vector<std::string>{});
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

TEST_F(SqlGridTest, AWriteTheDatabaseRefusesLeavesTheTableAndTheCellsAsTheyWere) {
  ShowItems(6, 6, true);
  ClickCell(2, 1);
  Type("x");
  EXPECT_EQ(Grid->Cells(2, 1), "20");
  std::vector<std::string> Refusals = Told();
  ASSERT_EQ(Refusals.size(), 1u);
  EXPECT_EQ(Refusals[0].rfind("2,1 cannot store TEXT value in INTEGER column", 0), 0u) << Refusals[0];
  Type("7");  // "x7" is no integer either
  Key(Qt::Key_Down);
  Paste("-5");  // one cell: a paste is one action however small
  EXPECT_EQ(Grid->Cells(2, 2), "30");
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(qty, ' ') FROM items WHERE id IN (2, 3)"), "20 30");
  Refusals = Told();
  ASSERT_EQ(Refusals.size(), 3u) << testing::PrintToString(Refusals);
  EXPECT_EQ(Refusals[1].rfind("2,2 CHECK constraint failed", 0), 0u) << Refusals[1];
  EXPECT_EQ(Refusals[2].rfind("-1,-1 The transaction was rolled back: CHECK constraint failed", 0), 0u)
      << Refusals[2];

  // A paste whose last cell the table refuses keeps none of its cells.
  Grid->SetCurrentCell(1, 2);
  Paste("a\t1\nb\t2\nc\t-3\n");
  EXPECT_EQ(Names(1, 6), "n1 n2 n3 n4 n5 n6");
  EXPECT_EQ(Scalar(Other->Db(), "SELECT SUM(qty) FROM items"), "210");
  for (int Row = 2; Row < 5; ++Row) EXPECT_EQ(Grid->Cells(1, Row), "n" + std::to_string(Row + 1));
  Refusals = Told();
  ASSERT_EQ(Refusals.size(), 2u) << "the refused cell, then the paste taken back";
  EXPECT_EQ(Refusals[0].rfind("2,4 CHECK constraint failed", 0), 0u) << Refusals[0];
  EXPECT_FALSE(Grid->CanUndo()) << "the paste is not in the table: nothing to take back";
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

TEST_F(SqlGridTest, RowsAreAppendedAndRemovedFromTheKeyboardAndComeBackWhole) {
  ShowItems(4);
  Grid->SetAutoAddRow(true);
  Grid->SetCurrentCell(1, 1);
  Key(Qt::Key_Insert);
  EXPECT_EQ(Grid->RowCount(), 4) << "rows sort by their key: none goes in between";
  EXPECT_EQ(Count(), "4");

  Grid->SetCurrentCell(1, 3);
  Key(Qt::Key_Down);  // on the last row: appends one
  ASSERT_EQ(Grid->RowCount(), 5);
  EXPECT_EQ(Count(), "5");
  EXPECT_EQ(Grid->Cells(0, 4), "5") << "the database picked the key";
  EXPECT_EQ(Grid->Cells(2, 4), "0") << "and the defaults";
  Type("new");
  Key(Qt::Key_Return);
  EXPECT_EQ(Names(5, 5), "new");

  Grid->SetCurrentCell(1, 1);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Names(1, 5), "n1 n3 n4 new");
  EXPECT_EQ(Grid->Cells(1, 1), "n3");
  Undo();
  EXPECT_EQ(Scalar(Other->Db(), "SELECT name || ' ' || qty FROM items WHERE id = 2"), "n2 20");
  EXPECT_EQ(Grid->Cells(1, 1), "n2");
  Undo();  // the typing
  Undo();  // the appended row
  EXPECT_EQ(Count(), "4");
  EXPECT_EQ(Grid->RowCount(), 4);
  EXPECT_EQ(Told(), std::vector<std::string>{});
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

TEST_F(SqlGridTest, AQueryIsShownAndEveryEditOfItRefused) {
  Exec(File.Db(), "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)");
  Exec(File.Db(), "INSERT INTO items VALUES (1, 'a'), (2, 'b'), (3, 'c')");
  Show([](SqlTableSource& T) { return T.setQuery("SELECT name, id * 2 AS twice FROM items ORDER BY id DESC"); }, 6);
  Grid->SetAutoAddRow(true);
  EXPECT_EQ(Grid->Columns()[1]->Title(), "twice");
  EXPECT_EQ(Grid->Cells(0, 0), "c");
  ClickCell(0, 0);
  Type("x");
  Key(Qt::Key_F2);
  EXPECT_FALSE(Grid->Inplace().Visible()) << "no editor opens on a query's cell";
  Paste("p\tq\n");
  Key(Qt::Key_Delete);
  Key(Qt::Key_Insert);
  Grid->SetCurrentCell(0, 2);
  Key(Qt::Key_Down);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Grid->RowCount(), 3);
  EXPECT_EQ(Scalar(Other->Db(), "SELECT group_concat(name, '') FROM items"), "abc");
  EXPECT_EQ(Grid->Cells(0, 0), "c");
  EXPECT_FALSE(Grid->CanUndo());
}

// The file locked by another program while the user scrolls to rows not
// read yet: they show empty, the failure is told once, the rows read before
// still show, a paste meanwhile writes nothing, and once the lock is gone
// the rows are read at the next paint.
TEST_F(SqlGridTest, AFileLockedInTheMiddleOfAScrollAndOfAPasteLeavesTheGridWorking) {
  ShowItems(5000, 10);
  Source->table().setCacheLimits(50, 4, qint64(1) << 30);
  Grid->SetSource(nullptr);  // the cache emptied: shown again from the first row
  Grid->SetSource(Source.get());
  Flush();
  EXPECT_EQ(Grid->Cells(1, 0), "n1");
  Grid->SetCurrentCell(1, 0);
  Exec(Other->Db(), "BEGIN EXCLUSIVE");
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Grid->CurRow(), 4999);
  for (int Tries = 0; Tries < 3; ++Tries) {
    Key(Qt::Key_Up);
    Flush();
  }
  EXPECT_EQ(Grid->Cells(1, 4995), "");
  std::vector<std::string> Failures = Told();
  ASSERT_EQ(Failures.size(), 1u) << testing::PrintToString(Failures);
  EXPECT_NE(Failures[0].find("locked"), std::string::npos) << Failures[0];

  Paste("a\nb\n");
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Grid->Cells(1, 0), "n1") << "read before the lock";
  EXPECT_FALSE(Told().empty()) << "the paste's refusal";

  Exec(Other->Db(), "COMMIT");
  EXPECT_EQ(Scalar(Other->Db(), "SELECT COUNT(*) FROM items WHERE name IN ('a', 'b')"), "0");
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Left);
  Flush();
  EXPECT_EQ(Grid->Cells(1, 4999), "n5000");
  EXPECT_EQ(Grid->Cells(1, 4995), "n4996");
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
  Paste("a\nb\n");
  EXPECT_EQ(Names(4999, 5000), "n4999 a") << "from the last row: the line past it is left out";
}

// The program's connection closes while a paste is under way (a handler
// of the user's edit closes it at the third cell): the cells written before
// go back with the rest, and the grid reads again once it is open.
TEST_F(SqlGridTest, AConnectionClosedInTheMiddleOfAPasteWritesNothing) {
  ShowItems(600, 10);
  int Edits = 0;
  Grid->OnCellChange = [&](TObject*, int, int, std::string&) {
    if (++Edits == 3) File.Db().close();
  };
  Grid->SetCurrentCell(1, 0);
  Paste("a\nb\nc\nd\n");
  EXPECT_EQ(Names(1, 4), "n1 n2 n3 n4");
  for (int Row = 0; Row < 4; ++Row) EXPECT_EQ(Grid->Cells(1, Row), "n" + std::to_string(Row + 1));
  EXPECT_FALSE(Told().empty());

  Key(Qt::Key_End, Qt::ControlModifier);  // a scroll while it is closed
  EXPECT_EQ(Grid->Cells(1, 599), "");
  Told();

  Grid->OnCellChange = nullptr;
  ASSERT_TRUE(File.Db().open());
  Key(Qt::Key_Up);
  Key(Qt::Key_Left);
  Flush();
  EXPECT_EQ(Grid->Cells(1, 598), "n599");
  Paste("z\n");
  EXPECT_EQ(Grid->Cells(1, 598), "z");
  EXPECT_EQ(Names(599, 599), "z");
  EXPECT_EQ(Told(), std::vector<std::string>{});
}

// An empty table shows its columns and no rows; the keys do nothing, as on
// any grid without rows, and nothing is written or told. Its first row comes
// from the program.
TEST_F(SqlGridTest, AnEmptyTableShowsItsColumnsAndTakesNoKeys) {
  ShowItems(0);
  EXPECT_EQ(Grid->RowCount(), 0);
  ASSERT_EQ(Grid->ColCount(), 3);
  EXPECT_EQ(Grid->Columns()[2]->Title(), "qty");
  Paste("x\n");
  for (Qt::Key K : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Down, Qt::Key_End}) Key(K);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  Type("x");
  EXPECT_EQ(Count(), "0");
  EXPECT_EQ(Told(), std::vector<std::string>{});
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());

  // The program adds the first row through the table, and refreshes: then
  // the user types into it.
  ASSERT_TRUE(Source->table().insertRow(0));
  EXPECT_EQ(Grid->RowCount(), 0) << "a change through table() is seen after refresh()";
  ASSERT_TRUE(Source->table().refresh());
  ASSERT_EQ(Grid->RowCount(), 1);
  Grid->SetCurrentCell(1, 0);
  Type("first");
  EXPECT_EQ(Names(1, 1), "first");
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// A handler that hears of a failure may free the source: the grid shows its
// own cells again and the failures still queued are not told.
TEST_F(SqlGridTest, AHandlerThatFreesTheSourceOnAFailureEndsItsNotices) {
  ShowItems(5000);
  Source->table().setCacheLimits(50, 4, qint64(1) << 30);
  int Heard = 0;
  Grid->OnSourceError = [&](TObject*, int, int, const std::string&) {
    ++Heard;
    Grid->SetSource(nullptr);
    Source.reset();
  };
  Exec(Other->Db(), "BEGIN EXCLUSIVE");
  EXPECT_EQ(Grid->Cells(1, 4000), "");  // read outside a paint: told later
  Exec(Other->Db(), "COMMIT");
  File.Db().close();
  EXPECT_EQ(Grid->Cells(1, 3000), "");  // another failure, another message
  Flush();
  EXPECT_EQ(Heard, 1);
  EXPECT_EQ(Source, nullptr);
  EXPECT_EQ(Grid->Source(), nullptr);
  EXPECT_EQ(Grid->RowCount(), 0);
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// The table as another program reads it, row by row in key order, each row
// its cells' texts as the grid shows them (NULL as empty).
std::vector<std::string> TableRows(QSqlDatabase Db) {
  std::vector<std::string> Rows;
  QSqlQuery Q(Db);
  EXPECT_TRUE(Q.exec("SELECT id, name, qty FROM items ORDER BY id"));
  while (Q.next()) Rows.push_back(Q.value(0).toString().toStdString() + "|" + Q.value(1).toString().toStdString() +
                                  "|" + Q.value(2).toString().toStdString());
  return Rows;
}

std::vector<std::string> GridRows(TvxSmartGrid* Grid) {
  std::vector<std::string> Rows;
  for (int R = 0; R < Grid->RowCount(); ++R)
    Rows.push_back(Grid->Cells(0, R) + "|" + Grid->Cells(1, R) + "|" + Grid->Cells(2, R));
  return Rows;
}

// Random runs of the user's edits (typing, pastes some of which the table
// refuses, Delete, fills, rows appended and removed, undo and redo): after
// every step the grid shows exactly what the table holds. SMARTGRID_SQL_SEEDS
// runs other seeds.
TEST_F(SqlGridTest, RandomEditsLeaveTheGridShowingWhatTheTableHolds) {
  ShowItems(12, 14, true);
  Grid->SetAutoAddRow(true);
  const std::vector<std::string> Start = TableRows(Other->Db());
  int Refused = 0;
  for (unsigned Seed : SeedsToRun("SMARTGRID_SQL_SEEDS", "1-3")) {
    SCOPED_TRACE(testing::Message() << "seed " << Seed);
    TRandom Random(Seed);
    for (int Step = 0; Step < 120; ++Step) {
      const int Rows = Grid->RowCount();
      ASSERT_GT(Rows, 0);
      std::string Did;
      switch (Random.Below(9)) {
        case 0:
          Grid->SetCurrentCell(Random.Between(1, 2), Random.Below(Rows));
          Type(Random.Of({"w", "7", "x9"}));
          Did = "type";
          break;
        case 1:
          Grid->SetCurrentCell(1, Random.Below(Rows));
          Paste(Random.Chance(30) ? "p\t-1\nq\t2\n" : "p\t1\nq\t2\n");
          Did = "paste";
          break;
        case 2: {
          const int Row = Random.Below(Rows);
          Grid->SelectRange(1, Row, Random.Between(1, 2), std::min(Rows - 1, Row + Random.Below(3)));
          Key(Qt::Key_Delete);
          Did = "delete";
          break;
        }
        case 3: {
          const int Row = Random.Below(Rows);
          Grid->SetCurrentCell(1, Row);
          FillTo(1, std::min(Rows - 1, Row + Random.Between(1, 3)));
          Did = "fill";
          break;
        }
        case 4:
          Grid->SetCurrentCell(1, Rows - 1);
          Key(Qt::Key_Down);
          Did = "append";
          break;
        case 5:
          if (Rows > 2) {
            Grid->SetCurrentCell(1, Random.Below(Rows));
            Key(Qt::Key_Delete, Qt::ControlModifier);
          }
          Did = "remove";
          break;
        case 6:
        case 7:
          Undo();
          Did = "undo";
          break;
        default:
          Redo();
          Did = "redo";
          break;
      }
      if (!Told().empty()) ++Refused;
      ASSERT_EQ(GridRows(Grid), TableRows(Other->Db())) << "step " << Step << ": " << Did;
    }
  }
  EXPECT_NE(TableRows(Other->Db()), Start) << "the run changed the table";
  EXPECT_GT(Refused, 0) << "and met refusals";
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

}  // namespace
