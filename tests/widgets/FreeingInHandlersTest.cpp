// The widget, or its grid, deleted from inside each of the widget's signals
// and each of the grid's events, raised by real input: the grid's code that
// waits below the slot runs on in a grid that is gone for the program and
// freed once control is back in the event loop. The sanitizer build runs
// these for use after free, leaks and undefined behaviour.
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>

#include <cctype>
#include <functional>
#include <memory>

#include "CaseNames.h"
#include "WidgetTestSupport.h"

namespace {

// What is deleted in the handler.
enum class TVictim { Widget, Grid };

// Arm connects a handler that calls Free; Trigger is the user's input that
// raises it.
struct TFreeCase {
  // FreeCaseName builds the test's name from this, so two cases must still differ once punctuation
  // and spaces have become underscores.
  const char* Name;
  // Runs when the cell is already being typed in. Steps that would raise the awaited event
  // themselves must come before the handler is attached, or Free would run during the preparation.
  std::function<void(SmartGridWidget*, const std::function<void()>& Free)> Arm;
  // The widget may be gone when the input returns, so a trigger must not use it after the step
  // that fires the handler.
  std::function<void(SmartGridWidget*)> Trigger;
};

// The middle of column C comes from the cell in row 0, converted from content to client
// coordinates so that scrolling is accounted for; the height is the middle of the header.
QPoint HeaderPoint(SmartGridWidget* T, int C) {
  const TRect R = T->grid()->ContentToClient(T->grid()->CellRect(C, 0));
  return QPoint((R.Left + R.Right) / 2, T->grid()->HeaderHeight() / 2);
}

// The same for a row: its vertical middle, at half the gutter's width. It needs a gutter that is
// showing, which the test turns on first.
QPoint GutterPoint(SmartGridWidget* T, int Row) {
  const TRect R = T->grid()->ContentToClient(T->grid()->CellRect(0, Row));
  return QPoint(T->grid()->GutterPixels() / 2, (R.Top + R.Bottom) / 2);
}

void Key(SmartGridWidget* T, Qt::Key K, Qt::KeyboardModifiers M = {}) { QTest::keyClick(T->grid()->ClientWidget(), K, M); }

// The current cell is (1, 1) and holds "ab"; the clipboard holds a 2 x 2 block.
const TFreeCase FreeCases[] = {
    {"cellChanged, typing",
     [](SmartGridWidget* T, auto Free) { QObject::connect(T, &SmartGridWidget::cellChanged, Free); },
     [](SmartGridWidget* T) { WidgetTest::Type(T->grid()->ClientWidget(), "xyz"); }},
    {"cellChanged, a paste",
     [](SmartGridWidget* T, auto Free) { QObject::connect(T, &SmartGridWidget::cellChanged, Free); },
     [](SmartGridWidget* T) { Key(T, Qt::Key_V, Qt::ControlModifier); }},
    {"cellChanged, Delete",
     [](SmartGridWidget* T, auto Free) {
       T->setCurrentCell(1, 1);  // the typing ends
       QObject::connect(T, &SmartGridWidget::cellChanged, Free);
     },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Delete); }},
    {"cellChanged, undo",
     [](SmartGridWidget* T, auto Free) {
       // Gives undo something to take back; done before connecting, so that this change does not
       // call Free.
       Key(T, Qt::Key_Delete);
       QObject::connect(T, &SmartGridWidget::cellChanged, Free);
     },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Z, Qt::ControlModifier); }},
    {"currentCellChanged, a key",
     [](SmartGridWidget* T, auto Free) { QObject::connect(T, &SmartGridWidget::currentCellChanged, Free); },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Down); }},
    {"currentCellChanged, a click",
     [](SmartGridWidget* T, auto Free) { QObject::connect(T, &SmartGridWidget::currentCellChanged, Free); },
     [](SmartGridWidget* T) { WidgetTest::ClickCell(T, 2, 3); }},
    {"currentCellChanged, Insert",
     [](SmartGridWidget* T, auto Free) { QObject::connect(T, &SmartGridWidget::currentCellChanged, Free); },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Insert); }},
    {"cellAssigned",
     [](SmartGridWidget* T, auto Free) { QObject::connect(T, &SmartGridWidget::cellAssigned, Free); },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Return); }},
    {"rowInserted",
     [](SmartGridWidget* T, auto Free) { QObject::connect(T, &SmartGridWidget::rowInserted, Free); },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Insert); }},
    {"rowDeleted",
     [](SmartGridWidget* T, auto Free) { QObject::connect(T, &SmartGridWidget::rowDeleted, Free); },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Delete, Qt::ControlModifier); }},
    {"headerClicked",
     [](SmartGridWidget* T, auto Free) { QObject::connect(T, &SmartGridWidget::headerClicked, Free); },
     [](SmartGridWidget* T) { WidgetTest::Click(T->grid()->ClientWidget(), HeaderPoint(T, 2)); }},
    {"gutterClicked",
     [](SmartGridWidget* T, auto Free) { QObject::connect(T, &SmartGridWidget::gutterClicked, Free); },
     [](SmartGridWidget* T) { WidgetTest::Click(T->grid()->ClientWidget(), GutterPoint(T, 3)); }},
    {"OnCellChanging",
     [](SmartGridWidget* T, auto Free) { T->grid()->OnCellChanging = [Free](TObject*, int, int, bool&) { Free(); }; },
     [](SmartGridWidget* T) { Key(T, Qt::Key_V, Qt::ControlModifier); }},
    {"OnCellChange",
     [](SmartGridWidget* T, auto Free) {
       T->grid()->OnCellChange = [Free](TObject*, int, int, std::string&) { Free(); };
     },
     [](SmartGridWidget* T) { WidgetTest::Type(T->grid()->ClientWidget(), "q"); }},
    {"OnColRowChanged",
     [](SmartGridWidget* T, auto Free) { T->grid()->OnColRowChanged = [Free](TObject*, int, int) { Free(); }; },
     [](SmartGridWidget* T) { Key(T, Qt::Key_A, Qt::ControlModifier); }},
    {"OnFilterChar",
     [](SmartGridWidget* T, auto Free) {
       T->grid()->OnFilterChar = [Free](TObject*, int, int, TUTF8Char, bool&) { Free(); };
     },
     [](SmartGridWidget* T) { WidgetTest::Type(T->grid()->ClientWidget(), "q"); }},
    {"OnCellAssignment",
     [](SmartGridWidget* T, auto Free) {
       // The handler changes S before it frees, so the grid returns from it with a new text to
       // deal with while it is already gone for the program. Filling down is switched on to take
       // that code further.
       T->grid()->SetAutoFillDown(true);
       T->grid()->OnCellAssignment = [Free](TObject*, int, int, std::string& S) {
         S = "fill*";
         Free();
       };
     },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Return); }},
    {"OnInsertRow, Down appending",
     [](SmartGridWidget* T, auto Free) {
       // Down appends a row only from the last row and with this option on. The cursor is moved
       // before the handler is set, so the key press alone raises the event.
       T->grid()->SetAutoAddRow(true);
       T->grid()->SetCurrentCell(1, T->grid()->RowCount() - 1);
       T->grid()->OnInsertRow = [Free](TObject*, int) { Free(); };
     },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Down); }},
    {"OnDeleteRow",
     [](SmartGridWidget* T, auto Free) { T->grid()->OnDeleteRow = [Free](TObject*, int) { Free(); }; },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Delete, Qt::ControlModifier); }},
    {"OnHeaderClick",
     [](SmartGridWidget* T, auto Free) {
       T->grid()->OnHeaderClick = [Free](TObject*, int, TMouseButton, TShiftState) { Free(); };
     },
     [](SmartGridWidget* T) { WidgetTest::Click(T->grid()->ClientWidget(), HeaderPoint(T, 1)); }},
    {"OnGutterClick",
     [](SmartGridWidget* T, auto Free) {
       T->grid()->OnGutterClick = [Free](TObject*, int, TMouseButton, TShiftState) { Free(); };
     },
     [](SmartGridWidget* T) { WidgetTest::Click(T->grid()->ClientWidget(), GutterPoint(T, 2)); }},
    {"OnKeyDown",
     [](SmartGridWidget* T, auto Free) { T->grid()->OnKeyDown = [Free](TObject*, Word&, TShiftState) { Free(); }; },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Right); }},
    {"OnKeyPress",
     [](SmartGridWidget* T, auto Free) { T->grid()->OnKeyPress = [Free](TObject*, TUTF8Char&) { Free(); }; },
     [](SmartGridWidget* T) { WidgetTest::Type(T->grid()->ClientWidget(), "k"); }},
    {"OnKeyUp",
     [](SmartGridWidget* T, auto Free) { T->grid()->OnKeyUp = [Free](TObject*, Word&, TShiftState) { Free(); }; },
     [](SmartGridWidget* T) { Key(T, Qt::Key_Right); }},
    {"OnMouseDown",
     [](SmartGridWidget* T, auto Free) {
       T->grid()->OnMouseDown = [Free](TObject*, TMouseButton, TShiftState, int, int) { Free(); };
     },
     [](SmartGridWidget* T) { WidgetTest::ClickCell(T, 2, 2); }},
    {"OnMouseUp",
     [](SmartGridWidget* T, auto Free) {
       T->grid()->OnMouseUp = [Free](TObject*, TMouseButton, TShiftState, int, int) { Free(); };
     },
     [](SmartGridWidget* T) { WidgetTest::ClickCell(T, 2, 2); }},
    {"OnMouseMove",
     [](SmartGridWidget* T, auto Free) { T->grid()->OnMouseMove = [Free](TObject*, TShiftState, int, int) { Free(); }; },
     [](SmartGridWidget* T) { WidgetTest::ClickCell(T, 2, 2); }},
    {"OnClick",
     [](SmartGridWidget* T, auto Free) { T->grid()->OnClick = [Free](TObject*) { Free(); }; },
     [](SmartGridWidget* T) { WidgetTest::ClickCell(T, 2, 2); }},
    {"OnDblClick",
     [](SmartGridWidget* T, auto Free) { T->grid()->OnDblClick = [Free](TObject*) { Free(); }; },
     [](SmartGridWidget* T) {
       // The point is worked out before the event, while the grid is certain to exist.
       const QPoint P = WidgetTest::CellPoint(T, 2, 2);
       QTest::mouseDClick(T->grid()->ClientWidget(), Qt::LeftButton, {}, P);
     }},
    {"OnDrawCell, a repaint",
     [](SmartGridWidget* T, auto Free) {
       // A repaint draws many cells, but once the first has freed the grid the others may not
       // raise the event again, since the test accepts exactly one call.
       T->grid()->OnDrawCell = [Free](TObject*, TCanvas*, int, int, TRect, bool&) { Free(); };
     },
     [](SmartGridWidget* T) {
       // Invalidate only marks the area and Update paints it at once. The test looks at the count
       // right after the trigger, without going through the event loop.
       T->grid()->Invalidate();
       T->grid()->Update();
     }},
    {"OnDrawCell, the program's write",
     [](SmartGridWidget* T, auto Free) {
       // No input is involved here: the program's own SetCells leads to the painting, so the grid
       // is freed below a call that the program made.
       T->grid()->OnDrawCell = [Free](TObject*, TCanvas*, int, int, TRect, bool&) { Free(); };
     },
     [](SmartGridWidget* T) { T->grid()->SetCells(1, 1, "written"); }},
};

