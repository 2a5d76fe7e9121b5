// The table editor's window through real input: File > Open through its
// dialog, editing in the grid, Ctrl+S; large files behind a progress dialog
// that keeps the event loop going and can cancel; files that cannot be read
// or written; unsaved changes on closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SmartGridWidget.h"
#include "TableEditor.h"

namespace {

class TableEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Editor = std::make_unique<TTableEditor>();
    Editor->Report = [this](const QString& Text) { Reports.push_back(Text); };
    Editor->AskToSave = [this](const QString& Text) {
      Questions.push_back(Text);
      return Answer;
    };
    Editor->show();
    QApplication::setActiveWindow(Editor.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
  }

  QString Path(const char* Name) const { return Dir.filePath(Name); }

  QString WriteFile(const char* Name, const std::string& Bytes) const {
    QFile F(Path(Name));
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes.data(), qint64(Bytes.size()));
    return F.fileName();
  }

  // Rows rows of a number and a quoted text: "7,\"item, 7\"".
  QString WriteLargeFile(int Rows) const {
    std::string Bytes;
    for (int I = 0; I < Rows; ++I) Bytes += std::to_string(I) + ",\"item, " + std::to_string(I) + "\"\n";
    return WriteFile("large.csv", Bytes);
  }

  static std::string ReadFile(const QString& Name) {
    QFile F(Name);
    if (!F.open(QIODevice::ReadOnly)) return "<unreadable>";
    const QByteArray B = F.readAll();
    return std::string(B.constData(), std::size_t(B.size()));
  }

  TvxSmartGrid* Grid() const { return Editor->Table()->grid(); }
  QWidget* Client() const { return Grid()->ClientWidget(); }

  // A key as the window system delivers it: to the focus widget, through the shortcuts.
  void Key(Qt::Key K, Qt::KeyboardModifiers M = {}) { QTest::keyClick(Editor->windowHandle(), K, M); }

  void ClickCell(int C, int R) {
    const TRect Rc = Grid()->ContentToClient(Grid()->CellRect(C, R));
    const QPoint P((Rc.Left + Rc.Right) / 2, (Rc.Top + Rc.Bottom) / 2);
    QMouseEvent Move(QEvent::MouseMove, QPointF(P), QPointF(Client()->mapToGlobal(P)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Client(), &Move);
    QTest::mouseClick(Client(), Qt::LeftButton, {}, P);
  }

  // Answers the next file dialog: in the folder of Path (as the user would
  // go there first), types the file's name into the name field and presses
  // Enter. A whole path typed would race the dialog's own completion, which
  // selects what it matches in the folder it still shows.
  static void AnswerFileDialog(const QString& Path) {
    auto* Poll = new QTimer;
    QObject::connect(Poll, &QTimer::timeout, Poll, [Poll, Path] {
      auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      auto* Edit = Dialog ? Dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
      if (!Edit || !Edit->isVisible()) return;
      Poll->deleteLater();
      const QFileInfo File(Path);
      Dialog->setDirectory(File.absolutePath());
      Edit->setFocus();
      QTest::keyClicks(Edit, File.fileName());
      QTest::keyClick(Edit, Qt::Key_Return);
    });
    Poll->start(20);
  }

  // Calls Act with the progress dialog as soon as one is shown.
  static void OnProgressDialog(std::function<void(QProgressDialog*)> Act) {
    auto* Poll = new QTimer;
    QObject::connect(Poll, &QTimer::timeout, Poll, [Poll, Act] {
      for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* P = qobject_cast<QProgressDialog*>(W); P && P->isVisible()) {
          Poll->deleteLater();
          Act(P);
          return;
        }
    });
    Poll->start(5);
  }

  // Runs each statement on the SQLite file Name (made when missing) through
  // a connection of the test's own; the first column of the last one's first
  // row, as text.
  std::string Sql(const char* Name, const QStringList& Statements) const {
    std::string Last;
    {
      QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
      Db.setDatabaseName(Path(Name));
      EXPECT_TRUE(Db.open());
      for (const QString& S : Statements) {
        QSqlQuery Q(Db);
        if (!Q.exec(S)) ADD_FAILURE() << S.toStdString() << ": " << Q.lastError().text().toStdString();
        Last = Q.next() ? Q.value(0).toString().toStdString() : std::string();
      }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test"));
    return Last;
  }
  QString ShapeShown() const { return Editor->findChild<QLabel*>("shape")->text(); }

  QTemporaryDir Dir;
  std::unique_ptr<TTableEditor> Editor;
  std::vector<QString> Reports;
  std::vector<QString> Questions;
  QMessageBox::StandardButton Answer = QMessageBox::Cancel;
};

