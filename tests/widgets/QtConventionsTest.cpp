// SmartGridWidget as a Qt developer expects it: the size hint reaching real
// layouts, currentCellChanged once per change with the previous cell, the
// program's moves and selections in Qt's (row, column) order, the grid's
// description written and read like any grid's, the desktop's clipboard
// keys, the layout direction, and widget or grid deleted from inside any
// signal or event.
#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>

#include <climits>
#include <functional>

#include "CaseNames.h"
#include "Streaming.h"
#include "WidgetTestSupport.h"

namespace {

// --- Size hint in real layouts ------------------------------------------------

struct THintChange {
  const char* Name;
  std::function<void(TvxSmartGrid*)> Apply;
};

const THintChange HintChanges[] = {
    {"more columns", [](TvxSmartGrid* G) { G->SetColCount(5); }},
    {"a wider column", [](TvxSmartGrid* G) { G->Columns()[1]->SetWidth(200); }},
    {"a hidden column", [](TvxSmartGrid* G) { G->Columns()[0]->SetVisible(false); }},
    {"more rows", [](TvxSmartGrid* G) { G->SetRowCount(9); }},
    {"taller rows", [](TvxSmartGrid* G) { G->SetDefRowHeight(30); }},
    {"header lines", [](TvxSmartGrid* G) { G->SetHeaderLine(3); }},
    {"a footer", [](TvxSmartGrid* G) { G->SetShowFooter(true); }},
    {"no gutter", [](TvxSmartGrid* G) { G->SetGutterKind(gkNone); }},
    {"a wider gutter", [](TvxSmartGrid* G) { G->SetGutterWidth(60); }},
    {"no border", [](TvxSmartGrid* G) { G->SetBorderStyle(bsNone); }},
    {"widths from a larger font", [](TvxSmartGrid* G) {
       G->SetAutoColWidth(true);
       G->SetCells(0, 0, "a text of some length");
       G->Font().SetHeight(-16);
     }},
};

class SizeHintChange : public WidgetTest, public ::testing::WithParamInterface<THintChange> {};

// As the issue found it: in a QVBoxLayout, after show() and adjustSize(), a
// change of the hint and adjustSize() again give the widget its new hint.
TEST_P(SizeHintChange, ReachesTheLayout) {
  SmartGridWidget* Table = AddTable(3, 6);
  ShowWindow();
  Window->adjustSize();
  Flush();
  ASSERT_EQ(Table->size(), Table->sizeHint());
  const QSize Before = Table->sizeHint();
  GetParam().Apply(Table->grid());
  Flush();
  ASSERT_NE(Table->sizeHint(), Before);
  Window->adjustSize();
  Flush();
  EXPECT_EQ(Table->size(), Table->sizeHint());
}

INSTANTIATE_TEST_SUITE_P(Changes, SizeHintChange, ::testing::ValuesIn(HintChanges), CaseName<THintChange>);

// A change that leaves the hint as it was asks the layout for nothing.
TEST_F(WidgetTest, AnUnchangedHintAsksTheLayoutForNothing) {
  SmartGridWidget* Table = AddTable(3, 20);
  ShowWindow();
  int Requests = 0;
  struct TCounter : QObject {
    int& N;
    explicit TCounter(int& Count) : N(Count) {}
    bool eventFilter(QObject*, QEvent* E) override {
      if (E->type() == QEvent::LayoutRequest) ++N;
      return false;
    }
  } Counter(Requests);
  Window->installEventFilter(&Counter);
  Table->grid()->SetRowCount(30);  // more than the hint's ten rows
  Table->grid()->SetCells(1, 1, "x");
  Window->resize(Window->width() + 50, Window->height());
  Flush();
  EXPECT_EQ(Requests, 0);
}

// --- Enabled as Qt says ----------------------------------------------------------

// A disabled widget above the grid makes it look as its own Enabled False
// makes it look, and it takes no input; the grid's Enabled keeps its value.
TEST_F(WidgetTest, ADisabledAncestorMakesTheGridLookAndActDisabled) {
  auto* Layout = new QVBoxLayout(Window);
  auto* Group = new QGroupBox("group");
  auto* Inside = new QVBoxLayout(Group);
  SmartGridWidget* Tables[2];
  for (SmartGridWidget*& T : Tables) {
    T = new SmartGridWidget;
    T->setFixedSize(300, 150);
    T->grid()->SetColCount(3);
    T->grid()->SetGutterKind(gkNumber);
    T->grid()->Columns()[0]->SetTitle("Name");
    T->setText(1, 0, "text");
  }
  Inside->addWidget(Tables[0]);
  Layout->addWidget(Group);
  Layout->addWidget(Tables[1]);
  auto* Other = new QLineEdit;
  Layout->addWidget(Other);
  ShowWindow();
  Other->setFocus();
  auto Shown = [](SmartGridWidget* T) {
    WidgetTest::Flush();
    return Client(T)->grab().toImage();
  };
  ASSERT_EQ(Shown(Tables[0]), Shown(Tables[1]));
  Tables[1]->grid()->SetEnabled(false);
  ASSERT_NE(Shown(Tables[0]), Shown(Tables[1]));

  Group->setEnabled(false);
  EXPECT_EQ(Shown(Tables[0]), Shown(Tables[1]));
  EXPECT_TRUE(Tables[0]->grid()->Enabled());
  EXPECT_FALSE(Tables[0]->grid()->ActsEnabled());
  ClickCell(Tables[0], 2, 3);
  EXPECT_EQ(Tables[0]->grid()->CurRow(), 0);

  Group->setEnabled(true);
  EXPECT_NE(Shown(Tables[0]), Shown(Tables[1]));
  Tables[1]->grid()->SetEnabled(true);
  EXPECT_EQ(Shown(Tables[0]), Shown(Tables[1]));
  ClickCell(Tables[0], 2, 3);
  EXPECT_EQ(Tables[0]->grid()->CurRow(), 3);
}

// --- Fonts, palettes and style sheets ----------------------------------------------

class LookTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Table = AddTable(3, 8);
    Grid = Table->grid();
    Grid->SetCells(0, 0, "Text");
    ShowWindow();
    Grid->SelectRange(0, 0, 2, 2);  // (1, 1) selected, not current
  }
  // The colour shown in the middle of an empty cell.
  QColor Shown(int Col, int Row) {
    Flush();
    return Client(Table)->grab().toImage().pixelColor(CellPoint(Table, Col, Row));
  }
  // Whether the text of cell (0, 0) shows in this colour anywhere.
  bool TextShownIn(const QColor& Colour) {
    Flush();
    const QImage Image = Client(Table)->grab().toImage();
    const TRect R = Grid->CellClientRect(0, 0);
    for (int Y = R.Top; Y < R.Bottom; ++Y)
      for (int X = R.Left; X < R.Right; ++X)
        if (Image.pixelColor(X, Y) == Colour) return true;
    return false;
  }
  SmartGridWidget* Table = nullptr;
  TvxSmartGrid* Grid = nullptr;
};