// Runs each case twice, deleting the whole widget in one run and only its grid in the other.
class FreeInHandler : public WidgetTest,
                      public ::testing::WithParamInterface<std::tuple<TFreeCase, TVictim>> {};

TEST_P(FreeInHandler, IsSafeAndFreesEverythingOnceBackInTheEventLoop) {
  const auto& [Case, Victim] = GetParam();
  SmartGridWidget* Table = AddTable(4, 6);
  // A second widget in the window, to type into once the grid is gone.
  Window->layout()->addWidget(new QLineEdit);
  TvxSmartGrid* Grid = Table->grid();
  // The cases that click the gutter need one with a width.
  Grid->SetGutterKind(gkNumber);
  ShowWindow();
  // The click makes (1, 1) current and the typing leaves its edit open, so most cases free the
  // grid in the middle of an edit.
  WidgetTest::ClickCell(Table, 1, 1);
  Type(Client(Table), "ab");
  QGuiApplication::clipboard()->setText("1\t2\r\n3\t4\r\n");
  bool GridFreed = false;
  // Reports when the grid object is really destroyed, which is later than the moment Table->grid()
  // turns null.
  new TFreedFlag(Grid, GridFreed);
  // Turns null by itself when the widget is deleted, so the checks below never follow a dangling
  // pointer.
  QPointer<SmartGridWidget> Alive(Table);
  int Calls = 0;
  // Victim is copied by name because C++17 does not let a lambda capture a structured binding
  // directly.
  std::function<void()> Free = [&, Victim = Victim] {
    // Each call is counted but only the first deletes, so a repeated event shows up as a wrong
    // count instead of a second delete.
    if (Calls++ > 0) return;
    if (Victim == TVictim::Widget)
      delete Alive.data();
    else
      delete Alive->grid();
  };
  // Armed only after the click and the typing, whose events would otherwise free the grid too
  // early.
  Case.Arm(Table, Free);
  TCaughtExceptions Caught;
  Case.Trigger(Table);
  // One call proves two things: the input did raise the event, and the grid raised it no more
  // after it was deleted, even with more letters or cells to come.
  ASSERT_EQ(Calls, 1) << "the handler ran";
  if (Victim == TVictim::Widget) {
    EXPECT_TRUE(Alive.isNull());
  } else {
    // When only the grid was deleted, the widget lives on and may keep no pointer to it, neither
    // as its grid nor as its focus proxy.
    ASSERT_FALSE(Alive.isNull());
    EXPECT_EQ(Table->grid(), nullptr) << "gone for the program at once";
    EXPECT_EQ(Table->focusProxy(), nullptr);
  }
  Flush();
  // Deferred deletes wait for control to return to an event loop, and a test body runs outside
  // one. Asking for them by type carries them out now, so the next line can expect the grid to be
  // freed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(GridFreed);
  EXPECT_TRUE(Caught.Messages.empty());
  // The edit was open when the grid went, so the caret must not go on naming it as its owner.
  EXPECT_EQ(CaretState().Owner, nullptr);
  if (Alive) {
    // Nothing of the grid's own widgets may be left behind in the surviving table.
    EXPECT_TRUE(Table->findChildren<QWidget*>().isEmpty());
    Type(Window->findChild<QLineEdit*>(), "still typing");  // the window goes on
    // Makes the layout give the table a new size while it has no grid.
    Window->resize(300, 300);
    Flush();
  }
}

