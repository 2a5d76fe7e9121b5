// SmartGridWidget in Qt widget trees: containers and sizes, focus and tab
// order, showing with the parent, keys and shortcuts, mouse, editor and
// clipboard through real input, signals beside the std::function events,
// QString access, and ownership both ways.
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>

#include <climits>
#include <functional>

#include "CaseNames.h"
#include "WidgetTestSupport.h"

namespace {

// --- Containers and sizes ----------------------------------------------------

struct TContainer {
  // Also goes into the generated test name through CaseName, so each entry needs its own.
  const char* Name;
  // Puts Table into a container inside Window (which has a layout).
  std::function<void(QWidget* Window, SmartGridWidget* Table)> Place;
};

// One entry for each way a program may house the table. The containers are created without a
// parent; adding them to the layout hands them to Window, so the whole tree goes when Window is
// deleted.
const TContainer Containers[] = {
    {"layout", [](QWidget* W, SmartGridWidget* T) { W->layout()->addWidget(T); }},
    {"splitter",
     [](QWidget* W, SmartGridWidget* T) {
       auto* S = new QSplitter;
       S->addWidget(new QListWidget);
       S->addWidget(T);
       W->layout()->addWidget(S);
     }},
    {"tab widget",
     [](QWidget* W, SmartGridWidget* T) {
       auto* Tabs = new QTabWidget;
       Tabs->addTab(T, "table");
       W->layout()->addWidget(Tabs);
     }},
    {"scroll area",
     [](QWidget* W, SmartGridWidget* T) {
       auto* Area = new QScrollArea;
       // Without this the scroll area would leave the table at its own size, and the resize checks
       // below could not hold.
       Area->setWidgetResizable(true);
       Area->setWidget(T);
       W->layout()->addWidget(Area);
     }},
    {"dock widget",
     [](QWidget* W, SmartGridWidget* T) {
       // A QMainWindow is a top-level window by default. Adding it to a layout makes it an
       // ordinary child, so the dock area lies inside Window.
       auto* Main = new QMainWindow;
       Main->setCentralWidget(new QListWidget);
       auto* Dock = new QDockWidget("table");
       Dock->setWidget(T);
       Main->addDockWidget(Qt::RightDockWidgetArea, Dock);
       W->layout()->addWidget(Main);
     }},
};

class WidgetInContainer : public WidgetTest, public ::testing::WithParamInterface<TContainer> {};

// Runs once for each entry of Containers. The table goes into its container before the window is
// shown, so the first layout already covers the whole tree.
TEST_P(WidgetInContainer, TheGridFillsTheRoomItIsGivenAndFollowsIt) {
  new QVBoxLayout(Window);
  auto* Table = new SmartGridWidget;
  Table->grid()->SetColCount(3);
  GetParam().Place(Window, Table);
  ShowWindow();

  TvxSmartGrid* Grid = Table->grid();
  ASSERT_GE(Table->width(), Table->minimumSizeHint().width());
  // Both rectangles are in the table's coordinates: the grid's window has to start at 0, 0 and
  // cover the widget to its edges.
  EXPECT_EQ(Grid->Widget()->geometry(), Table->rect());
  EXPECT_TRUE(Grid->IsShowing());
  EXPECT_TRUE(Grid->Widget()->isVisible());
  EXPECT_EQ(Grid->ClientWidget()->width(), Grid->ClientWidth());

  // The two amounts differ, so a grid that mixed up width and height would be noticed. Flush comes
  // before the checks because Qt may put off the layout work until events are processed.
  Window->resize(Window->width() + 120, Window->height() + 90);
  Flush();
  EXPECT_EQ(Grid->Width(), Table->width());
  EXPECT_EQ(Grid->Height(), Table->height());
}

INSTANTIATE_TEST_SUITE_P(Containers, WidgetInContainer, ::testing::ValuesIn(Containers), CaseName<TContainer>);

TEST_F(WidgetTest, SizeHintsFollowTheColumnsAndStayWithinBounds) {
  SmartGridWidget Table;
  TvxSmartGrid* Grid = Table.grid();
  Grid->SetColCount(3);
  const QSize Three = Table.sizeHint();
  const QSize Least = Table.minimumSizeHint();
  EXPECT_GT(Least.width(), 0);
  EXPECT_GT(Least.height(), 0);
  // Three columns of 80 make 240. The hint must be above that, for what surrounds the cells, but
  // below 320, so that the extra stays under the width of one more column.
  EXPECT_GT(Three.width(), 3 * 80);
  EXPECT_LT(Three.width(), 3 * 80 + 80);
  EXPECT_GE(Three.width(), Least.width());

  Grid->SetColCount(100);
  // A hundred columns of 80 would ask for 8000; the hint stops at 800.
  EXPECT_EQ(Table.sizeHint().width(), 800);

  // Degenerate settings give sizes a layout can use.
  struct TOdd {
    std::function<void(TvxSmartGrid*)> Set;
  };
  // Zero, negative and huge values. 1 << 30 is 1073741824, so adding just two such heights already
  // goes beyond the range of int, and a hint computed carelessly could turn negative.
  const TOdd Odd[] = {
      {[](TvxSmartGrid* G) { G->SetDefRowHeight(0); }},       {[](TvxSmartGrid* G) { G->SetDefRowHeight(-40); }},
      {[](TvxSmartGrid* G) { G->SetDefRowHeight(1 << 30); }}, {[](TvxSmartGrid* G) { G->SetHeaderLine(-3); }},
      {[](TvxSmartGrid* G) { G->SetHeaderLine(1 << 30); }},   {[](TvxSmartGrid* G) { G->SetGutterWidth(-1000); }},
      {[](TvxSmartGrid* G) { G->SetRowCount(0); }},           {[](TvxSmartGrid* G) { G->SetColCount(0); }},
  };
  for (const TOdd& O : Odd) {
    // A fresh widget for each setting, so that one odd value cannot hide the effect of the next.
    // The two columns are set first, which lets the last entry take them away again.
    SmartGridWidget T;
    T.grid()->SetColCount(2);
    O.Set(T.grid());
    for (QSize S : {T.sizeHint(), T.minimumSizeHint()}) {
      EXPECT_GT(S.width(), 0);
      EXPECT_GT(S.height(), 0);
      EXPECT_LE(S.width(), 800);
      EXPECT_LE(S.height(), 600);
    }
    // A preferred height below the minimum would give a layout two demands that contradict each
    // other.
    EXPECT_GE(T.sizeHint().height(), T.minimumSizeHint().height());
  }
}

// --- Focus, tab order, showing ----------------------------------------------

TEST_F(WidgetTest, AClickFocusesTheGridAndTabMovesThroughItInOrder) {
  // Qt puts a widget that joins a window at the end of its focus chain, so the order of adding
  // here is the tab order the test expects: Before, the grid, After.
  auto* Layout = new QVBoxLayout(Window);
  auto* Before = new QLineEdit;
  Layout->addWidget(Before);
  SmartGridWidget* Table = AddTable();
  auto* After = new QLineEdit;
  Layout->addWidget(After);
  ShowWindow();

  // ClickCell takes the column first and then the row, like the grid's own calls: column 1, row 2.
  ClickCell(Table, 1, 2);
  EXPECT_TRUE(Table->grid()->Focused());
  EXPECT_TRUE(Table->hasFocus());  // through its focus proxy
  EXPECT_EQ(Table->grid()->CurCol(), 1);
  EXPECT_EQ(Table->grid()->CurRow(), 2);

  Before->setFocus();
  KeyToFocus(Qt::Key_Tab);
  EXPECT_TRUE(Table->grid()->Focused());
  // The second Tab leaves the grid: it moves between widgets here, not from cell to cell.
  KeyToFocus(Qt::Key_Tab);
  EXPECT_TRUE(After->hasFocus());
  KeyToFocus(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(Table->grid()->Focused());
  KeyToFocus(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(Before->hasFocus());

  // This moves the table behind After, so from here on the chain runs Before, After, grid.
  QWidget::setTabOrder(After, Table);  // the widget stands for its grid in the order
  After->setFocus();
  KeyToFocus(Qt::Key_Tab);
  EXPECT_TRUE(Table->grid()->Focused());

  Table->grid()->SetTabStop(false);  // no tab stop: Tab passes it by
  Before->setFocus();
  KeyToFocus(Qt::Key_Tab);
  EXPECT_TRUE(After->hasFocus());
  Table->setFocus();  // a program's setFocus still reaches it
  EXPECT_TRUE(Table->grid()->Focused());
}

TEST_F(WidgetTest, TheGridShowsAndHidesWithItsParent) {
  auto* Layout = new QVBoxLayout(Window);
  auto* Box = new QWidget;
  Layout->addWidget(Box);
  // Table is a child of Box and a grandchild of Window, so hiding either of them has to reach the
  // grid through its ancestors.
  auto* Table = new SmartGridWidget(Box);
  ShowWindow();
  EXPECT_TRUE(Table->grid()->IsShowing());
  Box->hide();
  EXPECT_FALSE(Table->grid()->IsShowing());
  EXPECT_FALSE(Table->grid()->CanFocus());
  Box->show();
  EXPECT_TRUE(Table->grid()->IsShowing());
  Table->hide();
  EXPECT_FALSE(Table->grid()->Widget()->isVisible());
  Window->hide();
  // With the window hidden, show() only takes back the table's own hide() from above. The grid
  // counts as showing again once the window itself is shown.
  Table->show();
  EXPECT_FALSE(Table->grid()->IsShowing());
  ShowWindow();
  EXPECT_TRUE(Table->grid()->Widget()->isVisible());
}

// --- Keys and shortcuts ------------------------------------------------------

TEST_F(WidgetTest, TheGridsKeysBeatTheWindowsShortcutsOnlyWhileItHasTheFocus) {
  QMainWindow Main;
  auto* Splitter = new QSplitter;
  auto* Other = new QPushButton("other");
  Splitter->addWidget(Other);
  auto* Table = new SmartGridWidget;
  Splitter->addWidget(Table);
  Main.setCentralWidget(Splitter);
  int Copies = 0, Deletes = 0, Saves = 0;
  // An action's shortcut works for the whole window by default, whichever child has the focus,
  // unless the focused widget claims the key first. The counters show which of the two happened.
  // Count is captured by reference, so the counters must live as long as keys are sent.
  auto Action = [&](QKeySequence Keys, int& Count) {
    auto* A = new QAction(&Main);
    A->setShortcut(Keys);
    QObject::connect(A, &QAction::triggered, [&Count] { ++Count; });
    Main.addAction(A);
  };
  Action(QKeySequence::Copy, Copies);
  Action(QKeySequence(Qt::Key_Delete), Deletes);
  Action(QKeySequence::Save, Saves);
  TvxSmartGrid* Grid = Table->grid();
  Grid->SetColCount(2);
  Grid->SetCells(0, 0, "copied");
  Grid->SetCells(1, 0, "cleared");
  Main.resize(500, 300);
  Main.show();
  // Shortcuts and keyboard focus work only in the active window, and showing a window does not
  // make it active on every platform.
  QApplication::setActiveWindow(&Main);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main));

  ClickCell(Table, 0, 0);
  ASSERT_TRUE(Grid->Focused());
  KeyToFocus(Qt::Key_C, Qt::ControlModifier);
  // A single cell is copied as a whole line, with its line end. The text also proves that the grid
  // handled the key, where a zero in Copies alone could mean that nobody did.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "copied\r\n");
  // Moves from column 0 to column 1, so Delete clears the second cell and leaves the copied one
  // alone.
  KeyToFocus(Qt::Key_Right);
  KeyToFocus(Qt::Key_Delete);
  EXPECT_EQ(Grid->Cells(1, 0), "");
  KeyToFocus(Qt::Key_S, Qt::ControlModifier);  // not the grid's: the window's shortcut
  EXPECT_EQ(Copies, 0);
  EXPECT_EQ(Deletes, 0);
  EXPECT_EQ(Saves, 1);

  // The same key as before, now with the focus on the button: the grid must not claim it, and the
  // window's action runs.
  Other->setFocus();
  KeyToFocus(Qt::Key_Delete);
  EXPECT_EQ(Deletes, 1);

  // A disabled grid acts on no key: the window's shortcuts have them all.
  ClickCell(Table, 0, 0);
  Grid->SetEnabled(false);
  // The grid must still hold the focus here. Otherwise the shortcut would run merely because the
  // focus had gone, which was checked above with the button.
  ASSERT_TRUE(Grid->Focused());
  KeyToFocus(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Copies, 1);
}

// The free keys the grid answers (SpreadsheetKeys), undo and redo among
// them, are the grid's too, and
// the window's again once the property is off.
TEST_F(WidgetTest, TheFreeKeysAreTheGridsWhileItAnswersThem) {
  QMainWindow Main;
  auto* Table = new SmartGridWidget;
  Main.setCentralWidget(Table);
  // Seven shortcuts for the seven keys that PressAll sends, so a full round that reaches the
  // window raises Triggered by exactly 7.
  const std::pair<QKeySequence, Qt::Key> Free[] = {
      {QKeySequence::SelectAll, Qt::Key_A}, {QKeySequence(Qt::Key_F2), Qt::Key_F2},
      {QKeySequence(Qt::CTRL | Qt::Key_Left), Qt::Key_Left},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), Qt::Key_Down},
      {QKeySequence(Qt::CTRL | Qt::Key_Z), Qt::Key_Z}, {QKeySequence(Qt::CTRL | Qt::Key_Y), Qt::Key_Y},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), Qt::Key_Z}};
  int Triggered = 0;
  for (const auto& [Keys, K] : Free) {
    auto* A = new QAction(&Main);
    A->setShortcut(Keys);
    QObject::connect(A, &QAction::triggered, [&Triggered] { ++Triggered; });
    Main.addAction(A);
  }
  TvxSmartGrid* Grid = Table->grid();
  Grid->SetColCount(3);
  Main.resize(500, 300);
  Main.show();
  QApplication::setActiveWindow(&Main);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main));
  ClickCell(Table, 1, 1);
  ASSERT_TRUE(Grid->Focused());
  auto PressAll = [&] {
    KeyToFocus(Qt::Key_A, Qt::ControlModifier);
    KeyToFocus(Qt::Key_Left, Qt::ControlModifier);
    KeyToFocus(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    KeyToFocus(Qt::Key_Z, Qt::ControlModifier);
    KeyToFocus(Qt::Key_Y, Qt::ControlModifier);
    KeyToFocus(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    KeyToFocus(Qt::Key_F2);  // last: the editor takes the keys after it
  };
  PressAll();
  EXPECT_EQ(Triggered, 0);
  EXPECT_TRUE(Grid->Editing());
  // Column 0 from the first row to the last: Ctrl+Left leads to the first column and
  // Ctrl+Shift+Down stretches the selection to the bottom. The undo and redo keys and F2 that
  // follow leave it as it is.
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, Grid->RowCount() - 1)) << "Ctrl+A, Ctrl+Left, Ctrl+Shift+Down";

  // Closes the editor and brings the focus back to the grid; otherwise the second round of keys
  // would go to the editor.
  KeyToFocus(Qt::Key_Escape);
  ASSERT_TRUE(Grid->Focused());
  Grid->SetSpreadsheetKeys(false);
  PressAll();
  // The first round added nothing, so all 7 come from the second. F2 went to the window too, which
  // is why no editor is open.
  EXPECT_EQ(Triggered, 7);
  EXPECT_FALSE(Grid->Editing());
}