// The widget's font, set on it or on a parent, is the grid's; a font the
// program gave the grid stays.
TEST_F(LookTest, TheWidgetsFontIsTheGridsUnlessTheProgramSetOne) {
  const QImage Before = Client(Table)->grab().toImage();
  QFont Large = Table->font();
  Large.setPixelSize(15);
  Large.setBold(true);
  Window->setFont(Large);  // a parent's font reaches the widget
  EXPECT_EQ(Grid->Font().Height(), -15);
  EXPECT_TRUE(Grid->Font().Style().Contains(fsBold));
  EXPECT_EQ(Grid->Columns()[0]->Font().Height(), -15);
  EXPECT_EQ(Grid->HeaderFont().Height(), -15);
  Flush();
  EXPECT_NE(Client(Table)->grab().toImage(), Before);

  Grid->GutterFont().SetHeight(-9);  // the program's own
  Grid->Font().SetColor(clRed);
  Large.setPixelSize(11);
  Table->setFont(Large);
  EXPECT_EQ(Grid->Font().Height(), -15);
  EXPECT_EQ(Grid->GutterFont().Height(), -9);
  EXPECT_EQ(Grid->HeaderFont().Height(), -11);
  EXPECT_EQ(Grid->FooterFont().Height(), -11);
}

// The widget's palette is the one the grid paints with: its window colour,
// its text; the application's palette stays the grids' on forms.
TEST_F(LookTest, TheWidgetsPaletteIsTheOneTheGridPaintsWith) {
  const QColor Window = Shown(2, 4);
  QPalette P = Table->palette();
  P.setColor(QPalette::Base, QColor(20, 40, 60));
  P.setColor(QPalette::Text, QColor(250, 250, 0));
  Table->setPalette(P);
  EXPECT_EQ(Shown(2, 4), QColor(20, 40, 60));
  EXPECT_EQ(Shown(2, 3), QColor(20, 40, 60)) << "no alternate colour was named";
  EXPECT_TRUE(TextShownIn(QColor(250, 250, 0)));
  EXPECT_NE(Shown(1, 1), QColor(20, 40, 60)) << "the selection keeps its colour";
  Grid->SetCells(2, 4, "written");  // drawn at once, for the program: in the same palette
  Grid->SetCells(2, 4, "");
  EXPECT_EQ(Shown(2, 4), QColor(20, 40, 60));

  Table->setPalette(QPalette());
  EXPECT_EQ(Shown(2, 4), Window);
}

