// The mouse on the real widget: the zone under the pointer and the cursor it
// shows (which is also the mode a press acts in), selecting cells, rows,
// columns and everything, dragging ranges with scrolling, column borders and
// the fill handle, and the disabled grid.
#include <functional>

#include "GridInvariants.h"
#include "InputTestSupport.h"

namespace {

// Grid of 3 columns of 80 in a 300 x 200 client area: gutter 20, header 18,
// rows of 18. Column borders at client x 100, 180 and 260; the cells end at
// client y 108.
class MouseTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    MakeFocusedGrid(3);
  }

  TCursor CursorAt(QPoint P) {
    Hover(QPoint(150, 150));  // the cursor must be set by this move, not kept
    Hover(P);
    return Grid->Cursor();
  }

  // A client point inside the fill handle, as the last paint placed it.
  QPoint HandlePoint() {
    Flush();
    const TRect H = Grid->HandleRect();
    return QPoint(H.Left + 1, H.Top + 1);
  }

  std::vector<int> Widths() const {
    std::vector<int> Out;
    for (int I = 0; I < Grid->ColCount(); ++I) Out.push_back(Col(I)->Width());
    return Out;
  }

  std::vector<std::string> Column(int C, int Rows) const {
    std::vector<std::string> Out;
    for (int R = 0; R < Rows; ++R) Out.push_back(Grid->ReadCell(C, R));
    return Out;
  }
};

TEST_F(MouseTest, ZonesShowTheirCursors) {
  struct TCase {
    const char* Where;
    QPoint P;
    TCursor Cursor;
  } Cases[] = {
      {"corner", {5, 5}, 105},
      {"gutter", {5, 30}, 103},
      {"header", {60, 5}, 104},
      {"cell", {60, 40}, 101},
      {"gutter edge x = GutterPixels", {20, 40}, crDefault},
      {"header edge y = HeaderHeight", {60, 18}, crDefault},
      {"corner edge x = GutterPixels", {20, 5}, crDefault},
      {"corner edge y = HeaderHeight", {5, 18}, crDefault},
      {"border, a pixel left", {99, 40}, crHSplit},
      {"border", {100, 40}, crHSplit},
      {"border, a pixel right", {101, 40}, crHSplit},
      {"two pixels left of the border", {98, 40}, 101},
      {"two pixels right of the border", {102, 40}, 101},
      {"border in the header", {180, 5}, crHSplit},
      {"border below the last row", {180, 150}, crHSplit},
      {"last column's border", {260, 40}, crHSplit},
      {"right of the last column", {280, 40}, crDefault},
      {"below the last row", {60, 150}, crDefault},
      {"gutter below the last row", {5, 150}, crDefault},
  };
  for (const TCase& C : Cases) EXPECT_EQ(CursorAt(C.P), C.Cursor) << C.Where;

  // The fill handle wins over the border it overlaps.
  EXPECT_EQ(CursorAt(HandlePoint()), 102);
}

TEST_F(MouseTest, BordersThatCannotBeDragged) {
  Col(0)->SetCanResize(false);
  EXPECT_EQ(CursorAt(QPoint(100, 40)), 101);
  EXPECT_EQ(CursorAt(QPoint(100, 5)), 104);
  EXPECT_EQ(CursorAt(QPoint(180, 40)), crHSplit);

  Grid->SetAutoColWidth(true);
  ASSERT_EQ(Col(1)->Width(), 80);
  EXPECT_EQ(CursorAt(QPoint(180, 40)), 101);
  EXPECT_EQ(CursorAt(QPoint(259, 40)), 101);
  EXPECT_EQ(CursorAt(QPoint(260, 40)), crDefault) << "the right edge of the last column";
}

