// The grid's own cell store alone, over a collection of columns and a log of
// its notices: no grid, no form, no window. What each write, count change
// and row change does to the columns' lists, what it tells and what the
// store reads as when it tells, and the walk over the rows that may hold a
// text.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CellStore.h"
#include "SmartColumns.h"

namespace {

using Strings = std::vector<std::string>;

// Each notice as a line, with what the store reads as at that moment.
class TNoticeLog : public TCellStoreNotices {
public:
  const TCellStore* Store = nullptr;
  const TvxSmartColumns* Columns = nullptr;
  Strings Lines;

  void TextStored(int Col, int Row) override {
    Lines.push_back("stored " + Cell(Col, Row) + " = " + Store->Text(Col, Row));
  }
  void RowsInserted(int Row, int Count) override {
    Lines.push_back("inserted " + std::to_string(Count) + " at " + std::to_string(Row) + Rows());
  }
  void RowsRemoved(int Row, int Count) override {
    Lines.push_back("removed " + std::to_string(Count) + " at " + std::to_string(Row) + Rows());
  }
  void RowCountChanged() override { Lines.push_back("row count" + Rows()); }
  void RowsReordered(const std::vector<int>& Order) override {
    Lines.push_back("reordered " + std::to_string(Order.size()) + Rows());
  }
  void ColumnCountChanged() override {
    Lines.push_back("column count " + std::to_string(Columns->Count()) +
                    (Columns->UpdateCount() > 0 ? " inside the update" : " outside any update"));
  }

private:
  static std::string Cell(int Col, int Row) { return std::to_string(Col) + "," + std::to_string(Row); }
  // The count and the first column's texts, as the store reads them.
  std::string Rows() const {
    std::string S = " (" + std::to_string(Store->RowCount()) + " rows:";
    for (int R = 0; R < Store->RowCount() && R < 8; ++R) S += " " + (Store->Text(0, R).empty() ? "-" : Store->Text(0, R));
    return S + ")";
  }
};

class ColumnCellStoreTest : public ::testing::Test {
protected:
  TvxSmartColumns Columns{nullptr};
  TNoticeLog Log;
  TColumnCellStore Store{Columns, Log, 5};

  void SetUp() override {
    Log.Store = &Store;
    Log.Columns = &Columns;
  }

  // Columns whose lists hold the given lines, set behind the store's back as
  // a description would set them; the log starts empty.
  void Fill(const std::vector<Strings>& Texts) {
    for (const Strings& Lines : Texts) {
      TvxSmartColumn* C = Columns.Add();
      for (const std::string& L : Lines) C->Strings().Add(L);
    }
    Log.Lines.clear();
  }