// A style sheet's background, text, selection and alternate colours reach
// the grid.
TEST_F(LookTest, AStyleSheetsColoursReachTheGrid) {
  Table->setStyleSheet("SmartGridWidget { background-color: rgb(10, 20, 30); color: rgb(200, 0, 0);"
                       " selection-background-color: rgb(0, 128, 0); alternate-background-color: rgb(40, 40, 90); }");
  EXPECT_EQ(Shown(2, 4), QColor(10, 20, 30));
  EXPECT_EQ(Shown(1, 1), QColor(0, 128, 0));
  EXPECT_EQ(Shown(2, 3), QColor(40, 40, 90));
  EXPECT_TRUE(TextShownIn(QColor(200, 0, 0)));
  Grid->SetSelectionColor(clAqua);  // the program's own colours stay
  Grid->SetAlternateColor(clSilver);
  EXPECT_EQ(Shown(1, 1), QColor(0, 255, 255));
  EXPECT_EQ(Shown(2, 3), QColor(192, 192, 192));

  Table->setStyleSheet("");
  Grid->SetSelectionColor(GridDefault::SelectionColor);
  EXPECT_NE(Shown(1, 1), QColor(0, 128, 0));
  EXPECT_NE(Shown(2, 4), QColor(10, 20, 30));
}

// --- currentCellChanged ---------------------------------------------------------

class CurrentCellTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Table = AddTable(3, 4);
    Grid = Table->grid();
    Grid->SetAutoAddRow(true);
    ShowWindow();
    ClickCell(Table, 1, 1);
    Spy = std::make_unique<QSignalSpy>(Table, &SmartGridWidget::currentCellChanged);
  }
  // Each emission as (row, column, previous row, previous column).
  std::vector<QList<QVariant>> Emitted() {
    std::vector<QList<QVariant>> Out(Spy->begin(), Spy->end());
    Spy->clear();
    return Out;
  }
  SmartGridWidget* Table = nullptr;
  TvxSmartGrid* Grid = nullptr;
  std::unique_ptr<QSignalSpy> Spy;
};

using TEmissions = std::vector<QList<QVariant>>;

TEST_F(CurrentCellTest, OncePerChangeWithThePreviousCell) {
  KeyToFocus(Qt::Key_Down);
  EXPECT_EQ(Emitted(), (TEmissions{{2, 1, 1, 1}}));
  KeyToFocus(Qt::Key_PageUp);
  EXPECT_EQ(Emitted(), (TEmissions{{0, 1, 2, 1}}));
  KeyToFocus(Qt::Key_Up);  // row 0 already: the grid's event fires, the cell stays
  EXPECT_EQ(Emitted(), TEmissions{});

  // Row commands: once each, also where the indices stay (the cell stands
  // on another row then).
  KeyToFocus(Qt::Key_Insert);
  EXPECT_EQ(Emitted(), (TEmissions{{0, 1, 0, 1}}));
  KeyToFocus(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Emitted(), (TEmissions{{0, 1, 0, 1}}));
  KeyToFocus(Qt::Key_PageDown);
  Emitted();
  KeyToFocus(Qt::Key_Down);  // appends a row
  EXPECT_EQ(Emitted(), (TEmissions{{4, 1, 3, 1}}));
  KeyToFocus(Qt::Key_Up);  // removes the empty row again
  EXPECT_EQ(Emitted(), (TEmissions{{3, 1, 4, 1}}));
  KeyToFocus(Qt::Key_Delete, Qt::ControlModifier);  // the last row: the cell moves up
  EXPECT_EQ(Emitted(), (TEmissions{{2, 1, 3, 1}}));

  // An undo that leaves the cell where it is emits nothing.
  Type(Client(Table), "x");
  KeyToFocus(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Grid->Cells(1, 2), "");
  EXPECT_EQ(Emitted(), TEmissions{});

  // The program's changes.
  Table->setCurrentCell(0, 2);
  EXPECT_EQ(Emitted(), (TEmissions{{0, 2, 2, 1}}));
  Table->setCurrentCell(0, 2);
  Table->setCurrentCell(0, 3);  // outside the grid
  Table->setCurrentCell(INT_MAX, INT_MIN);
  EXPECT_EQ(Emitted(), TEmissions{});
  Grid->InsertRow(0);
  EXPECT_EQ(Emitted(), (TEmissions{{0, 2, 0, 2}}));
  Grid->InsertRow(2);  // below the current cell
  EXPECT_EQ(Emitted(), TEmissions{});
  Grid->SetColCount(0);
  EXPECT_EQ(Emitted(), (TEmissions{{-1, -1, 0, 2}}));
  Grid->SetColCount(2);
  EXPECT_EQ(Emitted(), (TEmissions{{0, 0, -1, -1}}));
}

