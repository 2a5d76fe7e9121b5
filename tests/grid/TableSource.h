// A data source over rows held in memory, for the tests of the grid on a
// source: it writes, refuses, inserts, removes and brings back rows, keeps
// batches as transactions when asked to, logs what the grid asks of it, and
// changes its rows "elsewhere" the way another view or user would, telling
// the grid as a source must.
#pragma once

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CellSource.h"

class TTableSource : public TCellSource {
public:
  using TRow = std::vector<std::string>;

  TTableSource(int Cols, int Rows) : FCols(Cols), FRows(MakeRows(Cols, Rows)) {}

  // Rows of texts "r<row>c<col>".
  static std::vector<TRow> MakeRows(int Cols, int Rows) {
    std::vector<TRow> Out;
    for (int R = 0; R < Rows; ++R) {
      TRow Row;
      for (int C = 0; C < Cols; ++C) Row.push_back("r" + std::to_string(R) + "c" + std::to_string(C));
      Out.push_back(Row);
    }
    return Out;
  }

  // --- How it behaves ----------------------------------------------------------
  std::vector<std::string> Titles;  // empty: names no columns
  std::set<int> ReadOnlyCols;
  std::string RefusedText = "refused";  // a write of this text is refused
  enum class TRowEdits { Anywhere, AppendOnly, None } RowEdits = TRowEdits::Anywhere;
  bool GivesRecords = true;        // RemoveRow hands back a record for RestoreRow
  bool EchoesOwnChanges = false;   // tells of the changes the grid's calls make, as a Qt model does
  bool Transactions = false;       // a refused write in a batch takes the whole batch back at its commit
  bool UppercasesWrites = false;   // stores what it is given in capitals, as a database may normalise

  // --- What the grid asked --------------------------------------------------------
  std::vector<std::pair<int, int>> Prefetches;
  int Writes = 0;
  int Batches = 0;
  long long CellsRead = 0;

  const TRow& RowAt(int Row) const { return FRows[std::size_t(Row)]; }
  const std::string& At(int Col, int Row) const { return FRows[std::size_t(Row)][std::size_t(Col)]; }
  std::vector<std::string> Column(int Col) const {
    std::vector<std::string> Out;
    for (const TRow& R : FRows) Out.push_back(R[std::size_t(Col)]);
    return Out;
  }

  // --- TCellSource -----------------------------------------------------------
  int RowCount() const override { return int(FRows.size()); }
  int ColumnCount() const override { return FCols; }
  std::optional<std::string> ColumnTitle(int Col) const override {
    if (Col < int(Titles.size())) return Titles[std::size_t(Col)];
    return std::nullopt;
  }
  const std::string& Text(int Col, int Row) override {
    ++CellsRead;
    return At(Col, Row);
  }
  void Prefetch(int FirstRow, int LastRow) override { Prefetches.emplace_back(FirstRow, LastRow); }
  bool CanWrite(int Col, int) const override { return !ReadOnlyCols.count(Col); }
  TSourceResult Write(int Col, int Row, const std::string& Text) override {
    ++Writes;
    if (FDoomed) return TSourceResult::Refused("The batch failed already.");
    if (Text == RefusedText) {
      if (FInBatch && Transactions) FDoomed = true;
      return TSourceResult::Refused("The source refused \"" + Text + "\".");
    }
    std::string& Cell = FRows[std::size_t(Row)][std::size_t(Col)];
    if (FInBatch && Transactions) FJournal.push_back({Col, Row, Cell});
    Cell = Text;
    if (UppercasesWrites) std::transform(Cell.begin(), Cell.end(), Cell.begin(), [](char Ch) { return char(std::toupper((unsigned char)Ch)); });
    if (EchoesOwnChanges && Listener()) Listener()->CellsChanged(Col, Row, Col, Row);
    return TSourceResult::Done();
  }
  TSourceResult BeginWrites() override {
    ++Batches;
    FInBatch = true;
    FDoomed = false;
    FJournal.clear();
    return TSourceResult::Done();
  }
  TSourceResult CommitWrites() override {
    FInBatch = false;
    if (!FDoomed) return TSourceResult::Done();
    FDoomed = false;
    int Top = RowCount(), Bottom = -1, Left = FCols, Right = -1;
    for (auto It = FJournal.rbegin(); It != FJournal.rend(); ++It) {
      FRows[std::size_t(It->Row)][std::size_t(It->Col)] = It->Text;
      Top = std::min(Top, It->Row), Bottom = std::max(Bottom, It->Row);
      Left = std::min(Left, It->Col), Right = std::max(Right, It->Col);
    }
    FJournal.clear();
    if (Listener() && Bottom >= 0) Listener()->CellsChanged(Left, Top, Right, Bottom);
    return TSourceResult::Refused("The batch was taken back.");
  }
  bool CanInsertRow(int Row) const override {
    return RowEdits == TRowEdits::Anywhere || (RowEdits == TRowEdits::AppendOnly && Row == RowCount());
  }
  TSourceResult InsertRow(int Row) override {
    FRows.insert(FRows.begin() + Row, TRow(std::size_t(FCols)));
    if (EchoesOwnChanges && Listener()) Listener()->RowsInserted(Row, 1);
    return TSourceResult::Done();
  }
  bool CanRemoveRow(int) const override { return RowEdits == TRowEdits::Anywhere; }
  TSourceResult RemoveRow(int Row, std::unique_ptr<TRemovedRow>& Removed) override {
    if (GivesRecords) {
      auto Record = std::make_unique<TRecord>();
      Record->Row = Row;
      Record->Cells = FRows[std::size_t(Row)];
      Removed = std::move(Record);
    }
    FRows.erase(FRows.begin() + Row);
    if (EchoesOwnChanges && Listener()) Listener()->RowsRemoved(Row, 1);
    return TSourceResult::Done();
  }
  TSourceResult RestoreRow(const TRemovedRow& Removed) override {
    const auto& Record = dynamic_cast<const TRecord&>(Removed);
    const int Row = std::min(Record.Row, RowCount());
    FRows.insert(FRows.begin() + Row, Record.Cells);
    ++Restores;
    if (EchoesOwnChanges && Listener()) Listener()->RowsInserted(Row, 1);
    return TSourceResult::Done(Row);
  }
  int Restores = 0;