  Strings Lines(int Col) const {
    Strings Out;
    const TStrings& S = Columns.Items(Col)->Strings();
    for (int I = 0; I < S.Count(); ++I) Out.push_back(S[I]);
    return Out;
  }
};

struct TWriteCase {
  const char* Name;
  Strings Before;
  int Row;
  std::string Text;
  TStoreResult Result;
  Strings After;
  std::string Replaced;  // what a given buffer holds after a change
};

TEST_F(ColumnCellStoreTest, AWriteComparesPadsStoresAndTellsOnlyAChange) {
  const TWriteCase Cases[] = {
      {"into an empty column far down", {}, 4, "x", TStoreResult::Stored, {"", "", "", "", "x"}, ""},
      {"an empty text past the list only pads it", {"a"}, 3, "", TStoreResult::Unchanged, {"a", "", "", ""}, ""},
      {"the text the cell holds", {"a", "b"}, 1, "b", TStoreResult::Unchanged, {"a", "b"}, ""},
      {"a text over another", {"a", "b"}, 0, "a longer text than a short one", TStoreResult::Stored,
       {"a longer text than a short one", "b"}, "a"},
      {"emptying a cell", {"a", "b"}, 1, "", TStoreResult::Stored, {"a", ""}, "b"},
      {"bytes, not characters, are compared", {"e\xCC\x81"}, 0, "\xC3\xA9", TStoreResult::Stored, {"\xC3\xA9"},
       "e\xCC\x81"},
  };
  for (const TWriteCase& C : Cases) {
    for (const bool WithBuffer : {false, true}) {
      SCOPED_TRACE(std::string(C.Name) + (WithBuffer ? ", the replaced text asked for" : ""));
      Columns.Clear();
      Fill({C.Before});
      std::string Replaced = "kept";
      EXPECT_EQ(Store.Store(0, C.Row, C.Text, WithBuffer ? &Replaced : nullptr), C.Result);
      EXPECT_EQ(Lines(0), C.After);
      EXPECT_EQ(Store.Text(0, C.Row), C.After[std::size_t(C.Row)]);
      const bool Changed = C.Result == TStoreResult::Stored;
      if (Changed) {
        EXPECT_EQ(Replaced, WithBuffer ? C.Replaced : "kept");
      }
      EXPECT_EQ(Log.Lines, Changed ? Strings{"stored 0," + std::to_string(C.Row) + " = " + C.Text} : Strings{});
    }
  }
}

TEST_F(ColumnCellStoreTest, ReadsOutsideTheListsAreEmptyAndAMissingColumnRaises) {
  Fill({{"a"}, {}});
  EXPECT_EQ(Store.Text(0, 0), "a");
  EXPECT_EQ(Store.Text(0, 1), "");
  EXPECT_EQ(Store.Text(0, INT_MAX), "");
  EXPECT_EQ(Store.Text(0, -1), "");  // the grid's own read raises instead
  EXPECT_EQ(Store.Text(1, 0), "");
  EXPECT_THROW(Store.Text(2, 0), EListError);
  EXPECT_THROW(Store.Text(-1, 0), EListError);
  // A negative row is no cell to write: the list's index error, and nothing changes.
  EXPECT_THROW(Store.Store(0, -1, "x"), EListError);
  EXPECT_THROW(Store.Store(1, -1, "x"), EListError);
  EXPECT_EQ(Lines(0), Strings{"a"});
  EXPECT_EQ(Lines(1), Strings{});
  EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(ColumnCellStoreTest, TheRowCountIsStoredAsGivenAndTheListsKeepTheirTexts) {
  Fill({{"a", "b", "c", "d", "e", "f"}});
  struct TCase {
    int Count;
    bool Changed;
  } Cases[] = {{5, false}, {2, true}, {INT_MIN, true}, {0, true}, {INT_MAX, true}, {INT_MAX, false}, {6, true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Count);
    Log.Lines.clear();
    EXPECT_EQ(Store.SetRowCount(C.Count), C.Changed);
    EXPECT_EQ(Store.RowCount(), C.Count);
    EXPECT_EQ(Log.Lines.size(), C.Changed ? 1u : 0u);
  }
  EXPECT_EQ(Log.Lines, Strings{"row count (6 rows: a b c d e f)"});
  EXPECT_EQ(Lines(0), (Strings{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(ColumnCellStoreTest, TheColumnCountMakesAndFreesColumnsInsideOneUpdate) {
  EXPECT_TRUE(Store.SetColumnCount(3));
  EXPECT_EQ(Columns.Count(), 3);
  EXPECT_EQ(Store.Store(2, 0, "c"), TStoreResult::Stored);
  EXPECT_FALSE(Store.SetColumnCount(3));
  EXPECT_TRUE(Store.SetColumnCount(1));
  EXPECT_TRUE(Store.SetColumnCount(2));
  EXPECT_EQ(Lines(1), Strings{}) << "a column made again starts empty";
  EXPECT_TRUE(Store.SetColumnCount(-4));
  EXPECT_EQ(Columns.Count(), 0);
  EXPECT_EQ(Log.Lines, (Strings{"column count 3 inside the update", "stored 2,0 = c", "column count 1 inside the update",
                                "column count 2 inside the update", "column count 0 inside the update"}));
  EXPECT_EQ(Columns.UpdateCount(), 0);
}

// Whether a row can go in before Row (at RowCount: after the last), or row
// Row can come out, for row counts at the int range's ends.
TEST_F(ColumnCellStoreTest, RowsGoInAndComeOutOnlyWhereTheCountAllows) {
  Fill({{"a"}});
  struct TCase {
    int Count, Row;
    bool Insert, Remove;
  } Cases[] = {
      {5, 0, true, true},          {5, 4, true, true},           {5, 5, true, false},          {5, 6, false, false},
      {5, -1, false, false},       {1, 0, true, true},           {0, 0, true, false},          {0, -1, false, false},
      {-3, 0, false, false},       {-3, -3, false, false},       {INT_MIN, 0, false, false},   {INT_MAX, 0, false, true},
      {INT_MAX, INT_MAX - 1, false, true}, {INT_MAX, INT_MAX, false, false}, {INT_MAX - 1, INT_MAX - 1, true, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "row " << C.Row << " of " << C.Count);
    Store.SetRowCount(C.Count);
    EXPECT_EQ(Store.CanInsertRow(C.Row), C.Insert);
    EXPECT_EQ(Store.CanRemoveRow(C.Row), C.Remove);
    // What cannot be done changes and tells nothing.
    Log.Lines.clear();
    if (!C.Insert) {
      EXPECT_FALSE(Store.InsertRow(C.Row));
    }
    if (!C.Remove) {
      EXPECT_FALSE(Store.RemoveRow(C.Row));
    }
    EXPECT_EQ(Store.RowCount(), C.Count);
    EXPECT_TRUE(Log.Lines.empty());
    EXPECT_EQ(Lines(0), Strings{"a"});
  }
}

TEST_F(ColumnCellStoreTest, AnInsertedRowMovesEveryColumnDownAndIsToldOnceInPlace) {
  // Row count 3; the first column holds a text past the rows.
  Fill({{"a", "b", "c", "past"}, {"x"}, {}});
  Store.SetRowCount(3);
  Log.Lines.clear();
  EXPECT_TRUE(Store.InsertRow(1));
  EXPECT_EQ(Lines(0), (Strings{"a", "", "b", "c", "past"}));
  EXPECT_EQ(Lines(1), (Strings{"x", ""}));
  EXPECT_EQ(Lines(2), (Strings{"", ""})) << "padded up to the row first";
  // After the last row: the text past the rows moves down with the rows.
  EXPECT_TRUE(Store.InsertRow(4));
  EXPECT_EQ(Lines(0), (Strings{"a", "", "b", "c", "", "past"}));
  EXPECT_EQ(Store.Text(0, 4), "");
  EXPECT_EQ(Log.Lines, (Strings{"inserted 1 at 1 (4 rows: a - b c)", "row count (4 rows: a - b c)",
                                "inserted 1 at 4 (5 rows: a - b c -)", "row count (5 rows: a - b c -)"}));
}

TEST_F(ColumnCellStoreTest, ARemovedRowMovesTheLaterRowsUpAndEachListKeepsItsLength) {
  Fill({{"a", "b", "c"}, {"x"}, {"", "", "", "", "far"}});
  Log.Lines.clear();
  EXPECT_TRUE(Store.RemoveRow(1));
  EXPECT_EQ(Lines(0), (Strings{"a", "c", ""}));
  EXPECT_EQ(Lines(1), Strings{"x"}) << "a list shorter than the row is left alone";
  EXPECT_EQ(Lines(2), (Strings{"", "", "", "far", ""}));
  EXPECT_TRUE(Store.RemoveRow(3));  // the last row
  EXPECT_EQ(Lines(2), (Strings{"", "", "", "", ""}));
  EXPECT_EQ(Log.Lines, (Strings{"removed 1 at 1 (4 rows: a c - -)", "row count (4 rows: a c - -)",
                                "removed 1 at 3 (3 rows: a c -)", "row count (3 rows: a c -)"}));
}

// Every column's first rows take the order; lists grow only as far as a
// moved text needs, texts past the order stay; one notice after the change.
TEST_F(ColumnCellStoreTest, AReorderMovesEveryColumnsRowsAndIsToldOnce) {
  Fill({{"a", "b", "c", "past"}, {"x"}, {}});
  Store.SetRowCount(3);
  Log.Lines.clear();
  EXPECT_TRUE(Store.CanReorderRows());
  EXPECT_TRUE(Store.ReorderRows({2, 0, 1}));
  EXPECT_EQ(Lines(0), (Strings{"c", "a", "b", "past"}));
  EXPECT_EQ(Lines(1), (Strings{"", "x"}));
  EXPECT_EQ(Lines(2), Strings{});
  EXPECT_EQ(Log.Lines, Strings{"reordered 3 (3 rows: c a b)"});
  EXPECT_FALSE(Store.ReorderRows({0, 1, 2, 3})) << "past the rows";
  EXPECT_EQ(Lines(0), (Strings{"c", "a", "b", "past"}));
  EXPECT_EQ(Log.Lines.size(), 1u);
}

// The walk over a long column of a few texts: the rows it steps over are
// empty, it stops at or before every text, and it says when none is left.
TEST_F(ColumnCellStoreTest, TheWalkStepsOnlyOverEmptyRows) {
  Fill({{}, {}, {"dense", "texts", "", "here"}});
  Store.SetRowCount(20000);
  for (int R : {10, 1023, 1024, 7000, 9999}) Store.Store(0, R, "t" + std::to_string(R));
  Store.Store(0, 15000, "");  // padding past the last text
  const int Rows = Columns.Items(0)->Strings().Count();
  auto FirstTextFrom = [&](int Col, int From) {
    for (int R = std::max(From, 0); R < Rows; ++R)
      if (!Store.Text(Col, R).empty()) return R;
    return INT_MAX;
  };
  auto LastTextUpTo = [&](int Col, int From) {
    for (int R = std::min(From, Rows - 1); R >= 0; --R)
      if (!Store.Text(Col, R).empty()) return R;
    return -1;
  };
  const int Froms[] = {INT_MIN, -1, 0, 9, 10, 11, 1023, 1024, 1025, 6999, 7001, 9999, 10000, 15000, 15001, INT_MAX};
  for (int Col = 0; Col < 3; ++Col)
    for (int From : Froms) {
      SCOPED_TRACE(testing::Message() << "column " << Col << " from " << From);
      const int Next = Store.NextStoredRow(Col, From), First = FirstTextFrom(Col, From);
      EXPECT_GE(Next, std::max(From, 0));
      EXPECT_LE(Next, First);
      if (First == INT_MAX) {
        EXPECT_TRUE(Next == INT_MAX || Next >= Rows || FirstTextFrom(Col, Next) == INT_MAX);
      }
      const int Prev = Store.PrevStoredRow(Col, From), Last = LastTextUpTo(Col, From);
      EXPECT_LE(Prev, std::max(From, -1));
      EXPECT_GE(Prev, Last);
    }
  // Past the last line nothing can hold a text: the walk says so at once.
  EXPECT_EQ(Store.NextStoredRow(0, Rows), INT_MAX);
  EXPECT_EQ(Store.NextStoredRow(1, 0), INT_MAX);
  EXPECT_EQ(Store.PrevStoredRow(1, INT_MAX), -1);
  // Over the padding it steps far: from just after one text to near the next.
  EXPECT_GT(Store.NextStoredRow(0, 1025), 5000);
  EXPECT_LT(Store.PrevStoredRow(0, 6999), 2000);
}

}  // namespace
