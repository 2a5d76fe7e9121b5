// The application's single caret: created hidden, shown and hidden with a
// nesting count by its owner only, replaced by another window's caret, and
// drawn inverted over the owner's image.
#include <QGuiApplication>
#include <QStyleHints>

#include "WindowTestSupport.h"

namespace {

class CaretTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    First = Add(10, 10, 100, 60);
    Second = Add(10, 100, 100, 60);
    First->PaintColor = Second->PaintColor = clWhite;
    ShowForm();
  }
  void TearDown() override {
    if (CaretState().Owner) CaretState().Owner->DestroyCaret();
    FormTest::TearDown();
  }

  TProbe* First = nullptr;
  TProbe* Second = nullptr;
};

TEST_F(CaretTest, ANewCaretStartsHiddenAndShowAndHideNest) {
  First->CreateCaret(1, 16);
  EXPECT_EQ(CaretState().Owner, First);
  EXPECT_EQ(CaretState().HideCount, 1);
  EXPECT_FALSE(CaretState().Shown());
  First->ShowCaret();
  EXPECT_TRUE(CaretState().Shown());
  First->HideCaret();
  First->HideCaret();
  First->ShowCaret();
  EXPECT_FALSE(CaretState().Shown());
  First->ShowCaret();
  EXPECT_TRUE(CaretState().Shown());
  First->ShowCaret();  // never below zero: one hide hides it again
  First->HideCaret();
  EXPECT_FALSE(CaretState().Shown());
}

TEST_F(CaretTest, OnlyTheOwnerShowsHidesMovesAndDestroysIt) {
  First->CreateCaret(2, 10);
  First->SetCaretPos(5, 6);
  Second->ShowCaret();
  EXPECT_FALSE(CaretState().Shown());
  First->ShowCaret();
  Second->HideCaret();
  Second->SetCaretPos(50, 50);
  Second->DestroyCaret();
  EXPECT_EQ(CaretState().Owner, First);
  EXPECT_TRUE(CaretState().Shown());
  EXPECT_EQ(CaretState().X, 5);
  EXPECT_EQ(CaretState().Y, 6);
  First->DestroyCaret();
  EXPECT_EQ(CaretState().Owner, nullptr);
  EXPECT_FALSE(CaretState().Shown());
}

TEST_F(CaretTest, AnotherWindowsCaretReplacesTheFirst) {
  First->CreateCaret(1, 16);
  First->ShowCaret();
  Second->CreateCaret(1, 12);
  EXPECT_EQ(CaretState().Owner, Second);
  EXPECT_EQ(CaretState().Height, 12);
  EXPECT_FALSE(CaretState().Shown());
  First->ShowCaret();  // no longer the owner
  EXPECT_FALSE(CaretState().Shown());
}

TEST_F(CaretTest, TheShownCaretIsDrawnInvertedOverTheImage) {
  First->CreateCaret(1, 16);
  First->SetCaretPos(10, 5);
  EXPECT_EQ(Shot(First).pixel(10, 10), Rgb(clWhite));  // created hidden
  First->ShowCaret();
  QImage Shown = Shot(First);
  for (int Y = 5; Y < 21; ++Y) EXPECT_EQ(Shown.pixel(10, Y), qRgb(0, 0, 0)) << Y;
  EXPECT_EQ(Shown.pixel(11, 10), Rgb(clWhite));
  EXPECT_EQ(Shown.pixel(10, 21), Rgb(clWhite));
  EXPECT_EQ(Shot(Second).pixel(10, 10), Rgb(clWhite));
  First->HideCaret();
  EXPECT_EQ(Shot(First).pixel(10, 10), Rgb(clWhite));
}

// The caret's pixel under the shown caret flips as it blinks; waits are
// generous, as only whether it blinks at all is judged.
class CaretBlinkTest : public CaretTest {
protected:
  void SetUp() override {
    CaretTest::SetUp();
    SavedFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    First->CreateCaret(1, 16);
    First->SetCaretPos(10, 5);
  }
  void TearDown() override {
    QGuiApplication::styleHints()->setCursorFlashTime(SavedFlashTime);
    CaretTest::TearDown();
  }
  bool CaretDrawn(int X = 10) const { return Shot(First).pixel(X, 10) == qRgb(0, 0, 0); }
  bool StaysDrawnFor(int Milliseconds, int X = 10) const {
    return !QTest::qWaitFor([this, X] { return !CaretDrawn(X); }, Milliseconds);
  }
  int SavedFlashTime = 0;
};

TEST_F(CaretBlinkTest, TheCaretBlinksAtTheDesktopsFlashTime) {
  QGuiApplication::styleHints()->setCursorFlashTime(60000);  // half a minute a phase
  First->ShowCaret();
  EXPECT_TRUE(CaretDrawn());
  EXPECT_TRUE(StaysDrawnFor(700));
  QGuiApplication::styleHints()->setCursorFlashTime(100);  // taken at once, by a caret already shown
  EXPECT_TRUE(QTest::qWaitFor([this] { return !CaretDrawn(); }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([this] { return CaretDrawn(); }, 3000));
}

TEST_F(CaretBlinkTest, ADesktopWithoutBlinkingKeepsTheCaretShown) {
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  First->ShowCaret();
  EXPECT_TRUE(StaysDrawnFor(1200));
  First->SetCaretPos(20, 5);  // moves restart the blink, which must not start one
  EXPECT_TRUE(CaretDrawn(20));
  EXPECT_TRUE(StaysDrawnFor(600, 20));
}

TEST_F(CaretTest, ADestroyedOwnerTakesItsCaretWithIt) {
  Second->CreateCaret(1, 16);
  Second->ShowCaret();
  delete Second;
  Second = nullptr;
  EXPECT_EQ(CaretState().Owner, nullptr);
  First->ShowCaret();  // harmless without a caret
  EXPECT_FALSE(CaretState().Shown());
}

}  // namespace
