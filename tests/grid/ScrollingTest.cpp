// Scrolling on the real widget: the Qt scroll bars' actions and thumb drags,
// wheel events sent to the client widget, bringing a cell into view, size
// changes, the areas each scroll asks to repaint and what it shows then.
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <set>

#include "InputTestSupport.h"
#include "ScrollBarSupport.h"

namespace {

struct TBarUpdate {
  int Bar, RangeMax, Pos;
  unsigned Mask;
  friend bool operator==(const TBarUpdate&, const TBarUpdate&) = default;
};

std::ostream& operator<<(std::ostream& Out, const TBarUpdate& U) {
  return Out << "{bar " << U.Bar << ", max " << U.RangeMax << ", pos " << U.Pos << ", mask " << U.Mask << "}";
}

// Records what the grid hands its scroll bars.
class TBarGrid : public TCountingGrid {
public:
  using TCountingGrid::TCountingGrid;
  std::vector<TBarUpdate> Updates;
  void UpdateScrollBar(int Bar, int RangeMax, int Pos, unsigned Mask) override {
    Updates.push_back({Bar, RangeMax, Pos, Mask});
    TCountingGrid::UpdateScrollBar(Bar, RangeMax, Pos, Mask);
  }
};

class ScrollingTest : public InputTest {
protected:
  void SetUp() override {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 640, 480);
    Bars = new TBarGrid(Form.get());
    Grid = Bars;
    Grid->SetParent(Form.get());
  }

  // A grid of Cols columns and Rows rows, shown and settled, with nothing
  // recorded and nothing left to repaint.
  void Make(int Cols, int Rows, int W = 300, int H = 200) {
    MakeGrid(Cols, W, H);
    Grid->SetRowCount(Rows);
    Settle();
  }

  void Settle() {
    Flush();
    ASSERT_TRUE(Grid->InvalidRegion().IsEmpty());
    Bars->Updates.clear();
    Paints = Grid->Paints;
  }

  void Wheel(int Delta, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QWidget* Client = Grid->ClientWidget();
    const QPointF At(50, 50);
    QWheelEvent E(At, Client->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton, Modifiers,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Client, &E);
  }

  TRegion FromX(int Left) const { return TRegion(Rect(Left, 0, Grid->ClientWidth(), Grid->ClientHeight())); }
  TRegion FromY(int Top) const { return TRegion(Rect(0, Top, Grid->ClientWidth(), Grid->ClientHeight())); }
  TRegion Whole() const { return FromX(0); }

  // A move asks to repaint only inside the band that moved (the pixels
  // already drawn move with it), and what the grid shows once that is
  // painted is what a fresh paint shows.
  void ExpectMovedWithin(const TRegion& Band) {
    const TRegion Asked = Grid->InvalidRegion();
    EXPECT_FALSE(Asked.IsEmpty());
    EXPECT_TRUE(TRegion::Difference(Asked, Band).IsEmpty());
    EXPECT_TRUE(ShowsWhatAFreshPaintShows());
  }

  // Nothing was handed to the bars, nothing is to be repainted, and no paint ran.
  void ExpectNoScroll() {
    EXPECT_TRUE(Bars->Updates.empty());
    EXPECT_TRUE(Grid->InvalidRegion().IsEmpty());
    Flush();
    EXPECT_EQ(Grid->Paints, Paints);
  }

  TBarGrid* Bars = nullptr;
  int Paints = 0;
};

bool SameRegion(const TRegion& A, const TRegion& B) { return TRegion::Xor(A, B).IsEmpty(); }

// ---------------------------------------------------------------------------
// The scroll bars

