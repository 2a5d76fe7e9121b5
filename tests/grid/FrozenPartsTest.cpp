// Frozen rows and columns on the real widget: what each pane shows as the
// grid scrolls, the header blocks split at the edge, the pixels a scroll
// moves, and the mouse and the keys across the edge.
#include <algorithm>
#include <climits>
#include <functional>

#include "InputTestSupport.h"
#include "Palette.h"
#include "PixelTestSupport.h"
#include "ShownPixels.h"

namespace {

constexpr TColor Back = 0x00D8F0D8;
constexpr TColor Alt = 0x00F0D8D8;
constexpr TColor GridLines = 0x00808040;
constexpr TColor Head = 0x00B0B0B0;
constexpr TColor Light = 0x00F8F8F8;
constexpr TColor Dark = 0x00505090;  // the dividers are drawn in it
constexpr TColor Sel = 0x0080FFFF;

// Eight columns of 80 and 40 rows of 18 in a 300 x 200 grid with a gutter
// of numbers (20) and a header (18): with one frozen column and one frozen
// row the edges lie at client x 100 and y 36.
class FrozenTest : public InputTest {
protected:
  void Make(int FixedCols, int FixedRows, int Cols = 8, int Rows = 40) {
    MakeFocusedGrid(Cols, Rows, 300, 200);
    Grid->SetGutterKind(gkNumber);
    Grid->SetColor(Back);
    Grid->SetAlternateColor(Alt);
    Grid->SetGridColor(GridLines);
    Grid->SetHeaderColor(Head);
    Grid->SetHeaderLightColor(Light);
    Grid->SetHeaderDarkColor(Dark);
    Grid->SetSelectionColor(Sel);
    for (int C = 0; C < Cols; ++C) {
      Col(C)->SetColor(Back);
      Col(C)->SetTitle("T" + std::to_string(C));
      Col(C)->SetFooter("F" + std::to_string(C));
      for (int R = 0; R < Rows; ++R) Grid->SetCells(C, R, std::to_string(C) + "." + std::to_string(R));
    }
    Grid->SetFixedCols(FixedCols);
    Grid->SetFixedRows(FixedRows);
    Flush();
  }

  QImage Shot() {
    Flush();
    return Client()->grab().toImage();
  }

  void ScrollTo(int X, int Y) {
    Grid->SetScrollX(X);
    Grid->SetScrollY(Y);
    ASSERT_EQ(Grid->ScrollX(), X);
    ASSERT_EQ(Grid->ScrollY(), Y);
  }

