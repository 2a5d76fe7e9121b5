// What the grid shows after an action is what a fresh paint of the whole
// grid shows: the repaint an action asks for covers everything it changed,
// and the immediate redraw of a cell stays inside its place.
#include <functional>

#include "InputTestSupport.h"
#include "PixelTestSupport.h"

namespace {

class RepaintTest;

struct TRepaintCase {
  const char* Name;
  std::function<void(RepaintTest&)> Setup;
  std::function<void(RepaintTest&)> Action;
};

// Test names and failure messages show the case by its name.
void PrintTo(const TRepaintCase& C, std::ostream* Out) { *Out << C.Name; }

// Drives the grid from the cases below.
class RepaintTest : public InputTest, public ::testing::WithParamInterface<TRepaintCase> {
public:
  using InputTest::CellPoint;
  using InputTest::Click;
  using InputTest::Drag;
  using InputTest::Key;
  using InputTest::MakeFocusedGrid;
  using InputTest::Type;
  using InputTest::Wheel;
  using GridTest::Col;
  using GridTest::Grid;
};

TEST_P(RepaintTest, ShowsWhatAFreshPaintShows) {
  GetParam().Setup(*this);
  ASSERT_TRUE(ShowsWhatAFreshPaintShows()) << "before the action";
  GetParam().Action(*this);
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepaintTest,
    ::testing::Values(
        // The first column is wider than the cell area: typing scrolls it
        // left under the gutter, and the typed text must not cover the gutter.
        TRepaintCase{"TypingIntoAColumnScrolledUnderTheGutter",
                     [](RepaintTest& R) { R.MakeFocusedGrid(3, 8, 93, 172); },
                     [](RepaintTest& R) { R.Type("q"); }},
        // A wheel notch leaves row 6, the current row, half under the header.
        TRepaintCase{"TypingIntoARowHalfUnderTheHeader",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(3, 40, 300, 200);
                       for (int I = 0; I < 6; ++I) R.Key(Qt::Key_Down);
                       R.Wheel(QPoint(50, 50), -120);
                     },
                     [](RepaintTest& R) { R.Type("x"); }},
        TRepaintCase{"EnterInsideARangeMovesThePointer",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(3, 8, 300, 200);
                       R.Grid->SetGutterKind(gkPointer);
                       R.Drag(R.CellPoint(0, 0), {R.CellPoint(0, 3)});
                     },
                     [](RepaintTest& R) { R.Key(Qt::Key_Return); }},
        // The whole grid is selected already, from its last cell: selecting
        // all again moves the current cell to the first.
        TRepaintCase{"SelectAllMovesTheCurrentCellOfAWholeSelection",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(3, 8, 300, 200);
                       R.Drag(R.CellPoint(2, 7), {R.CellPoint(0, 0)});
                     },
                     [](RepaintTest& R) {
                       R.Click(QPoint(R.Grid->GutterPixels() / 2, R.Grid->HeaderHeight() / 2));
                     }},
        // DefColWidth waits under AutoColWidth for the next layout, which the
        // gutter's change runs: the columns narrow, not only the gutter.
        TRepaintCase{"GutterChangeThatLaysTheColumnsOutAgain",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(3, 8, 300, 200);
                       R.Grid->SetAutoColWidth(true);
                       R.Grid->SetDefColWidth(40);
                     },
                     [](RepaintTest& R) { R.Grid->SetGutterKind(gkNumber); }},
        TRepaintCase{"WritingACellOfADisabledGrid",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(3, 8, 300, 200);
                       R.Grid->SetEnabled(false);
                     },
                     [](RepaintTest& R) { R.Grid->SetCells(0, 5, "text"); }},
        // The column of negative width right of the typed cell draws over
        // the typed cell's end, as a fresh paint draws it.
        TRepaintCase{"TypingLeftOfAColumnOfNegativeWidth",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(3, 8, 300, 200);
                       R.Col(1)->SetWidth(-20);
                     },
                     [](RepaintTest& R) { R.Type("0"); }},
        TRepaintCase{"MovingIntoAColumnOfNegativeWidth",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(3, 8, 300, 200);
                       R.Col(1)->SetWidth(-20);
                     },
                     [](RepaintTest& R) { R.Key(Qt::Key_Right); }},
        // Two columns of negative width: the columns between a range's corner
        // cells reach past both corners, and leaving the range repaints them.
        TRepaintCase{"LeavingARangeAcrossColumnsOfNegativeWidth",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(5, 8, 300, 200);
                       R.Col(1)->SetWidth(-20);
                       R.Col(2)->SetWidth(-20);
                       R.Click(QPoint(147, 27));
                       R.Key(Qt::Key_Home, Qt::ShiftModifier);
                       R.Key(Qt::Key_Right, Qt::ShiftModifier);
                     },
                     [](RepaintTest& R) { R.Key(Qt::Key_End); }},
        // The only column is 0 pixels wide, so the footer's filler ends at the
        // gutter; widening the column by its border moves the filler's end.
        TRepaintCase{"WideningAZeroWidthColumnAboveTheFooter",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(1, 8, 300, 200);
                       R.Grid->SetGutterWidth(9);
                       R.Grid->SetShowFooter(true);
                       R.Col(0)->SetWidth(0);
                     },
                     [](RepaintTest& R) {
                       R.Drag(QPoint(R.Grid->GutterPixels() - 1, 100), {QPoint(81, 100)});
                     }},
        // Column 2's negative width draws its outline back across column 0,
        // from content x 160 to 60, where column 3 (drawn by its handler,
        // which leaves it blank) starts. Typing into column 0 redraws that
        // cell; the repaint that follows must draw column 2 over it again.
        TRepaintCase{"TypingUnderAColumnOfNegativeWidthThatStartsRightOfTheCell",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(4, 8, 300, 200);
                       R.Col(0)->SetWidth(120);
                       R.Col(1)->SetWidth(40);
                       R.Col(2)->SetWidth(-100);
                       R.Col(3)->SetWidth(200);
                       R.Grid->OnDrawCell = [](TObject*, TCanvas*, int Col, int, const TRect&, bool& Handled) {
                         Handled = Col == 3;
                       };
                       R.Grid->Invalidate();
                     },
                     [](RepaintTest& R) { R.Type("x"); }},
        // Typing into a cell of negative width: its redraw and the repaint
        // after it cover the cell's outline, drawn the other way round.
        TRepaintCase{"TypingIntoACellOfNegativeWidth",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(3, 8, 300, 200);
                       R.Col(1)->SetWidth(-20);
                       R.Key(Qt::Key_Right);
                     },
                     [](RepaintTest& R) { R.Type("xy"); }},
        // A column of negative width after it: narrowing the first column by
        // its border brings the columns' right edge, where the footer's
        // filler starts, left of the gutter's edge.
        TRepaintCase{"NarrowingAColumnBringsTheFooterFillerIntoTheGutter",
                     [](RepaintTest& R) {
                       R.MakeFocusedGrid(2, 8, 300, 200);
                       R.Grid->SetShowFooter(true);
                       R.Col(0)->SetWidth(40);
                       R.Col(1)->SetWidth(-20);
                     },
                     [](RepaintTest& R) {
                       const int Border = R.Grid->GutterPixels() + 40;
                       R.Drag(QPoint(Border, 6), {QPoint(Border - 22, 8)});
                     }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A column selection scrolled up under the header: its frame runs through
// the header band, where the frame is not drawn. The pixels right of the last
// header block there still take the grid's colour.
class RepaintedPixels : public InputTest {};

TEST_F(RepaintedPixels, RightOfTheHeaderTheGridColourFillsAlsoWhereASelectionPasses) {
  MakeFocusedGrid(3, 20, 300, 200);
  Click(QPoint(CellPoint(2, 0).x(), Grid->HeaderHeight() / 2));  // column 2, every row
  Wheel(QPoint(100, 100), -120);
  ASSERT_GT(Grid->ScrollY(), 0);
  Grid->SetColor(clYellow);
  Flush();
  const QImage Shown = Client()->grab().toImage();
  for (int X = Grid->UsedWidth(); X < Grid->UsedWidth() + 3; ++X)
    EXPECT_TRUE(PixelIs(Shown, X, Grid->HeaderHeight() / 2, clYellow));
}

}  // namespace