// A hidden column has no border of its own; the border between the two
// visible neighbours of a hidden column belongs to the left one.
TEST_F(MouseTest, HiddenColumnsHaveNoBorder) {
  Grid->SetColCount(4);
  Col(0)->SetVisible(false);
  Col(2)->SetVisible(false);
  // Visible: column 1 at content 0..80, column 3 at 80..160.
  EXPECT_EQ(CursorAt(QPoint(21, 40)), 101) << "left edge of the first visible column";
  EXPECT_EQ(CursorAt(QPoint(100, 40)), crHSplit);
  EXPECT_EQ(Grid->ResizeCol(), 1);
  EXPECT_EQ(CursorAt(QPoint(180, 40)), crHSplit);
  EXPECT_EQ(Grid->ResizeCol(), 3);
}

TEST_F(MouseTest, ClickSelectsACellAndAnyButtonActsAlike) {
  std::vector<TPoint> Notified;
  Grid->OnColRowChanged = [&](TObject*, int C, int R) { Notified.push_back(Point(C, R)); };
  Grid->SetCells(1, 2, "x");
  Type("t");  // typed text is forgotten when the current cell moves
  ClickCell(1, 2);
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(1, 2));
  EXPECT_EQ(Point(Grid->SelEndCol(), Grid->SelEndRow()), Point(1, 2));
  EXPECT_EQ(Grid->Selection(), Rect(1, 2, 1, 2));
  EXPECT_EQ(Grid->TypedText(), "");
  EXPECT_FALSE(Grid->Editing());

  Click(CellPoint(2, 4), Qt::RightButton);
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(2, 4));
  Click(CellPoint(2, 4), Qt::MiddleButton);
  EXPECT_TRUE(Grid->Editing()) << "any button on the current cell opens the editor";
  EXPECT_EQ(Notified, (std::vector<TPoint>{Point(1, 2), Point(2, 4), Point(2, 4)}));
}

TEST_F(MouseTest, CornerSelectsEverything) {
  ClickCell(2, 3);
  int Notified = 0;
  Grid->OnColRowChanged = [&](TObject*, int C, int R) {
    ++Notified;
    EXPECT_EQ(Point(C, R), Point(0, 0));
  };
  Click(QPoint(5, 5));
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(0, 0));
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 2, 4));
  EXPECT_EQ(Point(Grid->SelEndCol(), Grid->SelEndRow()), Point(2, 4));
  EXPECT_EQ(Notified, 1);
}

TEST_F(MouseTest, GutterSelectsAndDragsWholeRows) {
  Col(0)->SetVisible(false);
  std::vector<std::string> Events;
  Grid->OnGutterClick = [&](TObject* Sender, int Row, TMouseButton Button, TShiftState) {
    EXPECT_EQ(Sender, Grid);
    Events.push_back("gutter " + std::to_string(Row) + (Button == mbRight ? " right" : ""));
  };
  Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { Events.push_back("down"); };
  Grid->OnColRowChanged = [&](TObject*, int C, int R) {
    Events.push_back("moved " + std::to_string(C) + "," + std::to_string(R));
  };

  const QPoint Row2(5, 18 + 2 * 18 + 9);
  Hover(Row2);
  Press(Row2);
  EXPECT_EQ(Grid->HandleCorner(), 2) << "the handle goes to the bottom-left corner";
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(0, 2)) << "column 0, hidden or not";
  EXPECT_EQ(Grid->Selection(), Rect(0, 2, 2, 2));
  EXPECT_EQ(Grid->DragIndex(), 2);
  DragTo(QPoint(5, 18 + 4 * 18 + 3));
  EXPECT_EQ(Grid->Selection(), Rect(0, 2, 2, 4));
  EXPECT_EQ(Grid->SelEndRow(), 4);
  EXPECT_EQ(Grid->DragIndex(), 4);
  DragTo(QPoint(5, 18 + 1 * 18 + 3));
  EXPECT_EQ(Grid->Selection(), Rect(0, 1, 2, 2));
  DragTo(QPoint(5, 150));  // below the rows: no row, nothing changes
  EXPECT_EQ(Grid->Selection(), Rect(0, 1, 2, 2));
  Release(QPoint(5, 150));
  EXPECT_EQ(Grid->DragIndex(), -1);
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(0, 2));

  Click(QPoint(5, 18 + 9), Qt::RightButton);
  EXPECT_EQ(Events, (std::vector<std::string>{"moved 0,2", "gutter 2", "down", "moved 0,0", "gutter 0 right", "down"}));
}

