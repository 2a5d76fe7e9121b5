// SmartGridWidget over Qt models, through real key and mouse events: a
// QStandardItemModel, a filtering proxy whose rows change under an open
// editor and under a drag, a QSqlTableModel over SQLite, a model that
// refuses writes, and a lazy model that grows as the user scrolls.
#include <QClipboard>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QUuid>
#include <climits>
#include <memory>

#include "WidgetTestSupport.h"

namespace {

class WidgetModelTest : public WidgetTest {
protected:
  // A shown widget over Model, focused on its first cell.
  SmartGridWidget* ShowOver(QAbstractItemModel* Model) {
    SmartGridWidget* T = AddTable();
    T->setModel(Model);
    ShowWindow();
    T->grid()->SetFocus();
    Flush();
    return T;
  }
  static void Key(SmartGridWidget* T, Qt::Key K, Qt::KeyboardModifiers M = {}) { QTest::keyClick(Client(T), K, M); }

  // Rows of "<row><col>" texts: a0 b0, a1 b1, ...
  static std::unique_ptr<QStandardItemModel> Letters(int Rows) {
    auto M = std::make_unique<QStandardItemModel>(0, 2);
    M->setHorizontalHeaderLabels({"Left", "Right"});
    for (int R = 0; R < Rows; ++R)
      M->appendRow({new QStandardItem(QString("a%1").arg(R)), new QStandardItem(QString("b%1").arg(R))});
    return M;
  }
  static QString At(const QAbstractItemModel& M, int Row, int Col) { return M.index(Row, Col).data().toString(); }
};

TEST_F(WidgetModelTest, TheWidgetShowsAModelItDoesNotOwn) {
  auto Model = Letters(4);
  SmartGridWidget* T = ShowOver(Model.get());
  EXPECT_EQ(T->model(), Model.get());
  EXPECT_EQ(T->rowCount(), 4);
  EXPECT_EQ(T->columnCount(), 2);
  EXPECT_EQ(T->grid()->Columns()[1]->Title(), "Right");
  EXPECT_EQ(T->text(2, 1), "b2");
  Model->item(2, 1)->setText("changed");
  EXPECT_EQ(T->text(2, 1), "changed");

  delete T;  // the model stays
  EXPECT_EQ(Model->rowCount(), 4);

  SmartGridWidget* U = ShowOver(Model.get());
  Model.reset();
  EXPECT_EQ(U->model(), nullptr);
  EXPECT_EQ(U->rowCount(), 0);
  EXPECT_EQ(U->columnCount(), 0);
  U->grid()->SetColCount(1);
  U->grid()->SetRowCount(1);
  EXPECT_TRUE(U->grid()->Source() == nullptr);
}

TEST_F(WidgetModelTest, TypingPasteFillAndTheirUndoWriteTheModel) {
  auto Model = Letters(5);
  SmartGridWidget* T = ShowOver(Model.get());
  Type(Client(T), "x");
  Key(T, Qt::Key_Return);
  EXPECT_EQ(At(*Model, 0, 0), "x");
  QApplication::clipboard()->setText("p\tq\n");
  T->setCurrentCell(1, 0);
  Key(T, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(At(*Model, 1, 1), "q");
  // The fill handle dragged from (0, 1) down to row 3.
  T->setCurrentCell(1, 0);
  Flush();
  const TRect Handle = T->grid()->HandleRect();
  const QPoint From((Handle.Left + Handle.Right) / 2, (Handle.Top + Handle.Bottom) / 2);
  QMouseEvent Hover(QEvent::MouseMove, QPointF(From), QPointF(Client(T)->mapToGlobal(From)), Qt::NoButton, Qt::NoButton,
                    {});
  QApplication::sendEvent(Client(T), &Hover);
  QTest::mousePress(Client(T), Qt::LeftButton, {}, From);
  const QPoint To = CellPoint(T, 0, 3);
  QMouseEvent Drag(QEvent::MouseMove, QPointF(To), QPointF(Client(T)->mapToGlobal(To)), Qt::NoButton, Qt::LeftButton,
                   {});
  QApplication::sendEvent(Client(T), &Drag);
  QTest::mouseRelease(Client(T), Qt::LeftButton, {}, To);
  EXPECT_EQ(At(*Model, 3, 0), "p");
  Key(T, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(At(*Model, 3, 0), "a3");
  Key(T, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(At(*Model, 1, 1), "b1");
  Key(T, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(At(*Model, 0, 0), "a0");
  Key(T, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(At(*Model, 0, 0), "x");
}

TEST_F(WidgetModelTest, InsertAndCtrlDeleteChangeTheModelsRowsAndUndoBringsARowBack) {
  auto Model = Letters(4);
  Model->item(2, 0)->setData(QColor(Qt::red), Qt::ForegroundRole);
  SmartGridWidget* T = ShowOver(Model.get());
  T->setCurrentCell(2, 0);
  Key(T, Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(Model->rowCount(), 3);
  EXPECT_EQ(At(*Model, 2, 0), "a3");
  Key(T, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(Model->rowCount(), 4);
  EXPECT_EQ(At(*Model, 2, 0), "a2");
  EXPECT_EQ(Model->item(2, 0)->foreground().color(), QColor(Qt::red)) << "back with every role";
  Key(T, Qt::Key_Insert);
  ASSERT_EQ(Model->rowCount(), 5);
  EXPECT_EQ(At(*Model, 2, 0), "");
  Type(Client(T), "new");
  EXPECT_EQ(At(*Model, 2, 0), "new");
  Key(T, Qt::Key_Z, Qt::ControlModifier);
  Key(T, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Model->rowCount(), 4);
  EXPECT_EQ(T->text(2, 0), "a2");
}

// A model that will not take a text: the cell keeps the model's, and the
// program hears of it.
TEST_F(WidgetModelTest, AModelThatRefusesAWriteKeepsItsTextAndSaysSo) {
  struct TNoDigits : QStandardItemModel {
    using QStandardItemModel::QStandardItemModel;
    bool setData(const QModelIndex& I, const QVariant& V, int Role) override {
      if (V.toString().contains(QRegularExpression("[0-9]"))) return false;
      return QStandardItemModel::setData(I, V, Role);
    }
  } Model(2, 2);
  Model.setItem(0, 0, new QStandardItem("old"));
  SmartGridWidget* T = ShowOver(&Model);
  std::vector<QString> Errors;
  QObject::connect(T, &SmartGridWidget::sourceError, [&](int Row, int Col, const QString& Message) {
    Errors.push_back(QString("%1,%2 %3").arg(Row).arg(Col).arg(Message));
  });
  Type(Client(T), "7");
  EXPECT_EQ(At(Model, 0, 0), "old");
  EXPECT_EQ(T->text(0, 0), "old");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(Errors[0].startsWith("0,0 ")) << Errors[0].toStdString();
  EXPECT_FALSE(T->grid()->CanUndo());
}

// The proxy's filter changes while the user edits: the editor stays on its
// row while the row is shown, and closes when the filter hides it; a drag
// under way goes on over the rows as they are now.
TEST_F(WidgetModelTest, AFilterChangingUnderTheEditorAndADragKeepsTheGridWhole) {
  auto Model = Letters(8);
  QSortFilterProxyModel Filtered;
  Filtered.setSourceModel(Model.get());
  SmartGridWidget* T = ShowOver(&Filtered);
  T->setCurrentCell(5, 0);
  Key(T, Qt::Key_F2);
  ASSERT_TRUE(T->grid()->Editing());
  Filtered.setFilterRegularExpression("^[ab][3-7]$");  // rows 0 to 2 go
  ASSERT_EQ(T->rowCount(), 5);
  ASSERT_TRUE(T->grid()->Editing());
  EXPECT_EQ(T->currentRow(), 2);
  EXPECT_EQ(T->grid()->Inplace().EditRow(), 2);
  Type(T->grid()->Inplace().ClientWidget(), "!");
  EXPECT_EQ(At(*Model, 5, 0), "a5!");
  Filtered.setFilterRegularExpression("^[ab][3-4]$");  // the edited row goes
  EXPECT_FALSE(T->grid()->Editing());
  EXPECT_EQ(T->rowCount(), 2);
  EXPECT_LT(T->currentRow(), 2);

  // A drag over the cells while the filter lets every row in again.
  Filtered.setFilterRegularExpression("");
  Flush();
  const QPoint From = CellPoint(T, 0, 1);
  QMouseEvent Hover(QEvent::MouseMove, QPointF(From), QPointF(Client(T)->mapToGlobal(From)), Qt::NoButton, Qt::NoButton,
                    {});
  QApplication::sendEvent(Client(T), &Hover);
  QTest::mousePress(Client(T), Qt::LeftButton, {}, From);
  Filtered.setFilterRegularExpression("^a[0-3]$");
  const QPoint To = CellPoint(T, 1, 3);
  QMouseEvent Drag(QEvent::MouseMove, QPointF(To), QPointF(Client(T)->mapToGlobal(To)), Qt::NoButton, Qt::LeftButton,
                   {});
  QApplication::sendEvent(Client(T), &Drag);
  QTest::mouseRelease(Client(T), Qt::LeftButton, {}, To);
  const TRect S = T->grid()->Selection();
  EXPECT_LE(S.Bottom, T->rowCount() - 1);
  EXPECT_LE(S.Right, T->columnCount() - 1);
}

TEST_F(WidgetModelTest, ASqlTableModelOverSqliteTakesTheUsersEdits) {
  const QString Name = QUuid::createUuid().toString();
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", Name);
    Db.setDatabaseName(":memory:");
    ASSERT_TRUE(Db.open());
    QSqlQuery Q(Db);
    ASSERT_TRUE(Q.exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, age INTEGER)"));
    ASSERT_TRUE(Q.exec("INSERT INTO people (name, age) VALUES ('Ann', 31), ('Bob', 42), ('Cid', 27)"));
    QSqlTableModel Model(nullptr, Db);
    Model.setTable("people");
    Model.setEditStrategy(QSqlTableModel::OnFieldChange);
    ASSERT_TRUE(Model.select());
    SmartGridWidget* T = ShowOver(&Model);
    EXPECT_EQ(T->rowCount(), 3);
    EXPECT_EQ(T->grid()->Columns()[1]->Title(), "name");
    auto Stored = [&](const char* Sql) {
      QSqlQuery R(Db);
      EXPECT_TRUE(R.exec(Sql));
      return R.next() ? R.value(0).toString() : QString();
    };
    T->setCurrentCell(1, 1);
    Type(Client(T), "Bea");
    Key(T, Qt::Key_Return);
    EXPECT_EQ(Stored("SELECT name FROM people WHERE id = 2"), "Bea");
    QApplication::clipboard()->setText("50\n60\n");
    T->setCurrentCell(0, 2);
    Key(T, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Stored("SELECT age FROM people WHERE id = 2"), "60");
    Key(T, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Stored("SELECT age FROM people WHERE id = 1"), "31");
    Key(T, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Stored("SELECT name FROM people WHERE id = 2"), "Bob");
    // Ctrl+Delete removes the row from the table (the model is read afresh, as it would show the row marked).
    T->setCurrentCell(2, 1);
    Key(T, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM people"), "2");
    EXPECT_EQ(T->rowCount(), 2);
    Key(T, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Stored("SELECT name || ' ' || age FROM people WHERE id = 3"), "Cid 27") << "the undo put the row back";
    EXPECT_EQ(T->rowCount(), 3);
    Key(T, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM people"), "2");
    Key(T, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM people WHERE id = 3"), "1");
    {
      std::vector<QString> Errors;
      QObject::connect(T, &SmartGridWidget::sourceError, [&](int, int, const QString& M) { Errors.push_back(M); });
      T->setCurrentCell(1, 1);
      Key(T, Qt::Key_Insert);  // a row for the table, stored with its first value
      EXPECT_EQ(T->rowCount(), 4);
      EXPECT_TRUE(Errors.empty()) << "the new row is stored with its first value";
      Type(Client(T), "Dee");
      Key(T, Qt::Key_Return);
      EXPECT_EQ(Stored("SELECT COUNT(*) FROM people WHERE name = 'Dee'"), "1");
      EXPECT_TRUE(Errors.empty());
      Key(T, Qt::Key_Z, Qt::ControlModifier);
      Key(T, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(Stored("SELECT COUNT(*) FROM people"), "3") << "the undo of Insert took the row out of the table";
      EXPECT_EQ(T->rowCount(), 3);
    }
    T->setModel(nullptr);
    EXPECT_EQ(T->columnCount(), 0);
  }
  QSqlDatabase::removeDatabase(Name);
}

// A lazy model hands over more rows as the user comes near its end.
TEST_F(WidgetModelTest, ALazyModelGrowsAsTheUserScrollsToItsEnd) {
  struct TLazy : QStandardItemModel {
    bool canFetchMore(const QModelIndex& P) const override { return !P.isValid() && rowCount() < 1000; }
    void fetchMore(const QModelIndex&) override {
      const int From = rowCount();
      for (int I = From; I < From + 100; ++I) appendRow(new QStandardItem(QString("row %1").arg(I)));
    }
  } Lazy;
  Lazy.setColumnCount(1);
  Lazy.fetchMore({});
  SmartGridWidget* T = ShowOver(&Lazy);
  Flush();
  EXPECT_EQ(T->rowCount(), 100) << "nothing fetched far from the end";
  for (int I = 0; I < 20 && T->rowCount() < 1000; ++I) {
    Key(T, Qt::Key_End, Qt::ControlModifier);
    Flush();
  }
  EXPECT_EQ(T->rowCount(), 1000);
  EXPECT_EQ(T->text(999, 0), "row 999");
}

}  // namespace

namespace {

// A model, or a proxy over one, sorted by the grid: the model's own sort
// moves its rows, and the grid follows them.
class WidgetModelSortTest : public WidgetModelTest, public ::testing::WithParamInterface<bool> {
protected:
  // Rows b2 a1 b3 a4: column 0 ties in pairs, column 1 tells the rows apart.
  void SetUp() override {
    WidgetModelTest::SetUp();
    Model = std::make_unique<QStandardItemModel>(0, 2);
    Model->setHorizontalHeaderLabels({"Letter", "Digit"});
    for (const char* Row : {"b2", "a1", "b3", "a4"})
      Model->appendRow({new QStandardItem(QString(Row[0])), new QStandardItem(QString(Row[1]))});
    Proxy.setSourceModel(Model.get());
    T = ShowOver(Shown());
    T->grid()->SetSortOnHeaderClick(true);
  }
  QAbstractItemModel* Shown() { return GetParam() ? static_cast<QAbstractItemModel*>(&Proxy) : Model.get(); }
  // Column 1 from the top, as the grid shows it and as the model holds it.
  QString Digits() const {
    QString Out;
    for (int R = 0; R < T->rowCount(); ++R) Out += T->text(R, 1);
    return Out;
  }
  QString ModelDigits() {
    QString Out;
    for (int R = 0; R < Shown()->rowCount(); ++R) Out += At(*Shown(), R, 1);
    return Out;
  }
  void ClickHeader(int Col, Qt::KeyboardModifiers M = {}) {
    const TRect R = T->grid()->CellClientRect(Col, 0);
    Click(Client(T), QPoint((R.Left + R.Right) / 2, T->grid()->DefRowHeight() / 2), Qt::LeftButton, M);
  }
  std::unique_ptr<QStandardItemModel> Model;
  QSortFilterProxyModel Proxy;
  SmartGridWidget* T = nullptr;
};

TEST_P(WidgetModelSortTest, HeaderClicksSortTheModelUpThenDownAndShiftAddsAKey) {
  using Keys = std::vector<TSortColumn>;
  ClickHeader(0);
  EXPECT_EQ(Digits(), "1423");  // a1 a4 b2 b3: the ties keep their order
  EXPECT_EQ(ModelDigits(), Digits());
  EXPECT_EQ(T->grid()->SortColumns(), (Keys{{0, true}}));
  ClickHeader(0);
  EXPECT_EQ(Digits(), "2314");
  EXPECT_EQ(T->grid()->SortColumns(), (Keys{{0, false}}));
  ClickHeader(1, Qt::ShiftModifier);
  EXPECT_EQ(Digits(), "2314");
  EXPECT_EQ(T->grid()->SortColumns(), (Keys{{0, false}, {1, true}}));
  ClickHeader(1, Qt::ShiftModifier);
  EXPECT_EQ(Digits(), "3241") << "the letters first, down; the digits within them, down";
  EXPECT_EQ(T->grid()->SortColumns(), (Keys{{0, false}, {1, false}}));
  EXPECT_EQ(ModelDigits(), Digits());
}

// The program's sort: the current cell goes with its row, the history is
// forgotten (the model's order cannot be taken back), and OnSortRows may
// veto it but not give an order of its own.
TEST_P(WidgetModelSortTest, TheProgramsSortMovesTheCurrentCellWithItsRowAndForgetsTheHistory) {
  T->setCurrentCell(2, 1);  // b3 becomes bx
  Type(Client(T), "x");
  Key(T, Qt::Key_Return);
  ASSERT_EQ(At(*Model, 2, 1), "x");
  ASSERT_TRUE(T->grid()->CanUndo());
  T->setCurrentCell(0, 1);  // b2
  EXPECT_TRUE(T->grid()->SortRows({{0, true}, {1, false}}));
  EXPECT_EQ(Digits(), "41x2");
  EXPECT_EQ(T->currentRow(), 3);
  EXPECT_EQ(T->text(T->currentRow(), 1), "2");
  EXPECT_FALSE(T->grid()->CanUndo());

  T->grid()->OnSortRows = [](TObject*, const std::vector<TSortColumn>&, std::vector<int>&, bool& Allowed) {
    Allowed = false;
  };
  EXPECT_FALSE(T->grid()->SortRows(1, true));
  T->grid()->OnSortRows = [](TObject*, const std::vector<TSortColumn>&, std::vector<int>& Order, bool&) {
    Order = {1, 0, 2, 3};
  };
  EXPECT_FALSE(T->grid()->SortRows(1, true)) << "only the model puts its rows in order";
  EXPECT_FALSE(T->grid()->SortRows(2, true));
  EXPECT_FALSE(T->grid()->SortRows(INT_MIN, true));
  EXPECT_EQ(Digits(), "41x2");
  EXPECT_EQ(T->grid()->SortColumns(), (std::vector<TSortColumn>{{0, true}, {1, false}}));
}

INSTANTIATE_TEST_SUITE_P(ModelAndProxy, WidgetModelSortTest, ::testing::Bool(),
                         [](const auto& Info) { return Info.param ? "Proxy" : "Model"; });

}  // namespace