  TPoint Current() const { return Point(Grid->CurCol(), Grid->CurRow()); }
  int EdgeX() const { return Grid->Geometry().FrozenEdgeX(); }
  int EdgeY() const { return Grid->Geometry().FrozenEdgeY(); }
};

// ---------------------------------------------------------------------------
// Properties

// Counts past what exists freeze what there is, as far as it leaves the rest
// room while that part scrolls; 0 or less freezes nothing and looks exactly
// as a grid without frozen parts does.
TEST_F(FrozenTest, DegenerateCountsFreezeNothingOrWhatLeavesTheRestRoom) {
  Make(0, 0);
  const QImage Plain = Shot();
  struct TCase {
    int Value, Cols, Rows;  // the frozen columns and rows the layout keeps
  } Cases[] = {{-1, 0, 0}, {INT_MIN, 0, 0}, {0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {INT_MAX, 3, 9}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Value);
    Grid->SetFixedCols(C.Value);
    Grid->SetFixedRows(C.Value);
    EXPECT_EQ(Grid->FixedCols(), C.Value);
    EXPECT_EQ(Grid->FixedRows(), C.Value);
    const TGridLayout& L = Grid->Geometry().Layout();
    EXPECT_EQ(L.FrozenCols, C.Cols);
    EXPECT_EQ(L.FrozenRows, C.Rows);
    EXPECT_LT(EdgeX(), Grid->ClientWidth());
    EXPECT_LT(EdgeY(), Grid->ClientHeight());
    if (C.Cols == 0) {
      EXPECT_TRUE(SamePixels(Shot(), Plain));
    }
    // Scrolled to the end, every column and row can still be reached.
    Grid->SetCurrentCell(7, 39);
    EXPECT_TRUE(Grid->CellClientRect(7, 39).Right <= Grid->ClientWidth() + 1);
    EXPECT_TRUE(ShowsWhatAFreshPaintShows());
    Grid->SetCurrentCell(0, 0);
  }
}

// Where everything fits nothing scrolls, and every column asked for stays.
TEST_F(FrozenTest, WhereEverythingFitsAllAskedForStay) {
  Make(INT_MAX, INT_MAX, 2, 3);
  EXPECT_EQ(Grid->Geometry().Layout().FrozenCols, 2);
  EXPECT_EQ(Grid->Geometry().Layout().FrozenRows, 3);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  EXPECT_EQ(Current(), Point(1, 1));
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// ---------------------------------------------------------------------------
// Painting

// A frozen grid scrolled by (SX, SY) shows, pane by pane, what the same grid
// without frozen parts shows: its frozen corner as at (0, 0), the frozen
// columns as scrolled down only, the frozen rows as scrolled sideways only,
// the rest as scrolled both ways; the gutter, the header and the footer
// follow their columns and rows. A dark line marks each edge.
TEST_F(FrozenTest, EachPaneShowsWhatTheUnfrozenGridShowsAtItsOwnScroll) {
  Make(0, 0);
  Grid->SetShowFooter(true);
  Grid->SetFlat(false);
  Grid->SetCurrentCell(5, 14);  // its frame lies in the scrolling pane, clear of the edges
  const int SX = 160, SY = 180;
  const std::pair<int, int> Scrolls[] = {{0, 0}, {SX, 0}, {0, SY}, {SX, SY}};
  std::vector<QImage> Unfrozen;
  for (const auto& [X, Y] : Scrolls) {
    ScrollTo(X, Y);
    Unfrozen.push_back(Shot());
  }
  Grid->SetFixedCols(1);
  Grid->SetFixedRows(1);
  ScrollTo(SX, SY);
  ASSERT_EQ(EdgeX(), 100);
  ASSERT_EQ(EdgeY(), 36);
  const QImage Frozen = Shot();
  const TRect Cols = Grid->Geometry().ColumnsDivider(), Rows = Grid->Geometry().RowsDivider();
  EXPECT_EQ(Cols, Rect(99, 18, 100, Grid->FooterTop()));
  EXPECT_EQ(Rows, Rect(20, 35, Grid->ClientWidth(), 36));
  int Wrong = 0;
  for (int Y = 0; Y < Frozen.height(); ++Y)
    for (int X = 0; X < Frozen.width(); ++X) {
      const TPoint P = Point(X, Y);
      const int Pane = (X < EdgeX() ? 0 : 1) + (Y < EdgeY() ? 0 : 2);
      const TColor Want = Cols.Contains(P) || Rows.Contains(P) ? ColorToRGB(Dark) : PixelAt(Unfrozen[Pane], X, Y);
      if (PixelAt(Frozen, X, Y) != Want && Wrong++ < 5) ADD_FAILURE() << PointName(X, Y) << " of pane " << Pane;
    }
  EXPECT_EQ(Wrong, 0);
}

// A header block across the frozen edge is drawn in each part, with its
// caption in each, and the frozen part covers the scrolling one's blocks
// scrolled under it.
TEST_F(FrozenTest, AHeaderBlockAcrossTheEdgeIsDrawnInBothParts) {
  Make(1, 0);
  Col(0)->SetTitle("Both");
  Col(1)->SetTitle("Both");
  std::vector<std::pair<TRect, std::string>> Drawn;
  Grid->OnDrawHeader = [&](TObject*, TCanvas*, TRect Rc, std::string Str, bool&) { Drawn.emplace_back(Rc, Str); };
  ScrollTo(40, 0);
  Drawn.clear();
  Grid->Invalidate();
  Flush();
  auto DrawnAt = [&](const TRect& R) {
    return std::count(Drawn.begin(), Drawn.end(), std::pair<TRect, std::string>(R, "Both"));
  };
  EXPECT_EQ(DrawnAt(Rect(19, -1, 100, 18)), 1);  // column 0, frozen
  EXPECT_EQ(DrawnAt(Rect(59, -1, 140, 18)),
            1);  // column 1, scrolled 40 under the frozen part
  EXPECT_EQ(Grid->HeaderBlockRect(*Grid->HeaderInfos()[0]), Rect(19, -1, 100, 18));
  // The frozen part is drawn after the scrolling one.
  ASSERT_GE(Drawn.size(), 2u);
  const auto Frozen =
      std::find(Drawn.begin(), Drawn.end(), std::pair<TRect, std::string>(Rect(19, -1, 100, 18), "Both"));
  const auto Scrolled =
      std::find(Drawn.begin(), Drawn.end(), std::pair<TRect, std::string>(Rect(59, -1, 140, 18), "Both"));
  EXPECT_LT(Scrolled, Frozen);
  Grid->OnDrawHeader = nullptr;
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// The frame of a selection across the edge runs on across it, drawn in the
// panes its cells show in and nowhere under the frozen part beyond them;
// its handle is where the mouse finds it.
TEST_F(FrozenTest, TheFrameOfARangeAcrossTheEdgeIsCutToItsPanes) {
  Make(1, 0);
  Grid->SelectRange(0, 2, 4, 3);
  ScrollTo(160, 0);  // columns 1 and 2 lie under the frozen part
  const TRect F = Grid->RangeClientRect(Grid->Selection());
  EXPECT_EQ(F.Left, 19);
  EXPECT_EQ(F.Right, Grid->CellClientRect(4, 3).Right);
  const QImage Img = Shot();
  // The frame's top line crosses the divider line without a gap.
  const int Top = Grid->CellClientRect(0, 2).Top;
  for (int X : {60, 98, 99, 100, 101, 150}) EXPECT_TRUE(PixelIs(Img, X, Top, FrameInk())) << X;
  // A range in the scrolling part alone leaves the frozen part alone.
  Grid->SelectRange(3, 2, 4, 3);
  ScrollTo(200, 0);  // column 3 lies half under the frozen part
  const QImage Cut = Shot();
  EXPECT_TRUE(PixelIs(Cut, 60, Grid->CellClientRect(3, 2).Top + 1, Back));
  EXPECT_TRUE(PixelIs(Cut, 101, Grid->CellClientRect(3, 2).Top, FrameInk()));
  EXPECT_TRUE(ShowsWhatAFreshPaintShows(true));
}

// ---------------------------------------------------------------------------
// Scrolling: only the scrolling part moves

class FrozenMoves;

struct TFrozenMove {
  const char* Name;
  std::function<void(FrozenMoves&)> Setup;
  std::function<void(FrozenMoves&)> Move;
};

void PrintTo(const TFrozenMove& C, std::ostream* Out) { *Out << C.Name; }

class FrozenMoves : public FrozenTest, public ::testing::WithParamInterface<TFrozenMove> {
public:
  using FrozenTest::EdgeX;
  using FrozenTest::EdgeY;
  using FrozenTest::Make;
  using FrozenTest::ScrollTo;
  using GridTest::Flush;
  using GridTest::Grid;
  using InputTest::Drag;
  using InputTest::DragTo;
  using InputTest::Hover;
  using InputTest::Key;
  using InputTest::Press;
  using InputTest::Wheel;
};

// Everything that differs from a fresh paint is a fault, the handle too.
TEST_P(FrozenMoves, ShowWhatAFreshPaintShows) {
  GetParam().Setup(*this);
  Flush();
  GetParam().Move(*this);
  EXPECT_TRUE(ShowsWhatAFreshPaintShows(true));
}

void LineRight(FrozenMoves& T) { T.Grid->WMHScroll(SB_LINERIGHT, 0); }
void LineLeft(FrozenMoves& T) { T.Grid->WMHScroll(SB_LINELEFT, 0); }
void LineDown(FrozenMoves& T) { T.Grid->WMVScroll(SB_LINEDOWN, 0); }

INSTANTIATE_TEST_SUITE_P(Moves, FrozenMoves,
                         ::testing::Values(TFrozenMove{"SidewaysWithFooterAndRaisedBlocks",
                                                       [](FrozenMoves& T) {
                                                         T.Make(2, 0);
                                                         T.Grid->SetShowFooter(true);
                                                         T.Grid->SetFlat(false);
                                                       },
                                                       LineRight},
                                           TFrozenMove{"DownBelowFrozenRowsWithThePointer",
                                                       [](FrozenMoves& T) {
                                                         T.Make(0, 2);
                                                         T.Grid->SetGutterKind(gkPointer);
                                                         T.Grid->SetCurrentCell(1, 5);
                                                       },
                                                       LineDown},
                                           TFrozenMove{"BothWaysAtOnce",
                                                       [](FrozenMoves& T) {
                                                         T.Make(1, 1);
                                                         T.Grid->SetShowFooter(true);
                                                       },
                                                       [](FrozenMoves& T) { T.ScrollTo(90, 54); }},
                                           // The frame's far side stays at the edge while its cells beyond it
                                           // lie under the frozen part, and moves off it as they come out.
                                           TFrozenMove{"ASelectionAcrossTheEdgeScrolledUnder",
                                                       [](FrozenMoves& T) {
                                                         T.Make(1, 0);
                                                         T.Grid->SelectRange(0, 1, 2, 3);
                                                       },
                                                       [](FrozenMoves& T) {
                                                         T.ScrollTo(200, 0);
                                                         LineLeft(T);
                                                       }},
                                           TFrozenMove{"ASelectionAcrossTheRowsEdgeScrolledUnder",
                                                       [](FrozenMoves& T) {
                                                         T.Make(0, 2);
                                                         T.Grid->SelectRange(1, 0, 2, 4);
                                                       },
                                                       [](FrozenMoves& T) {
                                                         T.Grid->WMMouseWheel(-40, {}, Point(0, 0));
                                                         T.Grid->WMMouseWheel(-20, {}, Point(0, 0));
                                                         T.Grid->WMMouseWheel(30, {}, Point(0, 0));
                                                       }},
                                           TFrozenMove{
                                               "AFillSourceAcrossTheEdge",
                                               [](FrozenMoves& T) {
                                                 T.Make(1, 0);
                                                 T.Grid->SelectRange(0, 1, 1, 1);
                                                 T.Flush();
                                                 const TRect H = T.Grid->HandleRect();
                                                 const QPoint P(H.Left + 1, H.Top + 1);
                                                 T.Hover(P);
                                                 T.Press(P);
                                                 T.DragTo(QPoint(P.x() + 150, P.y()));
                                               },
                                               [](FrozenMoves& T) { T.Grid->WMMouseHWheel(50, {}, Point(0, 0)); }},
                                           // The wheel keeps the editor open: it follows its cell up under the
                                           // frozen rows, cut to its pane.
                                           TFrozenMove{"WheelWithTheEditorOpen",
                                                       [](FrozenMoves& T) {
                                                         T.Make(1, 2);
                                                         T.Grid->SetCurrentCell(2, 4);
                                                         T.Key(Qt::Key_F2);
                                                         ASSERT_TRUE(T.Grid->Editing());
                                                       },
                                                       [](FrozenMoves& T) {
                                                         T.Grid->WMMouseWheel(-30, {}, Point(0, 0));
                                                         ASSERT_TRUE(T.Grid->Editing());
                                                         const TRect E = T.Grid->Inplace().BoundsRect();
                                                         EXPECT_GE(E.Top, T.EdgeY());
                                                         EXPECT_GE(E.Left, T.EdgeX());
                                                       }},
                                           TFrozenMove{"TypingIntoACellHalfUnderTheFrozenColumns",
                                                       [](FrozenMoves& T) {
                                                         T.Make(1, 0);
                                                         T.Grid->SetCurrentCell(1, 2);
                                                         T.Grid->Columns()[1]->SetWidth(400);
                                                         T.ScrollTo(40, 0);
                                                       },
                                                       [](FrozenMoves& T) { T.Key(Qt::Key_Q); }}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------
// Hit tests and the mouse

// Scrolled by (160, 54): columns 1 and 2 and rows 1 to 3 lie under the
// frozen parts; column 3 and row 4 show first beyond the edges.
TEST_F(FrozenTest, PointsFindTheCellsOfTheirOwnPane) {
  Make(1, 1);
  ScrollTo(160, 54);
  struct TCase {
    const char* Where;
    int X, Y;
    TPoint Cell;
    int Col, Row;  // ColumnAtX, RowAtY
  } Cases[] = {
      {"frozen corner", 50, 30, {0, 0}, 0, 0},
      {"frozen column's last pixel", 99, 40, {0, 4}, 0, 4},
      {"the scrolling pane's first pixel", 100, 36, {3, 4}, 3, 4},
      {"frozen row over scrolled columns", 150, 20, {3, 0}, 3, 0},
      {"frozen column over scrolled rows", 30, 100, {0, 7}, 0, 7},
      {"gutter", 5, 100, {0, 7}, -1, 7},
      {"header", 150, 5, {3, 0}, 3, -1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Where);
    EXPECT_EQ(Grid->CellAtPos(C.X, C.Y), C.Cell);
    EXPECT_EQ(Grid->ColumnAtX(C.X), C.Col);
    EXPECT_EQ(Grid->RowAtY(C.Y), C.Row);
    if (C.Col >= 0 && C.Row >= 0) {
      EXPECT_TRUE(Grid->CellClientRect(C.Col, C.Row).Contains(Point(C.X, C.Y)));
    }
  }
  // A click selects the cell that shows there and scrolls nothing.
  Click(QPoint(50, 30));
  EXPECT_EQ(Current(), Point(0, 0));
  Click(QPoint(110, 40));
  EXPECT_EQ(Current(), Point(3, 4));
  EXPECT_EQ(Grid->ScrollX(), 160);
  EXPECT_EQ(Grid->ScrollY(), 54);
}

// A drag from a frozen cell into the scrolling part selects across the
// edge; one from the scrolling part over the frozen part reaches the
// columns scrolled under it first, scrolling back step by step as over the
// gutter, and the frozen cells once the view is back at its start.
TEST_F(FrozenTest, DragsSelectAcrossTheEdge) {
  Make(1, 0);
  Drag(CellPoint(0, 2), {CellPoint(1, 2), CellPoint(3, 4)});
  EXPECT_EQ(Grid->Selection(), Rect(0, 2, 3, 4));
  EXPECT_EQ(Current(), Point(0, 2));
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());

  ScrollTo(240, 0);
  const QPoint Start = CellPoint(5, 3);
  Hover(Start);
  Press(Start);
  std::vector<int> Scrolls;
  for (int I = 0; I < 10 && Grid->ScrollX() > 0; ++I) {
    DragTo(QPoint(90, Start.y()));
    Scrolls.push_back(Grid->ScrollX());
  }
  ASSERT_FALSE(Scrolls.empty());
  EXPECT_TRUE(std::is_sorted(Scrolls.rbegin(), Scrolls.rend()));
  EXPECT_EQ(Scrolls.back(), 0);
  EXPECT_EQ(Grid->Selection().Right, 5);
  EXPECT_GE(Grid->Selection().Left, 1);  // the scrolled-under columns came first
  DragTo(QPoint(50, Start.y()));
  Release(QPoint(50, Start.y()));
  EXPECT_EQ(Grid->Selection(), Rect(0, 3, 5, 3));
  EXPECT_EQ(Current(), Point(5, 3));
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// The same across the rows' edge: a drag up from the scrolling rows over the
// frozen ones scrolls back first.
TEST_F(FrozenTest, DragUpOverTheFrozenRowsScrollsBackFirst) {
  Make(0, 2);
  ScrollTo(0, 90);
  const QPoint Start = CellPoint(1, 10);
  Hover(Start);
  Press(Start);
  for (int I = 0; I < 20 && Grid->ScrollY() > 0; ++I) DragTo(QPoint(Start.x(), 25));
  EXPECT_EQ(Grid->ScrollY(), 0);
  DragTo(QPoint(Start.x(), 25));
  Release(QPoint(Start.x(), 25));
  EXPECT_EQ(Grid->Selection(), Rect(1, 0, 1, 10));
}

// The fill handle's drag fills across the edge, from the frozen part and
// into it.
TEST_F(FrozenTest, FillDragAcrossTheEdge) {
  Make(1, 0);
  Grid->SetCells(0, 1, "x");
  Grid->SetCurrentCell(0, 1);
  Flush();
  const TRect H = Grid->HandleRect();
  ASSERT_FALSE(H.IsEmpty());
  Drag(QPoint(H.Left + 1, H.Top + 1), {CellPoint(1, 1), CellPoint(2, 1)});
  for (int C : {0, 1, 2}) EXPECT_EQ(Grid->ReadCell(C, 1), "x") << C;
  EXPECT_EQ(Grid->ReadCell(3, 1), "3.1");
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// A frozen column's border is dragged where it stays, whatever the scroll;
// a scrolling column's border under the frozen part cannot be grabbed.
TEST_F(FrozenTest, BorderDragResizesAFrozenColumn) {
  Make(2, 0);
  ScrollTo(100, 0);
  Hover(QPoint(100, 40));
  EXPECT_EQ(Grid->Cursor(), crHSplit);
  Drag(QPoint(100, 40), {QPoint(120, 40)});
  EXPECT_EQ(Col(0)->Width(), 100);
  EXPECT_EQ(Col(1)->Width(), 80);
  EXPECT_EQ(EdgeX(), 200);
  EXPECT_EQ(Grid->ScrollX(), 100);
  Drag(QPoint(199, 40), {QPoint(150, 40)});
  EXPECT_EQ(Col(1)->Width(), 30);
  EXPECT_EQ(EdgeX(), 150);
  // A scrolling column's border counts where its line shows, right of the
  // edge, and not where it lies under the frozen part.
  const int Right3 = int(Grid->Geometry().ClientX(3, Grid->ColumnLeft(4)));
  ASSERT_GT(Right3, EdgeX() + 2);
  Hover(QPoint(Right3, 40));
  EXPECT_EQ(Grid->Cursor(), crHSplit);
  const int Right2 = int(Grid->Geometry().ClientX(2, Grid->ColumnLeft(3)));
  ASSERT_LT(Right2, EdgeX() - 2);
  Hover(QPoint(Right2, 40));
  EXPECT_EQ(Grid->Cursor(), MouseMode::Cells);
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// ---------------------------------------------------------------------------
// Keys: a frozen cell is always in view, a scrolling one comes out from
// under the frozen part.

TEST_F(FrozenTest, KeysScrollOnlyForTheScrollingPart) {
  Make(1, 1);
  struct TCase {
    const char* Name;
    TPoint From;
    int ScrollX, ScrollY;
    Qt::Key K;
    TPoint To;
    int WantX, WantY;
  } Cases[] = {
      {"left into the frozen column", {1, 5}, 0, 54, Qt::Key_Left, {0, 5}, 0, 54},
      {"up into the frozen row", {3, 1}, 160, 0, Qt::Key_Up, {3, 0}, 160, 0},
      {"down a frozen column while scrolled", {0, 8}, 240, 54, Qt::Key_Down, {0, 9}, 240, 54},
      {"right a frozen row while scrolled", {3, 0}, 160, 90, Qt::Key_Right, {4, 0}, 160, 90},
      {"right out of the frozen column", {0, 5}, 160, 54, Qt::Key_Right, {1, 5}, 0, 54},
      {"down out of the frozen row", {2, 0}, 0, 90, Qt::Key_Down, {2, 1}, 0, 0},
      {"home from far right", {7, 5}, 0, 54, Qt::Key_Home, {0, 5}, 0, 54},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Grid->SetCurrentCell(C.From.X, C.From.Y);
    ScrollTo(C.ScrollX, C.ScrollY);
    Key(C.K);
    EXPECT_EQ(Current(), C.To);
    EXPECT_EQ(Grid->ScrollX(), C.WantX);
    EXPECT_EQ(Grid->ScrollY(), C.WantY);
  }
  // Shift+Right from a frozen column extends the selection across the edge.
  Grid->SetCurrentCell(0, 5);
  ScrollTo(0, 54);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Selection(), Rect(0, 5, 2, 5));
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// A paste into a frozen cell runs on across the edge, cell for cell.
TEST_F(FrozenTest, PasteRunsAcrossTheEdge) {
  Make(1, 1);
  Grid->SetCurrentCell(0, 0);
  Clipboard()->SetAsText("a\tb\tc\r\nd\te\tf\r\n");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Grid->ReadCell(0, 0), "a");
  EXPECT_EQ(Grid->ReadCell(2, 0), "c");
  EXPECT_EQ(Grid->ReadCell(2, 1), "f");
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// The in-place editor over a cell half under the frozen columns shows only
// in its pane.
TEST_F(FrozenTest, TheEditorIsCutToItsPane) {
  Make(1, 0);
  Col(1)->SetWidth(400);  // wider than its pane: it stays in view half under the
                          // frozen column
  Grid->SetCurrentCell(1, 2);
  ScrollTo(40, 0);
  Key(Qt::Key_F2);
  ASSERT_TRUE(Grid->Editing());
  EXPECT_EQ(Grid->ScrollX(), 40);
  const TRect E = Grid->Inplace().BoundsRect();
  EXPECT_EQ(E.Left, EdgeX());
  EXPECT_LT(Grid->CellClientRect(1, 2).Left, EdgeX());
}

}  // namespace