TEST_F(TableEditorTest, OpensThroughTheDialogEditsAndSavesWithCtrlS) {
  const std::string Original = "City,Note\r\n\"Z\xC3\xBCrich\",\"on the lake, north\"\r\nOslo,\r\n";
  const QString File = WriteFile("cities.csv", Original);

  AnswerFileDialog(File);
  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Editor->FileName(), File);
  EXPECT_TRUE(Reports.empty());
  ASSERT_EQ(Grid()->ColCount(), 2);
  ASSERT_EQ(Grid()->RowCount(), 3);
  EXPECT_EQ(Grid()->Cells(0, 1), "Z\xC3\xBCrich");
  EXPECT_EQ(Grid()->Cells(1, 1), "on the lake, north");
  EXPECT_EQ(Grid()->Columns()[1]->Title(), "B");
  EXPECT_FALSE(Editor->isWindowModified());

  ClickCell(1, 2);
  EXPECT_EQ(Editor->statusBar()->findChildren<QLabel*>().value(0)->text(), "Column B, row 3");
  QTest::keyClicks(Client(), "fjord, west");
  Key(Qt::Key_Return);
  EXPECT_TRUE(Editor->isWindowModified());
  EXPECT_EQ(Grid()->CurRow(), 2);  // the last row: Enter stays there

  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(Editor->isWindowModified());
  EXPECT_TRUE(Reports.empty());
  EXPECT_EQ(ReadFile(File), "City,Note\r\n\"Z\xC3\xBCrich\",\"on the lake, north\"\r\nOslo,\"fjord, west\"\r\n");

  // Opened again and saved with no change: the same bytes.
  ASSERT_TRUE(Editor->OpenFile(File));
  const std::string Saved = ReadFile(File);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFile(File), Saved);
}

TEST_F(TableEditorTest, RowsInsertedAppendedAndRemovedFromTheKeyboardAreSaved) {
  const QString File = WriteFile("rows.tsv", "a\tb\nc\td\n");
  ASSERT_TRUE(Editor->OpenFile(File));
  ClickCell(0, 1);
  Key(Qt::Key_Insert);  // an empty row where the current one was
  QTest::keyClicks(Client(), "new");
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);  // past the last row: one more
  QTest::keyClicks(Client(), "\"q");  // a field that begins with a quote
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);
  Key(Qt::Key_Delete, Qt::ControlModifier);  // the first row goes
  ASSERT_TRUE(Editor->SaveFile(File));
  EXPECT_EQ(ReadFile(File), "new\t\nc\td\n\"\"\"q\"\t\n");
}

TEST_F(TableEditorTest, ALargeFileLoadsBehindAProgressDialogThatKeepsTheLoopGoing) {
  const int Rows = 300000;
  const QString File = WriteLargeFile(Rows);
  Editor->ProgressDelayMs = 0;

  int Ticks = 0;
  QTimer Ticker;
  QObject::connect(&Ticker, &QTimer::timeout, [&] { ++Ticks; });
  Ticker.start(1);
  bool Shown = false;
  OnProgressDialog([&](QProgressDialog*) { Shown = true; });
  ASSERT_TRUE(Editor->OpenFile(File));
  EXPECT_TRUE(Shown);
  EXPECT_GT(Ticks, 0);  // timers ran while the file loaded
  ASSERT_EQ(Grid()->RowCount(), Rows);
  EXPECT_EQ(Grid()->Cells(1, Rows - 1), "item, " + std::to_string(Rows - 1));

  // Cancelled: an empty new table, nothing half loaded.
  OnProgressDialog([](QProgressDialog* P) { QTest::mouseClick(P->findChild<QPushButton*>(), Qt::LeftButton); });
  EXPECT_FALSE(Editor->OpenFile(File));
  EXPECT_TRUE(Editor->FileName().isEmpty());
  EXPECT_EQ(Grid()->RowCount(), 1);
  EXPECT_EQ(Grid()->Cells(0, 0), "");
}

