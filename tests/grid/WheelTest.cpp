// The horizontal wheel, touchpad swipes and high-resolution wheels on a real
// grid: sideways by the vertical wheel's pixel rule, pixel deltas used as
// they come, fractions of a notch adding up to whole notches.
#include <QWheelEvent>

#include "GridTestSupport.h"
#include "PixelTestSupport.h"
#include "ScrollBarSupport.h"

namespace {

class WheelTest : public GridTest {
protected:
  // Ten columns of 80 pixels and 50 rows on a 300 x 200 client area: both
  // directions scroll.
  void SetUp() override {
    GridTest::SetUp();
    MakeGrid(10);
    Grid->SetRowCount(50);
    Flush();
  }

  // Angle is in Qt's terms: x grows to the left, y away from the user.
  void Send(QPoint Angle, QPoint Pixels = QPoint()) {
    QWidget* Client = Grid->ClientWidget();
    const QPointF At(50, 50);
    QWheelEvent E(At, Client->mapToGlobal(At), Pixels, Angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Client, &E);
  }
};

TEST_F(WheelTest, TheHorizontalWheelScrollsSidewaysByItsDeltaInPixels) {
  ASSERT_GT(Grid->MaxScrollX(), 300);
  Send({-120, 0});  // a notch to the right
  EXPECT_EQ(Grid->ScrollX(), 120);
  EXPECT_EQ(ScrollBarOf(Grid, SB_HORZ)->value(), 120);
  EXPECT_EQ(Grid->ScrollY(), 0);
  Send({-240, 0});
  Send({120, 0});
  EXPECT_EQ(Grid->ScrollX(), 240);
  Flush();
  EXPECT_TRUE(Grid->InvalidRegion().IsEmpty());
  Send({-7, 0});  // not snapped to anything
  EXPECT_EQ(Grid->ScrollX(), 247);
  // The band right of the gutter moved (header, cells and footer): only
  // inside it is anything painted, and then the grid shows what a fresh
  // paint shows.
  const TRegion Asked = Grid->InvalidRegion();
  EXPECT_FALSE(Asked.IsEmpty());
  EXPECT_TRUE(
      TRegion::Difference(Asked, TRegion(Rect(Grid->GutterPixels(), 0, Grid->ClientWidth(), Grid->ClientHeight())))
          .IsEmpty());
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());

  Send({-100000, 0});
  EXPECT_EQ(Grid->ScrollX(), Grid->MaxScrollX());
  Send({100000, 0});
  EXPECT_EQ(Grid->ScrollX(), 0);
}

TEST_F(WheelTest, ATouchpadScrollsByThePixelsItReportsOnBothAxes) {
  Send({-240, 96}, {-30, 12});  // a diagonal swipe: the pixels count, not the angle
  EXPECT_EQ(Grid->ScrollX(), 30);
  EXPECT_EQ(Grid->ScrollY(), 0);
  Send({0, -8}, {0, -1});
  Send({0, -40}, {0, -5});
  EXPECT_EQ(Grid->ScrollY(), 6);  // pixel by pixel, not whole rows
}

TEST_F(WheelTest, FractionsOfANotchAddUpToAWholeNotch) {
  for (int I = 0; I < 8; ++I) Send({0, -15});
  for (int I = 0; I < 4; ++I) Send({-30, 0});
  EXPECT_EQ(Grid->ScrollY(), 120);
  EXPECT_EQ(Grid->ScrollX(), 120);
}

TEST_F(WheelTest, ASidewaysScrollClosesTheEditorAsTheBarDoes) {
  Grid->Inplace().ShowEditor(0, 0);
  Send({-120, 0});
  EXPECT_FALSE(Grid->Inplace().Visible());
  EXPECT_FALSE(Grid->Editing());
}

}  // namespace
