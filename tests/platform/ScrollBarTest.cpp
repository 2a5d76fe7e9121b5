// The standard scroll bars of a window: user actions on the real QScrollBar
// arrive as scroll messages, the bar shows only what the control sets, and
// showing or hiding a bar changes the client size at once.
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <memory>
#include <string>

#include "ScrollBarSupport.h"
#include "ShownPixels.h"
#include "WindowTestSupport.h"

namespace {

// The tests drive the real QScrollBar widgets through Qt and compare them with what the probe
// records: Scrolls for scroll messages, Sizes for size notices and WheelDeltas for the wheel.
// Those records keep growing, so tests that count entries clear them first where earlier steps may
// have added some.
class ScrollBarTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    Probe = Add(10, 10, 200, 150, nullptr, true);
    // Shown only after the probe is in place, because Qt reports isVisible() as true only when the
    // parents are shown too.
    ShowForm();
  }

  TProbe* Probe = nullptr;
};

TEST_F(ScrollBarTest, WindowStartsWithTheBarsItsStyleAsksFor) {
  EXPECT_TRUE(Probe->ScrollBarVisible(SB_HORZ));
  EXPECT_TRUE(Probe->ScrollBarVisible(SB_VERT));
  // The thickness depends on the style, so it is read from the vertical bar; the checks below also
  // hold the horizontal bar to the same value.
  const int E = ScrollBarOf(Probe, SB_VERT)->width();
  EXPECT_EQ(Probe->ClientWidth(), 200 - E);
  EXPECT_EQ(Probe->ClientHeight(), 150 - E);
  EXPECT_EQ(Probe->ClientWidget()->size(), QSize(200 - E, 150 - E));
  EXPECT_TRUE(ScrollBarOf(Probe, SB_HORZ)->isVisible());
  // Each bar stops E short of the corner, so the square where they would meet belongs to neither.
  // With E = 16 the vertical bar is at (184, 0), 16 x 134, and the horizontal one at (0, 134), 184
  // x 16.
  EXPECT_EQ(ScrollBarOf(Probe, SB_VERT)->geometry(), QRect(200 - E, 0, E, 150 - E));
  EXPECT_EQ(ScrollBarOf(Probe, SB_HORZ)->geometry(), QRect(0, 150 - E, 200 - E, E));
}