TEST_F(MouseTest, HeaderSelectsAndDragsWholeColumns) {
  std::vector<std::string> Events;
  Grid->OnHeaderClick = [&](TObject*, int C, TMouseButton, TShiftState) {
    Events.push_back("header " + std::to_string(C));
  };
  Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { Events.push_back("down"); };
  const QPoint Col1(140, 5);
  Hover(Col1);
  Press(Col1);
  EXPECT_EQ(Grid->HandleCorner(), 1) << "the handle goes to the top-right corner";
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(1, 0));
  EXPECT_EQ(Grid->Selection(), Rect(1, 0, 1, 4));
  DragTo(QPoint(200, 5));
  EXPECT_EQ(Grid->Selection(), Rect(1, 0, 2, 4));
  EXPECT_EQ(Grid->SelEndCol(), 2);
  DragTo(QPoint(40, 50));  // the drag follows x only
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 1, 4));
  Release(QPoint(40, 50));
  EXPECT_EQ(Grid->DragIndex(), -1);
  EXPECT_EQ(Events, (std::vector<std::string>{"header 1", "down"}));
}

TEST_F(MouseTest, DraggingCellsSpansARangeFromTheCurrentCell) {
  Drag(CellPoint(1, 1), {CellPoint(2, 3), CellPoint(0, 0)});
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(1, 1));
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 1, 1));
  EXPECT_EQ(Point(Grid->SelEndCol(), Grid->SelEndRow()), Point(0, 0));
  // Past the edges the range reaches the last column and row.
  Drag(CellPoint(1, 1), {QPoint(299, 199)});
  EXPECT_EQ(Grid->Selection(), Rect(1, 1, 2, 4));
}

TEST_F(MouseTest, DraggingPastTheEdgeScrollsOneStepPerMove) {
  Grid->SetRowCount(40);
  Hover(CellPoint(0, 2));
  Press(CellPoint(0, 2));
  std::vector<int> Positions;
  for (int I = 0; I < 4; ++I) {
    DragTo(QPoint(60, Grid->ClientHeight() + 5));
    Positions.push_back(Grid->ScrollY());
  }
  for (std::size_t I = 1; I < Positions.size(); ++I) EXPECT_GT(Positions[I], Positions[I - 1]);
  EXPECT_EQ(Grid->ScrollY() % 18, 0);
  EXPECT_EQ(Grid->Selection().Top, 2);
  EXPECT_GT(Grid->Selection().Bottom, 10);
  const int Bottom = Grid->Selection().Bottom;
  // Up past the header the view scrolls back.
  DragTo(QPoint(60, 2));
  EXPECT_LT(Grid->ScrollY(), Positions.back());
  EXPECT_LT(Grid->Selection().Bottom, Bottom);
  Release(QPoint(60, 2));
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(0, 2));
}

TEST_F(MouseTest, BorderDragResizesDownToFivePixels) {
  Flush();
  Hover(QPoint(180, 40));
  ASSERT_EQ(Grid->Cursor(), crHSplit);
  Press(QPoint(180, 40));
  EXPECT_EQ(Grid->ResizeCol(), 1);
  EXPECT_EQ(Grid->ResizeColLeft(), 80);
  const int Layouts = Grid->Layouts;
  DragTo(QPoint(230, 40));
  EXPECT_EQ(Widths(), (std::vector<int>{80, 130, 80}));
  EXPECT_GT(Grid->Layouts, Layouts);
  const TRect RightOfGutter = Rect(20, 0, Grid->ClientWidth(), Grid->ClientHeight());
  EXPECT_TRUE(TRegion::Difference(TRegion(RightOfGutter), Grid->InvalidRegion()).IsEmpty());
  EXPECT_EQ(Grid->ColumnsWidth(), 290);
  DragTo(QPoint(50, 40));
  EXPECT_EQ(Col(1)->Width(), 5);
  Release(QPoint(50, 40));
  EXPECT_EQ(Grid->Cursor(), 101);

  // The last column's border can be dragged too.
  Col(1)->SetWidth(80);
  Drag(QPoint(260, 40), {QPoint(290, 40)});
  EXPECT_EQ(Col(2)->Width(), 110);

  // Scrolled content counts: the width is measured from the column's left
  // edge in content pixels.
  Col(2)->SetWidth(200);
  Grid->SetScrollX(40);
  ASSERT_EQ(Grid->ScrollX(), 40);
  Drag(QPoint(140, 40), {QPoint(150, 40)});
  EXPECT_EQ(Col(1)->Width(), 90);
}

