// The cell store over a data source, without a grid: what it reads and
// writes through the source, which of the source's notices it takes as the
// grid's own calls and which as changes from elsewhere, counts that do not
// add up read afresh, and the grid's columns kept matched to the source's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SmartColumns.h"
#include "SourceCellStore.h"
#include "TableSource.h"

namespace {

using Log = std::vector<std::string>;

std::string Range(int C0, int R0, int C1, int R1) {
  return std::to_string(C0) + "," + std::to_string(R0) + "-" + std::to_string(C1) + "," + std::to_string(R1);
}

// Every notice as a line, and the rows a rearrangement follows.
struct TNoticeLog final : TSourceNotices {
  Log Lines;
  std::vector<int> Follow;
  bool Gone = false;
  void TextStored(int Col, int Row) override { Lines.push_back("stored " + Range(Col, Row, Col, Row)); }
  void RowsInserted(int Row, int Count) override { Lines.push_back("inserted " + std::to_string(Row) + "+" + std::to_string(Count)); }
  void RowsRemoved(int Row, int Count) override { Lines.push_back("removed " + std::to_string(Row) + "+" + std::to_string(Count)); }
  void RowCountChanged() override { Lines.push_back("count"); }
  void ColumnCountChanged() override { Lines.push_back("columns"); }
  void CellsChangedElsewhere(int C0, int R0, int C1, int R1) override { Lines.push_back("elsewhere " + Range(C0, R0, C1, R1)); }
  void CellsToRepaint(int C0, int R0, int C1, int R1) override { Lines.push_back("repaint " + Range(C0, R0, C1, R1)); }
  void RowsInsertedElsewhere(int Row, int Count) override {
    Lines.push_back("inserted elsewhere " + std::to_string(Row) + "+" + std::to_string(Count));
  }
  void RowsRemovedElsewhere(int Row, int Count) override {
    Lines.push_back("removed elsewhere " + std::to_string(Row) + "+" + std::to_string(Count));
  }
  void RowsMovedElsewhere(int Row, int Count, int To) override {
    Lines.push_back("moved elsewhere " + std::to_string(Row) + "+" + std::to_string(Count) + ">" + std::to_string(To));
  }
  std::vector<int> RowsToFollow() override { return Follow; }
  void RowsRearranged(const std::vector<int>& Followed, const std::vector<int>& NewRows) override {
    std::string L = "rearranged";
    for (std::size_t I = 0; I < Followed.size(); ++I) L += " " + std::to_string(Followed[I]) + ">" + std::to_string(NewRows[I]);
    Lines.push_back(L);
  }
  void StoreReset() override { Lines.push_back("reset"); }
  void SourceError(int Col, int Row, const std::string& Message) override {
    Lines.push_back("error " + std::to_string(Col) + "," + std::to_string(Row) + " " + Message);
  }
  void SourceGone() override { Gone = true; }
  Log Take() { return std::exchange(Lines, {}); }
};

class SourceCellStoreTest : public ::testing::Test {
protected:
  void Attach(int Cols, int Rows) {
    Source = std::make_unique<TTableSource>(Cols, Rows);
    Store = std::make_unique<TSourceCellStore>(Columns, Notices, *Source);
    Store->MatchColumns();
    Notices.Take();
  }
  TvxSmartColumns Columns{nullptr};
  TNoticeLog Notices;
  std::unique_ptr<TTableSource> Source;
  std::unique_ptr<TSourceCellStore> Store;
};

TEST_F(SourceCellStoreTest, ReadsTheSourceAndNothingOutsideIt) {
  Attach(3, 4);
  EXPECT_EQ(Columns.Count(), 3);
  EXPECT_EQ(Store->RowCount(), 4);
  EXPECT_EQ(Store->Text(2, 3), "r3c2");
  for (auto [C, R] : {std::pair{3, 0}, {0, 4}, {-1, 0}, {0, -1}, {0, INT_MAX}, {INT_MIN, 0}})
    EXPECT_EQ(Store->Text(C, R), "") << C << "," << R;
  EXPECT_FALSE(Store->SetRowCount(10));
  EXPECT_FALSE(Store->SetColumnCount(1));
  EXPECT_EQ(Store->RowCount(), 4);
  // A source cannot tell which rows hold texts: each row may.
  EXPECT_EQ(Store->NextStoredRow(0, -5), 0);
  EXPECT_EQ(Store->NextStoredRow(0, 4), INT_MAX);
  EXPECT_EQ(Store->PrevStoredRow(0, 100), 3);
  EXPECT_EQ(Store->PrevStoredRow(0, -1), -1);
  Store->Prefetch(-10, 100);
  Store->Prefetch(5, 9);  // outside the rows: not asked
  EXPECT_EQ(Source->Prefetches, (std::vector<std::pair<int, int>>{{0, 3}}));
}

TEST_F(SourceCellStoreTest, ColumnsFollowTheSourceAndKeepTheirSettings) {
  Attach(2, 1);
  Columns.Items(0)->SetWidth(11);
  Columns.Items(1)->SetWidth(22);
  Source->Titles = {"Name", "Amount"};
  Store->MatchColumns();
  EXPECT_EQ(Columns.Items(0)->Title(), "Name");
  EXPECT_EQ(Columns.Items(1)->Width(), 22);
  EXPECT_EQ(Notices.Take(), Log{});  // the count did not change

  Source->Titles = {"Name", "Sum"};
  static_cast<TCellSourceListener*>(Source->Listener())->TitlesChanged(1, 1);
  EXPECT_EQ(Columns.Items(1)->Title(), "Sum");
}

TEST_F(SourceCellStoreTest, WritesComeBackAsTheSourceStoredThem) {
  Attach(2, 3);
  std::string Replaced;
  EXPECT_EQ(Store->Store(0, 1, "r1c0", &Replaced), TStoreResult::Unchanged);
  Source->UppercasesWrites = true;
  EXPECT_EQ(Store->Store(0, 1, "abc", &Replaced), TStoreResult::Stored);
  EXPECT_EQ(Replaced, "r1c0");
  EXPECT_EQ(Store->Text(0, 1), "ABC");
  // A write the source stores as the text the cell held changed nothing.
  EXPECT_EQ(Store->Store(0, 1, "abc"), TStoreResult::Unchanged);
  EXPECT_EQ(Notices.Take(), Log{"stored 0,1-0,1"});
}

TEST_F(SourceCellStoreTest, RefusalsLeaveTheCellAndAreToldOncePerBatch) {
  Attach(2, 3);
  Source->ReadOnlyCols = {1};
  EXPECT_FALSE(Store->CanStore(1, 0));
  EXPECT_TRUE(Store->CanStore(0, 0));
  EXPECT_FALSE(Store->CanStore(0, 3));
  EXPECT_EQ(Store->Store(1, 0, "x"), TStoreResult::Refused);  // read-only: silent, as a read-only column
  EXPECT_EQ(Store->Store(0, 0, "refused"), TStoreResult::Refused);
  EXPECT_EQ(Store->Text(0, 0), "r0c0");
  EXPECT_EQ(Notices.Take(), Log{"error 0,0 The source refused \"refused\"."});

  Store->BeginWrites();
  Store->BeginWrites();  // nested: one batch
  EXPECT_EQ(Store->Store(0, 1, "refused"), TStoreResult::Refused);
  EXPECT_EQ(Store->Store(0, 2, "refused"), TStoreResult::Refused);
  EXPECT_EQ(Store->Store(0, 0, "kept"), TStoreResult::Stored);
  EXPECT_TRUE(Store->CommitWrites());
  EXPECT_TRUE(Store->CommitWrites());
  EXPECT_EQ(Source->Batches, 1);
  EXPECT_EQ(Notices.Take(), (Log{"error 0,1 The source refused \"refused\".", "stored 0,0-0,0"}));
}

TEST_F(SourceCellStoreTest, ABatchTheSourceTakesBackIsToldAsCellsChangedElsewhere) {
  Attach(2, 3);
  Source->Transactions = true;
  Store->BeginWrites();
  EXPECT_EQ(Store->Store(0, 0, "a"), TStoreResult::Stored);
  EXPECT_EQ(Store->Store(1, 0, "refused"), TStoreResult::Refused);
  EXPECT_EQ(Store->Store(1, 2, "b"), TStoreResult::Refused);  // the batch is doomed: told no more
  EXPECT_FALSE(Store->CommitWrites());
  EXPECT_EQ(Store->Text(0, 0), "r0c0");
  // The taken-back cells lie in the rows the batch wrote: they repaint.
  EXPECT_EQ(Notices.Take(), (Log{"stored 0,0-0,0", "error 1,0 The source refused \"refused\".", "repaint 0,0-0,0",
                                 "error -1,-1 The batch was taken back."}));
}

// Whether the source tells of the grid's own changes or not, the grid
// hears of each once, as its own; during a write, what it tells of the
// written row repaints, of other rows is a change from elsewhere.
TEST_F(SourceCellStoreTest, TheGridsOwnChangesAreToldOnceWhetherTheSourceEchoesThemOrNot) {
  for (bool Echoes : {false, true}) {
    SCOPED_TRACE(Echoes ? "echoing source" : "quiet source");
    Attach(2, 3);
    Source->EchoesOwnChanges = Echoes;
    EXPECT_EQ(Store->Store(1, 1, "x"), TStoreResult::Stored);
    EXPECT_TRUE(Store->InsertRow(1));
    EXPECT_EQ(Store->RowCount(), 4);
    std::unique_ptr<TRemovedRow> Removed;
    EXPECT_TRUE(Store->RemoveRow(2, &Removed));
    ASSERT_TRUE(Removed);
    EXPECT_EQ(Store->RowCount(), 3);
    EXPECT_EQ(Store->RestoreRow(*Removed, 2), 2);
    EXPECT_EQ(Store->Text(1, 2), "x");
    Log Expected = {"stored 1,1-1,1", "inserted 1+1", "count", "removed 2+1", "count", "inserted 2+1", "count"};
    if (Echoes) Expected.insert(Expected.begin(), "repaint 1,1-1,1");
    EXPECT_EQ(Notices.Take(), Expected);
  }
}

TEST_F(SourceCellStoreTest, ChangesElsewhereAreClippedAndCountsThatDoNotAddUpReadAfresh) {
  Attach(3, 5);
  Source->SetElsewhere(2, 4, "far");
  auto* L = static_cast<TCellSourceListener*>(Source->Listener());
  L->CellsChanged(-5, 3, 99, 99);  // clipped to the grid
  L->CellsChanged(0, 7, 2, 9);     // outside: nothing
  Source->InsertElsewhere(5, 2);
  Source->RemoveElsewhere(0, 1);
  Source->MoveElsewhere(0, 2, 5);
  L->RowsMoved(1, 1, 2);  // onto itself: nothing
  EXPECT_EQ(Notices.Take(), (Log{"elsewhere 2,4-2,4", "elsewhere 0,3-2,4", "inserted elsewhere 5+2",
                                 "removed elsewhere 0+1", "moved elsewhere 0+2>5"}));
  EXPECT_EQ(Store->RowCount(), 6);

  // Counts the source does not hold: everything is read afresh.
  for (auto Bad : {+[](TCellSourceListener& L) { L.RowsInserted(0, 5); }, +[](TCellSourceListener& L) { L.RowsRemoved(4, 3); },
                   +[](TCellSourceListener& L) { L.RowsRemoved(0, INT_MAX); }, +[](TCellSourceListener& L) { L.RowsInserted(INT_MAX, 1); },
                   +[](TCellSourceListener& L) { L.RowsMoved(0, 1, INT_MIN); }, +[](TCellSourceListener& L) { L.RowsInserted(0, INT_MIN); }}) {
    Bad(*L);
    EXPECT_EQ(Notices.Take(), Log{"reset"});
    EXPECT_EQ(Store->RowCount(), 6);
  }
}

TEST_F(SourceCellStoreTest, ARearrangementTellsWhereTheFollowedRowsWent) {
  Attach(1, 4);
  Notices.Follow = {0, 3, -1};
  Source->RearrangeElsewhere(0, [](const TTableSource::TRow& R) { return R[0] != "r1c0"; });
  EXPECT_EQ(Store->RowCount(), 3);
  EXPECT_EQ(Notices.Take(), Log{"rearranged 0>2 3>0 -1>-1"});
  EXPECT_EQ(Store->Text(0, 0), "r3c0");
}

TEST_F(SourceCellStoreTest, ColumnsChangedElsewhereTakeTheirSettingsAlong) {
  Attach(3, 1);
  for (int C = 0; C < 3; ++C) Columns.Items(C)->SetWidth(10 * (C + 1));
  auto* L = static_cast<TCellSourceListener*>(Source->Listener());
  auto Widths = [&] {
    std::vector<int> W;
    for (int C = 0; C < Columns.Count(); ++C) W.push_back(Columns.Items(C)->Width());
    return W;
  };
  L->ColumnsMoved(0, 1, 3);  // the first to the end
  EXPECT_EQ(Widths(), (std::vector<int>{20, 30, 10}));
  L->ColumnsMoved(1, 2, 0);  // the last two to the front
  EXPECT_EQ(Widths(), (std::vector<int>{30, 10, 20}));
  L->ColumnsInserted(1, 1);  // the source's count is still 3: matched afresh, the settings kept
  EXPECT_EQ(Widths(), (std::vector<int>{30, 10, 20}));
  EXPECT_EQ(Notices.Take(), Log{});
}

TEST_F(SourceCellStoreTest, ASourceShownElsewhereIsRefusedAndOneDestroyedLetsGo) {
  Attach(1, 1);
  TNoticeLog Other;
  TvxSmartColumns OtherColumns{nullptr};
  EXPECT_THROW(TSourceCellStore(OtherColumns, Other, *Source), Exception);
  Source.reset();
  EXPECT_TRUE(Notices.Gone);
}

}  // namespace
