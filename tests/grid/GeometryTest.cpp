// The grid's geometry as a pure value, without a form or a window: the
// rectangles, the hit tests, the visible ranges and the scroll targets that
// painting, scrolling and the mouse all ask.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Geometry.h"
#include "GridTestSupport.h"  // how rectangles and points print
#include "LayoutPass.h"
#include "RandomSupport.h"

namespace {

// Checks TGridGeometry's pixel arithmetic against numbers worked out by hand and, at the end,
// against random layouts. TColumns hands fixed column extents to TColumnPositions, and the two
// fixtures fill a TGridLayout by hand; a test sets the scroll fields first and then asks
// Geometry() for the value to question. Many tests are a table of cases run by one loop, which
// prints the case's name or point on failure. The Geometry tests freeze nothing, the
// FrozenGeometry tests start from one frozen column and two frozen rows, and the random test takes
// its layouts from LayoutPass.
class TColumns : public TColumnSource {
public:
  explicit TColumns(std::vector<TColumnExtent> E) : Extents(std::move(E)) {}
  int ColumnCount() const override { return int(Extents.size()); }
  TColumnExtent ColumnExtent(int I) const override { return Extents[std::size_t(I)]; }
  std::vector<TColumnExtent> Extents;
};

// Three visible columns of 80 (the middle one hidden when asked), a gutter of
// 20, one header line, rows of 18, a 300 x 200 client without bars.
struct TFixture {
  // Members are initialised in the order they are declared, so Columns must stay above Positions,
  // which takes its address, and both above Layout, whose widths the body reads from Positions.
  explicit TFixture(bool HideMiddle = false, int RowCount = 10)
      : Columns({{80, true, true}, {80, !HideMiddle, true}, {80, true, false}}), Positions(&Columns),
        Rows(RowCount) {
    Layout.GutterPixels = 20;
    Layout.HeaderHeight = 18;
    // The left edge of a column 3 that does not exist is the width of the three before it: 240, or
    // 160 with the middle one hidden, because a hidden column takes no room.
    Layout.ColumnsWidth = Positions.Left(3);
    // The product is taken in long long and then cut to INT_MAX, because a test passes INT_MAX
    // rows and 18 times that does not fit an int. The sum for UsedHeight starts from 18LL for the
    // same reason.
    Layout.RowsHeight = int(std::min<long long>(INT_MAX, RowCount * 18LL));
    Layout.UsedWidth = std::min(300, 20 + Layout.ColumnsWidth);
    Layout.UsedHeight = int(std::min<long long>(200, 18LL + Layout.RowsHeight));
    // The cell area runs to the client's edges even where the cells end sooner: ten rows of three
    // columns use 260 x 198 of the 300 x 200, which leaves the tests a strip past the last column
    // and the last row.
    Layout.CellArea = Rect(20, 18, 300, 200);
  }
  TGridGeometry Geometry() const { return TGridGeometry(Layout, Positions, Rows, 18, 20, false); }