TEST_F(MouseTest, BorderDragUnderFitToWidthKeepsTheTotal) {
  Grid->SetFitToWidth(true);
  ASSERT_EQ(Widths(), (std::vector<int>{94, 93, 93}));
  Drag(QPoint(114, 40), {QPoint(134, 40)});
  EXPECT_EQ(Widths(), (std::vector<int>{114, 73, 93}));
  Drag(QPoint(134, 40), {QPoint(295, 40)});
  EXPECT_EQ(Widths(), (std::vector<int>{182, 5, 93})) << "the neighbour keeps 5 pixels";
  Drag(QPoint(202, 40), {QPoint(30, 40)});
  EXPECT_EQ(Widths(), (std::vector<int>{10, 177, 93}));

  // The last column has no neighbour to take from: nothing happens at all.
  Hover(QPoint(299, 40));
  ASSERT_EQ(Grid->Cursor(), crHSplit);
  Press(QPoint(299, 40));
  Flush();
  const int Layouts = Grid->Layouts;
  DragTo(QPoint(250, 40));
  EXPECT_EQ(Widths(), (std::vector<int>{10, 177, 93}));
  EXPECT_EQ(Grid->Layouts, Layouts);
  EXPECT_TRUE(Grid->InvalidRegion().IsEmpty());
  Release(QPoint(250, 40));
}

// Two columns squeezed to 4 pixels each share only 8: there is no room to
// give, and the dragged column must not be made narrower than 5 for it.
TEST_F(MouseTest, BorderDragUnderFitToWidthWithoutRoomChangesNothing) {
  Grid->SetFitToWidth(true);
  Grid->SetBounds(0, 0, 32, 200);
  Flush();
  ASSERT_EQ(Widths(), (std::vector<int>{4, 4, 4}));
  Drag(QPoint(24, 40), {QPoint(30, 40)});
  EXPECT_EQ(Grid->ResizeCol(), 0);
  EXPECT_EQ(Widths(), (std::vector<int>{4, 4, 4}));
}

// A hidden column right of the dragged border takes no part: the next
// visible column gives the width, so the total stays.
TEST_F(MouseTest, FitToWidthExchangesWithTheNextVisibleColumn) {
  Grid->SetColCount(4);
  Col(2)->SetVisible(false);
  Grid->SetFitToWidth(true);
  const std::vector<int> Before = Widths();
  ASSERT_EQ(Before[0] + Before[1] + Before[3], 280);
  const int Border = 20 + Before[0] + Before[1];
  Drag(QPoint(Border, 40), {QPoint(Border - 20, 40)});
  EXPECT_EQ(Widths(), (std::vector<int>{Before[0], Before[1] - 20, Before[2], Before[3] + 20}));
  EXPECT_EQ(Grid->ColumnsWidth(), 280);
}

