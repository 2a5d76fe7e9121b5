// The layout pass as a function, without a form or a window: bands, bars,
// limits, positions and written widths for given properties, columns and
// client sizes; the bars settled in one pass, so that laying out again at
// the size the result leaves changes nothing; and the fitting's widths
// against its one-pixel round-robin loop.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "GridTestSupport.h"  // how rectangles print
#include "LayoutPass.h"
#include "RandomSupport.h"

// Found by argument-dependent lookup, in the type's namespace.
static void PrintTo(const TScrollBars& B, std::ostream* Out) {
  *Out << (B.Horz ? (B.Vert ? "both bars" : "the horizontal bar") : (B.Vert ? "the vertical bar" : "no bar"));
}

namespace {

constexpr int Bar = 15;  // the scroll bars' extent in these tables

class TColumnTable : public TColumnSource {
public:
  std::vector<TColumnExtent> Extents;
  int ColumnCount() const override { return int(Extents.size()); }
  TColumnExtent ColumnExtent(int I) const override { return Extents[std::size_t(I)]; }
  std::int64_t VisibleTotal() const {
    std::int64_t Total = 0;
    for (const TColumnExtent& E : Extents)
      if (E.Visible) Total += E.Width;
    return Total;
  }
};

std::vector<int> WidthsOf(const std::vector<TColumnExtent>& C) {
  std::vector<int> W;
  for (const TColumnExtent& E : C) W.push_back(E.Width);
  return W;
}

TClientSizes ClientOf(int Width, int Height) {
  return {{Width, Height}, {std::max(0, Width - Bar), std::max(0, Height - Bar)}};
}

// Three visible resizable columns of 80, a gutter of 20, one header line,
// five rows of 18, a client of 300 x 200 without bars.
struct TPass {
  TPass() {
    Columns.Extents = {{80, true, true}, {80, true, true}, {80, true, true}};
    In.GutterKind = gkBlank;
    In.GutterWidth = 20;
    In.HeaderLine = 1;
    In.RowStep = 18;
    In.RowCount = 5;
    In.DefColWidth = 80;
    In.Columns = &Columns;
    In.Client = ClientOf(300, 200);
  }
  void SetWidths(std::vector<int> Widths) {
    Columns.Extents.resize(Widths.size(), {0, true, true});
    for (std::size_t I = 0; I < Widths.size(); ++I) Columns.Extents[I].Width = Widths[I];
  }
  TLayoutResult Run() {
    In.ColumnsTotal = Columns.VisibleTotal();
    return LayoutPass(In);
  }

