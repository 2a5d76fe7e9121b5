// Header blocks: titles split into header lines at "|" and merged where
// neighbouring header cells hold the same text.
#include <QAccessible>

#include <algorithm>

#include "GridTestSupport.h"

namespace {

// Feeds column titles to a grid and checks the header blocks it makes of them, once as the grid's
// own list and once as the header text a screen reader gets. Both parameterized tests run over the
// same cases, where a block's rectangle counts columns and header lines with both ends included:
// {0, 0, 1, 0} is columns 0 and 1 on the top line. A last test turns blocks into pixels. Blocks
// are read right after the setters, with no events run in between.
struct TBlock {
  std::string Str;
  TRect Rc;
  friend bool operator==(const TBlock&, const TBlock&) = default;
};

std::ostream& operator<<(std::ostream& Out, const TBlock& B) { return Out << "'" << B.Str << "' " << B.Rc; }

// A title of "~" stands for a hidden column.
struct THeaderCase {
  // Also becomes part of the test's name, so it must be unique and free of spaces and punctuation.
  const char* Name;
  int HeaderLine;
  std::vector<std::string> Titles;
  // In the grid's order: from left to right and, within a column, from the top.
  std::vector<TBlock> Blocks;
};

class HeaderBlocks : public GridTest, public ::testing::WithParamInterface<THeaderCase> {
protected:
  static void SetUpTestSuite() { RegisterSmartGridClasses(); }