TEST_F(MouseTest, FillHandleRepeatsTheBlockDownwardsAndUpwards) {
  Grid->SetRowCount(8);
  Grid->SetCells(0, 1, "A");
  Grid->SetCells(0, 2, "B");
  Grid->SetCells(0, 5, "old");
  Drag(CellPoint(0, 1), {CellPoint(0, 2)});
  ASSERT_EQ(Grid->Selection(), Rect(0, 1, 0, 2));

  std::vector<TPoint> Changing;
  Grid->OnCellChanging = [&](TObject*, int C, int R, bool&) { Changing.push_back(Point(C, R)); };
  int Notified = 0;
  Grid->OnColRowChanged = [&](TObject*, int, int) { ++Notified; };
  int Redrawn = 0;
  Grid->OnDrawCell = [&](TObject*, TCanvas*, int, int, TRect, bool&) { ++Redrawn; };

  const QPoint Handle = HandlePoint();
  ASSERT_EQ(CursorAt(Handle), 102);
  Press(Handle);
  EXPECT_EQ(Grid->FillSource(), Rect(0, 1, 0, 2));
  DragTo(CellPoint(0, 6));
  EXPECT_EQ(Grid->Selection(), Rect(0, 1, 0, 6));
  Redrawn = 0;
  Release(CellPoint(0, 6));
  EXPECT_EQ(Column(0, 8), (std::vector<std::string>{"", "A", "B", "A", "B", "A", "B", ""}));
  EXPECT_EQ(Changing, (std::vector<TPoint>{Point(0, 3), Point(0, 4), Point(0, 5), Point(0, 6)}))
      << "the source cells keep their own text and raise nothing";
  EXPECT_EQ(Redrawn, 0) << "no cell is redrawn on its own during the fill";
  EXPECT_FALSE(Grid->Updating());
  EXPECT_EQ(Grid->FillSource(), Rect(-1, -1, -1, -1));
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(0, 1));
  EXPECT_EQ(Grid->Selection(), Rect(0, 1, 0, 6));
  EXPECT_EQ(Notified, 0);
  const int Paints = Grid->Paints;
  Flush();
  EXPECT_EQ(Grid->Paints, Paints + 1);

  // Upwards the period stays aligned on the block: B right above A.
  Grid->OnCellChanging = nullptr;
  Grid->OnDrawCell = nullptr;
  for (int R = 0; R < 8; ++R) Grid->SetCells(1, R, "");
  Grid->SetCells(1, 4, "A");
  Grid->SetCells(1, 5, "B");
  Drag(CellPoint(1, 4), {CellPoint(1, 5)});
  const QPoint Up = HandlePoint();
  Hover(Up);
  Press(Up);
  DragTo(CellPoint(1, 1));
  Release(CellPoint(1, 1));
  EXPECT_EQ(Grid->Selection(), Rect(1, 1, 1, 5));
  EXPECT_EQ(Column(1, 8), (std::vector<std::string>{"", "B", "A", "B", "A", "B", "", ""}));
}

TEST_F(MouseTest, FillAcrossColumnsCountsVisibleColumns) {
  Grid->SetBounds(0, 0, 500, 200);
  Grid->SetColCount(5);  // columns at client x 20, 100, 180, 260, 340
  Flush();
  Grid->SetCells(0, 0, "A");
  Grid->SetCells(1, 0, "B");
  Drag(CellPoint(0, 0), {CellPoint(1, 0)});
  Hover(HandlePoint());
  Press(HandlePoint());
  DragTo(CellPoint(4, 1));
  Release(CellPoint(4, 1));
  for (int R = 0; R < 2; ++R) {
    std::vector<std::string> Row;
    for (int C = 0; C < 5; ++C) Row.push_back(Grid->ReadCell(C, R));
    EXPECT_EQ(Row, (std::vector<std::string>{"A", "B", "A", "B", "A"})) << "row " << R;
  }

  // The block is columns 3 and 4, column 4 hidden, dragged left to column 0.
  // Positions count the visible columns 0 to 3 while the period counts both
  // columns of the block, so every other source position falls on the hidden
  // column, outside them: those cells are left as they are.
  for (int C = 0; C < 5; ++C) Grid->SetCells(C, 0, "c" + std::to_string(C));
  Col(4)->SetVisible(false);
  Drag(CellPoint(3, 0), {QPoint(450, 27)});  // past the last column: column 4
  ASSERT_EQ(Grid->Selection(), Rect(3, 0, 4, 0));
  Hover(HandlePoint());
  ASSERT_EQ(Grid->Cursor(), 102);
  Press(HandlePoint());
  DragTo(CellPoint(0, 0));
  Release(CellPoint(0, 0));
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 4, 0));
  std::vector<std::string> Row;
  for (int C = 0; C < 5; ++C) Row.push_back(Grid->ReadCell(C, 0));
  EXPECT_EQ(Row, (std::vector<std::string>{"c0", "c3", "c2", "c3", "c4"}));
}