  // --- Changes made elsewhere, told as a source tells them ----------------------
  void SetElsewhere(int Col, int Row, const std::string& Text) {
    FRows[std::size_t(Row)][std::size_t(Col)] = Text;
    if (Listener()) Listener()->CellsChanged(Col, Row, Col, Row);
  }
  void InsertElsewhere(int Row, int Count) {
    for (int I = 0; I < Count; ++I) FRows.insert(FRows.begin() + Row, TRow(std::size_t(FCols), "new"));
    if (Listener()) Listener()->RowsInserted(Row, Count);
  }
  void RemoveElsewhere(int Row, int Count) {
    FRows.erase(FRows.begin() + Row, FRows.begin() + Row + Count);
    if (Listener()) Listener()->RowsRemoved(Row, Count);
  }
  // Qt's counting: the rows from Row go before the row that stood at To.
  void MoveElsewhere(int Row, int Count, int To) {
    std::vector<TRow> Block(FRows.begin() + Row, FRows.begin() + Row + Count);
    FRows.erase(FRows.begin() + Row, FRows.begin() + Row + Count);
    const int At = To > Row ? To - Count : To;
    FRows.insert(FRows.begin() + At, Block.begin(), Block.end());
    if (Listener()) Listener()->RowsMoved(Row, Count, To);
  }
  // Sorts the rows by column Col, descending, keeping only those Keep takes
  // (a filter), telling where the rows the grid follows went.
  template <class F>
  void RearrangeElsewhere(int Col, F&& Keep) {
    const std::vector<int> Followed = Listener() ? Listener()->RowsToFollow() : std::vector<int>{};
    std::vector<int> Order(FRows.size());
    std::iota(Order.begin(), Order.end(), 0);
    std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) { return At(Col, A) > At(Col, B); });
    std::vector<TRow> Rows;
    std::vector<int> NewOf(FRows.size(), -1);
    for (int Old : Order)
      if (Keep(FRows[std::size_t(Old)])) {
        NewOf[std::size_t(Old)] = int(Rows.size());
        Rows.push_back(FRows[std::size_t(Old)]);
      }
    FRows = std::move(Rows);
    std::vector<int> NewRows;
    for (int R : Followed) NewRows.push_back(R >= 0 && R < int(NewOf.size()) ? NewOf[std::size_t(R)] : -1);
    if (Listener()) Listener()->RowsRearranged(NewRows);
  }
  void ResetElsewhere(int Cols, int Rows) {
    FCols = Cols;
    FRows = MakeRows(Cols, Rows);
    if (Listener()) Listener()->Reset();
  }
  void FailElsewhere(const std::string& Message) {
    if (Listener()) Listener()->Error(Message);
  }

private:
  struct TRecord final : TRemovedRow {
    int Row = -1;
    TRow Cells;
  };
  struct TJournalEntry {
    int Col, Row;
    std::string Text;
  };
  int FCols;
  std::vector<TRow> FRows;
  bool FInBatch = false;
  bool FDoomed = false;
  std::vector<TJournalEntry> FJournal;
};