// The status bar counts the rows as they come, never showing the table
// before, and ends on the table's size.
TEST_F(TableEditorTest, TheStatusBarFollowsALoad) {
  const int Rows = 300000;
  const QString File = WriteLargeFile(Rows);
  Editor->ProgressDelayMs = 0;
  Editor->StatusIntervalMs = 0;
  const QLabel* Shape = Editor->statusBar()->findChild<QLabel*>("shape");
  ASSERT_TRUE(Shape);
  EXPECT_EQ(Shape->text(), "1 row, 3 columns, comma-separated");

  std::vector<QString> Seen;
  QTimer Sampler;
  QObject::connect(&Sampler, &QTimer::timeout, [&] {
    if (Seen.empty() || Seen.back() != Shape->text()) Seen.push_back(Shape->text());
  });
  Sampler.start(1);
  ASSERT_TRUE(Editor->OpenFile(File));
  EXPECT_EQ(Shape->text(), "300000 rows, 2 columns, comma-separated");

  const QRegularExpression Counted("^(\\d+) rows?, [12] columns?, comma-separated$");
  int Last = 0, Between = 0;
  for (const QString& Text : Seen) {
    const QRegularExpressionMatch M = Counted.match(Text);
    ASSERT_TRUE(M.hasMatch()) << Text.toStdString();
    const int Count = M.captured(1).toInt();
    EXPECT_GE(Count, Last);
    Last = Count;
    if (Count > 0 && Count < Rows) ++Between;
  }
  EXPECT_GT(Between, 0);
}

// Rows that Ctrl+Z brings back are saved as they were: their quotes and line
// ends, after a redo, after an edit in them undone, after a save without
// them. A row the user inserts where one was removed is a new one.
TEST_F(TableEditorTest, RowsBroughtBackByUndoAreSavedAsTheyWere) {
  const std::string Original = "\"a\",\"b\"\r\n\"c\",d\ne,f\r\"g\",\"h\"\n";
  const QString File = WriteFile("undo.csv", Original);
  ASSERT_TRUE(Editor->OpenFile(File));
  ClickCell(0, 1);
  auto Save = [&] {
    Key(Qt::Key_S, Qt::ControlModifier);
    return ReadFile(File);
  };

  Key(Qt::Key_Delete, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Save(), Original);

  Key(Qt::Key_Delete, Qt::ControlModifier);
  Key(Qt::Key_Delete, Qt::ControlModifier);  // "e,f" in turn
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Save(), Original);

  Key(Qt::Key_Delete, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Save(), "\"a\",\"b\"\r\ne,f\r\"g\",\"h\"\n");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Grid()->Cells(0, 1), "c");
  EXPECT_EQ(Save(), Original);

  Key(Qt::Key_Down);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClicks(Client(), "x");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Grid()->Cells(0, 2), "e");
  EXPECT_EQ(Save(), Original);

  Key(Qt::Key_Delete, Qt::ControlModifier);
  Key(Qt::Key_Insert);
  EXPECT_EQ(Save(), "\"a\",\"b\"\r\n\"c\",d\n,\r\n\"g\",\"h\"\n");
  EXPECT_TRUE(Reports.empty());
}

// The last row, removed by Ctrl+Delete or by Up from an empty last row,
// comes back with Ctrl+Z as it was: with its line end, or without one.
TEST_F(TableEditorTest, TheLastRowBroughtBackIsSavedAsItWas) {
  for (const std::string Original : {"\"a\",\"b\"\r\n\"c\",d\ne,f\r", "\"a\"\n\"b\"", "a\r\n\"\"\r\n"}) {
    const QString File = WriteFile("last.csv", Original);
    ASSERT_TRUE(Editor->OpenFile(File));
    const int Rows = Grid()->RowCount();
    ClickCell(0, 0);
    Key(Qt::Key_End, Qt::ControlModifier);
    if (Grid()->Cells(0, Rows - 1).empty())
      Key(Qt::Key_Up);  // an empty last row goes
    else
      Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Grid()->RowCount(), Rows - 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Grid()->RowCount(), Rows);
    ASSERT_TRUE(Editor->SaveFile(File));
    EXPECT_EQ(ReadFile(File), Original);
  }
  EXPECT_TRUE(Reports.empty());
}