TEST_F(MouseTest, ReadOnlyGridEnlargesTheSelectionButFillsNothing) {
  Grid->SetCells(0, 0, "A");
  Grid->SetReadOnly(true);
  int Changing = 0;
  Grid->OnCellChanging = [&](TObject*, int, int, bool&) { ++Changing; };
  const QPoint Handle = HandlePoint();
  Hover(Handle);
  Press(Handle);
  DragTo(CellPoint(0, 3));
  Release(CellPoint(0, 3));
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 3));
  EXPECT_EQ(Column(0, 5), (std::vector<std::string>{"A", "", "", "", ""}));
  EXPECT_EQ(Changing, 0);
  EXPECT_EQ(Grid->FillSource(), Rect(-1, -1, -1, -1));

  // A read-only column keeps its cells; the others are filled.
  Grid->SetReadOnly(false);
  Grid->SetCells(1, 0, "B");
  Col(0)->SetReadOnly(true);
  Drag(CellPoint(0, 0), {CellPoint(1, 0)});
  const QPoint Handle2 = HandlePoint();
  Hover(Handle2);
  Press(Handle2);
  DragTo(CellPoint(1, 2));
  Release(CellPoint(1, 2));
  EXPECT_EQ(Column(0, 3), (std::vector<std::string>{"A", "", ""}));
  EXPECT_EQ(Column(1, 3), (std::vector<std::string>{"B", "B", "B"}));
}

TEST_F(MouseTest, FailingHandlerInTheMiddleOfAFillLeavesTheGridConsistent) {
  Grid->SetCells(0, 0, "A");
  int Calls = 0;
  Grid->OnCellChange = [&](TObject*, int, int, std::string&) {
    if (++Calls == 2) throw Exception("refused by the application");
  };
  TCaughtExceptions Errors;
  const QPoint Handle = HandlePoint();
  Hover(Handle);
  Press(Handle);
  DragTo(CellPoint(0, 4));
  Release(CellPoint(0, 4));
  EXPECT_EQ(Errors.Messages, std::vector<std::string>{"refused by the application"});
  EXPECT_FALSE(Grid->Updating());
  EXPECT_EQ(Grid->FillSource(), Rect(-1, -1, -1, -1));
  EXPECT_EQ(Column(0, 5), (std::vector<std::string>{"A", "A", "", "", ""}));
  EXPECT_TRUE(TRegion::Difference(TRegion(Rect(18, 16, 300, 200)), Grid->InvalidRegion()).IsEmpty())
      << "the cells written so far are repainted";
  // The next release over the handle does not fill again.
  Calls = 10;
  Hover(HandlePoint());
  Click(HandlePoint());
  EXPECT_EQ(Column(0, 5), (std::vector<std::string>{"A", "A", "", "", ""}));
}