// GoogleTest takes only letters, digits and underscores in such names: "cellChanged, typing" with
// the widget as victim becomes "Widget_cellChanged__typing". The prefix keeps the two runs of a
// case apart.
std::string FreeCaseName(const ::testing::TestParamInfo<std::tuple<TFreeCase, TVictim>>& Info) {
  const auto& [Case, Victim] = Info.param;
  std::string Name = std::string(Victim == TVictim::Widget ? "Widget_" : "Grid_") + Case.Name;
  for (char& C : Name)
    if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
  return Name;
}

INSTANTIATE_TEST_SUITE_P(Handlers, FreeInHandler,
                         ::testing::Combine(::testing::ValuesIn(FreeCases),
                                            ::testing::Values(TVictim::Widget, TVictim::Grid)),
                         FreeCaseName);

// Freed with no handler running, the grid goes at once, as before.
TEST_F(WidgetTest, OutsideAnyHandlerTheGridIsFreedAtOnce) {
  SmartGridWidget* Table = AddTable();
  ShowWindow();
  bool GridFreed = false;
  new TFreedFlag(Table->grid(), GridFreed);
  // No handler of the grid is on the stack, so nothing still needs the object. The flag is checked
  // on the next line without running the event loop, so a deferred delete would fail here.
  delete Table->grid();
  EXPECT_TRUE(GridFreed);
  EXPECT_EQ(Table->grid(), nullptr);
}

}  // namespace
