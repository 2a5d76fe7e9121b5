// The grid's geometry as a pure value, without a form or a window: the
// rectangles, the hit tests, the visible ranges and the scroll targets that
// painting, scrolling and the mouse all ask.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Geometry.h"
#include "GridTestSupport.h"  // how rectangles and points print

namespace {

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
  explicit TFixture(bool HideMiddle = false, int RowCount = 10)
      : Columns({{80, true, true}, {80, !HideMiddle, true}, {80, true, false}}), Positions(&Columns),
        Rows(RowCount) {
    Layout.GutterPixels = 20;
    Layout.HeaderHeight = 18;
    Layout.ColumnsWidth = Positions.Left(3);
    Layout.RowsHeight = int(std::min<long long>(INT_MAX, RowCount * 18LL));
    Layout.UsedWidth = std::min(300, 20 + Layout.ColumnsWidth);
    Layout.UsedHeight = int(std::min<long long>(200, 18LL + Layout.RowsHeight));
    Layout.CellArea = Rect(20, 18, 300, 200);
  }
  TGridGeometry Geometry() const { return TGridGeometry(Layout, Positions, Rows, 18, 20, false); }

  TColumns Columns;
  TColumnPositions Positions;
  TGridLayout Layout;
  int Rows;
};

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

  TFixture Tall(false, INT_MAX);
  EXPECT_EQ(Tall.Geometry().FillHandleRect(Rect(0, INT_MAX - 1, 0, INT_MAX - 1), HandleCorner::BottomRight).Bottom,
            INT_MAX)
      << "a handle far below the view saturates";
}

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
  EXPECT_EQ(G.HitZone(99, 40, Handle, false).Zone, THitZone::Cell) << "no borders under automatic widths";
  TFixture Hidden(true);
  EXPECT_EQ(Hidden.Geometry().HitZone(100, 40, NoRange, true).BorderColumn, 0)
      << "a hidden column has no border: the shared edge is its visible neighbour's";
}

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
  F.Layout.ScrollX = 170;
  F.Positions.Invalidate();
  F.Geometry().ColumnsReaching(150, 300, FirstCol, EndCol);
  EXPECT_EQ(FirstCol, 1);
}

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
    F.Layout.MaxScrollX = 1000;
    F.Layout.MaxScrollY = 1000;
    F.Layout.ScrollX = C.ScrollX;
    F.Layout.ScrollY = C.ScrollY;
    const TScrollTarget T = F.Geometry().IntoView(C.Col, C.Row, 80, 300, 200);
    EXPECT_EQ(T.Horz, C.Horz) << C.Name;
    EXPECT_EQ(T.Vert, C.Vert) << C.Name;
    if (T.Horz) {
      EXPECT_EQ(T.X, C.X) << C.Name;
    }
    if (T.Vert) {
      EXPECT_EQ(T.Y, C.Y) << C.Name;
    }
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
  EXPECT_EQ(Hidden.Geometry().EditorPlace(1, 2, haLeft, vaCenter, 14).Shown, TRect{});
}

// A grid taller than the int range: the rows the view shows land where they
// show, whatever their content position.
TEST(Geometry, RowsBeyondTheIntRangeLandInTheClient) {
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

}  // namespace