// The press acts by the cursor, also one the program set, and begins the
// drag it names; the drag keeps that mode whatever the cursor says later.
// The mouse finds the handle where the frame shows it: on the selection as
// it is, at the corner the last frame drew it; nowhere while no frame shows.
TEST_F(MouseTest, TheHandleIsFoundWhereTheFrameShowsIt) {
  const QPoint Handle = HandlePoint();  // cell (0, 0)
  ASSERT_EQ(Grid->HandleRect(), Rect(97, 33, 103, 39));
  Grid->SetCurrentCell(1, 1);
  EXPECT_EQ(Grid->HandleRect(), Rect(177, 51, 183, 57)) << "the selection moved: so does its handle";
  EXPECT_EQ(CursorAt(QPoint(180, 54)), 102);
  EXPECT_NE(CursorAt(Handle), 102);

  struct {
    const char* Name;
    std::function<void()> Hide, Show;
  } Cases[] = {
      {"disabled", [this] { Grid->SetEnabled(false); }, [this] { Grid->SetEnabled(true); }},
      {"no rows", [this] { Grid->SetRowCount(0); }, [this] { Grid->SetRowCount(5); }},
      {"no visible column",
       [this] {
         for (int C = 0; C < 3; ++C) Col(C)->SetVisible(false);
       },
       [this] {
         for (int C = 0; C < 3; ++C) Col(C)->SetVisible(true);
       }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Grid->SetCurrentCell(1, 1);
    C.Hide();
    Flush();
    EXPECT_EQ(Grid->HandleRect(), Rect(-1, -1, -1, -1));
    C.Show();
    Grid->SetCurrentCell(1, 1);
    EXPECT_EQ(Grid->HandleRect(), Rect(177, 51, 183, 57));
  }

  auto* Fresh = new TvxSmartGrid(Form.get());
  EXPECT_EQ(Fresh->HandleRect(), Rect(-1, -1, -1, -1)) << "before any frame was painted";
}

TEST_F(MouseTest, ADragKeepsTheModeItsPressBegan) {
  Grid->SetCells(0, 0, "A");
  const QPoint Handle = HandlePoint();
  Hover(Handle);
  Press(Handle);
  Grid->SetCursor(MouseMode::Cells);
  DragTo(CellPoint(0, 3));
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 3)) << "grown from the fill source";
  Release(CellPoint(0, 3));
  EXPECT_EQ(Column(0, 5), (std::vector<std::string>{"A", "A", "A", "A", ""})) << "and filled on release";

  std::vector<int> Headers;
  Grid->OnHeaderClick = [&](TObject*, int Col, TMouseButton, TShiftState) { Headers.push_back(Col); };
  Hover(CellPoint(2, 3));
  Grid->SetCursor(MouseMode::Columns);
  Press(CellPoint(2, 3));
  EXPECT_EQ(Grid->Selection(), Rect(2, 0, 2, 4)) << "a press with the header's cursor selects the column";
  DragTo(CellPoint(1, 1));
  EXPECT_EQ(Grid->Selection(), Rect(1, 0, 2, 4));
  Release(CellPoint(1, 1));
  EXPECT_EQ(Headers, std::vector<int>{2});
  EXPECT_EQ(Grid->Cursor(), MouseMode::Cells) << "the release sets the cursor from the zone again";
}

// A move with the left button held that no press on the grid began (the
// press went to another control, or a program calls the handler) acts by
// the cursor, as the press would have: it extends a range, rows or columns;
// only a press takes a fill source, so the fill handle's cursor drags nothing.
TEST_F(MouseTest, AMoveWithTheButtonHeldActsByTheCursorWithoutAPress) {
  struct {
    const char* Name;
    TCursor Cursor;
    TRect Selection;
  } Cases[] = {
      {"cells", MouseMode::Cells, Rect(1, 1, 2, 3)},
      {"rows", MouseMode::Rows, Rect(0, 1, 2, 3)},
      {"columns", MouseMode::Columns, Rect(1, 0, 2, 4)},
      {"the fill handle", MouseMode::FillHandle, Rect(1, 1, 1, 1)},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    ClickCell(0, 0);  // a click on the current cell would keep the range
    ClickCell(1, 1);
    Grid->SetCursor(C.Cursor);
    const QPoint P = CellPoint(2, 3);
    Grid->MouseMove(TShiftState{ssLeft}, P.x(), C.Cursor == MouseMode::Columns ? 5 : P.y());
    EXPECT_EQ(Grid->Selection(), C.Selection);
    EXPECT_EQ(Grid->FillSource(), Rect(-1, -1, -1, -1));
    Grid->MouseUp(mbLeft, TShiftState{}, P.x(), P.y());
    EXPECT_TRUE(GridInvariantsHold(*Grid));
  }
}