TEST_F(WidgetTest, InADialogEnterStaysWithTheGridAndEscapeClosesTheDialog) {
  QDialog Dialog;
  auto* Layout = new QVBoxLayout(&Dialog);
  auto* Table = new SmartGridWidget;
  Layout->addWidget(Table);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  Layout->addWidget(Buttons);
  QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
  QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
  // A QDialog clicks its default button when a Return reaches it unhandled. With OK as default, a
  // grid that let the key through would close the dialog as accepted.
  Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  Table->grid()->SetColCount(2);
  QSignalSpy Finished(&Dialog, &QDialog::finished);
  Dialog.show();
  QApplication::setActiveWindow(&Dialog);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));

  ClickCell(Table, 0, 0);
  KeyToFocus(Qt::Key_Return);
  // Return moved the current cell from row 0 down to row 1, so the key was used and not just
  // swallowed.
  EXPECT_EQ(Table->grid()->CurRow(), 1);
  EXPECT_TRUE(Dialog.isVisible());
  EXPECT_EQ(Finished.count(), 0);
  // No editor is open, so the grid has no use for Escape and lets it go on to the dialog, which
  // rejects.
  KeyToFocus(Qt::Key_Escape);
  EXPECT_FALSE(Dialog.isVisible());
  ASSERT_EQ(Finished.count(), 1);
  EXPECT_EQ(Finished[0][0].toInt(), int(QDialog::Rejected));
}

