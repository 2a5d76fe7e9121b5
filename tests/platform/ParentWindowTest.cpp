// Controls shown in a Qt program's own widgets: placing, showing and focus
// inside a parent window, and ownership both ways (Qt deleting the widget
// first, or the program freeing the control first).
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "WindowTestSupport.h"

namespace {

class ParentWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    Outside = new QWidget;
    Outside->resize(300, 200);
  }
  void TearDown() override { delete Outside; }

  void ShowOutside() {
    Outside->show();
    QApplication::setActiveWindow(Outside);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Outside));
  }

  // A probe without owner or parent, in the outside widget at (10, 20), 120 x 80.
  std::unique_ptr<TProbe> PlacedProbe() {
    auto Probe = std::make_unique<TProbe>(nullptr);
    Probe->SetBounds(10, 20, 120, 80);
    Probe->SetTabStop(true);
    Probe->SetParentWindow(Outside);
    return Probe;
  }

  QPointer<QWidget> Outside;
};

TEST_F(ParentWindowTest, TheWindowSitsInTheWidgetAndShowsWithIt) {
  auto Probe = PlacedProbe();
  ASSERT_TRUE(Probe->HandleAllocated());
  EXPECT_EQ(Probe->ParentWindow(), Outside.data());
  EXPECT_EQ(Probe->Widget()->parentWidget(), Outside.data());
  EXPECT_EQ(Probe->Widget()->geometry(), QRect(10, 20, 120, 80));
  EXPECT_FALSE(Probe->IsShowing());

  ShowOutside();
  EXPECT_TRUE(Probe->Widget()->isVisible());
  EXPECT_TRUE(Probe->IsShowing());
  Probe->SetBounds(0, 0, 200, 150);
  EXPECT_EQ(Probe->Widget()->geometry(), QRect(0, 0, 200, 150));

  Probe->Hide();
  EXPECT_FALSE(Probe->Widget()->isVisible());
  Probe->Show();
  Outside->hide();
  EXPECT_FALSE(Probe->IsShowing());
  Outside->show();
  EXPECT_TRUE(Probe->Widget()->isVisible());

  Probe->SetParentWindow(nullptr);  // out of sight, window kept
  EXPECT_TRUE(Probe->HandleAllocated());
  EXPECT_EQ(Probe->Widget()->parentWidget(), nullptr);
  EXPECT_FALSE(Probe->Widget()->isVisible());
}

TEST_F(ParentWindowTest, ItTakesTheFocusOnlyWhileTheWidgetIsShownAndEnabled) {
  auto Probe = PlacedProbe();
  EXPECT_FALSE(Probe->CanFocus());
  EXPECT_THROW(Probe->SetFocus(), EInvalidOperation);

  auto* Edit = new QLineEdit(Outside);
  Edit->setGeometry(150, 20, 100, 24);
  ShowOutside();
  ASSERT_TRUE(Probe->CanFocus());
  Probe->SetFocus();
  EXPECT_TRUE(Probe->Focused());
  EXPECT_EQ(Probe->SetFocusCount, 1);

  Edit->setFocus();
  ASSERT_EQ(Probe->KillFocusTo.size(), 1u);
  EXPECT_EQ(Probe->KillFocusTo[0], nullptr);  // a widget not ours

  Outside->setEnabled(false);
  EXPECT_FALSE(Probe->CanFocus());
}

TEST_F(ParentWindowTest, KeysAndMouseReachTheControlInsideTheWidget) {
  auto Probe = PlacedProbe();
  ShowOutside();
  Probe->SetFocus();
  QTest::keyClick(Probe->ClientWidget(), Qt::Key_A);
  EXPECT_EQ(Probe->KeyDowns, std::vector<Word>{Word('A')});
  EXPECT_EQ(Probe->KeyPresses, std::vector<TUTF8Char>{"a"});

  std::vector<TPoint> Presses;
  Probe->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) { Presses.push_back(Point(X, Y)); };
  QTest::mouseClick(Probe->ClientWidget(), Qt::LeftButton, {}, QPoint(7, 9));
  ASSERT_EQ(Presses.size(), 1u);
  EXPECT_EQ(Presses[0].X, 7);
  EXPECT_EQ(Presses[0].Y, 9);
}

TEST_F(ParentWindowTest, AParentOrAParentWindowButNotBoth) {
  TForm Form(nullptr);
  Form.Show();
  auto Probe = PlacedProbe();
  Probe->SetParent(&Form);  // the window moves into the form
  EXPECT_EQ(Probe->ParentWindow(), nullptr);
  EXPECT_EQ(Probe->Widget()->parentWidget(), Form.ClientWidget());
  EXPECT_THROW(Probe->SetParentWindow(Outside), EInvalidOperation);
  Probe->SetParent(nullptr);
}

// The program frees the control first: its widgets leave the Qt tree.
TEST_F(ParentWindowTest, FreeingTheControlFirstTakesItsWidgetsOut) {
  auto Probe = PlacedProbe();
  ShowOutside();
  QPointer<QWidget> Window = Probe->Widget();
  Probe.reset();
  EXPECT_TRUE(Window.isNull());
  EXPECT_TRUE(Outside->findChildren<QWidget*>().isEmpty());
}

// Qt deletes the widget first, here with child controls that have a window
// of their own (an edit) or a widget only (a label), and a caret: the
// controls live on without windows, can be placed again, and are freed later
// without touching what Qt deleted.
TEST_F(ParentWindowTest, QtDeletingTheWidgetFirstLeavesTheControlsWithoutWindows) {
  auto Probe = PlacedProbe();
  auto* Edit = new TEdit(Probe.get());
  Edit->SetParent(Probe.get());
  Edit->SetBounds(0, 0, 60, 20);
  Edit->SetText("kept");
  auto* Label = new TLabel(Probe.get());
  Label->SetParent(Probe.get());
  ASSERT_NE(Label->Widget(), nullptr);
  ShowOutside();
  Probe->SetFocus();
  Probe->CreateCaret(1, 10);
  Probe->ShowCaret();

  delete Outside;
  EXPECT_FALSE(Probe->HandleAllocated());
  EXPECT_FALSE(Edit->HandleAllocated());
  EXPECT_EQ(Label->Widget(), nullptr);
  EXPECT_EQ(Probe->Widget(), nullptr);
  EXPECT_EQ(Probe->ParentWindow(), nullptr);
  EXPECT_EQ(CaretState().Owner, nullptr);
  EXPECT_EQ(Edit->Text(), "kept");

  QWidget Again;
  Probe->SetParentWindow(&Again);
  ASSERT_TRUE(Edit->HandleAllocated());
  EXPECT_EQ(Edit->Widget()->parentWidget(), Probe->ClientWidget());
  EXPECT_EQ(Edit->Text(), "kept");
  EXPECT_NE(Label->Widget(), nullptr);
  Probe.reset();  // frees the edit as well
  EXPECT_TRUE(Again.findChildren<QWidget*>().isEmpty());
}

// A control whose window a layout holds: Qt deleting the layout's widget
// first is the same story.
TEST_F(ParentWindowTest, AWindowInALayoutSurvivesItsWidgetsDeletion) {
  auto Probe = PlacedProbe();
  auto* Layout = new QVBoxLayout(Outside);
  Layout->addWidget(Probe->Widget());
  ShowOutside();
  delete Outside;
  EXPECT_FALSE(Probe->HandleAllocated());
}

}  // namespace