  TColumns Columns;
  TColumnPositions Positions;
  TGridLayout Layout;
  int Rows;
};

// A cell's rectangle starts one pixel before its content, on the grid line it shares with its
// neighbour. Cell (1, 2) has content x 80 to 160 and y 36 to 54, hence (79, 35, 160, 54). The
// client adds the gutter less ScrollX, 20 - 30 = -10, and the header less ScrollY, 18 - 36 = -18,
// giving (69, 17, 150, 36). The text area is that cell less 4 pixels at each side and 2 at top and
// bottom.
TEST(Geometry, RectanglesIncludeTheGridLineOnEverySide) {
  TFixture F;
  F.Layout.ScrollX = 30;
  F.Layout.ScrollY = 36;
  const TGridGeometry G = F.Geometry();
  struct {
    const char* Name;
    TRect Got, Expected;
  } Cases[] = {
      {"cell (1, 2) in content", G.CellRect(1, 2), Rect(79, 35, 160, 54)},
      {"no cell", G.CellRect(-1, 3), Rect(0, 0, 0, 0)},
      {"cell (1, 2) in the client", G.CellClientRect(1, 2), Rect(69, 17, 150, 36)},
      {"a range", G.RangeClientRect(Rect(0, 2, 1, 3)), Rect(-11, 17, 150, 54)},
      {"a header block moves with ScrollX only", G.HeaderBlockRect(Rect(1, 0, 2, 0)), Rect(69, -1, 230, 18)},
      {"the header corner", G.HeaderCornerRect(), Rect(-1, -1, 20, 18)},
      {"a gutter block moves with ScrollY only", G.GutterBlockRect(2), Rect(-1, 17, 20, 36)},
      {"the text area", TGridGeometry::CellTextArea(Rect(69, 17, 150, 36)), Rect(73, 19, 146, 34)},
  };
  for (const auto& C : Cases) EXPECT_EQ(C.Got, C.Expected) << C.Name;

  // The hidden column's two edges both fall on content x 80, so only the shared grid line, 79 to
  // 80, is left of its rectangle.
  TFixture Hidden(true);
  EXPECT_EQ(Hidden.Geometry().CellRect(1, 0), Rect(79, -1, 80, 18)) << "a hidden column has no inner width";
}

// The handle is a 6 x 6 square on the selection's frame: centred on its
// bottom-right corner, or inside the frame at the top-right (whole columns)
// or the bottom-left (whole rows); it moves with the view.
TEST(Geometry, FillHandleSitsAtTheCornerOfTheSelectionsFrame) {
  TFixture F;
  TFixture Scrolled;
  Scrolled.Layout.ScrollX = 30;
  Scrolled.Layout.ScrollY = 36;
  // Cell (1, 1) ends at client (180, 54), so a handle centred there is 177 to 183 by 51 to 57. For
  // a whole row the handle starts 2 pixels inside the frame's left edge, 19 + 2 = 21, and is still
  // centred on the bottom edge; for a whole column it starts 2 pixels below the top, 17 + 2 = 19,
  // and is centred on the right edge. A corner value that is none of the three, here 7, gives the
  // bottom-right place.
  struct {
    const char* Name;
    const TFixture& Fixture;
    TRect Range;
    unsigned char Corner;
    TRect Expected;
  } Cases[] = {
      {"one cell, bottom-right", F, Rect(1, 1, 1, 1), HandleCorner::BottomRight, Rect(177, 51, 183, 57)},
      {"a row, bottom-left", F, Rect(0, 2, 2, 2), HandleCorner::BottomLeft, Rect(21, 69, 27, 75)},
      {"a column, top-right", F, Rect(1, 0, 1, 4), HandleCorner::TopRight, Rect(177, 19, 183, 25)},
      {"scrolled", Scrolled, Rect(1, 1, 1, 1), HandleCorner::BottomRight, Rect(147, 15, 153, 21)},
      {"no corner of its own: bottom-right", F, Rect(1, 1, 1, 1), 7, Rect(177, 51, 183, 57)},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(C.Fixture.Geometry().FillHandleRect(C.Range, C.Corner), C.Expected) << C.Name;

  // The last row's bottom edge is about 18 times INT_MAX, so the sum has to be cut before it
  // becomes an int; a wrapped value could land the handle inside the view.
  TFixture Tall(false, INT_MAX);
  EXPECT_EQ(Tall.Geometry().FillHandleRect(Rect(0, INT_MAX - 1, 0, INT_MAX - 1), HandleCorner::BottomRight).Bottom,
            INT_MAX)
      << "a handle far below the view saturates";
}

// Columns and rows treat their edges differently. A column owns the pixels after its left boundary
// up to and including its right one, so x 100, content 80, is still column 0. A row owns its first
// pixel but not the one after its last, so y 18 is row 0 and y 198 is no row. ColumnAtX and RowAtY
// can answer -1, while CellAtPos always moves the point to the nearest cell.
TEST(Geometry, HitTestsGiveBoundariesToTheLeftColumnAndClampCells) {
  TFixture F;
  const TGridGeometry G = F.Geometry();
  EXPECT_EQ(G.ColumnAtX(20), -1) << "the left edge line of the first column";
  EXPECT_EQ(G.ColumnAtX(21), 0);
  EXPECT_EQ(G.ColumnAtX(100), 0) << "the boundary belongs to the left column";
  EXPECT_EQ(G.ColumnAtX(101), 1);
  EXPECT_EQ(G.ColumnAtX(299), 2) << "past the last column: the last";
  EXPECT_EQ(G.RowAtY(17), -1);
  EXPECT_EQ(G.RowAtY(18), 0);
  EXPECT_EQ(G.RowAtY(18 + 10 * 18), -1) << "below the last row";
  EXPECT_EQ(G.CellAtPos(5, 5), Point(0, 0)) << "in the corner: the first cell";
  EXPECT_EQ(G.CellAtPos(1000, 1000), Point(2, 9)) << "beyond both edges: the last cell";
  EXPECT_EQ(G.CellAtPos(-1000, -1000), Point(0, 0));
}

// The order in which zones win shows in the table: the handle beats the cell under it, and a
// border, met a pixel to either side of its boundary, beats both cell and header. The edge lines
// at x 20 and y 18 belong to no zone, although RowAtY(18) is row 0. Column 2 has its last flag
// false, so its border still names the column but the zone is None.
TEST(Geometry, ZonesByTheirPixels) {
  TFixture F;
  const TGridGeometry G = F.Geometry();
  const TRect Handle = Rect(150, 60, 156, 66);
  struct {
    int X, Y;
    THitZone Zone;
    int Border;
  } Cases[] = {
      {5, 5, THitZone::Corner, -1},       {5, 40, THitZone::Gutter, -1},
      {60, 5, THitZone::Header, -1},      {60, 40, THitZone::Cell, -1},
      {20, 40, THitZone::None, -1},       {60, 18, THitZone::None, -1},
      {99, 40, THitZone::Border, 0},      {101, 5, THitZone::Border, 0},
      {180, 40, THitZone::Border, 1},     {260, 40, THitZone::None, 2},  // column 2 cannot be resized
      {152, 62, THitZone::FillHandle, -1}, {290, 40, THitZone::None, -1},
      {60, 18 + 10 * 18 + 1, THitZone::None, -1},
  };
  for (const auto& C : Cases) {
    const THit Hit = G.HitZone(C.X, C.Y, Handle, true);
    EXPECT_EQ(Hit.Zone, C.Zone) << C.X << ", " << C.Y;
    EXPECT_EQ(Hit.BorderColumn, C.Border) << C.X << ", " << C.Y;
  }
  // The same point was the border of column 0 in the table; only the last argument differs.
  EXPECT_EQ(G.HitZone(99, 40, Handle, false).Zone, THitZone::Cell) << "no borders under automatic widths";
  // With the middle column hidden, columns 0 and 1 both end at client x 100. The answer must be 0,
  // or a resize would go to a column that cannot be seen.
  TFixture Hidden(true);
  EXPECT_EQ(Hidden.Geometry().HitZone(100, 40, NoRange, true).BorderColumn, 0)
      << "a hidden column has no border: the shared edge is its visible neighbour's";
}

// Last is the last row itself, while EndCol is one past the last column, so loops over the two
// need different end tests. Scrolled by 180, the 182 pixels of the cell area show content y 180 to
// 362, rows 10 to 20, and one more on each side makes 9 to 21.
TEST(Geometry, VisibleRangesReachExactlyWhatCanShow) {
  TFixture F(false, 1000);
  F.Layout.ScrollY = 180;
  F.Layout.ScrollX = 85;
  const TGridGeometry G = F.Geometry();
  int First = 0, Last = 0;
  G.VisibleRows(F.Layout.CellArea, First, Last);
  // One row beyond each edge of those that show: their grid lines may reach in.
  EXPECT_EQ(First, 9);
  EXPECT_EQ(Last, 21);
  int FirstCol = 0, EndCol = 0;
  G.ColumnsReaching(20, 300, FirstCol, EndCol);
  EXPECT_EQ(FirstCol, 0);
  EXPECT_EQ(EndCol, 3);
  // Client x 150 now means content x 150 - 20 + 170 = 300, past the last column's end at 240, and
  // the range still starts at column 1.
  F.Layout.ScrollX = 170;
  F.Positions.Invalidate();
  F.Geometry().ColumnsReaching(150, 300, FirstCol, EndCol);
  EXPECT_EQ(FirstCol, 1);
}

// The axes a target moves, and where to along each of them.
::testing::AssertionResult TargetIs(const TScrollTarget& T, bool Horz, bool Vert, long long X, long long Y) {
  // An axis that does not move is compared by its flag alone, so the 0 the tables give for its
  // position is only a filler.
  if (T.Horz != Horz || T.Vert != Vert || (Horz && T.X != X) || (Vert && T.Y != Y))
    return ::testing::AssertionFailure() << "moves " << T.Horz << T.Vert << " to " << T.X << ", " << T.Y;
  return ::testing::AssertionSuccess();
}

// Vertical targets are whole rows. Row 20 ends at content y 378 and the area below the header is
// 182 high, so the scroll must be at least 196, which goes up to the next row start, 198; rows 11
// to 20 then show in full. A row above the view goes to its own start, 3 * 18 = 54, and a column
// to the left goes to its left edge, 80.
TEST(Geometry, IntoView) {
  struct {
    const char* Name;
    int ScrollX, ScrollY, Col, Row;
    bool Horz, Vert;
    long long X, Y;
  } Cases[] = {
      {"a visible cell stays", 0, 0, 1, 3, false, false, 0, 0},
      {"a row below becomes the last that fits", 0, 0, 0, 20, false, true, 0, 198},
      {"a row above becomes the top row", 0, 108, 0, 3, false, true, 0, 54},
      {"a row half under the header is not in view", 0, 9, 0, 0, false, true, 0, 0},
      {"a column left of the cell area", 150, 0, 1, 3, true, false, 80, 0},
  };
  for (const auto& C : Cases) {
    TFixture F(false, 40);
    // Both limits lie far above the targets in the table, so they do not decide a result here.
    F.Layout.MaxScrollX = 1000;
    F.Layout.MaxScrollY = 1000;
    F.Layout.ScrollX = C.ScrollX;
    F.Layout.ScrollY = C.ScrollY;
    EXPECT_TRUE(TargetIs(F.Geometry().IntoView(C.Col, C.Row, 80, 300, 200), C.Horz, C.Vert, C.X, C.Y)) << C.Name;
  }
  // A column wider than the cell area that fills it is in view.
  TColumns Wide({{50, true, true}, {300, true, true}});
  TColumnPositions Positions(&Wide);
  TGridLayout L;
  L.GutterPixels = 20;
  L.HeaderHeight = 18;
  L.UsedWidth = 200;
  L.UsedHeight = 200;
  L.ScrollX = 100;
  L.MaxScrollX = 250;
  EXPECT_FALSE(TGridGeometry(L, Positions, 40, 18, 20, false).IntoView(1, 0, 300, 200, 200).Horz);
}

// The editor's line lies over the cell's text area (cell (1, 2) is
// (99, 53, 180, 72) unscrolled), and only its part in the cell area shows.
TEST(Geometry, EditorPlaceIsItsLineCutToTheCellArea) {
  // The text area of cell (1, 2) is 103 to 176 by 55 to 70, 15 pixels high for a line of 14. The
  // one spare pixel goes above the line both when centred and at the bottom, so those cases share
  // 56 to 70, and only the top one has 55 to 69. A right-aligned line gets one pixel more on its
  // right, 177. A line with nothing in the cell area must give exactly TRect{}, not some other
  // empty rectangle.
  struct {
    const char* Name;
    int ScrollX, ScrollY, Col, Row;
    THorzAlign H;
    TVertAlign V;
    TRect Line, Shown;
  } Cases[] = {
      {"centred", 0, 0, 1, 2, haLeft, vaCenter, Rect(103, 56, 176, 70), Rect(103, 56, 176, 70)},
      {"at the top", 0, 0, 1, 2, haCenter, vaTop, Rect(103, 55, 176, 69), Rect(103, 55, 176, 69)},
      {"at the bottom, right-aligned", 0, 0, 1, 2, haRight, vaBottom, Rect(103, 56, 177, 70), Rect(103, 56, 177, 70)},
      {"under the gutter", 90, 0, 1, 2, haLeft, vaCenter, Rect(13, 56, 86, 70), Rect(20, 56, 86, 70)},
      {"under the header", 0, 45, 1, 2, haLeft, vaCenter, Rect(103, 11, 176, 25), Rect(103, 18, 176, 25)},
      {"past the client's right", 0, 0, 2, 2, haLeft, vaCenter, Rect(183, 56, 256, 70), Rect(183, 56, 256, 70)},
      {"scrolled out of view", 400, 0, 0, 2, haLeft, vaCenter, Rect(-377, 56, -304, 70), TRect{}},
      {"the last int row", 0, 0, 0, INT_MAX, haLeft, vaCenter, Rect(23, INT_MAX - 8, 96, INT_MAX), TRect{}},
  };
  for (const auto& C : Cases) {
    TFixture F;
    F.Layout.ScrollX = C.ScrollX;
    F.Layout.ScrollY = C.ScrollY;
    const TEditorPlace P = F.Geometry().EditorPlace(C.Col, C.Row, C.H, C.V, 14);
    EXPECT_EQ(P.Line, C.Line) << C.Name;
    EXPECT_EQ(P.Shown, C.Shown) << C.Name;
  }
  // A hidden column's line is inverted, and nothing of it shows.
  TFixture Hidden(true);
  // The column is a line from 99 to 100, and 4 pixels off each side turn it into 103 to 96. The
  // cut must still answer with TRect{} and not pass the inverted rectangle on.
  EXPECT_EQ(Hidden.Geometry().EditorPlace(1, 2, haLeft, vaCenter, 14).Shown, TRect{});
}

// A grid taller than the int range: the rows the view shows land where they
// show, whatever their content position.
TEST(Geometry, RowsBeyondTheIntRangeLandInTheClient) {
  // 120000000 rows of 18 make 2160000000 pixels, more than INT_MAX. ScrollY is the last row start
  // that fits, 2147483646, so Top is 119304647, and row Top + 5 begins at content y 2147483736,
  // which an int cannot hold. Its place in the client is still the small number 17 + 5 * 18 = 107,
  // provided the scroll is taken off before narrowing.
  TFixture F(false, 120000000);
  F.Layout.RowsHeight = INT_MAX;
  F.Layout.ScrollY = (INT_MAX / 18) * 18;
  const TGridGeometry G = F.Geometry();
  const int Top = F.Layout.ScrollY / 18;
  EXPECT_EQ(G.CellClientRect(0, Top).Top, 17);
  EXPECT_EQ(G.CellClientRect(0, Top + 5).Top, 17 + 5 * 18);
  EXPECT_EQ(G.CellAtPos(50, 18 + 5 * 18 + 3), Point(0, Top + 5));
  EXPECT_EQ(G.RowAtY(18 + 5 * 18 + 3), Top + 5);
  EXPECT_EQ(G.HitZone(50, 18 + 5 * 18 + 3, NoRange, true).Zone, THitZone::Cell);
}

// ---------------------------------------------------------------------------
// Frozen parts

// Five columns of 80 (content x 0, 80, 160, 240, 320; 400 in all), the
// first frozen; forty rows of 18, the first two frozen; a gutter of 20, one
// header line, a 300 x 200 client. Scrolled by 100 and 54: column 1 lies
// wholly under the frozen column (client x 0 .. 80), rows 2 to 4 under the
// frozen rows, and the frozen edges are at x 100 and y 54.
struct TFrozenFixture {
  // As in TFixture, Columns is declared before Positions, which is given its address. The widths
  // and heights are written out as numbers, so a change to the columns, the frozen counts or the
  // row height has to be carried into them by hand.
  explicit TFrozenFixture(int ScrollX = 100, int ScrollY = 54)
      : Columns({{80, true, true}, {80, true, true}, {80, true, true}, {80, true, true}, {80, true, true}}),
        Positions(&Columns) {
    Layout.GutterPixels = 20;
    Layout.HeaderHeight = 18;
    Layout.ColumnsWidth = 400;
    Layout.RowsHeight = 40 * 18;
    Layout.UsedWidth = 300;
    Layout.UsedHeight = 200;
    Layout.CellArea = Rect(20, 18, 300, 200);
    // The furthest scroll sideways brings the last column's right edge to the client's: 400 - (300
    // - 20) = 120.
    Layout.MaxScrollX = 120;
    Layout.MaxScrollY = 558;
    Layout.ScrollX = ScrollX;
    Layout.ScrollY = ScrollY;
    Layout.FrozenCols = 1;
    Layout.FrozenWidth = 80;
    Layout.FrozenRows = 2;
    Layout.FrozenHeight = 36;
  }
  TGridGeometry Geometry() const { return TGridGeometry(Layout, Positions, 40, 18, 20, false); }

  TColumns Columns;
  TColumnPositions Positions;
  TGridLayout Layout;
};

// A cell takes the scroll of an axis only when it lies in the scrolling part along that axis, and
// its rectangle is not cut at the frozen edge: cell (1, 3) answers (-1, 17, 80, 36) although the
// frozen parts cover it. A range's frame is the exception. Columns 0 to 1 would end at x 80,
// inside the frozen column, so the frame is drawn out to the edge at 100, while RangeSpan also
// reaches back to -1 to take in the covered cells.
TEST(FrozenGeometry, EachPartKeepsItsOwnOffset) {
  TFrozenFixture F;
  const TGridGeometry G = F.Geometry();
  EXPECT_EQ(G.FrozenEdgeX(), 100);
  EXPECT_EQ(G.FrozenEdgeY(), 54);
  const auto Frozen = TPart::Frozen, Scrolling = TPart::Scrolling;
  struct {
    const char* Name;
    TRect Got, Expected;
  } Cases[] = {
      {"a frozen cell stays", G.CellClientRect(0, 1), Rect(19, 35, 100, 54)},
      {"a frozen column moves with ScrollY", G.CellClientRect(0, 5), Rect(19, 53, 100, 72)},
      {"a frozen row moves with ScrollX", G.CellClientRect(2, 0), Rect(79, 17, 160, 36)},
      {"a scrolling cell", G.CellClientRect(2, 5), Rect(79, 53, 160, 72)},
      {"a cell under both frozen parts", G.CellClientRect(1, 3), Rect(-1, 17, 80, 36)},
      {"the frozen pane", G.PaneRect(Frozen, Frozen), Rect(20, 18, 100, 54)},
      {"the frozen columns' pane", G.PaneRect(Frozen, Scrolling), Rect(20, 54, 100, 200)},
      {"the frozen rows' pane", G.PaneRect(Scrolling, Frozen), Rect(100, 18, 300, 54)},
      {"the scrolling pane", G.PaneOf(2, 5), Rect(100, 54, 300, 200)},
      {"a range across both edges shows everywhere", G.RangeArea(Rect(0, 1, 3, 6)), Rect(20, 18, 300, 200)},
      {"a scrolling range shows in its pane", G.RangeArea(Rect(1, 3, 3, 6)), Rect(100, 54, 300, 200)},
      {"a frozen range", G.RangeArea(Rect(0, 0, 0, 1)), Rect(20, 18, 100, 54)},
      {"a range's frame across both edges", G.RangeClientRect(Rect(0, 0, 2, 5)), Rect(19, 17, 160, 72)},
      {"its far cells under the frozen parts: the frame reaches the edges", G.RangeClientRect(Rect(0, 0, 1, 3)),
       Rect(19, 17, 100, 54)},
      {"its span, repainted, the cells under the frozen parts too", G.RangeSpan(Rect(0, 0, 1, 3)),
       Rect(-1, 17, 100, 54)},
      {"a scrolling range's frame lies where its cells do", G.RangeClientRect(Rect(1, 3, 2, 5)),
       Rect(-1, 17, 160, 72)},
      {"the handle at the edges' corner", G.FillHandleRect(Rect(0, 0, 1, 3), HandleCorner::BottomRight),
       Rect(97, 51, 103, 57)},
      {"a handle cut where its range does not reach", G.CutAtFrozenEdges(Rect(97, 51, 103, 57), Rect(2, 3, 2, 5)),
       Rect(100, 54, 103, 57)},
      {"nor left of the gutter or above the header", G.CutAtFrozenEdges(Rect(5, 5, 30, 30), Rect(0, 0, 2, 5)),
       Rect(5, 5, 30, 30)},
      {"a frozen gutter block", G.GutterBlockRect(1), Rect(-1, 35, 20, 54)},
      {"a scrolling gutter block", G.GutterBlockRect(5), Rect(-1, 53, 20, 72)},
      {"a frozen footer block", G.FooterCellRect(0), Rect(19, 0, 100, 19)},
      {"a scrolling footer block", G.FooterCellRect(2), Rect(79, 0, 160, 19)},
      {"the columns' divider, down the cells", G.ColumnsDivider(), Rect(99, 18, 100, 200)},
      {"the rows' divider, to the last column's edge", G.RowsDivider(), Rect(20, 53, 300, 54)},
      {"the editor of a cell half under the frozen column",
       G.EditorPlace(2, 5, haLeft, vaCenter, 14).Shown, Rect(100, 56, 156, 70)},
  };
  for (const auto& C : Cases) EXPECT_EQ(C.Got, C.Expected) << C.Name;

  // Row 3 lies at client y 17 to 36, inside the client but behind the frozen rows, so comparing it
  // with the client alone would call it visible. Row 5 starts right at the frozen edge, 54.
  EXPECT_TRUE(G.RowOutsideView(3)) << "under the frozen rows";
  EXPECT_FALSE(G.RowOutsideView(5));
  EXPECT_FALSE(G.RowOutsideView(0));
  EXPECT_TRUE(G.RowOutsideView(20)) << "below the view";
}

// A block across the frozen edge is drawn as two blocks, one in each part:
// the frozen one stays, the scrolling one moves with the columns.
TEST(FrozenGeometry, HeaderBlocksSplitAtTheFrozenEdge) {
  TFrozenFixture F;
  const TGridGeometry G = F.Geometry();
  const auto Frozen = TPart::Frozen, Scrolling = TPart::Scrolling;
  // Columns 0 to 2 give a frozen part up to x 100 and a scrolling part for columns 1 and 2 from -1
  // to 160. The two overlap because the scrolling one is not cut at the edge; whoever draws it has
  // to keep it to its own band. A part without columns is nullopt, not an empty rectangle.
  struct {
    const char* Name;
    TRect Block;
    TPart Part;
    std::optional<TRect> Expected;
  } Cases[] = {
      {"across: the frozen part", Rect(0, 0, 2, 0), Frozen, Rect(19, -1, 100, 18)},
      {"across: the scrolling part", Rect(0, 0, 2, 0), Scrolling, Rect(-1, -1, 160, 18)},
      {"frozen alone", Rect(0, 0, 0, 0), Frozen, Rect(19, -1, 100, 18)},
      {"frozen alone has no scrolling part", Rect(0, 0, 0, 0), Scrolling, std::nullopt},
      {"scrolling alone has no frozen part", Rect(2, 0, 3, 0), Frozen, std::nullopt},
      {"scrolling alone", Rect(2, 0, 3, 0), Scrolling, Rect(79, -1, 240, 18)},
  };
  for (const auto& C : Cases) EXPECT_EQ(G.HeaderBlockPart(C.Block, C.Part), C.Expected) << C.Name;
  EXPECT_EQ(G.HeaderBlockRect(Rect(0, 0, 2, 0)), Rect(19, -1, 100, 18)) << "the part of its first column";
  EXPECT_EQ(G.HeaderBlockRect(Rect(2, 0, 3, 0)), Rect(79, -1, 240, 18));
}

// A point in a frozen part finds the frozen cell, whatever lies scrolled
// under it; in the scrolling pane it finds the cell that shows there.
TEST(FrozenGeometry, HitTestsAnswerForThePaneThePointIsIn) {
  TFrozenFixture F;
  const TGridGeometry G = F.Geometry();
  // The pane is chosen from the point first, and only then is the scroll added. At (150, 100) the
  // content point is (230, 136), cell (2, 7); at (50, 30) nothing is added, so cell (0, 0) answers
  // and not the covered cell (1, 3). In the gutter and header CellAtPos still gives the nearest
  // cell, while ColumnAtX or RowAtY says -1.
  struct {
    const char* Name;
    int X, Y;
    TPoint Cell;
    int Col, Row;
  } Cases[] = {
      {"the frozen pane, over column 1 and row 3", 50, 30, Point(0, 0), 0, 0},
      {"the frozen pane's last pixels", 99, 53, Point(0, 1), 0, 1},
      {"the scrolling pane", 150, 100, Point(2, 7), 2, 7},
      {"its first pixels", 100, 54, Point(2, 5), 2, 5},
      {"the frozen columns' pane", 60, 100, Point(0, 7), 0, 7},
      {"the frozen rows' pane", 150, 40, Point(2, 1), 2, 1},
      {"the gutter beside a scrolling row", 5, 100, Point(0, 7), -1, 7},
      {"the header over a scrolling column", 150, 5, Point(2, 0), 2, -1},
      {"beyond both edges", 1000, 1000, Point(4, 39), 4, -1},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(G.CellAtPos(C.X, C.Y), C.Cell) << C.Name;
    EXPECT_EQ(G.ColumnAtX(C.X), C.Col) << C.Name;
    EXPECT_EQ(G.RowAtY(C.Y), C.Row) << C.Name;
  }
  // Scrolled by one column, the scrolling pane's first pixel is column 2's
  // first, not the boundary of column 1 hidden under the frozen part.
  TFrozenFixture ByOneColumn(80, 54);
  // With ScrollX 80, x 100 means content x 160, which the usual rule for boundaries would give to
  // column 1. One pixel to the left the frozen column answers, without any scroll.
  EXPECT_EQ(ByOneColumn.Geometry().ColumnAtX(100), 2);
  EXPECT_EQ(ByOneColumn.Geometry().ColumnAtX(99), 0);
}

// A drag whose moving end lies in the scrolling part reaches, over the
// frozen part, the scrolling cells under it, and the frozen ones only once
// the view is back at its start along that axis; one whose end lies in the
// frozen part finds the cell under the point.
TEST(FrozenGeometry, DragsOutOfTheScrollingPartScrollBackFirst) {
  // The drag's present end decides, for each axis on its own, whether the scroll is added over a
  // frozen part. At x 90 that makes content x 90 - 20 + 100 = 170, column 2, where a click would
  // find column 0. Sideways is scrolled along x only, so the same point gives column 1 but the
  // frozen row 0.
  const TFrozenFixture F, AtStart(0, 0), Sideways(100, 0);
  struct {
    const char* Name;
    const TFrozenFixture& At;
    int X, Y;
    TPoint End, Cell;
  } Cases[] = {
      {"over the frozen column: the column under it", F, 90, 100, Point(3, 7), Point(2, 7)},
      {"far into it: no further than the first scrolling column", F, 30, 100, Point(3, 7), Point(1, 7)},
      {"over the gutter", F, 5, 100, Point(3, 7), Point(1, 7)},
      {"over the frozen rows: the row under them", F, 150, 50, Point(2, 6), Point(2, 4)},
      {"over the header: no further than the first scrolling row", F, 150, 5, Point(2, 6), Point(2, 2)},
      {"both ways", F, 30, 30, Point(3, 6), Point(1, 3)},
      {"at the start: the frozen cell", AtStart, 30, 30, Point(3, 6), Point(0, 0)},
      {"scrolled sideways only: the frozen row", Sideways, 30, 30, Point(3, 6), Point(1, 0)},
      {"from the frozen part: the cell under the point", F, 30, 30, Point(0, 1), Point(0, 0)},
      {"into the scrolling pane: the cell under the point", F, 150, 100, Point(0, 1), Point(2, 7)},
  };
  for (const auto& C : Cases) EXPECT_EQ(C.At.Geometry().DragCellAt(C.X, C.Y, C.End), C.Cell) << C.Name;

  // Without frozen parts a drag finds what a click finds.
  TFrozenFixture Plain;
  // The counts and the sizes are separate fields and have to be cleared together; a width left
  // behind would keep the frozen edge at x 100 with no column frozen.
  Plain.Layout.FrozenCols = Plain.Layout.FrozenRows = Plain.Layout.FrozenWidth = Plain.Layout.FrozenHeight = 0;
  // The first element names std::pair so that the list has a type; the braces after it take theirs
  // from it. The points include the gutter, the header and places outside the client.
  for (const auto& [X, Y] : {std::pair{5, 5}, {30, 100}, {150, 5}, {299, 199}, {-50, 400}})
    EXPECT_EQ(Plain.Geometry().DragCellAt(X, Y, Point(3, 6)), Plain.Geometry().CellAtPos(X, Y)) << X << ", " << Y;
}

// The bands the gutter, header and footer blocks of each part show in, and
// the far sides of a frame that a scroll across an edge repaints.
TEST(FrozenGeometry, BandsOfEachPartAndTheFarSidesOfAFrame) {
  TFrozenFixture F;
  const TGridGeometry G = F.Geometry();
  const TRect Client = Rect(0, 0, 300, 200);
  // The frame of (0, 0, 2, 5) is (19, 17, 160, 72). Each side is a strip 4 pixels to both sides of
  // its edge, 156 to 164 and 68 to 76, and 4 pixels longer at its ends. That covers the handle,
  // which reaches 3 pixels out from the corner.
  struct {
    const char* Name;
    TRect Got, Expected;
  } Cases[] = {
      {"the frozen rows' gutter", G.GutterBand(TPart::Frozen), Rect(0, 18, 300, 54)},
      {"the scrolling rows' gutter", G.GutterBand(TPart::Scrolling), Rect(0, 54, 300, 200)},
      {"the frozen columns' header and footer", G.ColumnsBand(TPart::Frozen, Client), Rect(0, 0, 100, 200)},
      {"the scrolling columns'", G.ColumnsBand(TPart::Scrolling, Client), Rect(100, 0, 300, 200)},
      {"a frame's right side with its handle", G.FrameRightSide(Rect(0, 0, 2, 5)), Rect(156, 13, 164, 76)},
      {"its bottom side", G.FrameBottomSide(Rect(0, 0, 2, 5)), Rect(15, 68, 164, 76)},
  };
  for (const auto& C : Cases) EXPECT_EQ(C.Got, C.Expected) << C.Name;
  EXPECT_EQ(G.PartAtX(99), TPart::Frozen);
  EXPECT_EQ(G.PartAtX(100), TPart::Scrolling);
  EXPECT_EQ(G.PartAtY(53), TPart::Frozen);
  EXPECT_EQ(G.PartAtY(54), TPart::Scrolling);

  TFrozenFixture Plain;
  // Without frozen parts the edges fall back to the gutter and the header, so the scrolling bands
  // take everything and the frozen ones are empty. Even x 0, in the gutter, then counts as
  // scrolling.
  Plain.Layout.FrozenCols = Plain.Layout.FrozenRows = Plain.Layout.FrozenWidth = Plain.Layout.FrozenHeight = 0;
  const TGridGeometry P = Plain.Geometry();
  EXPECT_EQ(P.ColumnsBand(TPart::Scrolling, Client), Client);
  EXPECT_TRUE(P.ColumnsBand(TPart::Frozen, Client).IsEmpty());
  EXPECT_EQ(P.GutterBand(TPart::Scrolling), Rect(0, 18, 300, 200));
  EXPECT_TRUE(P.GutterBand(TPart::Frozen).IsEmpty());
  EXPECT_EQ(P.PartAtX(0), TPart::Scrolling);
}

// Column 0's border stays at x 100 whatever the scroll. Column 1's would be at 160 + 20 - 100 =
// 80, behind the frozen column, and must not be caught there, or a drag would resize a column the
// user cannot see. Column 2's comes out at 160 and is found from 159 to 161.
TEST(FrozenGeometry, BordersOfTheFrozenColumnsStayAndHiddenOnesDoNot) {
  TFrozenFixture F;
  const TGridGeometry G = F.Geometry();
  struct {
    int X, Y;
    THitZone Zone;
    int Border;
  } Cases[] = {
      {99, 100, THitZone::Border, 0},  {100, 100, THitZone::Border, 0}, {101, 5, THitZone::Border, 0},
      {80, 100, THitZone::Cell, -1},   // column 1's border, under the frozen column
      {159, 100, THitZone::Border, 2}, {161, 5, THitZone::Border, 2},   {50, 5, THitZone::Header, -1},
      {5, 40, THitZone::Gutter, -1},   {130, 40, THitZone::Cell, -1},
  };
  for (const auto& C : Cases) {
    const THit Hit = G.HitZone(C.X, C.Y, NoRange, true);
    EXPECT_EQ(Hit.Zone, C.Zone) << C.X << ", " << C.Y;
    EXPECT_EQ(Hit.BorderColumn, C.Border) << C.X << ", " << C.Y;
  }
}

// The part is an argument of its own, scrolling unless given, because the same pixels mean other
// rows and columns in each part. The frozen rows come without the extra row, 0 to 1. The scrolling
// pane shows rows 5 to 13, so 4 to 14 are reported, and row 4 is still a scrolling row. Point only
// pairs the two numbers for one comparison.
TEST(FrozenGeometry, VisibleRangesStayInTheirPart) {
  TFrozenFixture F;
  const TGridGeometry G = F.Geometry();
  const TRect Pane = G.PaneRect(TPart::Scrolling, TPart::Scrolling);
  int First = 0, Last = 0, FirstCol = 0, EndCol = 0;
  G.VisibleRows(G.PaneRect(TPart::Scrolling, TPart::Frozen), First, Last, TPart::Frozen);
  EXPECT_EQ(Point(First, Last), Point(0, 1));
  G.VisibleRows(Pane, First, Last);
  EXPECT_EQ(Point(First, Last), Point(4, 14)) << "one row beyond each edge, under the frozen rows";
  G.ColumnsReaching(Pane.Left, Pane.Right, FirstCol, EndCol);
  EXPECT_EQ(Point(FirstCol, EndCol), Point(1, 5));
  G.ColumnsReaching(20, 100, FirstCol, EndCol, TPart::Frozen);
  EXPECT_EQ(Point(FirstCol, EndCol), Point(0, 1));
}

// A scrolling cell has to clear the frozen parts, so their size comes off its start: column 2 goes
// to 160 - 80 = 80 and row 4 to 72 - 36 = 36. At the far end nothing comes off: column 4 ends at
// 400, less 280 is 120. Row -3 gives -54 - 36 = -90, so a target can be negative and is not yet
// cut to the scroll range.
TEST(FrozenGeometry, IntoViewCountsOnlyTheScrollingPart) {
  struct {
    const char* Name;
    int Col, Row;
    bool Horz, Vert;
    long long X, Y;
  } Cases[] = {
      {"a frozen cell is always in view", 0, 1, false, false, 0, 0},
      {"a frozen column's scrolling row in view", 0, 5, false, false, 0, 0},
      {"a column under the frozen one comes out from under it", 1, 5, true, false, 0, 0},
      {"a row under the frozen rows becomes the top scrolling row", 2, 4, true, true, 80, 36},
      {"a row below becomes the last that fits", 4, 20, true, true, 120, 198},
      {"a row above the first: the top", 3, -3, false, true, 0, -90},
  };
  for (const auto& C : Cases) {
    // The unnamed fixture lives until the end of this statement, long enough for the geometry made
    // from it; only the target is kept.
    const TScrollTarget T = TFrozenFixture().Geometry().IntoView(C.Col, C.Row, 80, 300, 200);
    EXPECT_TRUE(TargetIs(T, C.Horz, C.Vert, C.X, C.Y)) << C.Name;
  }
}

// Random layouts from the layout pass, frozen parts and positions: the
// geometry of a frozen grid scrolled home is the unfrozen one's, but for the
// scrolling pane's first pixel; and scrolled anywhere, every point of the
// cell area finds a cell of its own pane whose rectangle holds it.
TEST(FrozenGeometry, RandomLayoutsAnswerForTheirPanes) {
  // One generator feeds the whole run, so a draw added, removed or moved changes every layout
  // after it, and a reported case number then means another layout.
  TRandom Random(23);
  for (int Case = 0; Case < 400; ++Case) {
    std::vector<TColumnExtent> Extents;
    // The number of columns is drawn once, in the loop's start, and not again on each turn. Widths
    // of 0 and hidden columns both occur, so neighbouring columns can share a boundary.
    for (int I = Random.Between(1, 6); I > 0; --I)
      Extents.push_back({Random.Between(0, 120), Random.Chance(85), true});
    TColumns Columns(Extents);
    TColumnPositions Positions(&Columns);
    TLayoutInput In;
    In.GutterKind = Random.Of({gkNone, gkBlank});
    In.GutterWidth = Random.Between(0, 30);
    In.HeaderLine = Random.Between(0, 2);
    In.RowStep = Random.Between(1, 25);
    In.RowCount = Random.Between(0, 30);
    In.ShowFooter = Random.Chance(30);
    In.Columns = &Columns;
    In.ColumnsTotal = Positions.WideLeft(Columns.ColumnCount());
    const int W = Random.Between(0, 400), H = Random.Between(0, 300);
    // The client is given as two sizes, the second 15 smaller each way; without the max a client
    // narrower than 15 would get a negative size.
    In.Client = {{W, H}, {std::max(0, W - 15), std::max(0, H - 15)}};
    TLayoutInput Frozen = In;
    // There are one to six columns and at most thirty rows, so -1 to 7 and -1 to 8 include counts
    // below zero and, at times, more than the grid has. The two inputs differ in nothing else,
    // which is what makes their geometries comparable.
    Frozen.FixedCols = Random.Between(-1, 7);
    Frozen.FixedRows = Random.Between(-1, 8);
    const TGridLayout Plain = LayoutPass(In).Layout;
    TGridLayout L = LayoutPass(Frozen).Layout;
    // With nothing frozen the two grids would be the same and the comparison would show nothing.
    if (L.FrozenCols == 0 && L.FrozenRows == 0) continue;
    const int Rows = In.RowCount, Step = In.RowStep;
    const TGridGeometry P(Plain, Positions, Rows, Step, In.GutterWidth, In.ShowFooter);
    const TGridGeometry G(L, Positions, Rows, Step, In.GutterWidth, In.ShowFooter);
    const TRect A = L.CellArea;
    // At home a frozen cell and a scrolling one have the same offset, so each rectangle must be
    // equal, including those past the client's edges.
    for (int C = 0; C < Columns.ColumnCount(); ++C)
      for (int R = 0; R < Rows; ++R) ASSERT_EQ(G.CellClientRect(C, R), P.CellClientRect(C, R)) << "case " << Case;
    for (int X = A.Left; X < A.Right; X += 3)
      for (int Y = A.Top; Y < A.Bottom; Y += 5)
        if (X != G.FrozenEdgeX()) {
          ASSERT_EQ(G.CellAtPos(X, Y), P.CellAtPos(X, Y)) << "case " << Case;
        }

    L.ScrollX = Random.Between(0, L.MaxScrollX);
    L.ScrollY = Random.Between(0, L.MaxScrollY);
    // Without rows there is no cell whose rectangle could hold the point, and Rows - 1 below would
    // name row -1.
    for (int X = A.Left; X < A.Right; X += 3)
      for (int Y = A.Top; Y < A.Bottom && Rows > 0; Y += 5) {
        const TPoint Cell = G.CellAtPos(X, Y);
        const TRect R = G.CellClientRect(Cell.X, Cell.Y);
        const TRect Pane = G.PaneOf(Cell.X, Cell.Y);
        const int Right = G.CellClientRect(Columns.ColumnCount() - 1, 0).Right;
        const int Bottom = G.CellClientRect(0, Rows - 1).Bottom;
        // CellAtPos answers with the last cell for a point past the end, and that cell's rectangle
        // does not hold the point, so the checks below would fail for a right answer.
        if (X >= Right || Y >= Bottom) continue;  // past the last column or row
        ASSERT_TRUE(Pane.Contains(Point(X, Y))) << "case " << Case << " at " << X << ", " << Y;
        // X may equal Right because a boundary pixel belongs to the column on its left, while Y
        // must stay below Bottom because that pixel is the next row's first.
        ASSERT_TRUE(R.Left <= X && X <= R.Right && R.Top <= Y && Y < R.Bottom)
            << "case " << Case << " at " << X << ", " << Y << ": cell " << Cell << " in " << R;
      }
  }
}

}  // namespace