// A slot written for QTableWidget, (row, column) first, gets what it expects.
TEST_F(CurrentCellTest, ASlotWrittenForQtGetsRowThenColumn) {
  int Row = -5, Column = -5;
  QObject::connect(Table, &SmartGridWidget::currentCellChanged, [&](int R, int C) { Row = R, Column = C; });
  ClickCell(Table, 2, 3);
  EXPECT_EQ(Row, 3);
  EXPECT_EQ(Column, 2);
  EXPECT_EQ(Table->currentRow(), 3);
  EXPECT_EQ(Table->currentColumn(), 2);
}

// --- Selection in Qt's style ------------------------------------------------------

TEST_F(WidgetTest, SelectedRangesInQtsStyle) {
  SmartGridWidget* Table = AddTable(4, 10);
  ShowWindow();
  TvxSmartGrid* Grid = Table->grid();
  Table->setCurrentCell(2, 1);
  using TRange = QTableWidgetSelectionRange;
  EXPECT_EQ(Table->selectedRanges(), (QList<TRange>{TRange(2, 1, 2, 1)}));

  Table->setRangeSelected(TRange(2, 1, 5, 3), true);  // the current cell is a corner: it stays
  EXPECT_EQ(Table->selectedRanges(), (QList<TRange>{TRange(2, 1, 5, 3)}));
  EXPECT_EQ(Table->currentRow(), 2);
  EXPECT_EQ(Table->currentColumn(), 1);
  KeyToFocus(Qt::Key_Up, Qt::ShiftModifier);  // goes on from the opposite corner
  EXPECT_EQ(Table->selectedRanges(), (QList<TRange>{TRange(2, 1, 4, 3)}));

  Table->setRangeSelected(TRange(6, 0, 8, 2), true);  // elsewhere: its top-left corner becomes current
  EXPECT_EQ(Table->currentRow(), 6);
  EXPECT_EQ(Table->currentColumn(), 0);
  EXPECT_EQ(Grid->Selection(), Rect(0, 6, 2, 8));

  Table->setRangeSelected(TRange(0, 3, 1, 3), false);  // does not meet the selection
  EXPECT_EQ(Grid->Selection(), Rect(0, 6, 2, 8));
  Table->setRangeSelected(TRange(8, 2, 9, 3), false);
  EXPECT_EQ(Grid->Selection(), Rect(0, 6, 0, 6));

  const TRange Outside[] = {TRange(), TRange(0, 0, 10, 0), TRange(0, 0, 0, 4), TRange(3, 0, 1, 0),
                            TRange(INT_MIN, INT_MIN, INT_MAX, INT_MAX), TRange(0, -1, 0, 0)};
  for (const TRange& R : Outside) {
    Table->setRangeSelected(R, true);
    Table->setRangeSelected(R, false);
  }
  EXPECT_EQ(Grid->Selection(), Rect(0, 6, 0, 6));

  delete Table->grid();
  EXPECT_TRUE(Table->selectedRanges().isEmpty());
  EXPECT_EQ(Table->currentRow(), -1);
  Table->setCurrentCell(0, 0);
  Table->setRangeSelected(TRange(0, 0, 0, 0), true);
}

// --- The grid's description ---------------------------------------------------------