// A fill drag grows the selection it began with around the current cell of
// then. What moves the current cell meanwhile (a key), or takes the grid's
// input away, ends the drag: its release fills nothing, and the selection
// keeps the current cell.
TEST_F(MouseTest, WhatInterruptsAFillDragEndsIt) {
  struct {
    const char* Name;
    std::function<void()> Interrupt;
  } Cases[] = {
      {"a key that moves the current cell", [this] { Key(Qt::Key_Right); }},
      {"the grid disabled",
       [this] {
         Grid->SetEnabled(false);
         DragTo(CellPoint(1, 3));
         Grid->SetEnabled(true);
       }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Grid->SetCells(1, 1, "A");
    ClickCell(1, 1);
    const QPoint Handle = HandlePoint();
    Hover(Handle);
    Press(Handle);
    DragTo(CellPoint(1, 2));
    ASSERT_EQ(Grid->FillSource(), Rect(1, 1, 1, 1));
    C.Interrupt();
    EXPECT_EQ(Grid->FillSource(), Rect(-1, -1, -1, -1));
    DragTo(CellPoint(0, 0));
    Release(CellPoint(0, 0));
    for (int Col = 0; Col < 3; ++Col) {
      std::vector<std::string> Unfilled(5);
      if (Col == 1) Unfilled[1] = "A";
      EXPECT_EQ(Column(Col, 5), Unfilled) << "column " << Col;
    }
    EXPECT_TRUE(InRange(Grid->Selection(), Grid->CurCol(), Grid->CurRow()));
    EXPECT_TRUE(GridInvariantsHold(*Grid));
    EXPECT_TRUE(ShowsWhatAFreshPaintShows()) << "the source's dotted frame is gone";
  }
}

TEST_F(MouseTest, DisabledGridOnlyRaisesTheMouseEvents) {
  ClickCell(1, 1);
  OtherControl()->SetFocus();
  Flush();
  Grid->SetEnabled(false);
  int Downs = 0, Moves = 0, Ups = 0;
  Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Downs; };
  Grid->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++Moves; };
  Grid->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Ups; };
  Hover(CellPoint(2, 3));
  EXPECT_EQ(Grid->Cursor(), crDefault);
  Press(CellPoint(2, 3));
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(1, 1));
  EXPECT_FALSE(Grid->Focused());
  Release(CellPoint(2, 3));
  Click(QPoint(5, 5));
  EXPECT_EQ(Grid->Selection(), Rect(1, 1, 1, 1));
  EXPECT_EQ(Downs, 2);
  EXPECT_EQ(Ups, 2);
  EXPECT_GE(Moves, 2);
}

// Without cells a press has nothing to select, whatever the cursor says.
TEST_F(MouseTest, PressesOnAGridWithoutCellsSelectNothing) {
  TCaughtExceptions Errors;
  Grid->SetRowCount(0);
  ASSERT_EQ(Grid->CurCol(), -1);
  Click(QPoint(5, 5));
  Click(QPoint(60, 5));
  Press(QPoint(60, 5));
  DragTo(QPoint(200, 5));
  Release(QPoint(200, 5));
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(-1, -1));
  EXPECT_EQ(Grid->Selection(), Rect(-1, -1, -1, -1));

  // A grid that never had columns: the cell cursor it starts with.
  auto* Empty = new TvxSmartGrid(Form.get());
  Empty->SetParent(Form.get());
  Empty->SetBounds(320, 250, 100, 100);
  Flush();
  ASSERT_EQ(Empty->Cursor(), 101);
  QTest::mouseClick(Empty->ClientWidget(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseClick(Empty->ClientWidget(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(Errors.Messages.empty());
  EXPECT_FALSE(Empty->Editing());
}

}  // namespace
