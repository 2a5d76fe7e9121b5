// Layout and geometry: the derived layout values, automatic and fitted
// widths, scroll bars on the real widget, rectangles and hit tests.
#include <QScrollBar>

#include <functional>
#include <random>

#include "GridInvariants.h"
#include "GridTestSupport.h"
#include "ScrollBarSupport.h"

namespace {

std::vector<int> Widths(const TvxSmartGrid* G) {
  std::vector<int> Out;
  for (int I = 0; I < G->ColCount(); ++I) Out.push_back(G->Columns()[I]->Width());
  return Out;
}

// The grid's two Qt scroll bars, horizontal first.
std::pair<QScrollBar*, QScrollBar*> Bars(TvxSmartGrid* G) { return {ScrollBarOf(G, SB_HORZ), ScrollBarOf(G, SB_VERT)}; }

bool Shown(QScrollBar* B) { return B && B->isVisible(); }

TEST_F(GridTest, NoVisibleColumnZeroesTheBandsAndKeepsTheRest) {
  MakeGrid(3, 150, 100);
  Grid->SetRowCount(20);
  Col(0)->SetVisible(false);
  Col(1)->SetVisible(false);
  Grid->SetScrollY(36);
  const int ScrollY = Grid->ScrollY(), MaxY = Grid->MaxScrollY(), UsedW = Grid->UsedWidth();
  const TRect Area = Grid->CellArea();
  ASSERT_EQ(ScrollY, 36);
  Col(2)->SetVisible(false);
  EXPECT_EQ(Grid->HeaderHeight(), 0);
  EXPECT_EQ(Grid->GutterPixels(), 0);
  EXPECT_EQ(Grid->ColumnsWidth(), 0);
  EXPECT_EQ(Grid->RowsHeight(), 0);
  EXPECT_FALSE(Grid->ScrollBarVisible(SB_HORZ));
  EXPECT_FALSE(Grid->ScrollBarVisible(SB_VERT));
  // Hiding the vertical bar changed the client size, and a size change brings
  // the current cell (0, 0) into view.
  EXPECT_EQ(Grid->ScrollY(), 0);
  EXPECT_NE(ScrollY, 0);
  EXPECT_EQ(Grid->MaxScrollY(), MaxY);
  EXPECT_EQ(Grid->UsedWidth(), UsedW);
  EXPECT_EQ(Grid->CellArea(), Area);
}

TEST_F(GridTest, GutterPixelsFollowTheGutterKind) {
  MakeGrid(2);
  Grid->SetGutterWidth(33);
  EXPECT_EQ(Grid->GutterPixels(), 33);
  Grid->SetGutterKind(gkNone);
  EXPECT_EQ(Grid->GutterPixels(), 0);
  Grid->SetGutterKind(gkPointer);
  Grid->SetGutterWidth(-5);  // a negative width lays out as no gutter
  EXPECT_EQ(Grid->GutterPixels(), 0);
}

TEST_F(GridTest, AutomaticWidthsMeasureCellTextsNotTitles) {
  MakeGrid(4, 600, 200);
  const std::string Long = "a considerably longer cell text than the rest";
  TCanvas Measure;
  Measure.Font().Assign(&Grid->Font());
  const int LongWidth = Measure.TextWidth(Long) + 7;
  ASSERT_GT(LongWidth, 80);
  Grid->SetCells(1, 3, Long);
  Grid->SetCells(1, 0, "x");
  Col(2)->SetTitle("a very long title that never widens its column at all");
  Col(3)->SetVisible(false);
  Grid->SetCells(3, 0, Long);  // hidden columns are measured as well

  Grid->SetAutoColWidth(true);
  EXPECT_EQ(Widths(Grid), (std::vector<int>{80, LongWidth, 80, LongWidth}));
  EXPECT_EQ(Grid->MeasureColumnWidth(0), 20);

  Grid->SetDefColWidth(10);
  Grid->UpdateLayout();
  EXPECT_EQ(Widths(Grid), (std::vector<int>{20, LongWidth, 20, LongWidth}));

  Grid->SetCells(0, 2, Long + Long);  // a changed cell is measured again
  Grid->UpdateLayout();
  EXPECT_GT(Col(0)->Width(), LongWidth);
  Grid->Font().SetSize(20);  // so is everything after a font change
  Grid->UpdateLayout();
  EXPECT_GT(Col(1)->Width(), LongWidth);
}

// The automatic widths and the columns' total width are kept up to date by
// every change instead of being worked out again; after any mix of changes
// they are what measuring and summing afresh give.
TEST_F(GridTest, KeptWidthsAndTotalsMatchAFreshCount) {
  MakeGrid(4, 600, 200);
  Grid->SetRowCount(300);
  Grid->SetAutoColWidth(true);
  std::mt19937 Random(4242);
  auto Text = [&] { return std::string(Random() % 30, char('a' + Random() % 26)); };
  for (int Step = 0; Step < 3000; ++Step) {
    const int C = int(Random() % 4), R = int(Random() % unsigned(Grid->RowCount()));
    switch (Random() % 9) {
      case 0: Grid->SetCells(C, R, Text()); break;
      case 1: Grid->SetCells(C, R, ""); break;
      case 2: Grid->InsertRow(R); break;
      case 3: Grid->DeleteRow(R); break;
      case 4: Col(C)->Strings().Add(Text()); break;  // straight into the list
      case 5: Col(C)->SetVisible(!Col(C)->Visible()); break;
      case 6: Grid->Font().SetSize(8 + int(Random() % 6)); break;
      case 7: Grid->SetAutoColWidth(Random() % 2 == 0); break;
      default: Col(C)->SetWidth(int(Random() % 300) - 50); break;
    }
    if (Step % 37 != 0) continue;
    TCanvas Measure;
    Measure.Font().Assign(&Grid->Font());
    std::int64_t Total = 0;
    for (int I = 0; I < 4; ++I) {
      int Widest = 20;
      for (int L = 0; L < Col(I)->Strings().Count(); ++L)
        Widest = std::max(Widest, Measure.TextWidth(Col(I)->Strings()[L]) + 7);
      ASSERT_EQ(Grid->MeasureColumnWidth(I), Widest) << "step " << Step << ", column " << I;
      if (Col(I)->Visible()) Total += Col(I)->Width();
    }
    ASSERT_EQ(Grid->VisibleColumnsWidth(), Total) << "step " << Step;
  }
}

struct TFitCase {
  const char* Name;
  int ClientWidth;
  std::vector<int> Expected;
};

class FitToWidth : public GridTest, public ::testing::WithParamInterface<TFitCase> {};

TEST_P(FitToWidth, FillsTheAvailableWidthRoundRobin) {
  const TFitCase& C = GetParam();
  MakeGrid(3, C.ClientWidth, 200);
  Grid->SetFitToWidth(true);
  EXPECT_EQ(Widths(Grid), C.Expected);
  EXPECT_EQ(Grid->ColumnsWidth(), C.ClientWidth - 20);
  EXPECT_EQ(Grid->ColumnLeft(3), C.ClientWidth - 20);  // positions follow the direct writes
  EXPECT_EQ(Grid->ColumnLeft(1), C.Expected[0]);
  EXPECT_EQ(Grid->SizingCol(), -1);
}

INSTANTIATE_TEST_SUITE_P(Widths, FitToWidth,
                         ::testing::Values(TFitCase{"Grow", 300, {94, 93, 93}},
                                           TFitCase{"OnePixelMoreGrowsColumnZero", 261, {81, 80, 80}},
                                           TFitCase{"ShrinkEvenly", 200, {60, 60, 60}},
                                           TFitCase{"AvailWidthTwo", 22, {0, 1, 1}},
                                           TFitCase{"BelowZero", 17, {-1, -1, -1}},
                                           TFitCase{"LargeDifference", 10020, {3334, 3333, 3333}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(GridTest, FitToWidthSparesTheColumnJustShown) {
  MakeGrid(3, 220, 200);
  Col(1)->SetVisible(false);
  Grid->SetFitToWidth(true);
  EXPECT_EQ(Widths(Grid), (std::vector<int>{100, 80, 100}));
  Col(1)->SetVisible(true);  // SizingCol = 1 for the next pass
  EXPECT_EQ(Widths(Grid), (std::vector<int>{60, 80, 60}));
  EXPECT_EQ(Grid->SizingCol(), -1);
}

TEST_F(GridTest, FitToWidthWithoutResizableColumnsChangesNothing) {
  MakeGrid(3, 300, 200);
  for (int C = 0; C < 3; ++C) Col(C)->SetCanResize(false);
  Col(2)->SetVisible(false);
  Col(2)->SetVisible(true);
  EXPECT_EQ(Grid->SizingCol(), 2);  // FitToWidth is off: kept
  Grid->SetFitToWidth(true);
  EXPECT_EQ(Widths(Grid), (std::vector<int>{80, 80, 80}));
  EXPECT_EQ(Grid->ColumnsWidth(), 240);
  EXPECT_EQ(Grid->SizingCol(), -1);
}

// SizingCol names a column by its index, kept while FitToWidth is off: once
// that column is deleted or moved the index would name another one, which
// the next fitting pass would then leave too wide.
TEST_F(GridTest, SizingColIsForgottenWhenItsColumnGoesOrMoves) {
  struct TCase {
    const char* Name;
    std::function<void(TvxSmartGrid*)> Change;
  };
  for (const TCase& C : {TCase{"DeletedWithEveryColumn", [](TvxSmartGrid* G) { G->SetColCount(0); }},
                         TCase{"DeletedItself", [](TvxSmartGrid* G) { G->Columns().Delete(1); }},
                         TCase{"Moved", [](TvxSmartGrid* G) { G->Columns()[1]->SetIndex(0); }}}) {
    SCOPED_TRACE(C.Name);
    MakeGrid(3, 220, 200);
    Grid->SetFitToWidth(false);
    Grid->SetColCount(3);
    Col(1)->SetVisible(false);
    Col(1)->SetVisible(true);
    ASSERT_EQ(Grid->SizingCol(), 1);
    C.Change(Grid);
    EXPECT_EQ(Grid->SizingCol(), -1);
    Grid->SetColCount(3);
    Grid->SetFitToWidth(true);
    EXPECT_EQ(Grid->ColumnsWidth(), 200);  // every column takes part
  }
  // A column that stays where it is keeps being spared.
  Grid->SetFitToWidth(false);
  Col(2)->SetVisible(false);
  Col(0)->SetWidth(10);
  Grid->SetColCount(4);
  EXPECT_EQ(Grid->SizingCol(), 2);
}

// The fitting pass does not narrow the column just shown: when that column
// alone is wider than the client, the content is wider than the client until
// another pass narrows it, and the bars follow what is there.
TEST_F(GridTest, AColumnShownWiderThanTheClientIsNotLeftWithoutItsBar) {
  MakeGrid(0, 10, 10);
  Grid->Columns().Add();
  Col(0)->SetVisible(false);
  Grid->SetFitToWidth(true);
  Grid->SetDefRowHeight(1);
  Col(0)->SetVisible(true);
  EXPECT_TRUE(GridInvariantsHold(*Grid));
  Grid->UpdateLayout();  // the next pass narrows it
  EXPECT_EQ(Grid->ColumnsWidth(), Grid->ClientWidth() - Grid->GutterPixels());
  EXPECT_FALSE(Grid->ScrollBarVisible(SB_HORZ));
  EXPECT_TRUE(GridInvariantsHold(*Grid));
}

// A grid without a window (not yet shown, or never, as while a description
// is read) lays out as one with a window: when the bars go, its fitted
// columns take the width they leave.
TEST(WindowlessGrid, FitsItsColumnsToTheWidthTheBarsLeave) {
  RegisterSmartGridClasses();
  TvxSmartGrid Grid(nullptr);
  Grid.SetColCount(2);
  Grid.SetBounds(0, 0, 320, 9);
  Grid.SetFitToWidth(true);  // lays out, as reading the description's properties does
  ASSERT_TRUE(Grid.ScrollBarVisible(SB_VERT));
  EXPECT_EQ(Grid.ColumnsWidth(), Grid.ClientWidth() - Grid.GutterPixels());
  Grid.SetBounds(0, 0, 320, 240);
  Grid.UpdateLayout();
  ASSERT_FALSE(Grid.ScrollBarVisible(SB_VERT));
  EXPECT_EQ(Grid.ColumnsWidth(), Grid.ClientWidth() - Grid.GutterPixels());
}

// What a layout pass leaves, positions and all, as the getters show it;
// with the bars shown, unless they are left out.
struct TLaidOut {
  std::vector<int> Values;
  explicit TLaidOut(const TvxSmartGrid& G, bool WithBars = true) {
    const TRect A = G.CellArea();
    Values = {G.GutterPixels(), G.HeaderHeight(), G.ColumnsWidth(), G.RowsHeight(), G.UsedWidth(), G.UsedHeight()};
    Values.insert(Values.end(), {G.FooterTop(), A.Left, A.Top, A.Right, A.Bottom, G.MaxScrollX(), G.MaxScrollY()});
    Values.insert(Values.end(), {G.ScrollX(), G.ScrollY(), G.SizingCol()});
    if (WithBars) Values.insert(Values.end(), {G.ScrollBarVisible(SB_HORZ), G.ScrollBarVisible(SB_VERT)});
    for (int I = 0; I < G.ColCount(); ++I) Values.push_back(G.Columns()[I]->Width());
  }
  friend bool operator==(const TLaidOut&, const TLaidOut&) = default;
};

std::ostream& operator<<(std::ostream& Out, const TLaidOut& L) {
  for (int V : L.Values) Out << V << " ";
  return Out;
}

// Steps that bring and take bars, fitted and measured widths and the footer.
const std::vector<std::pair<const char*, std::function<void(TvxSmartGrid&)>>> LayoutSteps = {
    {"rows for the vertical bar", [](TvxSmartGrid& G) { G.SetRowCount(30); }},
    {"fitted beside it", [](TvxSmartGrid& G) { G.SetFitToWidth(true); }},
    {"a column hidden", [](TvxSmartGrid& G) { G.Columns()[1]->SetVisible(false); }},
    {"and shown again", [](TvxSmartGrid& G) { G.Columns()[1]->SetVisible(true); }},
    // The column just shown keeps its width, and no other can give way.
    {"a wide column shown",
     [](TvxSmartGrid& G) {
       G.Columns()[1]->SetVisible(false);
       G.Columns()[1]->SetWidth(1000);
       G.Columns()[0]->SetCanResize(false);
       G.Columns()[2]->SetCanResize(false);
       G.Columns()[1]->SetVisible(true);
     }},
    {"narrowed by the next pass", [](TvxSmartGrid& G) { G.UpdateLayout(); }},
    {"fewer rows",
     [](TvxSmartGrid& G) {
       G.Columns()[0]->SetCanResize(true);
       G.Columns()[2]->SetCanResize(true);
       G.SetRowCount(3);
     }},
    {"not fitted", [](TvxSmartGrid& G) { G.SetFitToWidth(false); }},
    {"more columns than fit", [](TvxSmartGrid& G) { G.SetColCount(5); }},
    {"a narrower client", [](TvxSmartGrid& G) { G.SetBounds(0, 0, 182, 110); }},
    {"measured widths",
     [](TvxSmartGrid& G) {
       G.SetCells(1, 0, "a text wider than the column it is in");
       G.SetAutoColWidth(true);
     }},
    {"measured and fitted", [](TvxSmartGrid& G) { G.SetFitToWidth(true); }},
    {"many rows and a footer",
     [](TvxSmartGrid& G) {
       G.SetRowCount(40);
       G.SetShowFooter(true);
     }},
    {"a wider client", [](TvxSmartGrid& G) { G.SetBounds(0, 0, 600, 900); }},
};

// Showing a bar changes the client size, and the platform lays the grid out
// again from inside the pass that shows it: that pass finds what the outer
// pass is applying, and changes nothing (the bars aside, which it goes on
// showing).
class TNestingGrid : public TCountingGrid {
public:
  using TCountingGrid::TCountingGrid;
  int Nested = 0;
  std::vector<std::string> Changed;  // what passes inside a pass changed
  void UpdateLayout() override {
    const TLaidOut Before(*this, false);
    ++Depth;
    TCountingGrid::UpdateLayout();
    --Depth;
    if (Depth == 0) return;
    ++Nested;
    const TLaidOut After(*this, false);
    if (!(After == Before)) Changed.push_back(testing::PrintToString(Before) + "became " + testing::PrintToString(After));
  }

private:
  int Depth = 0;
};

// Three columns in a client of 300 x 200, without a border; on Form, shown,
// when it is given.
template <class TGrid>
TGrid* StepsGrid(TGrid* G, TForm* Form) {
  RegisterSmartGridClasses();
  G->SetBorderStyle(bsNone);
  G->SetBounds(0, 0, 300, 200);
  G->SetColCount(3);
  if (!Form) return G;
  Form->SetBounds(0, 0, 640, 480);
  G->SetParent(Form);
  Form->Show();
  return G;
}

TEST(NestedLayout, ThePassABarsSizeChangeRunsChangesNothing) {
  TForm Form(nullptr);
  TNestingGrid* G = StepsGrid(new TNestingGrid(&Form), &Form);
  for (const auto& [Name, Step] : LayoutSteps) {
    Step(*G);
    EXPECT_TRUE(G->Changed.empty()) << Name << ": " << G->Changed.front();
    G->Changed.clear();
  }
  EXPECT_GT(G->Nested, 4);  // the steps did run passes inside passes
}

// A grid without a window runs no pass inside a pass (its bars change no
// window), and lays out as one with a window all the same.
TEST(WindowlessGrid, LaysOutAsOneWithAWindow) {
  TForm Form(nullptr);
  TvxSmartGrid* Shown = StepsGrid(new TvxSmartGrid(&Form), &Form);
  TvxSmartGrid Windowless(nullptr);
  StepsGrid(&Windowless, nullptr);
  ASSERT_TRUE(Shown->HandleAllocated());
  ASSERT_FALSE(Windowless.HandleAllocated());
  for (const auto& [Name, Step] : LayoutSteps) {
    Step(*Shown);
    const int Width = Windowless.Width(), Height = Windowless.Height();
    Step(Windowless);
    if (Windowless.Width() != Width || Windowless.Height() != Height) Windowless.UpdateLayout();  // no size message reaches it
    EXPECT_EQ(TLaidOut(Windowless), TLaidOut(*Shown)) << Name;
  }
}

TEST_F(GridTest, VerticalRangeIsWholeRows) {
  MakeGrid(1, 300, 100);
  Grid->SetRowCount(10);
  EXPECT_EQ(Grid->RowsHeight(), 180);
  EXPECT_EQ(Grid->MaxScrollY(), 108);  // 98 rounded up to rows of 18
  EXPECT_EQ(Grid->GetScrollInfo(SB_VERT).nMax, 108);
  EXPECT_TRUE(Grid->ScrollBarVisible(SB_VERT));
  EXPECT_FALSE(Grid->ScrollBarVisible(SB_HORZ));
}

TEST_F(GridTest, FooterSitsInTheLastWholeRowSlotOrBelowTheLastRow) {
  MakeGrid(1, 300, 200);
  Grid->SetShowFooter(true);
  EXPECT_EQ(Grid->FooterTop(), 107);  // (1 + 5) * 18 - 1
  EXPECT_EQ(Grid->CellArea().Bottom, 107);
  Grid->SetRowCount(20);
  EXPECT_EQ(Grid->FooterTop(), 179);  // (200 div 18 - 1) * 18 - 1
  EXPECT_EQ(Grid->CellArea().Bottom, 179);
  EXPECT_EQ(Grid->UsedHeight(), 200);
}

TEST_F(GridTest, ScrollBarsAppearAndGoAsTheContentNeeds) {
  MakeGrid(2, 200, 150);
  auto [H, V] = Bars(Grid);
  ASSERT_NE(H, nullptr);
  ASSERT_NE(V, nullptr);
  EXPECT_FALSE(Shown(H));
  EXPECT_FALSE(Shown(V));
  EXPECT_EQ(Grid->ClientWidth(), 200);

  Grid->SetRowCount(30);
  EXPECT_TRUE(Shown(V));
  EXPECT_FALSE(Shown(H));
  const int Narrower = Grid->ClientWidth();
  EXPECT_LT(Narrower, 200);
  EXPECT_EQ(V->maximum(), Grid->MaxScrollY());

  Grid->SetColCount(3);  // 20 + 240 no longer fits
  EXPECT_TRUE(Shown(H));
  EXPECT_LT(Grid->ClientHeight(), 150);
  EXPECT_EQ(H->maximum(), Grid->MaxScrollX());
  EXPECT_EQ(Grid->MaxScrollX(), 20 + 240 - Grid->ClientWidth());

  Grid->SetRowCount(2);
  Grid->SetColCount(1);
  EXPECT_FALSE(Shown(H));
  EXPECT_FALSE(Shown(V));
  EXPECT_EQ(Grid->ClientWidth(), 200);
  EXPECT_EQ(Grid->ClientHeight(), 150);
}

// Showing the horizontal bar takes the height the rows needed: the inner
// layout pass shows the vertical bar too, and the outer pass finishes last.
TEST_F(GridTest, ShowingOneBarCanCallForTheOther) {
  MakeGrid(3, 250, 18 + 5 * 18 + 2);  // rows fit exactly; columns do not
  EXPECT_TRUE(Grid->ScrollBarVisible(SB_HORZ));
  EXPECT_TRUE(Grid->ScrollBarVisible(SB_VERT));
  const int M = Grid->RowsHeight() - Grid->ClientHeight() + Grid->HeaderHeight();
  EXPECT_EQ(Grid->MaxScrollY(), (M / 18 + (M % 18 > 0)) * 18);
  EXPECT_EQ(Grid->MaxScrollX(), 260 - Grid->ClientWidth());
  EXPECT_EQ(Grid->CellArea(), Rect(20, 18, Grid->ClientWidth(), Grid->ClientHeight()));
}

// Where the content fits the client only without any bar, one bar calls for
// the other and that one for neither. Coming from one bar, the layout must
// not stop half-way in that see-saw: it shows both, each with a range.
TEST_F(GridTest, OneBarAgainstTheOtherEndsWithBoth) {
  MakeGrid(2, 400, 80);  // the rows need the vertical bar; the columns fit beside it
  ASSERT_TRUE(Grid->ScrollBarVisible(SB_VERT));
  ASSERT_FALSE(Grid->ScrollBarVisible(SB_HORZ));
  Grid->SetBounds(0, 0, 20 + 160 + 2, 18 + 90 + 2);  // fits without bars, not beside either
  Flush();
  EXPECT_TRUE(Grid->ScrollBarVisible(SB_HORZ));
  EXPECT_TRUE(Grid->ScrollBarVisible(SB_VERT));
  EXPECT_GT(Grid->MaxScrollX(), 0);
  EXPECT_GT(Grid->MaxScrollY(), 0);
  EXPECT_EQ(Grid->MaxScrollX(), 180 - Grid->ClientWidth());
  auto [H, V] = Bars(Grid);
  EXPECT_EQ(H->maximum(), Grid->MaxScrollX());
  EXPECT_EQ(V->maximum(), Grid->MaxScrollY());
}

// The footer is laid out with the bars the layout ends with: a width change
// that brings the horizontal bar, and with it the vertical one, puts the
// footer into the last whole row slot of the smaller client.
TEST_F(GridTest, FooterFollowsTheBarsTheLayoutEndsWith) {
  MakeGrid(2, 400, 18 + 90 + 18 + 1);  // header, five rows and the footer fit exactly
  Grid->SetShowFooter(true);
  ASSERT_FALSE(Grid->ScrollBarVisible(SB_VERT));
  ASSERT_EQ(Grid->FooterTop(), 107);
  Grid->SetBounds(0, 0, 150, Grid->Height());
  Flush();
  ASSERT_TRUE(Grid->ScrollBarVisible(SB_HORZ));
  ASSERT_TRUE(Grid->ScrollBarVisible(SB_VERT));
  const int CH = Grid->ClientHeight();
  EXPECT_EQ(Grid->FooterTop(), (CH / 18 - 1) * 18 - 1);
  EXPECT_LE(Grid->FooterTop() + 18 + 1, CH);
  EXPECT_EQ(Grid->CellArea().Bottom, Grid->FooterTop());
}

TEST_F(GridTest, HitTestsGiveBoundariesToTheLeftColumn) {
  MakeGrid(3, 400, 200);
  const int GP = Grid->GutterPixels();
  struct TCase {
    int X;
    int Column;  // ColumnAtX
    int CellCol; // CellAtPos
  } Cases[] = {{0, -1, 0},       {GP - 1, -1, 0},    {GP, -1, 0},        {GP + 1, 0, 0},
               {GP + 80, 0, 0},  {GP + 81, 1, 1},    {GP + 160, 1, 1},   {GP + 161, 2, 2},
               {GP + 240, 2, 2}, {GP + 300, 2, 2},   {5000, 2, 2}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "x = " << C.X);
    EXPECT_EQ(Grid->ColumnAtX(C.X), C.Column);
    EXPECT_EQ(Grid->CellAtPos(C.X, 30).X, C.CellCol);
  }
  Col(2)->SetVisible(false);  // past the last column: the last index, hidden or not
  EXPECT_EQ(Grid->CellAtPos(5000, 30).X, 2);
  EXPECT_EQ(Grid->ColumnAtX(5000), 2);

  const int HH = Grid->HeaderHeight();
  EXPECT_EQ(Grid->RowAtY(HH - 1), -1);
  EXPECT_EQ(Grid->RowAtY(HH), 0);
  EXPECT_EQ(Grid->RowAtY(HH + 17), 0);
  EXPECT_EQ(Grid->RowAtY(HH + 18), 1);
  EXPECT_EQ(Grid->RowAtY(HH + 5 * 18), -1);
  EXPECT_EQ(Grid->CellAtPos(30, HH + 5 * 18).Y, 4);
  EXPECT_EQ(Grid->CellAtPos(30, 0).Y, 0);

  Grid->SetColCount(0);  // no columns: column 0, and no header above the rows
  EXPECT_EQ(Grid->CellAtPos(100, 50), Point(0, 2));
}

TEST_F(GridTest, HitTestsFollowTheScrollPosition) {
  MakeGrid(10, 300, 200);
  Grid->SetScrollX(100);
  ASSERT_EQ(Grid->ScrollX(), 100);
  EXPECT_EQ(Grid->ColumnAtX(21), 1);  // content x 101
  EXPECT_EQ(Grid->CellAtPos(21, 30).X, 1);
  EXPECT_EQ(Grid->ColumnAtX(80), 1);  // content x 160: the boundary of columns 1 and 2
  EXPECT_EQ(Grid->ColumnAtX(81), 2);
}

TEST_F(GridTest, CellRectangles) {
  MakeGrid(3);
  EXPECT_EQ(Grid->CellRect(1, 2), Rect(79, 35, 160, 54));
  Col(1)->SetVisible(false);
  EXPECT_EQ(Grid->CellRect(1, 2), Rect(79, 35, 80, 54));  // no inner width
  EXPECT_EQ(Grid->CellRect(2, 0), Rect(79, -1, 160, 18));
  EXPECT_EQ(Grid->CellRect(-1, 3), Rect(0, 0, 0, 0));
  EXPECT_EQ(Grid->CellRect(0, -1), Rect(0, 0, 0, 0));
  EXPECT_THROW(Grid->CellRect(3, 0), EListError);
  EXPECT_EQ(Grid->ContentToClient(Grid->CellRect(0, 0)), Rect(19, 17, 100, 36));
  EXPECT_EQ(Grid->ColumnLeft(-4), 0);
  EXPECT_EQ(Grid->ColumnLeft(3), 160);
  EXPECT_EQ(Grid->ColumnLeft(99), 160);

  Grid->SetShowFooter(true);
  EXPECT_EQ(Grid->FooterCellRect(1), Rect(99, Grid->FooterTop(), 100, Grid->FooterTop() + 19));
}

TEST_F(GridTest, UnchangedSelectionRepaintsNothingAndKeepsTheEditor) {
  MakeGrid(3);
  Grid->Inplace().ShowEditor(0, 0);
  ASSERT_TRUE(Grid->Inplace().Visible());
  Flush();
  const int Paints = Grid->Paints;
  Grid->ChangeSelection(Rect(0, 0, 0, 0), false);
  Flush();
  EXPECT_EQ(Grid->Paints, Paints);
  EXPECT_TRUE(Grid->Inplace().Visible());

  Grid->ChangeSelection(Rect(0, 0, 0, 0), true);  // forced: repaint, editor closed
  Flush();
  EXPECT_GT(Grid->Paints, Paints);
  EXPECT_FALSE(Grid->Inplace().Visible());
  EXPECT_FALSE(Grid->Editing());

  Grid->ChangeSelection(Rect(0, 0, 2, 3), false);
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 2, 3));
}

TEST_F(GridTest, DegenerateRowHeightsLayOutAsOnePixel) {
  MakeGrid(2, 300, 100);
  for (int H : {0, -7}) {
    SCOPED_TRACE(H);
    Grid->SetDefRowHeight(H);
    EXPECT_EQ(Grid->DefRowHeight(), H);  // stored as given
    EXPECT_EQ(Grid->HeaderHeight(), 1);
    EXPECT_EQ(Grid->RowsHeight(), 5);
    EXPECT_EQ(Grid->LineStep(), 1);
    EXPECT_EQ(Grid->RowAtY(3), 2);
    Grid->SetRowCount(1000);
    EXPECT_EQ(Grid->MaxScrollY(), 1000 - Grid->ClientHeight() + 1);
    Grid->SetRowCount(5);
  }
}

TEST_F(GridTest, HugeCountsDoNotOverflowTheLayout) {
  MakeGrid(2, 300, 200);
  Grid->SetRowCount(2000000000);
  EXPECT_GT(Grid->RowsHeight(), 0);
  EXPECT_GT(Grid->MaxScrollY(), 0);
  EXPECT_EQ(Grid->MaxScrollY() % 18, 0);
  Grid->SetHeaderLine(1 << 30);
  EXPECT_EQ(Grid->HeaderHeight(), 1024 * 18);  // header lines are limited
  Grid->SetHeaderLine(1);
  Grid->SetColCount(1 << 30);  // limited, not exhausting memory
  EXPECT_LE(Grid->ColCount(), 100000);
}

}  // namespace