  TColumnTable Columns;
  TLayoutInput In;
};

struct TExpected {
  TScrollBars Bars;
  std::vector<int> Widths;  // empty: none written
  int ColumnsWidth, MaxScrollX, MaxScrollY, ScrollX, ScrollY;
  TRect CellArea;
};

struct TPassCase {
  const char* Name;
  std::function<void(TPass&)> Setup;
  TExpected Expected;
};

void PrintTo(const TPassCase& C, std::ostream* Out) { *Out << C.Name; }

constexpr TScrollBars NoBars{false, false}, HorzBar{true, false}, VertBar{false, true}, BothBars{true, true};

// The content's size, summed wide, beside the client the result's bars leave.
::testing::AssertionResult BarsFitTheContent(const TPass& P, const TLayoutResult& R) {
  std::int64_t Columns = 0;
  for (std::size_t I = 0; I < P.Columns.Extents.size(); ++I)
    if (P.Columns.Extents[I].Visible) Columns += R.Columns.empty() ? P.Columns.Extents[I].Width : R.Columns[I].Width;
  const TClientSize Client = P.In.Client.With(R.Bars);
  const std::int64_t W = std::int64_t(R.Layout.GutterPixels) + Columns;
  const std::int64_t H =
      std::int64_t(R.Layout.HeaderHeight) + R.Layout.RowsHeight + (P.In.ShowFooter ? std::max(1, P.In.RowStep) : 0);
  if (R.Bars.Horz == (W > Client.Width) && R.Bars.Vert == (H > Client.Height)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "bars " << R.Bars.Horz << R.Bars.Vert << " for content " << W << " x " << H
                                       << " in " << Client.Width << " x " << Client.Height;
}

// What the platform's pass inside ShowScrollBars sees once the result is
// applied: the widths written, the layout stored, the bars being shown; it
// must find the same result.
::testing::AssertionResult AppliedAgainChangesNothing(const TPass& P, const TLayoutResult& R) {
  TPass Again = P;
  Again.In.Columns = &Again.Columns;
  for (std::size_t I = 0; I < R.Columns.size(); ++I) Again.Columns.Extents[I].Width = R.Columns[I].Width;
  Again.In.Shown = R.Bars;
  Again.In.Previous = R.Layout;
  const TLayoutResult Next = Again.Run();
  if (!(Next.Layout == R.Layout)) return ::testing::AssertionFailure() << "another layout";
  if (!(Next.Bars == R.Bars)) return ::testing::AssertionFailure() << "other bars";
  if (!R.Columns.empty() && WidthsOf(Next.Columns) != WidthsOf(R.Columns))
    return ::testing::AssertionFailure() << "other widths";
  return ::testing::AssertionSuccess();
}

class LayoutPassTable : public ::testing::TestWithParam<TPassCase> {};

TEST_P(LayoutPassTable, LaysOutAndSettlesInOnePass) {
  const TPassCase& C = GetParam();
  TPass P;
  C.Setup(P);
  const TLayoutResult R = P.Run();
  const TExpected& E = C.Expected;
  EXPECT_EQ(R.Bars, E.Bars);
  EXPECT_EQ(WidthsOf(R.Columns), E.Widths);
  EXPECT_EQ(R.Layout.ColumnsWidth, E.ColumnsWidth);
  EXPECT_EQ(R.Layout.MaxScrollX, E.MaxScrollX);
  EXPECT_EQ(R.Layout.MaxScrollY, E.MaxScrollY);
  EXPECT_EQ(R.Layout.ScrollX, E.ScrollX);
  EXPECT_EQ(R.Layout.ScrollY, E.ScrollY);
  EXPECT_EQ(R.Layout.CellArea, E.CellArea);

  EXPECT_TRUE(BarsFitTheContent(P, R));
  EXPECT_TRUE(AppliedAgainChangesNothing(P, R));
  EXPECT_GE(R.Layout.ScrollX, 0);
  EXPECT_LE(R.Layout.ScrollX, R.Layout.MaxScrollX);
  EXPECT_GE(R.Layout.ScrollY, 0);
  EXPECT_LE(R.Layout.ScrollY, R.Layout.MaxScrollY);
  EXPECT_EQ(R.Layout.MaxScrollY % std::max(1, P.In.RowStep), 0);
  EXPECT_EQ(R.Fitted, P.In.FitToWidth);
}

void Rows(TPass& P, int N) { P.In.RowCount = N; }

// Ten rows in a client 100 high: the vertical bar, and a vertical position
// to start from.
void TenRowsInAHundred(TPass& P, int ScrollY) {
  P.In.Client = ClientOf(300, 100);
  Rows(P, 10);
  P.In.Previous.ScrollY = ScrollY;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutPassTable,
    ::testing::Values(
        TPassCase{"ContentFits", [](TPass& P) { P.In.Previous.ScrollX = 50, P.In.Previous.ScrollY = 30; },
                  {NoBars, {}, 240, 0, 0, 0, 0, Rect(20, 18, 300, 200)}},
        // 10 rows in 100 pixels: 98 rounded up to whole rows; the position stays
        // where it was, a row or not, within the limit.
        TPassCase{"VerticalBarForTheRows", [](TPass& P) { TenRowsInAHundred(P, 37); },
                  {VertBar, {}, 240, 0, 108, 0, 37, Rect(20, 18, 285, 100)}},
        TPassCase{"PositionLimitedToTheNewMaximum", [](TPass& P) { TenRowsInAHundred(P, 500); },
                  {VertBar, {}, 240, 0, 108, 0, 108, Rect(20, 18, 285, 100)}},
        // The columns need the horizontal bar, which takes the height the rows
        // needed: both.
        TPassCase{"OneBarCallsForTheOther",
                  [](TPass& P) {
                    P.In.Client = ClientOf(250, 18 + 90 + 2);
                    P.In.Previous.ScrollX = 100;
                  },
                  {BothBars, {}, 240, 25, 18, 25, 0, Rect(20, 18, 235, 95)}},
        // Content of 260 x 108 fits 262 x 110 without bars, but beside neither
        // bar: one calls for the other, and that one for neither.
        TPassCase{"SeeSawFromNoBarsKeepsNone", [](TPass& P) { P.In.Client = ClientOf(262, 110); },
                  {NoBars, {}, 240, 0, 0, 0, 0, Rect(20, 18, 262, 110)}},
        TPassCase{"SeeSawFromTheHorizontalBarEndsWithBoth",
                  [](TPass& P) {
                    P.In.Client = ClientOf(262, 110);
                    P.In.Shown = HorzBar;
                  },
                  {BothBars, {}, 240, 13, 18, 0, 0, Rect(20, 18, 247, 95)}},
        TPassCase{"SeeSawFromTheVerticalBarEndsWithBoth",
                  [](TPass& P) {
                    P.In.Client = ClientOf(262, 110);
                    P.In.Shown = VertBar;
                  },
                  {BothBars, {}, 240, 13, 18, 0, 0, Rect(20, 18, 247, 95)}},
        TPassCase{"SeeSawFromBothKeepsBoth",
                  [](TPass& P) {
                    P.In.Client = ClientOf(262, 110);
                    P.In.Shown = BothBars;
                  },
                  {BothBars, {}, 240, 13, 18, 0, 0, Rect(20, 18, 247, 95)}},
        // Bars shown that the content no longer needs go.
        TPassCase{"BarsNoLongerNeededGo", [](TPass& P) { P.In.Shown = BothBars; },
                  {NoBars, {}, 240, 0, 0, 0, 0, Rect(20, 18, 300, 200)}},
        TPassCase{"FitToWidthWithoutBars", [](TPass& P) { P.In.FitToWidth = true; },
                  {NoBars, {94, 93, 93}, 280, 0, 0, 0, 0, Rect(20, 18, 300, 200)}},
        // Fitted to the 280 pixels the pass starts with, then to the 265 the
        // vertical bar leaves.
        TPassCase{"FitToWidthBesideTheVerticalBar",
                  [](TPass& P) {
                    P.In.FitToWidth = true;
                    TenRowsInAHundred(P, 0);
                  },
                  {VertBar, {89, 88, 88}, 265, 0, 108, 0, 0, Rect(20, 18, 285, 100)}},
        TPassCase{"FitToWidthWhenTheVerticalBarGoes",
                  [](TPass& P) {
                    P.In.FitToWidth = true;
                    P.SetWidths({89, 88, 88});
                    P.In.Shown = VertBar;
                  },
                  {NoBars, {94, 93, 93}, 280, 0, 0, 0, 0, Rect(20, 18, 300, 200)}},
        TPassCase{"FitToWidthSparesTheColumnJustShown",
                  [](TPass& P) {
                    P.In.FitToWidth = true;
                    P.In.SizingCol = 1;
                    P.In.Client = ClientOf(220, 200);
                  },
                  {NoBars, {60, 80, 60}, 200, 0, 0, 0, 0, Rect(20, 18, 220, 200)}},
        // The column just shown, the only one that could give way, keeps its
        // width: the content is wider than the client until the next pass.
        TPassCase{"ColumnJustShownWiderThanTheClientKeepsItsBar",
                  [](TPass& P) {
                    P.In.FitToWidth = true;
                    P.Columns.Extents = {{100, true, true}, {80, false, true}};
                    P.In.SizingCol = 0;
                    P.In.Client = ClientOf(60, 200);
                  },
                  {HorzBar, {100, 80}, 100, 60, 0, 0, 0, Rect(20, 18, 60, 185)}},
        TPassCase{"FitToWidthWithoutAResizableColumn",
                  [](TPass& P) {
                    P.In.FitToWidth = true;
                    for (TColumnExtent& E : P.Columns.Extents) E.CanResize = false;
                    P.In.Client = ClientOf(200, 200);
                  },
                  {HorzBar, {80, 80, 80}, 240, 60, 0, 0, 0, Rect(20, 18, 200, 185)}},
        TPassCase{"AutomaticWidths",
                  [](TPass& P) {
                    P.In.AutoColWidth = true;
                    P.Columns.Extents[2].Visible = false;  // measured as well
                    P.In.MeasuredWidth = [](int I) { return std::vector<int>{20, 107, 300}[std::size_t(I)]; };
                  },
                  {NoBars, {80, 107, 300}, 187, 0, 0, 0, 0, Rect(20, 18, 300, 200)}},
        TPassCase{"AutomaticWidthsFitted",
                  [](TPass& P) {
                    P.In.AutoColWidth = P.In.FitToWidth = true;
                    P.In.DefColWidth = 10;
                    P.In.MeasuredWidth = [](int) { return 20; };
                  },
                  {NoBars, {94, 93, 93}, 280, 0, 0, 0, 0, Rect(20, 18, 300, 200)}},
        TPassCase{"FooterInTheLastWholeRowSlot",
                  [](TPass& P) {
                    P.In.ShowFooter = true;
                    Rows(P, 20);
                  },
                  {VertBar, {}, 240, 0, 198, 0, 0, Rect(20, 18, 285, 179)}},
        TPassCase{"FooterBelowTheLastRow", [](TPass& P) { P.In.ShowFooter = true; },
                  {NoBars, {}, 240, 0, 0, 0, 0, Rect(20, 18, 300, 107)}},
        TPassCase{"NoGutter",
                  [](TPass& P) {
                    P.In.GutterKind = gkNone;
                    P.In.GutterWidth = 33;
                  },
                  {NoBars, {}, 240, 0, 0, 0, 0, Rect(0, 18, 300, 200)}},
        TPassCase{"NegativeGutterWidth", [](TPass& P) { P.In.GutterWidth = -5; },
                  {NoBars, {}, 240, 0, 0, 0, 0, Rect(0, 18, 300, 200)}},
        TPassCase{"NoClientArea", [](TPass& P) { P.In.Client = ClientOf(0, 0); },
                  {BothBars, {}, 240, 260, 108, 0, 0, Rect(20, 18, 0, 0)}},
        // Near the int range's ends: sums and products saturate, limits stay
        // within the range and on whole rows.
        TPassCase{"RowCountAtTheEnd", [](TPass& P) { Rows(P, INT_MAX); },
                  {VertBar, {}, 240, 0, ((INT_MAX - 200 + 18) / 18 + 1) * 18, 0, 0, Rect(20, 18, 285, 200)}},
        TPassCase{"NegativeRowCount", [](TPass& P) { Rows(P, INT_MIN); },
                  {NoBars, {}, 240, 0, 0, 0, 0, Rect(20, 18, 300, 200)}},
        TPassCase{"RowStepAtTheEnd", [](TPass& P) { P.In.RowStep = INT_MAX; },
                  {VertBar, {}, 240, 0, INT_MAX, 0, 0, Rect(20, INT_MAX, 285, 200)}},
        TPassCase{"RowStepBelowOne",
                  [](TPass& P) {
                    P.In.RowStep = INT_MIN;
                    Rows(P, 1000);
                  },
                  {VertBar, {}, 240, 0, 1000 + 1 - 200, 0, 0, Rect(20, 1, 285, 200)}},
        TPassCase{"HeaderLinesLimited", [](TPass& P) { P.In.HeaderLine = INT_MAX; },
                  {VertBar, {}, 240, 0, 1024 * 18 + 90 - 200 + 2, 0, 0, Rect(20, 1024 * 18, 285, 200)}},
        TPassCase{"NegativeHeaderLines", [](TPass& P) { P.In.HeaderLine = INT_MIN; },
                  {NoBars, {}, 240, 0, 0, 0, 0, Rect(20, 0, 300, 200)}},
        TPassCase{"GutterAtTheEnd", [](TPass& P) { P.In.GutterWidth = INT_MAX; },
                  {HorzBar, {}, 240, INT_MAX - 60, 0, 0, 0, Rect(INT_MAX, 18, 300, 185)}},
        TPassCase{"WidthsAtTheEnd",
                  [](TPass& P) {
                    P.SetWidths({INT_MAX, INT_MAX, INT_MAX});
                    P.In.Previous.ScrollX = INT_MAX;
                  },
                  {HorzBar, {}, INT_MAX, INT_MAX, 0, INT_MAX, 0, Rect(20, 18, 300, 185)}},
        TPassCase{"NegativeWidthsAtTheEnd",
                  [](TPass& P) {
                    P.SetWidths({INT_MIN, INT_MIN, INT_MIN});
                    P.In.Previous.ScrollX = INT_MIN;
                  },
                  {NoBars, {}, INT_MIN, 0, 0, 0, 0, Rect(20, 18, 300, 200)}},
        // A column at the int range's end takes no more; the others take the rest.
        TPassCase{"FittingPastTheRangesEnd",
                  [](TPass& P) {
                    P.In.FitToWidth = true;
                    P.SetWidths({INT_MAX, INT_MIN});
                    P.In.Client = ClientOf(120, 200);
                  },
                  {NoBars, {INT_MAX, INT_MIN + 101}, 100, 0, 0, 0, 0, Rect(20, 18, 120, 200)}},
        TPassCase{"ShrinkingPastTheRangesStart",
                  [](TPass& P) {
                    P.In.FitToWidth = true;
                    P.SetWidths({INT_MIN + 1, 1000});
                    P.In.GutterWidth = INT_MAX;
                    P.In.Client = ClientOf(0, 200);
                  },
                  {NoBars, {INT_MIN, 1}, INT_MIN + 1, 0, 0, 0, 0, Rect(INT_MAX, 18, 0, 200)}},
        TPassCase{"ClientAtTheEnd", [](TPass& P) { P.In.Client = ClientOf(INT_MAX, INT_MAX); },
                  {NoBars, {}, 240, 0, 0, 0, 0, Rect(20, 18, INT_MAX, INT_MAX)}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The frozen parts of a layout: what freezing leaves besides them is the
// layout without it.
struct TFrozenCase {
  const char* Name;
  std::function<void(TPass&)> Setup;
  int FrozenCols, FrozenWidth, FrozenRows, FrozenHeight;
};

void PrintTo(const TFrozenCase& C, std::ostream* Out) { *Out << C.Name; }

TGridLayout Unfrozen(TGridLayout L) {
  L.FrozenCols = L.FrozenWidth = L.FrozenRows = L.FrozenHeight = 0;
  return L;
}

class FrozenPartsTable : public ::testing::TestWithParam<TFrozenCase> {};

TEST_P(FrozenPartsTable, FreezeWhatLeavesTheRestRoom) {
  const TFrozenCase& C = GetParam();
  TPass P;
  C.Setup(P);
  const TLayoutResult R = P.Run();
  EXPECT_EQ(R.Layout.FrozenCols, C.FrozenCols);
  EXPECT_EQ(R.Layout.FrozenWidth, C.FrozenWidth);
  EXPECT_EQ(R.Layout.FrozenRows, C.FrozenRows);
  EXPECT_EQ(R.Layout.FrozenHeight, C.FrozenHeight);
  EXPECT_TRUE(AppliedAgainChangesNothing(P, R));
  TPass Plain = P;
  Plain.In.Columns = &Plain.Columns;
  Plain.In.FixedCols = Plain.In.FixedRows = 0;
  const TLayoutResult Without = Plain.Run();
  EXPECT_TRUE(Unfrozen(R.Layout) == Without.Layout) << "nothing else changes";
  EXPECT_EQ(R.Bars, Without.Bars);
  EXPECT_EQ(WidthsOf(R.Columns), WidthsOf(Without.Columns));
}

void Freeze(TPass& P, int Cols, int Rows) {
  P.In.FixedCols = Cols;
  P.In.FixedRows = Rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrozenPartsTable,
    ::testing::Values(
        TFrozenCase{"NothingByDefault", [](TPass&) {}, 0, 0, 0, 0},
        TFrozenCase{"TheFirstColumnAndRow", [](TPass& P) { Freeze(P, 1, 1); }, 1, 80, 1, 18},
        TFrozenCase{"CountsPastWhatExistsFreezeAll", [](TPass& P) { Freeze(P, 10, 10); }, 3, 240, 5, 90},
        TFrozenCase{"CountsAtTheIntRangesEnd", [](TPass& P) { Freeze(P, INT_MAX, INT_MAX); }, 3, 240, 5, 90},
        TFrozenCase{"NegativeCountsFreezeNothing", [](TPass& P) { Freeze(P, INT_MIN, -1); }, 0, 0, 0, 0},
        // The first visible column is column 1: the hidden one before it goes along.
        TFrozenCase{"HiddenColumnsAmongTheFrozen",
                    [](TPass& P) {
                      P.Columns.Extents[0].Visible = false;
                      Freeze(P, 1, 0);
                    },
                    2, 80, 0, 0},
        // 240 pixels of columns in a cell area of 180: two leave room to the
        // third, three would fill it.
        TFrozenCase{"AsManyColumnsAsLeaveTheRestRoom",
                    [](TPass& P) {
                      P.In.Client = ClientOf(200, 200);
                      Freeze(P, 3, 0);
                    },
                    2, 160, 0, 0},
        TFrozenCase{"AColumnWiderThanTheCellAreaScrolls",
                    [](TPass& P) {
                      P.SetWidths({300, 80});
                      Freeze(P, 1, 0);
                    },
                    0, 0, 0, 0},
        // Ten rows of 18 in a cell area of 82: four leave a row's part to the rest.
        TFrozenCase{"AsManyRowsAsLeaveTheRestRoom",
                    [](TPass& P) {
                      TenRowsInAHundred(P, 36);
                      Freeze(P, 0, 5);
                    },
                    0, 0, 4, 72},
        TFrozenCase{"RowsAboveTheFooter",
                    [](TPass& P) {
                      P.In.ShowFooter = true;
                      Rows(P, 20);
                      Freeze(P, 0, 20);
                    },
                    0, 0, 8, 144},
        TFrozenCase{"AFrozenPartOfNegativeWidthDoesNotFreeze",
                    [](TPass& P) {
                      P.SetWidths({-10, 50, 80});
                      Freeze(P, 1, 0);
                    },
                    0, 0, 0, 0},
        TFrozenCase{"NegativeWidthsAmongTheFrozen",
                    [](TPass& P) {
                      P.SetWidths({-10, 50, 80});
                      Freeze(P, 2, 0);
                    },
                    2, 40, 0, 0},
        // Fitted, the columns fill the cell area: nothing scrolls, all stay.
        TFrozenCase{"FittedColumnsAllStay",
                    [](TPass& P) {
                      P.In.FitToWidth = true;
                      Freeze(P, 3, 0);
                    },
                    3, 280, 0, 0},
        TFrozenCase{"MeasuredWidths",
                    [](TPass& P) {
                      P.In.AutoColWidth = true;
                      P.In.MeasuredWidth = [](int I) { return std::vector<int>{20, 107, 300}[std::size_t(I)]; };
                      Freeze(P, 2, 0);
                    },
                    2, 187, 0, 0},
        TFrozenCase{"NoClientArea",
                    [](TPass& P) {
                      P.In.Client = ClientOf(0, 0);
                      Freeze(P, 1, 1);
                    },
                    0, 0, 0, 0},
        TFrozenCase{"RowStepAtTheEnd",
                    [](TPass& P) {
                      P.In.RowStep = INT_MAX;
                      Freeze(P, 1, 1);
                    },
                    1, 80, 0, 0},
        TFrozenCase{"RowCountAtTheEnd",
                    [](TPass& P) {
                      Rows(P, INT_MAX);
                      Freeze(P, INT_MAX, INT_MAX);
                    },
                    3, 240, 10, 180}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Without a visible column only the bands and the bars are laid out; every
// other value is the one before, and no width is written, fitted or not.
TEST(LayoutPass, NoVisibleColumnZeroesTheBandsAndKeepsTheRest) {
  for (bool Fit : {false, true}) {
    TPass P;
    for (TColumnExtent& E : P.Columns.Extents) E.Visible = false;
    P.In.FitToWidth = Fit;
    P.In.SizingCol = 1;
    P.In.Shown = BothBars;
    TGridLayout& Before = P.In.Previous;
    Before = {33, 18, 240, 90, 123, 97, 55, Rect(1, 2, 3, 4), 7, 36, 70, 72};
    const TLayoutResult R = P.Run();
    TGridLayout Expected = Before;
    Expected.GutterPixels = Expected.HeaderHeight = Expected.ColumnsWidth = Expected.RowsHeight = 0;
    EXPECT_EQ(R.Layout, Expected);
    EXPECT_EQ(R.Bars, NoBars);
    EXPECT_TRUE(R.NoVisibleColumn);
    EXPECT_TRUE(R.Columns.empty());
    EXPECT_FALSE(R.Fitted);
  }
  TPass None;
  None.Columns.Extents.clear();
  EXPECT_TRUE(None.Run().NoVisibleColumn);
}

// The fitting in closed form against the loop it stands for: one pixel at a
// time round-robin from column 0, growing over the visible resizable
// columns, then shrinking over those but the spared one, each phase ending
// when a whole round changes nothing.
std::vector<TColumnExtent> FittedByTheLoop(std::vector<TColumnExtent> C, std::int64_t Avail, int Spared) {
  std::int64_t Total = 0;
  for (const TColumnExtent& E : C)
    if (E.Visible) Total += E.Width;
  auto Phase = [&](bool Grow) {
    while (Grow ? Total < Avail : Total > Avail) {
      bool Changed = false;
      for (std::size_t I = 0; I < C.size() && (Grow ? Total < Avail : Total > Avail); ++I) {
        if (!C[I].Visible || !C[I].CanResize || (!Grow && int(I) == Spared)) continue;
        C[I].Width += Grow ? 1 : -1;
        Total += Grow ? 1 : -1;
        Changed = true;
      }
      if (!Changed) return;
    }
  };
  Phase(true);
  Phase(false);
  return C;
}


TEST(LayoutPass, FittingGivesTheWidthsOfTheOnePixelLoop) {
  TRandom Random(2024);
  for (int Case = 0; Case < 2000; ++Case) {
    TColumnTable C;
    const int N = Random.Between(0, 7);
    for (int I = 0; I < N; ++I) C.Extents.push_back({Random.Between(-40, 200), Random.Chance(80), Random.Chance(75)});
    const std::int64_t Avail = Random.Between(-100, 1200);
    const int Spared = Random.Between(-1, N);
    const std::vector<int> Expected = WidthsOf(FittedByTheLoop(C.Extents, Avail, Spared));
    const std::int64_t Total = FitWidths(C.Extents, Avail, Spared);
    ASSERT_EQ(WidthsOf(C.Extents), Expected) << "case " << Case << ", fitted to " << Avail << ", sparing " << Spared;
    ASSERT_EQ(Total, C.VisibleTotal()) << "case " << Case;
  }
}

// Every pass of random properties, columns, client sizes and bars shown
// settles: its bars fit the content, and laying out again where it left
// off (the pass the bars' size change runs) changes nothing.
TEST(LayoutPass, RandomPassesSettleInOne) {
  TRandom Random(77);
  for (int Case = 0; Case < 3000; ++Case) {
    TPass P;
    P.Columns.Extents.clear();
    for (int I = Random.Between(1, 5); I > 0; --I)
      P.Columns.Extents.push_back({Random.Between(-20, 150), Random.Chance(85), Random.Chance(70)});
    P.In.GutterKind = Random.Of({gkNone, gkBlank, gkNumber});
    P.In.GutterWidth = Random.Between(-5, 40);
    P.In.HeaderLine = Random.Between(0, 3);
    P.In.RowStep = Random.Between(1, 30);
    P.In.RowCount = Random.Between(0, 30);
    P.In.ShowFooter = Random.Chance(40);
    P.In.FitToWidth = Random.Chance(40);
    P.In.SizingCol = Random.Between(-1, int(P.Columns.Extents.size()));
    P.In.AutoColWidth = Random.Chance(20);
    P.In.MeasuredWidth = [Seed = Random.Between(0, 1000)](int I) { return 20 + (Seed + 37 * I) % 140; };
    P.In.Client = ClientOf(Random.Between(0, 500), Random.Between(0, 400));
    P.In.Shown = {Random.Chance(50), Random.Chance(50)};
    P.In.Previous.ScrollX = Random.Between(-10, 400);
    P.In.Previous.ScrollY = Random.Between(-10, 400);
    P.In.FixedCols = Random.Chance(50) ? Random.Between(-1, 6) : 0;
    P.In.FixedRows = Random.Chance(50) ? Random.Between(-1, 40) : 0;
    const TLayoutResult R = P.Run();
    if (R.NoVisibleColumn) continue;
    ASSERT_TRUE(BarsFitTheContent(P, R)) << "case " << Case;
    ASSERT_TRUE(AppliedAgainChangesNothing(P, R)) << "case " << Case;
    ASSERT_TRUE(R.Layout.ScrollX >= 0 && R.Layout.ScrollX <= R.Layout.MaxScrollX) << "case " << Case;
    ASSERT_TRUE(R.Layout.ScrollY >= 0 && R.Layout.ScrollY <= R.Layout.MaxScrollY) << "case " << Case;
    // A frozen part lies within the columns and rows, and leaves part of the
    // cell area to the rest along an axis that scrolls.
    const TGridLayout& L = R.Layout;
    const TRect& A = L.CellArea;
    ASSERT_TRUE(L.FrozenCols >= 0 && L.FrozenCols <= int(P.Columns.Extents.size())) << "case " << Case;
    ASSERT_TRUE(L.FrozenRows >= 0 && L.FrozenRows <= std::max(0, P.In.RowCount)) << "case " << Case;
    ASSERT_GE(L.FrozenWidth, 0) << "case " << Case;
    ASSERT_TRUE(L.FrozenCols == 0 || L.MaxScrollX == 0 || L.FrozenWidth < A.Right - A.Left) << "case " << Case;
    ASSERT_TRUE(L.FrozenRows == 0 || L.MaxScrollY == 0 || L.FrozenHeight < A.Bottom - A.Top) << "case " << Case;
    ASSERT_EQ(L.FrozenHeight, L.FrozenRows * std::max(1, P.In.RowStep)) << "case " << Case;
  }
}

}  // namespace