  std::vector<TBlock> Blocks() const {
    std::vector<TBlock> Out;
    for (const THeaderInfo* B : Grid->HeaderInfos()) Out.push_back({B->Str, B->Rc});
    return Out;
  }
};

TEST_P(HeaderBlocks, MergeAsTheTitlesSay) {
  const THeaderCase& C = GetParam();
  MakeGrid(int(C.Titles.size()));
  Grid->SetHeaderLine(C.HeaderLine);
  for (std::size_t I = 0; I < C.Titles.size(); ++I) {
    if (C.Titles[I] == "~")
      Col(int(I))->SetVisible(false);
    else
      Col(int(I))->SetTitle(C.Titles[I]);
  }
  EXPECT_EQ(Blocks(), C.Blocks);

  // Widths change the blocks' rectangles, never the blocks.
  if (!C.Titles.empty() && C.Titles[0] != "~") {
    Col(0)->SetWidth(123);
    EXPECT_EQ(Blocks(), C.Blocks);
  }
}

// A screen reader hears a column's header as every block over the column,
// top line first; hidden columns are not in its table.
TEST_P(HeaderBlocks, AreEachColumnsAccessibleHeader) {
  const THeaderCase& C = GetParam();
  MakeGrid(int(C.Titles.size()));
  Grid->SetHeaderLine(C.HeaderLine);
  for (std::size_t I = 0; I < C.Titles.size(); ++I) {
    Col(int(I))->SetVisible(C.Titles[I] != "~");
    // A hidden column really is titled "~" here, so the text would be heard if hidden columns got
    // into the table.
    Col(int(I))->SetTitle(C.Titles[I]);
  }
  QAccessibleInterface* Table = QAccessible::queryAccessibleInterface(Grid->ClientWidget());
  ASSERT_TRUE(Table && Table->tableInterface());
  // Counts visible columns only, as the table does: with Total, ~, Total the grid's column 2 is
  // number 1.
  int Number = 0;
  for (int Column = 0; Column < int(C.Titles.size()); ++Column) {
    if (C.Titles[std::size_t(Column)] == "~") continue;
    std::vector<const TBlock*> Over;
    for (const TBlock& B : C.Blocks)
      if (B.Rc.Left <= Column && Column <= B.Rc.Right) Over.push_back(&B);
    std::stable_sort(Over.begin(), Over.end(), [](const TBlock* A, const TBlock* B) { return A->Rc.Top < B->Rc.Top; });
    std::string Heard;
    // Empty blocks add neither text nor space, so "|B" is heard as "B", while "Group|A" gives
    // "Group A".
    for (const TBlock* B : Over)
      if (!B->Str.empty()) Heard += (Heard.empty() ? "" : " ") + B->Str;
    EXPECT_EQ(Table->tableInterface()->columnDescription(Number++).toStdString(), Heard) << "column " << Column;
  }
  EXPECT_EQ(Table->tableInterface()->columnCount(), Number);
}

// A title with fewer lines than the header stretches down: "C" beside "Group|B" gets {2, 0, 2, 1}.
// Merging needs equal text in neighbouring columns, and a hidden column between them keeps them
// apart.
INSTANTIATE_TEST_SUITE_P(
    Titles, HeaderBlocks,
    ::testing::Values(
        THeaderCase{"GroupOverTwoColumns",
                    2,
                    {"Group|A", "Group|B", "C"},
                    {{"Group", {0, 0, 1, 0}}, {"A", {0, 1, 0, 1}}, {"B", {1, 1, 1, 1}}, {"C", {2, 0, 2, 1}}}},
        THeaderCase{"EqualNeighboursMerge", 1, {"Total", "Total"}, {{"Total", {0, 0, 1, 0}}}},
        THeaderCase{"HiddenColumnSeparates", 1, {"Total", "~", "Total"},
                    {{"Total", {0, 0, 0, 0}}, {"Total", {2, 0, 2, 0}}}},
        THeaderCase{"EmptyTitlesMergeEverywhere", 2, {"", ""}, {{"", {0, 0, 1, 1}}}},
        THeaderCase{"OneLineFillsBoth", 2, {"Name"}, {{"Name", {0, 0, 0, 1}}}},
        THeaderCase{"ExtraLinesIgnored", 2, {"A|B|C"}, {{"A", {0, 0, 0, 0}}, {"B", {0, 1, 0, 1}}}},
        THeaderCase{"EmptyTopLine", 2, {"|B"}, {{"", {0, 0, 0, 0}}, {"B", {0, 1, 0, 1}}}},
        THeaderCase{"TrailingSeparatorAddsNoLine", 2, {"A|"}, {{"A", {0, 0, 0, 1}}}},
        THeaderCase{"LineBreaksSplitToo", 2, {"A\r\nB", "A\nC"},
                    {{"A", {0, 0, 1, 0}}, {"B", {0, 1, 0, 1}}, {"C", {1, 1, 1, 1}}}},
        THeaderCase{"CaseMatters", 1, {"total", "Total"}, {{"total", {0, 0, 0, 0}}, {"Total", {1, 0, 1, 0}}}},
        THeaderCase{"NoHeaderLines", 0, {"A", "B"}, {}},
        THeaderCase{"NegativeHeaderLines", -2, {"A", "B"}, {}},
        THeaderCase{"PlaceholderTextIsAnOrdinaryTitle", 1, {"^%%%%%^******^"}, {{"^%%%%%^******^", {0, 0, 0, 0}}}},
        THeaderCase{"PlaceholderTextAfterHiddenColumn", 1, {"^%%%%%^******^", "~", "^%%%%%^******^"},
                    {{"^%%%%%^******^", {0, 0, 0, 0}}, {"^%%%%%^******^", {2, 0, 2, 0}}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(GridTest, BlockRectanglesFollowColumnsAndScrollHorizontally) {
  MakeGrid(3, 300, 200);
  Grid->SetHeaderLine(2);
  Col(0)->SetTitle("G|A");
  Col(1)->SetTitle("G|B");
  // G, A, B and the empty title of column 2; the indexes below rely on this order.
  ASSERT_EQ(Grid->HeaderInfos().Count(), 4);
  const THeaderInfo& G = *Grid->HeaderInfos()[0];
  const THeaderInfo& B = *Grid->HeaderInfos()[2];
  // Gutter 20: the block over columns 0 and 1 spans their pixels plus the shared lines.
  EXPECT_EQ(Grid->HeaderBlockRect(G), Rect(19, -1, 180, 18));
  EXPECT_EQ(Grid->HeaderBlockRect(B), Rect(99, 17, 180, 36));
  EXPECT_EQ(Grid->HeaderHeight(), 36);
}

}  // namespace
