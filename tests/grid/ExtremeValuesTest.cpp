// Values at the int range's ends, from code or a stored description: no sum
// of geometry or counts overflows (the suite also runs under the undefined-
// behaviour sanitizer), and a grid taller than the int range still shows,
// scrolls to and selects its last rows as far as the scroll positions reach.
#include <QWheelEvent>

#include <climits>
#include <functional>

#include "InputTestSupport.h"

namespace {

class ExtremeValuesTest : public InputTest {
protected:
  // What a user does to a grid, all of it: keys, typing, clicks in every
  // band, a drag below the client area, the wheel; then a paint.
  void UseEverything() {
    const int W = Grid->ClientWidth(), H = Grid->ClientHeight();
    for (Qt::Key K : {Qt::Key_End, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return, Qt::Key_PageDown, Qt::Key_Home})
      Key(K, Qt::ControlModifier), Key(K), Key(K, Qt::ShiftModifier);
    Type("x");
    Key(Qt::Key_Backspace);
    for (QPoint P : {QPoint(2, 2), QPoint(2, H / 2), QPoint(W / 2, 2), QPoint(W / 2, H / 2), QPoint(W - 2, H - 2)})
      Click(P);
    Drag(QPoint(W / 2, H / 2), {QPoint(W / 2, H + 40), QPoint(W + 40, H + 400), QPoint(-40, -400)});
    QWheelEvent E(QPointF(10, 10), Client()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Client(), &E);
    Grid->WMVScroll(SB_PAGEDOWN, 0);
    Grid->WMHScroll(SB_PAGERIGHT, 0);
    Grid->WMVScroll(SB_THUMBTRACK, INT_MAX);
    Grid->WMHScroll(SB_THUMBTRACK, INT_MAX);
    Client()->grab();
  }

  void ExpectWholeState() {
    EXPECT_FALSE(Grid->Updating());
    EXPECT_GE(Grid->ScrollX(), 0);
    EXPECT_LE(Grid->ScrollX(), Grid->MaxScrollX());
    EXPECT_GE(Grid->ScrollY(), 0);
    EXPECT_LE(Grid->ScrollY(), Grid->MaxScrollY());
    const bool None = Grid->CurCol() == -1 && Grid->CurRow() == -1;
    const bool Inside = Grid->CurCol() >= 0 && Grid->CurCol() < Grid->ColCount() && Grid->CurRow() >= 0 &&
                        Grid->CurRow() < Grid->RowCount();
    EXPECT_TRUE(None || Inside) << Grid->CurCol() << ", " << Grid->CurRow();
    const TRect S = Grid->Selection();
    if (!None) {
      EXPECT_LE(S.Left, Grid->CurCol());
      EXPECT_GE(S.Right, Grid->CurCol());
      EXPECT_LE(S.Top, Grid->CurRow());
      EXPECT_GE(S.Bottom, Grid->CurRow());
      EXPECT_GE(S.Top, 0);
      EXPECT_LT(S.Right, Grid->ColCount());
      EXPECT_LT(S.Bottom, Grid->RowCount());
    }
  }
};

TEST_F(ExtremeValuesTest, PropertiesAtTheIntRangesEnds) {
  const struct {
    const char* Name;
    std::function<void(TvxSmartGrid*)> Set;
  } Cases[] = {
      {"column Width INT_MAX", [](TvxSmartGrid* G) { G->Columns()[1]->SetWidth(INT_MAX); }},
      {"column Width INT_MIN", [](TvxSmartGrid* G) { G->Columns()[1]->SetWidth(INT_MIN); }},
      {"every column Width INT_MAX", [](TvxSmartGrid* G) {
         for (int I = 0; I < G->ColCount(); ++I) G->Columns()[I]->SetWidth(INT_MAX);
       }},
      {"GutterWidth INT_MAX", [](TvxSmartGrid* G) { G->SetGutterWidth(INT_MAX); }},
      {"DefRowHeight INT_MAX with a footer", [](TvxSmartGrid* G) {
         G->SetDefRowHeight(INT_MAX);
         G->SetShowFooter(true);
       }},
      {"DefRowHeight INT_MIN", [](TvxSmartGrid* G) { G->SetDefRowHeight(INT_MIN); }},
      {"RowCount INT_MIN", [](TvxSmartGrid* G) { G->SetRowCount(INT_MIN); }},
      {"RowCount INT_MAX", [](TvxSmartGrid* G) { G->SetRowCount(INT_MAX); }},
      {"DefRowHeight and RowCount 100,000", [](TvxSmartGrid* G) {
         G->SetDefRowHeight(100000);
         G->SetRowCount(100000);
       }},
      {"HeaderLine INT_MAX", [](TvxSmartGrid* G) { G->SetHeaderLine(INT_MAX); }},
      {"AutoColWidth with DefColWidth INT_MAX", [](TvxSmartGrid* G) {
         G->SetDefColWidth(INT_MAX);
         G->SetAutoColWidth(true);
       }},
      {"FitToWidth with widths INT_MAX", [](TvxSmartGrid* G) {
         G->Columns()[0]->SetWidth(INT_MAX);
         G->SetFitToWidth(true);
       }},
      {"pointer gutter with DefRowHeight INT_MAX", [](TvxSmartGrid* G) {
         G->SetGutterKind(gkPointer);
         G->SetDefRowHeight(INT_MAX);
       }},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 640, 480);
    Grid = new TCountingGrid(Form.get());
    Grid->SetParent(Form.get());
    MakeFocusedGrid(3, 8, 300, 200);
    for (int C = 0; C < 3; ++C) Grid->SetCells(C, 0, "text");
    TCaughtExceptions Errors;
    Case.Set(Grid);
    Flush();
    UseEverything();
    ExpectWholeState();
    EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
  }
}