TEST_F(TableEditorTest, MalformedFilesGetAMessageOrTheirDocumentedReading) {
  EXPECT_FALSE(Editor->OpenFile(Path("missing.csv")));
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_TRUE(Reports[0].contains("Cannot open")) << Reports[0].toStdString();

  const std::string NotUtf8 = "\xFF\xFEname,\"x\"\n";
  const QString Latin = WriteFile("latin.csv", NotUtf8);
  ASSERT_TRUE(Editor->OpenFile(Latin));
  ASSERT_EQ(Reports.size(), 2u);
  EXPECT_TRUE(Reports[1].contains("not UTF-8"));
  ASSERT_TRUE(Editor->SaveFile(Latin));
  EXPECT_EQ(ReadFile(Latin), NotUtf8);

  const QString Empty = WriteFile("empty.csv", "");
  ASSERT_TRUE(Editor->OpenFile(Empty));
  EXPECT_EQ(Grid()->ColCount(), 1);
  EXPECT_EQ(Grid()->RowCount(), 1);
  ASSERT_TRUE(Editor->SaveFile(Empty));
  EXPECT_EQ(ReadFile(Empty), "");

  const QString Ragged = WriteFile("ragged.csv", "a\n\"open,b\nc,d,e\n");
  ASSERT_TRUE(Editor->OpenFile(Ragged));
  EXPECT_EQ(Grid()->ColCount(), 3);
  EXPECT_EQ(Grid()->Cells(0, 1), "\"open");  // an unclosed quote reads as it stands
  EXPECT_EQ(Grid()->Cells(2, 0), "");
  ASSERT_TRUE(Editor->SaveFile(Ragged));
  EXPECT_EQ(ReadFile(Ragged), "a\n\"open,b\nc,d,e\n");
  EXPECT_EQ(Reports.size(), 2u);
}

// A save that cannot be written leaves the file on disk as it was, and the
// table modified and named as before.
TEST_F(TableEditorTest, ASaveThatFailsLeavesEverythingAsItWas) {
  const QString File = WriteFile("kept.csv", "a,b\n");
  ASSERT_TRUE(Editor->OpenFile(File));
  ClickCell(0, 0);
  QTest::keyClicks(Client(), "changed");
  ASSERT_TRUE(Editor->isWindowModified());

  QDir(Dir.path()).mkdir("folder");
  for (const QString& Bad : {Path("no/such/folder/t.csv"), Path("folder")}) {
    EXPECT_FALSE(Editor->SaveFile(Bad));
    EXPECT_TRUE(Reports.back().contains("Cannot save")) << Reports.back().toStdString();
  }
  EXPECT_EQ(Reports.size(), 2u);
  EXPECT_EQ(Editor->FileName(), File);
  EXPECT_TRUE(Editor->isWindowModified());
  EXPECT_EQ(ReadFile(File), "a,b\n");
}

TEST_F(TableEditorTest, ClosingWithUnsavedChangesAsks) {
  ClickCell(0, 0);
  QTest::keyClicks(Client(), "x");
  Answer = QMessageBox::Cancel;
  EXPECT_FALSE(Editor->close());
  EXPECT_TRUE(Editor->isVisible());
  ASSERT_EQ(Questions.size(), 1u);
  Answer = QMessageBox::Discard;
  EXPECT_TRUE(Editor->close());
  EXPECT_EQ(Questions.size(), 2u);
}