TEST_F(ScrollingTest, ThumbMovedTo50ScrollsTo36AndTheBarFollows) {
  Make(3, 50);
  QScrollBar* V = ScrollBarOf(Grid, SB_VERT);
  ASSERT_TRUE(V->isVisible());
  V->setSliderPosition(50);
  V->triggerAction(QAbstractSlider::SliderMove);
  EXPECT_EQ(Grid->ScrollY(), 36);
  EXPECT_EQ(Bars->Updates, (std::vector<TBarUpdate>{{SB_VERT, 0, 36, SIF_POS}}));
  EXPECT_EQ(V->value(), 36);
  EXPECT_EQ(V->sliderPosition(), 36);
  EXPECT_EQ(Grid->GetScrollInfo(SB_VERT).nPos, 36);
  ExpectMovedWithin(FromY(18));
}

// A real drag: every tracked position and the final one land on whole rows,
// and the thumb shows the grid's position.
TEST_F(ScrollingTest, DraggingTheThumbKeepsWholeRows) {
  Make(3, 200);
  QScrollBar* V = ScrollBarOf(Grid, SB_VERT);
  const QPoint Start = ScrollBarPart(V, QStyle::SC_ScrollBarSlider).center();
  QTest::mousePress(V, Qt::LeftButton, {}, Start);
  for (int Step = 1; Step <= 4; ++Step) {
    QTest::mouseMove(V, Start + QPoint(0, 7 * Step));
    EXPECT_EQ(Grid->ScrollY() % 18, 0);
    EXPECT_EQ(V->sliderPosition(), Grid->ScrollY());
  }
  QTest::mouseRelease(V, Qt::LeftButton, {}, Start + QPoint(0, 28));
  EXPECT_GT(Grid->ScrollY(), 0);
  EXPECT_EQ(Grid->ScrollY() % 18, 0);
  EXPECT_EQ(V->value(), Grid->ScrollY());
  EXPECT_EQ(Grid->GetScrollInfo(SB_VERT).nPos, Grid->ScrollY());
}

struct TActionCase {
  const char* Name;
  int Bar;
  QAbstractSlider::SliderAction Action;
  int Rows, Cols;
  int Start;     // position set before the action; -1: the maximum
  int Expected;  // -1: the maximum
};

class BarActions : public ScrollingTest, public ::testing::WithParamInterface<TActionCase> {};

// A move hands the bar its new position alone and moves the band under the
// header or right of the gutter; a code that moves nothing updates no bar
// and repaints nothing.
TEST_P(BarActions, MoveByTheirStepAndMoveTheBand) {
  const TActionCase& P = GetParam();
  Make(P.Cols, P.Rows);
  const bool Vert = P.Bar == SB_VERT;
  auto Pos = [&] { return Vert ? Grid->ScrollY() : Grid->ScrollX(); };
  const int Max = Vert ? Grid->MaxScrollY() : Grid->MaxScrollX();
  ASSERT_GT(Max, 0);
  const int Start = P.Start < 0 ? Max : P.Start;
  if (Vert)
    Grid->SetScrollY(Start);
  else
    Grid->SetScrollX(Start);
  ASSERT_EQ(Pos(), Start);
  Settle();

  ScrollBarOf(Grid, P.Bar)->triggerAction(P.Action);
  const int Expected = P.Expected < 0 ? Max : P.Expected;
  EXPECT_EQ(Pos(), Expected);
  EXPECT_EQ(ScrollBarOf(Grid, P.Bar)->value(), Expected);
  if (Expected == Start) {
    ExpectNoScroll();
  } else {
    EXPECT_EQ(Bars->Updates, (std::vector<TBarUpdate>{{P.Bar, 0, Expected, SIF_POS}}));
    ExpectMovedWithin(Vert ? FromY(Grid->HeaderHeight()) : FromX(Grid->GutterPixels()));
  }
}