// 120,000,000 rows of 18 pixels are taller than the int range: scrolled to
// its end, a drag below the client area selects the rows there, not row 0,
// and a drag down the gutter never stores a negative row.
TEST_F(ExtremeValuesTest, GridTallerThanTheIntRangeSelectsItsLastRows) {
  MakeFocusedGrid(3, 5, 300, 200);
  Grid->SetRowCount(120000000);
  TCaughtExceptions Errors;
  Key(Qt::Key_End, Qt::ControlModifier);
  ASSERT_EQ(Grid->ScrollY(), Grid->MaxScrollY());
  const int FirstShown = Grid->ScrollY() / 18;
  ASSERT_GT(FirstShown, 119000000);

  Drag(CellPoint(1, FirstShown + 2), {QPoint(150, 260), QPoint(150, 400)});
  EXPECT_GE(Grid->Selection().Top, FirstShown);
  EXPECT_GT(Grid->Selection().Bottom, FirstShown);
  EXPECT_EQ(Grid->CurRow(), FirstShown + 2);

  const QPoint Gutter(5, CellPoint(0, FirstShown + 3).y());
  Drag(Gutter, {QPoint(5, 260), QPoint(5, 1000)});
  EXPECT_EQ(Grid->Selection().Top, FirstShown + 3);
  EXPECT_GE(Grid->Selection().Bottom, FirstShown + 3);
  EXPECT_EQ(Grid->Selection().Right, 2);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
  ExpectWholeState();
}