// A program saving its column layout writes the widget's grid and reads it
// back, as it would any grid's.
// Qt::RightToLeft on the widget, or on a widget above it, mirrors the grid
// as it mirrors Qt's own views: a click on the screen's right picks the
// first column, and Left moves to the next column as it points.
TEST_F(WidgetTest, TheLayoutDirectionMirrorsTheGrid) {
  SmartGridWidget* Table = AddTable(3, 5);
  ShowWindow();
  TvxSmartGrid* Grid = Table->grid();
  EXPECT_FALSE(Grid->RightToLeft());
  Window->setLayoutDirection(Qt::RightToLeft);
  Flush();
  EXPECT_TRUE(Grid->RightToLeft()) << "as the window lays out";
  EXPECT_EQ(Grid->BiDiMode(), bdLeftToRight) << "nothing to store";
  const QPoint Cell = CellPoint(Table, 0, 2);
  Table->setFocus();
  Click(Client(Table), QPoint(Grid->ClientWidth() - 1 - Cell.x(), Cell.y()));
  EXPECT_EQ(Table->currentColumn(), 0);
  EXPECT_EQ(Table->currentRow(), 2);
  KeyToFocus(Qt::Key_Left);
  EXPECT_EQ(Table->currentColumn(), 1);
  Table->setLayoutDirection(Qt::LeftToRight);
  Flush();
  EXPECT_FALSE(Grid->RightToLeft()) << "the widget's own direction wins";
  KeyToFocus(Qt::Key_Left);
  EXPECT_EQ(Table->currentColumn(), 0);
}

TEST_F(WidgetTest, TheGridsDescriptionWritesAndReadsBack) {
  RegisterSmartGridClasses();
  SmartGridWidget* Table = AddTable(3, 7);
  ShowWindow();
  TvxSmartGrid* Grid = Table->grid();
  Grid->SetName("Orders");
  Grid->Columns()[1]->SetTitle("Amount");
  Grid->Columns()[2]->SetWidth(140);
  const std::string Text = WriteComponent(Grid);
  EXPECT_NE(Text.find("Amount"), std::string::npos);

  SmartGridWidget Other;
  ReadComponent(Text, Other.grid());
  EXPECT_EQ(Other.grid()->ColCount(), 3);
  EXPECT_EQ(Other.grid()->RowCount(), 7);
  EXPECT_EQ(Other.grid()->Columns()[1]->Title(), "Amount");
  EXPECT_EQ(Other.grid()->Columns()[2]->Width(), 140);
  EXPECT_EQ(WriteComponent(Other.grid()), Text);
}

// --- The desktop's clipboard keys -------------------------------------------------

// Ctrl+Insert, Shift+Insert and Shift+Delete are the grid's while it answers
// the free keys, the window's shortcuts again once it does not.
TEST_F(WidgetTest, TheOtherClipboardKeysAreTheGridsWithTheFreeKeys) {
  QMainWindow Main;
  auto* Table = new SmartGridWidget;
  Main.setCentralWidget(Table);
  int Triggered = 0;
  for (const QKeySequence& Keys : {QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
                                   QKeySequence(Qt::SHIFT | Qt::Key_Delete)}) {
    auto* A = new QAction(&Main);
    A->setShortcut(Keys);
    QObject::connect(A, &QAction::triggered, [&Triggered] { ++Triggered; });
    Main.addAction(A);
  }
  TvxSmartGrid* Grid = Table->grid();
  Grid->SetColCount(3);
  Grid->SetCells(0, 0, "moved");
  Main.resize(500, 300);
  Main.show();
  QApplication::setActiveWindow(&Main);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main));
  ClickCell(Table, 0, 0);
  KeyToFocus(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Cells(0, 0), "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "moved\r\n");
  KeyToFocus(Qt::Key_Down);
  KeyToFocus(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Cells(0, 1), "moved");
  QGuiApplication::clipboard()->setText("");
  KeyToFocus(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "moved\r\n");
  EXPECT_EQ(Triggered, 0);

  Grid->SetSpreadsheetKeys(false);
  KeyToFocus(Qt::Key_Insert, Qt::ControlModifier);
  KeyToFocus(Qt::Key_Insert, Qt::ShiftModifier);
  KeyToFocus(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Triggered, 3);
  EXPECT_EQ(Grid->Cells(0, 1), "moved");
  EXPECT_EQ(Grid->RowCount(), 5);
}

}  // namespace
