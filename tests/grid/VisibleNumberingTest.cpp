// The visible columns' own numbering that the column positions keep (the
// columns as assistive technology counts them), checked against a count made
// here column by column, for patterns of hidden columns and after the
// changes that must renumber them.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ColumnPositions.h"

namespace {

class TColumns : public TColumnSource {
public:
  explicit TColumns(const std::string& Pattern) { Set(Pattern); }
  // One letter a column: 'v' visible, 'h' hidden.
  void Set(const std::string& Pattern) {
    Extents.clear();
    for (char C : Pattern) Extents.push_back({80, C == 'v', true});
  }
  int ColumnCount() const override { return int(Extents.size()); }
  TColumnExtent ColumnExtent(int I) const override { return Extents[std::size_t(I)]; }
  std::vector<TColumnExtent> Extents;
};

// Every answer of the numbering, compared with the columns' own flags.
void ExpectNumbering(const TColumnPositions& P, const TColumns& Columns, const std::string& Name) {
  const int N = Columns.ColumnCount();
  std::vector<int> Visible;
  for (int I = 0; I < N; ++I) {
    EXPECT_EQ(P.VisibleBefore(I), int(Visible.size())) << Name << " column " << I;
    const bool Shown = Columns.Extents[std::size_t(I)].Visible;
    EXPECT_EQ(P.VisibleNumberOf(I), Shown ? int(Visible.size()) : -1) << Name << " column " << I;
    if (Shown) Visible.push_back(I);
  }
  EXPECT_EQ(P.VisibleCount(), int(Visible.size())) << Name;
  for (int K = 0; K < int(Visible.size()); ++K)
    EXPECT_EQ(P.ColumnOfVisibleNumber(K), Visible[std::size_t(K)]) << Name << " number " << K;
  // Outside the columns and the numbers.
  for (int Bad : {INT_MIN, -1, N, INT_MAX}) EXPECT_EQ(P.VisibleNumberOf(Bad), -1) << Name << " column " << Bad;
  for (int Bad : {INT_MIN, -1, int(Visible.size()), INT_MAX})
    EXPECT_EQ(P.ColumnOfVisibleNumber(Bad), -1) << Name << " number " << Bad;
  EXPECT_EQ(P.VisibleBefore(INT_MIN), 0) << Name;
  EXPECT_EQ(P.VisibleBefore(N), int(Visible.size())) << Name;
  EXPECT_EQ(P.VisibleBefore(INT_MAX), int(Visible.size())) << Name;
}

TEST(VisibleNumbering, CountsOnlyTheVisibleColumnsWhereverTheHiddenOnesLie) {
  const struct {
    const char* Name;
    const char* Pattern;
  } Cases[] = {
      {"no columns", ""},
      {"one visible", "v"},
      {"one hidden", "h"},
      {"all visible", "vvvv"},
      {"all hidden", "hhhh"},
      {"hidden at the start", "hhvvv"},
      {"hidden at the end", "vvvhh"},
      {"hidden in the middle", "vvhhvv"},
      {"alternating", "hvhvhvh"},
      {"one visible among hidden", "hhhvhhh"},
  };
  for (const auto& C : Cases) {
    TColumns Columns(C.Pattern);
    TColumnPositions P(&Columns);
    ExpectNumbering(P, Columns, C.Name);
  }
}

// Each change the columns report (a column shown or hidden, added, removed
// or moved) renumbers them at the next lookup; a width change does not need to.
TEST(VisibleNumbering, FollowsTheColumnsAfterEachChangeBetweenLookups) {
  TColumns Columns("vhvvh");
  TColumnPositions P(&Columns);
  ExpectNumbering(P, Columns, "at first");

  Columns.Extents[1].Visible = true;
  P.Invalidate();
  ExpectNumbering(P, Columns, "a hidden column shown");

  Columns.Extents[0].Visible = false;
  P.Invalidate();
  ExpectNumbering(P, Columns, "the first column hidden");

  Columns.Extents.insert(Columns.Extents.begin() + 2, {80, true, true});
  Columns.Extents.push_back({80, false, true});
  P.Invalidate();
  ExpectNumbering(P, Columns, "columns added in the middle and at the end");

  Columns.Extents.erase(Columns.Extents.begin());
  P.Invalidate();
  ExpectNumbering(P, Columns, "the first column removed");

  const TColumnExtent Moved = Columns.Extents.back();  // hidden, to the front
  Columns.Extents.pop_back();
  Columns.Extents.insert(Columns.Extents.begin(), Moved);
  P.Invalidate();
  ExpectNumbering(P, Columns, "a hidden column moved to the front");

  const int OldWidth = Columns.Extents[1].Width;
  Columns.Extents[1].Width = 500;
  P.WidthChanged(Columns.Extents[1].Visible, OldWidth, 500);
  ExpectNumbering(P, Columns, "a width changed");
  EXPECT_EQ(P.Left(2), Columns.Extents[0].Visible * 80 + (Columns.Extents[1].Visible ? 500 : 0));

  Columns.Set("hhh");
  P.Invalidate();
  ExpectNumbering(P, Columns, "all hidden");

  Columns.Set("");
  P.Invalidate();
  ExpectNumbering(P, Columns, "every column removed");
}

TEST(VisibleNumbering, WithoutASourceThereAreNoColumns) {
  const TColumnPositions P(nullptr);
  EXPECT_EQ(P.VisibleCount(), 0);
  EXPECT_EQ(P.VisibleNumberOf(0), -1);
  EXPECT_EQ(P.ColumnOfVisibleNumber(0), -1);
  EXPECT_EQ(P.VisibleBefore(5), 0);
}

}  // namespace