// With 2,000,000,000 rows, the gutter numbers the rows the view shows, after
// Ctrl+End and after a click in the corner selects everything.
TEST_F(ExtremeValuesTest, TwoBillionRowsPaintTheirNumbers) {
  MakeFocusedGrid(3, 5, 300, 200);
  Grid->SetGutterKind(gkNumber);
  Grid->SetRowCount(2000000000);
  std::vector<std::string> Numbers;
  Grid->OnDrawGutter = [&](TObject*, TCanvas*, TRect, std::string Str, bool&) { Numbers.push_back(Str); };
  TCaughtExceptions Errors;
  Key(Qt::Key_End, Qt::ControlModifier);
  Numbers.clear();
  Client()->grab();
  ASSERT_FALSE(Numbers.empty());
  EXPECT_EQ(Numbers.front(), std::to_string(Grid->ScrollY() / 18 + 1));
  for (std::size_t I = 1; I < Numbers.size(); ++I) EXPECT_EQ(std::stoll(Numbers[I]), std::stoll(Numbers[I - 1]) + 1);

  Click(QPoint(3, 3));  // the corner: every cell
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 2, 1999999999));
  Numbers.clear();
  Client()->grab();
  ASSERT_FALSE(Numbers.empty());
  EXPECT_EQ(Numbers.front(), "1");
  EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
}

// A grid of INT_MAX rows is full: inserting, from code or the keyboard, and
// appending at the last row add nothing and never wrap the count.
TEST_F(ExtremeValuesTest, AFullGridTakesNoMoreRows) {
  MakeFocusedGrid(2, 5, 300, 200);
  Grid->SetRowCount(INT_MAX);
  Grid->SetAutoAddRow(true);
  std::vector<int> Inserted;
  Grid->OnInsertRow = [&](TObject*, int R) { Inserted.push_back(R); };
  Grid->InsertRow(0);
  EXPECT_EQ(Grid->RowCount(), INT_MAX);
  Key(Qt::Key_Insert);
  EXPECT_EQ(Grid->RowCount(), INT_MAX);
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Down);
  EXPECT_EQ(Grid->RowCount(), INT_MAX);
  EXPECT_EQ(Grid->CurRow(), INT_MAX - 1);
  EXPECT_TRUE(Inserted.empty());
}

TEST_F(ExtremeValuesTest, InsertingIntoAFullListDropsOnlyTheTextPastEveryRow) {
  // Fewer rows keep each list's length, so a list can hold a text at the int
  // range's last row while the grid has fewer rows.
  MakeFocusedGrid(1, 5, 300, 200);
  Grid->SetAutoColWidth(true);
  Grid->SetRowCount(INT_MAX);
  Grid->SetCells(0, 3, "moves");
  Grid->SetCells(0, INT_MAX - 2, "past");
  Grid->UpdateLayout();
  const int WidthOfTheKeptTexts = Grid->Columns()[0]->Width();
  Grid->SetCells(0, INT_MAX - 1, "a much longer text at the very end");
  Grid->SetRowCount(INT_MAX - 2);
  Grid->UpdateLayout();
  ASSERT_EQ(Col(0)->Strings().Count(), INT_MAX);
  ASSERT_GT(Grid->Columns()[0]->Width(), WidthOfTheKeptTexts);

  Grid->InsertRow(0);
  EXPECT_EQ(Grid->RowCount(), INT_MAX - 1);
  EXPECT_EQ(Col(0)->Strings().Count(), INT_MAX);
  EXPECT_EQ(Grid->Cells(0, 4), "moves");
  Grid->UpdateLayout();
  EXPECT_EQ(Grid->Columns()[0]->Width(), WidthOfTheKeptTexts);  // the dropped text asks for no width
  Grid->SetRowCount(INT_MAX);
  EXPECT_EQ(Grid->Cells(0, INT_MAX - 1), "past");
}

TEST_F(ExtremeValuesTest, TheMostNegativeRowCountIsNoRows) {
  MakeFocusedGrid(2, 5, 300, 200);
  Grid->SetRowCount(INT_MIN);
  EXPECT_EQ(Grid->CurCol(), -1);
  EXPECT_EQ(Grid->CurRow(), -1);
  EXPECT_EQ(Grid->RowsHeight(), 0);
  EXPECT_THROW(Grid->Cells(0, 0), Exception);
  Grid->SetCells(0, 0, "ignored");
  EXPECT_EQ(Col(0)->Strings().Count(), 0);
  Client()->grab();
}

}  // namespace