// An SQLite file opens as its table, read as the grid shows it and written
// as it is edited: nothing is left to save, and a refusal is one message.
TEST_F(TableEditorTest, AnSqliteFileOpensAsItsTableAndEditsGoStraightIntoIt) {
  Sql("shop.sqlite", {"CREATE TABLE cities (id INTEGER PRIMARY KEY, name TEXT, people INTEGER CHECK (people >= 0))",
                      "INSERT INTO cities VALUES (1, 'Oslo', 700000), (2, 'Bergen', 285000)"});
  AnswerFileDialog(Path("shop.sqlite"));
  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Editor->FileName(), Path("shop.sqlite"));
  EXPECT_TRUE(Reports.empty());
  ASSERT_EQ(Grid()->ColCount(), 3);
  ASSERT_EQ(Grid()->RowCount(), 2);
  EXPECT_EQ(Grid()->Columns()[1]->Title(), "name");
  EXPECT_EQ(Grid()->Cells(2, 0), "700000");
  EXPECT_EQ(Grid()->Columns()[1]->HorzAlign(), haLeft);
  EXPECT_EQ(Grid()->Columns()[0]->HorzAlign(), haRight) << "numbers on the right";
  EXPECT_EQ(Grid()->Columns()[2]->HorzAlign(), haRight);
  EXPECT_EQ(ShapeShown(), "2 rows, 3 columns, SQLite table cities");
  EXPECT_TRUE(Editor->windowTitle().startsWith("cities of shop.sqlite")) << Editor->windowTitle().toStdString();

  ClickCell(1, 1);
  EXPECT_EQ(Editor->statusBar()->findChildren<QLabel*>().value(0)->text(), "Column name, row 2");
  QTest::keyClicks(Client(), "Stavanger");
  Key(Qt::Key_Down);  // past the last row: a new one
  EXPECT_EQ(Sql("shop.sqlite", {"SELECT group_concat(name, ',') FROM cities"}), "Oslo,Stavanger");
  EXPECT_EQ(Sql("shop.sqlite", {"SELECT COUNT(*) FROM cities"}), "3");
  EXPECT_EQ(ShapeShown(), "3 rows, 3 columns, SQLite table cities");
  EXPECT_FALSE(Editor->isWindowModified()) << "written already";

  Key(Qt::Key_Right);
  QApplication::clipboard()->setText("-1");
  Key(Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(Reports.size(), 1u) << "one action, one message";
  EXPECT_TRUE(Reports[0].contains("CHECK constraint failed")) << Reports[0].toStdString();
  EXPECT_EQ(Reports[0].count("CHECK constraint failed"), 1) << Reports[0].toStdString();
  EXPECT_EQ(Sql("shop.sqlite", {"SELECT quote(people) FROM cities WHERE id = 3"}), "NULL") << "as it was";

  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Questions.empty());
  EXPECT_TRUE(Editor->SaveFile(Path("copy.csv"))) << "a copy of the table";
  EXPECT_EQ(ReadFile(Path("copy.csv")), "1,Oslo,700000\n2,Stavanger,285000\n3,,\n");
  EXPECT_EQ(Editor->FileName(), Path("shop.sqlite")) << "the window goes on showing the table";

  // A CSV file opened next lets the database go.
  ASSERT_TRUE(Editor->OpenFile(WriteFile("next.csv", "a,b\n")));
  EXPECT_EQ(Grid()->Cells(1, 0), "b");
  EXPECT_EQ(Grid()->Columns()[1]->Title(), "B");
  EXPECT_EQ(Grid()->Columns()[0]->HorzAlign(), haLeft) << "new columns for the file";
  for (const QString& Name : QSqlDatabase::connectionNames())
    EXPECT_FALSE(Name.startsWith("table-editor")) << Name.toStdString();
  EXPECT_TRUE(Editor->close());
  EXPECT_TRUE(Questions.empty());
}

TEST_F(TableEditorTest, ADatabaseOfSeveralTablesAsksWhichAndOneOfNoneSaysSo) {
  Sql("two.sqlite", {"CREATE TABLE b (x TEXT PRIMARY KEY)", "INSERT INTO b VALUES ('in b')",
                     "CREATE TABLE a (y INTEGER PRIMARY KEY, z TEXT)"});
  QStringList Offered;
  QString Choice = "b";
  Editor->ChooseTable = [&](const QStringList& Tables) {
    Offered = Tables;
    return Choice;
  };
  ASSERT_TRUE(Editor->OpenFile(Path("two.sqlite")));
  EXPECT_EQ(Offered, (QStringList{"a", "b"}));
  EXPECT_EQ(Grid()->Cells(0, 0), "in b");

  Choice.clear();  // cancelled: the table shown stays
  EXPECT_FALSE(Editor->OpenFile(Path("two.sqlite")));
  EXPECT_EQ(Grid()->Cells(0, 0), "in b");
  EXPECT_TRUE(Reports.empty());

  Sql("none.sqlite", {"CREATE TABLE gone (x)", "DROP TABLE gone"});
  EXPECT_FALSE(Editor->OpenFile(Path("none.sqlite")));
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_EQ(Reports[0], "none.sqlite holds no table.");
  EXPECT_EQ(Grid()->Cells(0, 0), "in b");

  // A file that begins as a database and is none is refused with SQLite's words.
  WriteFile("broken.sqlite", std::string("SQLite format 3\0", 16) + std::string(200, 'x'));
  EXPECT_FALSE(Editor->OpenFile(Path("broken.sqlite")));
  ASSERT_EQ(Reports.size(), 2u);
  EXPECT_TRUE(Reports[1].contains("broken.sqlite")) << Reports[1].toStdString();
  EXPECT_EQ(Grid()->Cells(0, 0), "in b");
}

}  // namespace