TEST_F(ScrollBarTest, ActionsArriveAsScrollCodesAndTheBarDoesNotMoveByItself) {
  struct TCase {
    int Bar;
    QAbstractSlider::SliderAction Action;
    int Code;
  } Cases[] = {
      {SB_VERT, QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
      {SB_VERT, QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
      {SB_VERT, QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
      {SB_VERT, QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
      {SB_VERT, QAbstractSlider::SliderToMinimum, SB_TOP},
      {SB_VERT, QAbstractSlider::SliderToMaximum, SB_BOTTOM},
      {SB_HORZ, QAbstractSlider::SliderSingleStepSub, SB_LINELEFT},
      {SB_HORZ, QAbstractSlider::SliderPageStepAdd, SB_PAGERIGHT},
      {SB_HORZ, QAbstractSlider::SliderToMaximum, SB_RIGHT},
  };
  // No OnScroll handler is set here, so nothing answers the messages and any movement would be the
  // bar's own.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Code);
    // Set again for every case, at a position away from both ends, so that any of the actions
    // would visibly move a bar that followed Qt's default.
    Probe->SetBar(C.Bar, 500, 100);
    Probe->Scrolls.clear();
    ScrollBarOf(Probe, C.Bar)->triggerAction(C.Action);
    ASSERT_EQ(Probe->Scrolls.size(), 1u);
    // The position is 0 for these codes; only the thumb codes in the drag test below carry one.
    EXPECT_EQ(Probe->Scrolls[0], (TScrollMessage{C.Bar, C.Code, 0}));
    EXPECT_EQ(ScrollBarOf(Probe, C.Bar)->value(), 100);
    // Qt moves sliderPosition before it emits actionTriggered and copies it to value afterwards.
    // Both have to be back at 100, or the bar would drift from the control's position.
    EXPECT_EQ(ScrollBarOf(Probe, C.Bar)->sliderPosition(), 100);
    EXPECT_EQ(Probe->GetScrollInfo(C.Bar).nPos, 100);
  }
}

TEST_F(ScrollBarTest, TheBarShowsWhatTheHandlerSet) {
  Probe->SetBar(SB_VERT, 500, 100);
  // Runs inside triggerAction. The position it sets must also reach sliderPosition, since Qt takes
  // the value from there once the signal returns; otherwise Qt's own page step would replace 190.
  Probe->OnScroll = [this](int Bar, int Code, int) {
    if (Code == SB_PAGEDOWN) Probe->SetBarPos(Bar, 190);
  };
  ScrollBarOf(Probe, SB_VERT)->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(ScrollBarOf(Probe, SB_VERT)->value(), 190);
  EXPECT_EQ(ScrollBarOf(Probe, SB_VERT)->sliderPosition(), 190);
}

// Dragging the thumb tracks the dragged positions; the control snaps them to
// rows of 18 as a grid does, and the thumb follows the control, not the mouse.
TEST_F(ScrollBarTest, DraggingTheThumbTracksThenReportsThePositionAndTheEnd) {
  QScrollBar* B = ScrollBarOf(Probe, SB_VERT);
  Probe->SetBar(SB_VERT, 1000, 0);
  Probe->OnScroll = [this](int Bar, int Code, int Pos) {
    // Integer division rounds down to a row: 100 / 18 * 18 is 90. The thumb may therefore lag up
    // to 17 behind the position reported for the mouse.
    if (Code == SB_THUMBTRACK || Code == SB_THUMBPOSITION) Probe->SetBarPos(Bar, Pos / 18 * 18);
  };
  // Taken before the drag, while the thumb is still at 0; the later mouse points are offsets from
  // this fixed point, not from the moving thumb.
  const QPoint Start = ScrollBarPart(B, QStyle::SC_ScrollBarSlider).center();
  QTest::mousePress(B, Qt::LeftButton, {}, Start);
  QTest::mouseMove(B, Start + QPoint(0, 20));
  QTest::mouseMove(B, Start + QPoint(0, 40));
  QTest::mouseRelease(B, Qt::LeftButton, {}, Start + QPoint(0, 40));

  // At least one track message, then the final position and the end. The assertion also keeps the
  // N - 2 index below from wrapping around.
  ASSERT_GE(Probe->Scrolls.size(), 3u);
  const std::size_t N = Probe->Scrolls.size();
  // Starts below 0 so that a first tracked position of 0 would still count as an increase.
  int LastTrack = -1;
  // Covers all but the last two messages. Positions must rise strictly, so a move that repeats the
  // previous position, or falls back to the snapped one, fails here.
  for (std::size_t I = 0; I + 2 < N; ++I) {
    EXPECT_EQ(Probe->Scrolls[I].Code, SB_THUMBTRACK);
    EXPECT_GT(Probe->Scrolls[I].Pos, LastTrack);
    LastTrack = Probe->Scrolls[I].Pos;
  }
  // Ensures the drag went beyond the first row, so that the snapped value checked below is not
  // simply the starting 0.
  EXPECT_GT(LastTrack, 18);
  EXPECT_EQ(Probe->Scrolls[N - 2], (TScrollMessage{SB_VERT, SB_THUMBPOSITION, LastTrack}));
  EXPECT_EQ(Probe->Scrolls[N - 1], (TScrollMessage{SB_VERT, SB_ENDSCROLL, 0}));
  EXPECT_EQ(B->value(), LastTrack / 18 * 18);
  EXPECT_EQ(B->sliderPosition(), LastTrack / 18 * 18);
  // The control keeps the raw dragged position here although the bar stands at the snapped one: a
  // last track of 40 would leave nTrackPos at 40 and the bar at 36.
  EXPECT_EQ(Probe->GetScrollInfo(SB_VERT).nTrackPos, LastTrack);
}

TEST_F(ScrollBarTest, ClickingAnArrowScrollsALineThenEnds) {
  QScrollBar* B = ScrollBarOf(Probe, SB_HORZ);
  Probe->SetBar(SB_HORZ, 300, 50);
  // A click is a press and a release, which together must give exactly one line step and one end
  // message. Without a handler the bar stays at 50.
  QTest::mouseClick(B, Qt::LeftButton, {}, ScrollBarPart(B, QStyle::SC_ScrollBarAddLine).center());
  const std::vector<TScrollMessage> Expected = {{SB_HORZ, SB_LINERIGHT, 0}, {SB_HORZ, SB_ENDSCROLL, 0}};
  EXPECT_EQ(Probe->Scrolls, Expected);
  EXPECT_EQ(B->value(), 50);
}

TEST_F(ScrollBarTest, TheWheelOverABarGoesToTheWindow) {
  QScrollBar* B = ScrollBarOf(Probe, SB_VERT);
  Probe->SetBar(SB_VERT, 500, 100);
  const QPoint At(B->width() / 2, B->height() / 2);
  // An angle delta of 120 is one notch of a usual wheel. A plain QScrollBar would scroll itself on
  // this event, so the unchanged value shows that the window got it instead.
  QWheelEvent Wheel(At, B->mapToGlobal(At), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(B, &Wheel);
  EXPECT_EQ(Probe->WheelDeltas, std::vector<int>{120});
  EXPECT_TRUE(Probe->Scrolls.empty());
  EXPECT_EQ(B->value(), 100);
}

TEST_F(ScrollBarTest, RangeAndPositionAreSetSeparatelyAndPositionsStayInRange) {
  Probe->SetBar(SB_HORZ, 400, 30);
  TScrollInfo Range;
  // Only the range is applied, not the structure's nPos. The old position 30 no longer fits into 0
  // to 20 and is pulled back to 20.
  Range.fMask = SIF_RANGE;
  Range.nMax = 20;
  Probe->SetScrollInfo(SB_HORZ, Range, true);
  EXPECT_EQ(Probe->GetScrollInfo(SB_HORZ).nPos, 20);
  EXPECT_EQ(ScrollBarOf(Probe, SB_HORZ)->maximum(), 20);
  EXPECT_EQ(ScrollBarOf(Probe, SB_HORZ)->value(), 20);
  Probe->SetBarPos(SB_HORZ, -5);
  EXPECT_EQ(Probe->GetScrollInfo(SB_HORZ).nPos, 0);
  TScrollInfo PosOnly;
  PosOnly.fMask = SIF_POS;
  PosOnly.nMax = 999;  // ignored without SIF_RANGE
  PosOnly.nPos = 7;
  Probe->SetScrollInfo(SB_HORZ, PosOnly, true);
  EXPECT_EQ(Probe->GetScrollInfo(SB_HORZ).nMax, 20);
  EXPECT_EQ(ScrollBarOf(Probe, SB_HORZ)->value(), 7);
}

TEST_F(ScrollBarTest, HidingABarGrowsTheClientBeforeTheCallReturns) {
  const int E = ScrollBarOf(Probe, SB_VERT)->width();
  Probe->Sizes.clear();
  Probe->ShowScrollBar(SB_VERT, false);
  // Checked without running the event loop in between, so a size change that was merely posted
  // would fail. Only the width grows, as the horizontal bar still takes E from the height.
  ASSERT_EQ(Probe->Sizes.size(), 1u);
  EXPECT_EQ(Probe->Sizes[0], QSize(200, 150 - E));
  EXPECT_EQ(Probe->ClientWidget()->size(), QSize(200, 150 - E));
  EXPECT_FALSE(ScrollBarOf(Probe, SB_VERT)->isVisible());
  Probe->ShowScrollBar(SB_VERT, false);  // no change, no message
  EXPECT_EQ(Probe->Sizes.size(), 1u);
}

// A size handler that shows the other bar runs again inside the first
// ShowScrollBar, and the outer handler sees the final size afterwards.
TEST_F(ScrollBarTest, ASizeHandlerCanShowTheOtherBarInsideTheFirstChange) {
  const int E = ScrollBarOf(Probe, SB_VERT)->width();
  // Start without any bar, at a client size of 200 x 150, and drop the notices these two calls
  // cause.
  Probe->ShowScrollBar(SB_HORZ, false);
  Probe->ShowScrollBar(SB_VERT, false);
  Probe->Sizes.clear();
  std::vector<QSize> SeenAfterInner;
  Probe->OnSize = [&] {
    // This test ends the recursion: the inner ShowScrollBar calls the handler again, which then
    // finds the horizontal bar visible and does nothing.
    if (!Probe->ScrollBarVisible(SB_HORZ)) {
      Probe->ShowScrollBar(SB_HORZ, true);
      SeenAfterInner.emplace_back(Probe->ClientWidth(), Probe->ClientHeight());
    }
  };
  Probe->ShowScrollBar(SB_VERT, true);
  // One notice for each bar, outer first. With E = 16 that is 184 x 150 for the vertical bar and
  // then 184 x 134 for the horizontal one.
  const std::vector<QSize> Expected = {QSize(200 - E, 150), QSize(200 - E, 150 - E)};
  EXPECT_EQ(Probe->Sizes, Expected);
  EXPECT_EQ(SeenAfterInner, std::vector<QSize>{QSize(200 - E, 150 - E)});
  EXPECT_EQ(Probe->ClientWidget()->size(), QSize(200 - E, 150 - E));
  EXPECT_TRUE(ScrollBarOf(Probe, SB_HORZ)->isVisible());
  EXPECT_TRUE(ScrollBarOf(Probe, SB_VERT)->isVisible());
}

TEST_F(ScrollBarTest, ChangingTheSizeDeliversTheSizeMessageAtOnce) {
  const int E = ScrollBarOf(Probe, SB_VERT)->width();
  Probe->Sizes.clear();
  Probe->SetBounds(10, 10, 250, 150);
  EXPECT_EQ(Probe->Sizes, std::vector<QSize>{QSize(250 - E, 150 - E)});
  Probe->SetBounds(20, 30, 250, 150);  // a move alone is no size change
  EXPECT_EQ(Probe->Sizes.size(), 1u);
}

// A thumb the program moves shows on screen what a full repaint of the bar
// shows, in both of Qt's own styles and at any ratio (the ends and jumps
// longer than the thumb included); a move between the ends repaints the
// thumbs only where the style draws the rest of the bar the same.
TEST_F(ScrollBarTest, AMovedThumbShowsWhatAFullRepaintOfTheBarShows) {
  Probe->SetBounds(10, 10, 240, 280);
  TPaintRegions Painted;
  for (const char* Name : {"Fusion", "Windows"}) {
    // QWidget::setStyle does not take ownership, so this pointer must outlive the use of the style
    // by both bars.
    std::unique_ptr<QStyle> Style(QStyleFactory::create(Name));
    ASSERT_TRUE(Style) << Name;
    for (int Which : {SB_VERT, SB_HORZ}) {
      SCOPED_TRACE(std::string(Name) + (Which == SB_VERT ? ", vertical" : ", horizontal"));
      QScrollBar* B = ScrollBarOf(Probe, Which);
      B->setStyle(Style.get());
      B->installEventFilter(&Painted);
      Probe->SetBar(Which, 1000, 0);
      // Paints the bar at its starting position first, so that the regions collected afterwards
      // come from the moves alone.
      ShownPixels(B);
      for (int Pos : {1, 2, 40, 41, 500, 900, 999, 1000, 999, 998, 500, 499, 1, 0, 300, 301}) {
        Painted.Asked = QRegion();
        Probe->SetBarPos(Which, Pos);
        const QImage Moved = ShownPixels(B);
        // Copied before the full repaint below, which would add the whole bar to the region and
        // spoil the check at 301.
        const QRegion Asked = Painted.Asked;
        B->repaint();
        EXPECT_TRUE(SamePixels(Moved, ShownPixels(B))) << "at " << Pos;
        // The last move, 300 to 301, is a short one between the ends; some part of the bar must
        // have been left unpainted by it.
        if (Pos == 301 && std::string(Name) == "Fusion") {
          EXPECT_FALSE((QRegion(B->rect()) - Asked).isEmpty()) << "the whole bar was repainted";
        }
      }
      B->removeEventFilter(&Painted);
      // Back to the default style before Style is destroyed at the end of the outer loop; the bar
      // would otherwise keep a dangling pointer.
      B->setStyle(nullptr);
    }
  }
}

}  // namespace