using A = QAbstractSlider;
INSTANTIATE_TEST_SUITE_P(
    Codes, BarActions,
    ::testing::Values(TActionCase{"LineDown", SB_VERT, A::SliderSingleStepAdd, 50, 3, 0, 18},
                      TActionCase{"LineUp", SB_VERT, A::SliderSingleStepSub, 50, 3, 54, 36},
                      TActionCase{"LineUpAtTheTop", SB_VERT, A::SliderSingleStepSub, 50, 3, 0, 0},
                      TActionCase{"LineDownAtTheEnd", SB_VERT, A::SliderSingleStepAdd, 50, 3, -1, -1},
                      TActionCase{"PageDown", SB_VERT, A::SliderPageStepAdd, 50, 3, 0, 90},
                      TActionCase{"PageDownLimitedToTheEnd", SB_VERT, A::SliderPageStepAdd, 12, 3, 0, -1},
                      TActionCase{"PageUpLimitedToTheTop", SB_VERT, A::SliderPageStepSub, 50, 3, 54, 0},
                      TActionCase{"TopDoesNotMove", SB_VERT, A::SliderToMinimum, 50, 3, 90, 90},
                      TActionCase{"BottomDoesNotMove", SB_VERT, A::SliderToMaximum, 50, 3, 90, 90},
                      TActionCase{"LineRight", SB_HORZ, A::SliderSingleStepAdd, 5, 8, 0, 18},
                      TActionCase{"LineLeftLimitedToZero", SB_HORZ, A::SliderSingleStepSub, 5, 8, 5, 0},
                      TActionCase{"PageRightFromAnOddPosition", SB_HORZ, A::SliderPageStepAdd, 5, 8, 7, 97},
                      TActionCase{"PageRightLimitedToTheEnd", SB_HORZ, A::SliderPageStepAdd, 5, 8, -1, -1},
                      TActionCase{"LeftDoesNotMove", SB_HORZ, A::SliderToMinimum, 5, 8, 40, 40},
                      TActionCase{"RightDoesNotMove", SB_HORZ, A::SliderToMaximum, 5, 8, 40, 40}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TMessageCase {
  const char* Name;
  int Code, Pos, Expected;
};

class VerticalMessages : public ScrollingTest, public ::testing::WithParamInterface<TMessageCase> {};

// The codes Qt has no action for, and positions out of range: limited to the
// range, then snapped to a row.
TEST_P(VerticalMessages, LimitThenSnapToARow) {
  const TMessageCase& P = GetParam();
  Make(3, 50);
  ASSERT_EQ(Grid->MaxScrollY(), 720);  // 900 - 200 + 18 = 718, rounded up to whole rows
  Grid->SetScrollY(90);
  Settle();
  Grid->WMVScroll(P.Code, P.Pos);
  EXPECT_EQ(Grid->ScrollY(), P.Expected);
  if (P.Expected == 90) ExpectNoScroll();
}

INSTANTIATE_TEST_SUITE_P(Codes, VerticalMessages,
                         ::testing::Values(TMessageCase{"ThumbPosition", SB_THUMBPOSITION, 50, 36},
                                           TMessageCase{"ThumbTrackBeyondTheEnd", SB_THUMBTRACK, 5000, 720},
                                           TMessageCase{"ThumbTrackNegative", SB_THUMBTRACK, -40, 0},
                                           TMessageCase{"ThumbWithinTheSameRow", SB_THUMBTRACK, 107, 90},
                                           TMessageCase{"EndScroll", SB_ENDSCROLL, 500, 90},
                                           TMessageCase{"UnknownCode", 99, 500, 90}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Every scroll message hides the caret and the editor, also one that moves nothing.
TEST_F(ScrollingTest, EveryScrollMessageHidesTheCaretAndTheEditor) {
  Make(3, 50);
  Grid->SetScrollY(Grid->MaxScrollY());
  Grid->SetFocus();
  for (int Bar : {SB_VERT, SB_HORZ}) {
    SCOPED_TRACE(Bar);
    Grid->Inplace().ShowEditor(0, 0);
    ASSERT_TRUE(Grid->Inplace().Visible());
    Grid->ShowTypingCaret();
    ASSERT_TRUE(CaretShown);
    Settle();
    Bar == SB_VERT ? Grid->WMVScroll(SB_LINEDOWN, 0) : Grid->WMHScroll(SB_LINERIGHT, 0);
    EXPECT_FALSE(Grid->Inplace().Visible());
    EXPECT_FALSE(CaretShown);
    EXPECT_FALSE(Grid->Editing());
    ExpectNoScroll();
  }
}

// ---------------------------------------------------------------------------
// The wheel

TEST_F(ScrollingTest, WheelScrollsByItsDeltaInPixelsAndMovesTheRows) {
  Make(3, 50);
  Wheel(-120);
  Wheel(-80);
  ASSERT_EQ(Grid->ScrollY(), 200);
  Settle();
  Wheel(120);
  EXPECT_EQ(Grid->ScrollY(), 80);  // not a whole row
  EXPECT_EQ(Bars->Updates, (std::vector<TBarUpdate>{{SB_VERT, 0, 80, SIF_POS}}));
  EXPECT_EQ(ScrollBarOf(Grid, SB_VERT)->value(), 80);
  ExpectMovedWithin(FromY(18));

  Settle();
  Wheel(120, Qt::ShiftModifier);  // modifiers change nothing
  EXPECT_EQ(Grid->ScrollY(), 0);
  EXPECT_EQ(Grid->ScrollX(), 0);
}

TEST_F(ScrollingTest, WheelAtALimitChangesNothingAndLeavesTheEditorOpen) {
  Make(3, 50);
  Grid->SetScrollY(Grid->MaxScrollY());
  Grid->Inplace().ShowEditor(0, 0);
  Settle();
  Wheel(-120);
  EXPECT_EQ(Grid->ScrollY(), Grid->MaxScrollY());
  ExpectNoScroll();
  Wheel(120);
  EXPECT_EQ(Grid->ScrollY(), Grid->MaxScrollY() - 120);
  EXPECT_TRUE(Grid->Inplace().Visible());  // the wheel does not close the editor

  Grid->SetScrollY(0);
  Settle();
  Wheel(120);
  ExpectNoScroll();
}

// ---------------------------------------------------------------------------
// SetScrollX and SetScrollY

TEST_F(ScrollingTest, SetScrollLimitsSnapsAndAlwaysRepaintsOnAChange) {
  Make(8, 50);
  Grid->SetScrollY(100);
  EXPECT_EQ(Grid->ScrollY(), 90);
  EXPECT_EQ(Bars->Updates, (std::vector<TBarUpdate>{{SB_VERT, 0, 90, SIF_POS}}));
  ExpectMovedWithin(FromY(18));

  Settle();
  Grid->SetScrollX(1000000);
  EXPECT_EQ(Grid->ScrollX(), Grid->MaxScrollX());
  ExpectMovedWithin(FromX(20));

  // A value that limits to the present position still updates and repaints.
  Settle();
  Grid->SetScrollX(Grid->MaxScrollX() + 1);
  EXPECT_EQ(Bars->Updates, (std::vector<TBarUpdate>{{SB_HORZ, 0, Grid->MaxScrollX(), SIF_POS}}));
  EXPECT_TRUE(SameRegion(Grid->InvalidRegion(), FromX(20)));

  // The same value does nothing.
  Settle();
  Grid->SetScrollX(Grid->ScrollX());
  Grid->SetScrollY(Grid->ScrollY());
  ExpectNoScroll();
}

// ---------------------------------------------------------------------------
// ScrollIntoView

struct TIntoViewCase {
  const char* Name;
  std::vector<int> Widths;
  int ClientWidth, Rows;
  int StartX, StartY;
  int Col, Row;
  int ExpectedX, ExpectedY;  // -1: the maximum
};

class IntoView : public ScrollingTest, public ::testing::WithParamInterface<TIntoViewCase> {};

TEST_P(IntoView, ScrollsTheCellIntoView) {
  const TIntoViewCase& P = GetParam();
  MakeGrid(int(P.Widths.size()), P.ClientWidth, 200);
  for (std::size_t C = 0; C < P.Widths.size(); ++C) Col(int(C))->SetWidth(P.Widths[C]);
  Grid->SetRowCount(P.Rows);
  Grid->SetScrollX(P.StartX);
  Grid->SetScrollY(P.StartY);
  ASSERT_EQ(Grid->ScrollX(), P.StartX);
  ASSERT_EQ(Grid->ScrollY(), P.StartY);
  Settle();

  Grid->ScrollIntoView(P.Col, P.Row);
  const int X = P.ExpectedX < 0 ? Grid->MaxScrollX() : P.ExpectedX;
  const int Y = P.ExpectedY < 0 ? Grid->MaxScrollY() : P.ExpectedY;
  EXPECT_EQ(Grid->ScrollX(), X);
  EXPECT_EQ(Grid->ScrollY(), Y);
  const bool MovedX = X != P.StartX, MovedY = Y != P.StartY;
  std::vector<TBarUpdate> Expected;
  if (MovedX) Expected.push_back({SB_HORZ, 0, X, SIF_POS});
  if (MovedY) Expected.push_back({SB_VERT, 0, Y, SIF_POS});
  EXPECT_EQ(Bars->Updates, Expected);
  // One axis moves its band; both at once repaint the whole grid.
  if (MovedX && MovedY)
    EXPECT_TRUE(SameRegion(Grid->InvalidRegion(), Whole()));
  else if (MovedX)
    ExpectMovedWithin(FromX(20));
  else if (MovedY)
    ExpectMovedWithin(FromY(18));
  else
    ExpectNoScroll();
}

const std::vector<int> Eighty3{80, 80, 80};
const std::vector<int> Eighty6{80, 80, 80, 80, 80, 80};

INSTANTIATE_TEST_SUITE_P(
    Cells, IntoView,
    ::testing::Values(
        // Vis = (200 - 18) div 18 - 1 = 9: row 20 becomes the last row that fits.
        TIntoViewCase{"RowBelowBecomesTheLastThatFits", Eighty3, 300, 30, 0, 0, 0, 20, 0, 198},
        TIntoViewCase{"RowAboveBecomesTheTopRow", Eighty3, 300, 30, 0, 108, 0, 3, 0, 54},
        TIntoViewCase{"VisibleRowStays", Eighty3, 300, 30, 0, 108, 0, 8, 0, 108},
        TIntoViewCase{"ColumnLeftOfTheCellArea", Eighty6, 300, 5, 150, 0, 1, 0, 80, 0},
        // Old + R - client width + 1: 0 + 420 - 300 + 1.
        TIntoViewCase{"ColumnRightOfTheClient", Eighty6, 300, 5, 0, 0, 4, 0, 121, 0},
        TIntoViewCase{"ColumnRightLimitedToTheMaximum", Eighty6, 300, 5, 0, 0, 5, 0, -1, 0},
        // A column wider than the cell area that fills it (content x 50 to 350
        // at ScrollX 100) is in view: applying both edge rules would move it to
        // 121, and from there back to 100, on every call.
        TIntoViewCase{"WideColumnFillingTheAreaStays", {50, 300, 80}, 200, 5, 100, 0, 1, 0, 100, 0},
        // Starting inside the area it shows its end (0 + 370 - 200 + 1), ending
        // inside it shows its start, as a narrower column would.
        TIntoViewCase{"WideColumnStartingInsideShowsItsEnd", {50, 300, 80}, 200, 5, 0, 0, 1, 0, 171, 0},
        TIntoViewCase{"WideColumnEndingInsideShowsItsStart", {50, 300, 80}, 200, 5, 250, 0, 1, 0, 50, 0},
        // A column exactly as wide as the area (180) ends one pixel short of
        // the client's edge (0 + 250 - 200 + 1), its first pixel under the
        // gutter; the next call leaves it there rather than moving it back.
        TIntoViewCase{"ColumnAsWideAsTheAreaShowsItsEnd", {50, 180, 80}, 200, 5, 0, 0, 1, 0, 51, 0},
        TIntoViewCase{"ColumnAsWideAsTheAreaStays", {50, 180, 80}, 200, 5, 51, 0, 1, 0, 51, 0},
        TIntoViewCase{"ColumnAsWideAsTheAreaFillingItStays", {50, 180, 80}, 200, 5, 50, 0, 1, 0, 50, 0},
        TIntoViewCase{"BothAxesAtOnce", Eighty6, 300, 30, 0, 0, 5, 20, -1, 216},
        TIntoViewCase{"EverythingFits", Eighty3, 300, 5, 0, 0, 2, 4, 0, 0},
        TIntoViewCase{"EverythingFitsWhateverTheCell", Eighty3, 300, 5, 0, 0, 2, 400, 0, 0},
        TIntoViewCase{"NoColumn", Eighty6, 300, 30, 40, 90, -1, 25, 40, 90},
        TIntoViewCase{"NoRow", Eighty6, 300, 30, 40, 90, 5, -1, 40, 90}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The two-axis move stores what it computed; for a row beyond the last one
// that would lie past the range, so the positions are kept within it.
TEST_F(ScrollingTest, TwoAxisMoveStaysWithinTheRange) {
  Make(6, 30);
  Grid->ScrollIntoView(5, 500);
  EXPECT_EQ(Grid->ScrollX(), Grid->MaxScrollX());
  EXPECT_EQ(Grid->ScrollY(), Grid->MaxScrollY());
  EXPECT_EQ(ScrollBarOf(Grid, SB_VERT)->value(), Grid->ScrollY());

  Grid->ScrollIntoView(0, -40);  // a row above the first: the top
  EXPECT_EQ(Grid->ScrollX(), 0);
  EXPECT_EQ(Grid->ScrollY(), 0);
}

// The last rows of a grid taller than the int range lie beyond the last
// position: bringing one into view, as every keystroke typed into it does,
// moves nothing and repaints nothing once the view is at that position.
TEST_F(ScrollingTest, IntoViewOfARowBeyondTheLastPositionRepaintsNothing) {
  Make(3, 2'000'000'000);
  Grid->ScrollIntoView(0, 1'999'999'999);
  ASSERT_EQ(Grid->ScrollY(), Grid->MaxScrollY());
  Settle();
  Grid->ScrollIntoView(0, 1'999'999'999);
  ExpectNoScroll();
}

// Where the cell area is lower than one row, no row fits below the header;
// bringing a row into view twice must still move the view once at most.
TEST_F(ScrollingTest, IntoViewTwiceMovesOnceWhenNoRowFitsTheCellArea) {
  struct TCase {
    const char* Name;
    int RowHeight, Height;
  };
  for (const TCase C :
       {TCase{"RowsTallerThanTheCellArea", 150, 200}, TCase{"ClientBarelyTallerThanTheHeader", 18, 30}}) {
    Make(3, 8, 300, C.Height);
    Grid->SetDefRowHeight(C.RowHeight);
    for (int Row : {0, 3, 7}) {
      Grid->ScrollIntoView(0, Row);
      const int Y = Grid->ScrollY();
      Grid->ScrollIntoView(0, Row);
      EXPECT_EQ(Grid->ScrollY(), Y) << C.Name << ", row " << Row;
    }
  }
}

// ---------------------------------------------------------------------------
// What a move shows: the pixels that moved and the strip painted after it

class MovedPixels;

struct TMovedCase {
  const char* Name;
  std::function<void(MovedPixels&)> Setup;
  std::function<void(TvxSmartGrid*)> Move;
};

void PrintTo(const TMovedCase& C, std::ostream* Out) { *Out << C.Name; }

class MovedPixels : public ScrollingTest, public ::testing::WithParamInterface<TMovedCase> {
public:
  using InputTest::Click;
  using ScrollingTest::Make;
  using GridTest::Col;
  using GridTest::Grid;
};

// Everything that differs from a fresh paint is a fault, the fill handle
// included: a move that leaves it at another corner than a fresh paint
// would is one too.
TEST_P(MovedPixels, ShowWhatAFreshPaintShows) {
  GetParam().Setup(*this);
  Flush();
  GetParam().Move(Grid);
  EXPECT_TRUE(ShowsWhatAFreshPaintShows(true));
}

void LineDown(TvxSmartGrid* G) { G->WMVScroll(SB_LINEDOWN, 0); }
void LineRight(TvxSmartGrid* G) { G->WMHScroll(SB_LINERIGHT, 0); }

INSTANTIATE_TEST_SUITE_P(
    Moves, MovedPixels,
    ::testing::Values(
        TMovedCase{"LineDownAboveTheFooter",
                   [](MovedPixels& T) {
                     T.Make(6, 50);
                     T.Grid->SetShowFooter(true);
                     T.Grid->SetGutterKind(gkNumber);
                   },
                   LineDown},
        // At the end the slot below the last whole row is left empty (here
        // 17 pixels high); the wheel reaches the end by one pixel, moves
        // within it, and the bar leaves it by a row.
        TMovedCase{"WheelOntoTheEnd",
                   [](MovedPixels& T) {
                     T.Make(3, 50, 300, 215);
                     T.Grid->SetScrollY(T.Grid->MaxScrollY() - 18);
                   },
                   [](TvxSmartGrid* G) { G->WMMouseWheel(-1, {}, Point(0, 0)); }},
        TMovedCase{"WheelWithinTheEnd",
                   [](MovedPixels& T) {
                     T.Make(3, 50);
                     T.Grid->SetScrollY(T.Grid->MaxScrollY() - 18);
                     T.Grid->WMMouseWheel(-12, {}, Point(0, 0));
                   },
                   [](TvxSmartGrid* G) { G->WMMouseWheel(-3, {}, Point(0, 0)); }},
        TMovedCase{"LineUpFromTheEnd",
                   [](MovedPixels& T) {
                     T.Make(3, 50);
                     T.Grid->SetScrollY(T.Grid->MaxScrollY());
                   },
                   [](TvxSmartGrid* G) { G->WMVScroll(SB_LINEUP, 0); }},
        // The footer's filler below it reaches to the client's right edge and stays.
        TMovedCase{"SidewaysAboveTheFootersFiller",
                   [](MovedPixels& T) {
                     T.Make(8, 50);
                     T.Grid->SetShowFooter(true);
                     T.Grid->SetFlat(false);
                   },
                   LineRight},
        // Without a gutter the corners' inner edges lie on the first pixel column.
        TMovedCase{"SidewaysWithoutAGutter",
                   [](MovedPixels& T) {
                     T.Make(8, 50);
                     T.Grid->SetGutterKind(gkNone);
                     T.Grid->SetShowFooter(true);
                     T.Grid->SetScrollX(60);
                   },
                   [](TvxSmartGrid* G) { G->WMHScroll(SB_PAGEUP, 0); }},
        TMovedCase{"DownWithoutAHeader",
                   [](MovedPixels& T) {
                     T.Make(3, 50);
                     T.Grid->SetHeaderLine(0);
                     ASSERT_EQ(T.Grid->HeaderHeight(), 0);
                   },
                   [](TvxSmartGrid* G) { G->WMMouseWheel(-7, {}, Point(0, 0)); }},
        // A row chosen by the gutter draws the handle at its bottom-left
        // corner once; the move's paint puts it back at the bottom-right.
        TMovedCase{"WheelAfterARowWasChosenByTheGutter",
                   [](MovedPixels& T) {
                     T.Make(3, 50);
                     T.Click(QPoint(T.Grid->GutterPixels() / 2, T.Grid->HeaderHeight() + 27));
                   },
                   [](TvxSmartGrid* G) { G->WMMouseWheel(-20, {}, Point(0, 0)); }},
        TMovedCase{"DownWithThePointerAtTheCurrentRow",
                   [](MovedPixels& T) {
                     T.Make(3, 50);
                     T.Grid->SetGutterKind(gkPointer);
                   },
                   [](TvxSmartGrid* G) { G->WMVScroll(SB_PAGEDOWN, 0); }},
        TMovedCase{"PageDownOfADisabledGrid",
                   [](MovedPixels& T) {
                     T.Make(3, 50);
                     T.Grid->SetEnabled(false);
                   },
                   [](TvxSmartGrid* G) { G->WMVScroll(SB_PAGEDOWN, 0); }},
        TMovedCase{"SidewaysOverColumnsOfNegativeAndZeroWidth",
                   [](MovedPixels& T) {
                     T.Make(8, 50);
                     T.Col(2)->SetWidth(-20);
                     T.Col(3)->SetWidth(0);
                     T.Grid->SetShowFooter(true);
                   },
                   LineRight},
        TMovedCase{"RowsOnePixelHigh",
                   [](MovedPixels& T) {
                     T.Make(3, 500);
                     T.Grid->SetDefRowHeight(0);
                   },
                   [](TvxSmartGrid* G) { G->WMMouseWheel(-7, {}, Point(0, 0)); }},
        // A program that moves the view while a cell's repaint is pending.
        TMovedCase{"MoveWhileACellWaitsForItsRepaint",
                   [](MovedPixels& T) {
                     T.Make(3, 50);
                     T.Grid->SetSelectionColor(clYellow);
                   },
                   [](TvxSmartGrid* G) {
                     G->Columns()[1]->SetColor(clAqua);
                     G->SetScrollY(54);
                     G->SetScrollX(30);
                   }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The owner-draw event is raised for the cells painted: after one line, the
// rows that came into view at the bottom.
TEST_F(ScrollingTest, ALineRaisesTheCellEventForTheRowsThatCameIntoViewOnly) {
  Make(3, 50);
  std::set<int> Rows;
  Grid->OnDrawCell = [&Rows](TObject*, TCanvas*, int, int Row, TRect, bool&) { Rows.insert(Row); };
  Grid->WMVScroll(SB_LINEDOWN, 0);
  Flush();
  // Rows 1 to 10 show below the header at 18 pixels a row in 182 pixels;
  // only 10 and the new 11 reach the strip of 18 pixels at the bottom.
  EXPECT_EQ(Rows, (std::set<int>{10, 11}));
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// ---------------------------------------------------------------------------
// Size changes

TEST_F(ScrollingTest, SizeChangeLaysOutBringsTheCurrentCellIntoViewAndRepaintsAll) {
  Make(6, 50);
  Grid->SetScrollY(Grid->MaxScrollY());
  Grid->SetScrollX(Grid->MaxScrollX());
  Settle();
  const int Layouts = Grid->Layouts;
  Grid->SetBounds(0, 0, 260, 150);
  EXPECT_GT(Grid->Layouts, Layouts);
  EXPECT_EQ(Grid->CurCol(), 0);
  EXPECT_EQ(Grid->CurRow(), 0);
  EXPECT_EQ(Grid->ScrollX(), 0);
  EXPECT_EQ(Grid->ScrollY(), 0);
  EXPECT_TRUE(SameRegion(Grid->InvalidRegion(), Whole()));
}

TEST_F(ScrollingTest, SizeChangeWithoutColumnsOnlyLaysOut) {
  Make(0, 50);
  Settle();
  const int Layouts = Grid->Layouts;
  Grid->SetBounds(0, 0, 260, 150);
  EXPECT_EQ(Grid->Layouts, Layouts + 1);
  EXPECT_TRUE(Bars->Updates.empty());  // the layout stops before the bars: no visible column
  EXPECT_EQ(Grid->ScrollX(), 0);
  EXPECT_EQ(Grid->ScrollY(), 0);
}

}  // namespace