TEST_F(WidgetTest, CtrlTabStillSwitchesTabs) {
  auto* Layout = new QVBoxLayout(Window);
  auto* Tabs = new QTabWidget;
  auto* Table = new SmartGridWidget;
  Table->grid()->SetColCount(2);
  Tabs->addTab(Table, "table");
  Tabs->addTab(new QLineEdit, "other");
  Layout->addWidget(Tabs);
  ShowWindow();
  ClickCell(Table, 0, 0);
  // QTabWidget switches pages on a Ctrl+Tab that its page leaves unhandled, so the grid must not
  // take it as a plain Tab or as a key of its own.
  KeyToFocus(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Tabs->currentIndex(), 1);
}

// --- Mouse, wheel, scroll bars, editor, typing -------------------------------

TEST_F(WidgetTest, MouseWheelScrollBarsEditorAndTypingWorkInsideTheWidget) {
  // Twelve columns and 200 rows, more than the window can show in either direction, so that both
  // scroll bars are needed.
  SmartGridWidget* Table = AddTable(12, 200);
  ShowWindow();
  TvxSmartGrid* Grid = Table->grid();
  ASSERT_TRUE(Grid->ScrollBarVisible(SB_VERT));

  // An angle of -120 is one notch of a common wheel, turned towards the user, which scrolls down.
  // The empty pixel delta leaves the angle as the only measure.
  QWheelEvent Wheel(QPointF(50, 50), QPointF(Client(Table)->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Client(Table), &Wheel);
  EXPECT_GT(Grid->ScrollY(), 0);

  const int Before = Grid->ScrollX();
  // value(0) gives null for an empty list, so a grid without scroll bars fails at the assertion
  // below instead of crashing.
  auto* HBar = Grid->Widget()->findChildren<QScrollBar*>().value(0);
  for (QScrollBar* B : Grid->Widget()->findChildren<QScrollBar*>())
    if (B->orientation() == Qt::Horizontal) HBar = B;
  ASSERT_TRUE(HBar && HBar->isVisible());
  HBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_GT(Grid->ScrollX(), Before);

  // Back to the start, so that the header and the cells used below are in view where CellPoint
  // looks for them.
  Grid->SetScrollX(0);
  Grid->SetScrollY(0);
  Flush();
  // The pointer over the header shows the column cursor, the grid's own image.
  const QPoint OverHeader(CellPoint(Table, 1, 0).x(), Grid->HeaderHeight() / 2);
  QMouseEvent Hover(QEvent::MouseMove, QPointF(OverHeader), QPointF(Client(Table)->mapToGlobal(OverHeader)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Client(Table), &Hover);
  EXPECT_EQ(Grid->Cursor(), 104);
  // Qt reports this shape for a cursor made from an image; a standard shape would mean that the
  // grid's image never reached the widget.
  EXPECT_EQ(Client(Table)->cursor().shape(), Qt::BitmapCursor);

  ClickCell(Table, 1, 1);
  // The accented letters take two bytes each in UTF-8. They arrive as single QString characters
  // and must be stored as the same bytes again.
  Type(Client(Table), QString::fromUtf8("d\xC3\xA9j\xC3\xA0"));
  EXPECT_EQ(Grid->Cells(1, 1), "d\xC3\xA9j\xC3\xA0");
  // Typing straight into a cell opens no separate editor, so the caret belongs to the grid itself.
  EXPECT_EQ(CaretState().Owner, Grid);

  ClickCell(Table, 2, 2);
  ClickCell(Table, 2, 2);  // the current cell again: the editor opens
  ASSERT_TRUE(Grid->Editing());
  QWidget* Editor = Grid->Inplace().Widget();
  ASSERT_TRUE(Editor && Editor->isVisible());
  Editor->setFocus();
  Type(Editor, "xy");
  // The text is in the cell while the editor is still open; Return then only closes it and gives
  // the focus back.
  EXPECT_EQ(Grid->Cells(2, 2), "xy");
  KeyToFocus(Qt::Key_Return);
  EXPECT_FALSE(Grid->Editing());
  EXPECT_TRUE(Grid->Focused());
}

// --- Signals and events --------------------------------------------------------

TEST_F(WidgetTest, SignalsFollowTheGridsEventsAndTheProgramsHandlersStillRun) {
  SmartGridWidget* Table = AddTable(3, 4);
  ShowWindow();
  QSignalSpy Current(Table, &SmartGridWidget::currentCellChanged);
  QSignalSpy Changed(Table, &SmartGridWidget::cellChanged);
  QSignalSpy Assigned(Table, &SmartGridWidget::cellAssigned);
  QSignalSpy Inserted(Table, &SmartGridWidget::rowInserted);
  QSignalSpy Deleted(Table, &SmartGridWidget::rowDeleted);
  QSignalSpy Header(Table, &SmartGridWidget::headerClicked);
  QSignalSpy Gutter(Table, &SmartGridWidget::gutterClicked);

  // Handlers the program assigns after connecting, through a pointer kept
  // from earlier, and then only input (no call of grid()): each runs, then
  // the signal follows.
  TvxSmartGrid* Grid = Table->grid();
  // The points for all later clicks are worked out now, while the table is in its first state, so
  // that the steps below need nothing but input.
  QWidget* C = Client(Table);
  const QPoint Cell = CellPoint(Table, 1, 2);
  const TRect H = Grid->ContentToClient(Grid->CellRect(2, 0));
  // Only the horizontal middle comes from the cell, as the header lies above the rows; the
  // vertical middle is half the header's height.
  const QPoint HeaderPoint((H.Left + H.Right) / 2, Grid->HeaderHeight() / 2);
  const TRect G = Grid->ContentToClient(Grid->CellRect(0, 3));
  const QPoint GutterPoint(Grid->GutterPixels() / 2, (G.Top + G.Bottom) / 2);
  std::vector<std::string> Log;
  // Str is passed by reference, so the mark added here becomes part of the cell's text. It is
  // logged before the mark is added, which is why the first log entry has none.
  Grid->OnCellChange = [&](TObject*, int, int, std::string& Str) {
    Log.push_back("change " + Str);
    Str += "!";
  };
  Grid->OnCellAssignment = [&](TObject*, int, int, std::string& Str) { Log.push_back("assign " + Str); };
  Grid->OnInsertRow = [&](TObject*, int Row) { Log.push_back("insert " + std::to_string(Row)); };

  Click(C, Cell);
  ASSERT_EQ(Current.count(), 1);
  // The signal gives the row before the column, the reverse of the grid's order: row 2, column 1,
  // followed by the cell that was left, 0, 0.
  EXPECT_EQ(Current.last(), (QList<QVariant>{2, 1, 0, 0}));

  Type(C, QString::fromUtf8("\xC3\xBC"));
  ASSERT_EQ(Changed.count(), 1);
  EXPECT_EQ(Changed[0], (QList<QVariant>{2, 1}));
  EXPECT_EQ(Grid->Cells(1, 2), "\xC3\xBC!");

  // Return ends the typing, and only then is the text assigned. The signal carries it with the
  // mark that OnCellChange added.
  KeyToFocus(Qt::Key_Return);
  ASSERT_EQ(Assigned.count(), 1);
  EXPECT_EQ(Assigned[0], (QList<QVariant>{2, 1, QString::fromUtf8("\xC3\xBC!")}));

  KeyToFocus(Qt::Key_Insert);
  ASSERT_EQ(Inserted.count(), 1);
  EXPECT_EQ(Inserted[0][0].toInt(), Grid->CurRow());
  // Takes away the row that Insert added, so there are four rows again and GutterPoint, worked out
  // earlier, still falls on row 3.
  KeyToFocus(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(Deleted.count(), 1);
  EXPECT_EQ(Deleted[0][0].toInt(), Grid->CurRow());

  // The right button with Shift, so that default values in the signal's arguments could not pass
  // for the real ones.
  Click(C, HeaderPoint, Qt::RightButton, Qt::ShiftModifier);
  ASSERT_EQ(Header.count(), 1);
  EXPECT_EQ(Header[0][0].toInt(), 2);
  EXPECT_EQ(Header[0][1].value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(Header[0][2].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
  Click(C, GutterPoint);
  ASSERT_EQ(Gutter.count(), 1);
  EXPECT_EQ(Gutter[0][0].toInt(), 3);
  EXPECT_EQ(Gutter[0][1].value<Qt::MouseButton>(), Qt::LeftButton);

  // The handlers ran in the order of the input. Deleting leaves no entry, as no handler was
  // assigned for it.
  const std::vector<std::string> Expected = {"change \xC3\xBC", "assign \xC3\xBC!",
                                             "insert " + std::to_string(Inserted[0][0].toInt())};
  EXPECT_EQ(Log, Expected);
}

// Qt tells a sender of a receiver that goes while holding its connection
// lock; a widget that asked Qt about its connections from that notice
// deadlocked whenever the two objects' locks were the same (about one pair in
// a hundred). Many receivers coming and going make that pairing all but
// certain; the signal still reaches whoever listens afterwards.
TEST_F(WidgetTest, ReceiversThatComeAndGoLeaveTheCellSignalWorking) {
  SmartGridWidget* Table = AddTable(3, 4);
  ShowWindow();
  {
    std::vector<std::unique_ptr<QSignalSpy>> Spies;
    // At one pair in a hundred, 3000 receivers give about thirty that share a lock. All of them
    // are connected at once and go together when the block ends.
    for (int I = 0; I < 3000; ++I) Spies.push_back(std::make_unique<QSignalSpy>(Table, &SmartGridWidget::cellChanged));
  }
  QSignalSpy Dropped(Table, &SmartGridWidget::cellChanged);
  // Null for receiver and slot cuts every connection of this signal, including that of a spy that
  // is still alive: another way to lose receivers than destroying them.
  QObject::disconnect(Table, &SmartGridWidget::cellChanged, nullptr, nullptr);
  ClickCell(Table, 1, 1);
  // Typed while nobody listens. It must still reach the cell, which the final "xy" shows, and the
  // spy made afterwards counts only the "y".
  Type(Client(Table), "x");
  QSignalSpy Changed(Table, &SmartGridWidget::cellChanged);
  Type(Client(Table), "y");
  ASSERT_EQ(Changed.count(), 1);
  EXPECT_EQ(Changed[0], (QList<QVariant>{1, 1}));
  EXPECT_EQ(Table->text(1, 1), "xy");
}

TEST_F(WidgetTest, AFailingSlotIsReportedAndTheGridGoesOn) {
  SmartGridWidget* Table = AddTable();
  ShowWindow();
  QObject::connect(Table, &SmartGridWidget::currentCellChanged, [](int, int) { throw Exception("slot failed"); });
  TCaughtExceptions Caught;
  ClickCell(Table, 1, 1);
  KeyToFocus(Qt::Key_Down);
  // One message for each move: the click to row 1 and the Down to row 2. The slot runs both times,
  // so its first failure does not cut the connection.
  EXPECT_EQ(Caught.Messages, (std::vector<std::string>{"slot failed", "slot failed"}));
  EXPECT_EQ(Table->grid()->CurRow(), 2);
}

TEST_F(WidgetTest, TextsAsQStringOverTheGridsUtf8) {
  SmartGridWidget Table;
  Table.grid()->SetColCount(2);
  // The last character lies beyond 16 bits: four bytes in UTF-8, but a pair of code units in a
  // QString. A conversion unit by unit would break it.
  Table.setText(4, 1, QString::fromUtf8("\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80"));  // row 4, column 1
  EXPECT_EQ(Table.grid()->Cells(1, 4), "\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80");
  EXPECT_EQ(Table.text(4, 1), QString::fromUtf8("\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80"));
  // The byte FF never occurs in valid UTF-8, so reading it as a QString gives the replacement
  // character, whose UTF-8 form is EF BF BD.
  Table.grid()->SetCells(0, 0, "a\xFF");
  EXPECT_EQ(Table.text(0, 0), QString::fromUtf8("a\xEF\xBF\xBD"));
  // The places just outside each edge, since the table has two columns and row 4 is its last, and
  // the limits of int, where adding or subtracting one would overflow.
  for (auto [R, C] : {std::pair{0, -1}, {-1, 0}, {0, 2}, {5, 0}, {INT_MIN, INT_MIN}, {INT_MAX, 0}}) {
    EXPECT_EQ(Table.text(R, C), QString());
    Table.setText(R, C, "x");  // nothing happens
  }
}

// --- Ownership both ways -----------------------------------------------------

// Qt deletes the window first, while the grid has the focus, the caret and
// an open editor: the widget frees its grid, and nothing is left behind.
TEST_F(WidgetTest, QtDeletingTheParentFirstFreesTheGrid) {
  auto* Layout = new QVBoxLayout(Window);
  auto* Splitter = new QSplitter;
  Layout->addWidget(Splitter);
  auto* Table = new SmartGridWidget;
  Table->grid()->SetColCount(2);
  Splitter->addWidget(Table);
  bool GridFreed = false;
  // No pointer is kept, as the flag object belongs to the grid and sets GridFreed when it goes
  // along with it.
  new TFreedFlag(Table->grid(), GridFreed);
  ShowWindow();
  ClickCell(Table, 0, 0);
  Type(Client(Table), "a");
  ClickCell(Table, 1, 1);
  // The second click on the same cell opens the editor, so the window is deleted in the middle of
  // editing.
  ClickCell(Table, 1, 1);
  ASSERT_TRUE(Table->grid()->Editing());

  // Table and its grid are gone after this line, so the checks read only the local flag and the
  // shared caret state.
  delete Window;
  EXPECT_TRUE(GridFreed);
  EXPECT_EQ(CaretState().Owner, nullptr);
}

// The program frees the grid first: the widget stays, empty, and goes later.
TEST_F(WidgetTest, TheProgramFreeingTheGridFirstLeavesAnEmptyWidget) {
  SmartGridWidget* Table = AddTable();
  ShowWindow();
  ClickCell(Table, 0, 0);
  // A QPointer turns null when its widget is deleted, so it can be asked afterwards whether the
  // grid's window is gone.
  QPointer<QWidget> GridWindow = Table->grid()->Widget();
  QSignalSpy Current(Table, &SmartGridWidget::currentCellChanged);

  // From here on grid() returns null, and every call of the widget has to manage without a grid:
  // texts read as empty, setText does nothing, and the size hint stays usable for a layout.
  delete Table->grid();
  EXPECT_EQ(Table->grid(), nullptr);
  EXPECT_TRUE(GridWindow.isNull());
  EXPECT_EQ(Table->focusProxy(), nullptr);
  EXPECT_TRUE(Table->findChildren<QWidget*>().isEmpty());
  EXPECT_EQ(Table->text(0, 0), QString());
  Table->setText(0, 0, "x");
  EXPECT_GT(Table->sizeHint().width(), 0);
  Window->resize(300, 300);
  Flush();
  // Taking the grid apart and resizing the empty widget must not look like a move of the current
  // cell to a listener.
  EXPECT_EQ(Current.count(), 0);
  // Deleting the widget must not free the grid a second time.
  delete Table;
}

}  // namespace
