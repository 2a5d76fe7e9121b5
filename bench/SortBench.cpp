// Sorting: the row order of a million rows of ten columns by one column of
// words or of numbers, each cell's key included, on the grid's own cells;
// next to QSortFilterProxyModel::sort over the same texts in a
// QStandardItemModel, locale-aware, in the same locale.
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "RowOrder.h"

namespace {

constexpr int SortRows = 1'000'000;
constexpr int SortCols = 10;
constexpr int WordColumn = 0;
constexpr int NumberColumn = 1;
constexpr const char* SortLocale = "en_US";

// The texts of every cell: words ("w123c0") and numbers ("-1234.56") in a
// shuffled order, so that no sort meets sorted rows, and the usual short
// texts in the other columns.
const std::vector<std::vector<std::string>>& SortData() {
  static const std::vector<std::vector<std::string>> Columns = [] {
    std::vector<int> Shuffled(SortRows);
    std::iota(Shuffled.begin(), Shuffled.end(), 0);
    std::shuffle(Shuffled.begin(), Shuffled.end(), std::mt19937(23));
    std::vector<std::vector<std::string>> C(SortCols, std::vector<std::string>(SortRows));
    char Number[32];
    for (int R = 0; R < SortRows; ++R) {
      const int Key = Shuffled[std::size_t(R)];
      for (int Col = 0; Col < SortCols; ++Col) CellText(Col, R, C[std::size_t(Col)][std::size_t(R)]);
      CellText(WordColumn, Key, C[WordColumn][std::size_t(R)], 'w');
      std::snprintf(Number, sizeof Number, "%.2f", (Key - SortRows / 2) * 1.37);
      C[NumberColumn][std::size_t(R)] = Number;
    }
    return C;
  }();
  return Columns;
}

void FillGrid(TvxSmartGrid* Grid) {
  const auto& Data = SortData();
  for (int C = 0; C < SortCols; ++C) {
    TStrings& Lines = Grid->Columns()[C]->Strings();
    Lines.BeginUpdate();
    Lines.Clear();
    for (const std::string& S : Data[std::size_t(C)]) Lines.Add(S);
    Lines.EndUpdate();
  }
}

// Every two neighbours of the order, by value or by collation.
bool InOrder(const TvxSmartGrid* Grid, int Column, const std::vector<int>& Order) {
  if (Order.size() != std::size_t(SortRows)) return false;
  const TCollator Collator(SortLocale);
  for (std::size_t I = 1; I < Order.size(); ++I) {
    const std::string A = Grid->ReadCell(Column, Order[I - 1]), B = Grid->ReadCell(Column, Order[I]);
    if (Column == NumberColumn ? std::stod(A) > std::stod(B) : Collator.Compare(A, B) > 0) return false;
  }
  return true;
}

void SortGrid(benchmark::State& State, int Column) {
  TBenchGrid B(SortCols, SortRows);
  FillGrid(B.Grid);
  std::string Buffer;
  const TSortKey Key{[&](int Row) {
    Buffer = B.Grid->ReadCell(Column, Row);
    return std::string_view(Buffer);
  }};
  std::vector<int> Order;
  for (auto _ : State) {
    const TSortLocale Locale(SortLocale);
    Order = SortedRowOrder(SortRows, {&Key, 1}, Locale);
  }
  if (!InOrder(B.Grid, Column, Order)) State.SkipWithError("the rows were not sorted");
}

// The whole sort through the grid: the order, every column's texts and the
// undo step; each run sorts the other way, so every run moves the rows.
void SortRowsThroughGrid(benchmark::State& State, int Column) {
  TBenchGrid B(SortCols, SortRows);
  FillGrid(B.Grid);
  B.Grid->SetUndoLimit(1);
  const QLocale Saved;
  QLocale::setDefault(QLocale(SortLocale));
  bool Ascending = true;
  for (auto _ : State) {
    if (!B.Grid->SortRows(Column, Ascending)) State.SkipWithError("the grid did not sort");
    Ascending = !Ascending;
  }
  B.Grid->SortRows(Column, true);
  std::vector<int> Rows(SortRows);
  std::iota(Rows.begin(), Rows.end(), 0);
  if (!InOrder(B.Grid, Column, Rows)) State.SkipWithError("the rows were not sorted");
  QLocale::setDefault(Saved);
}

void SortProxy(benchmark::State& State, int Column) {
  const auto& Data = SortData();
  QStandardItemModel Model(SortRows, SortCols);
  for (int C = 0; C < SortCols; ++C)
    for (int R = 0; R < SortRows; ++R)
      Model.setItem(R, C, new QStandardItem(QString::fromStdString(Data[std::size_t(C)][std::size_t(R)])));
  const QLocale Saved;
  QLocale::setDefault(QLocale(SortLocale));  // the locale locale-aware comparisons use
  QSortFilterProxyModel Proxy;
  Proxy.setSortLocaleAware(true);
  Proxy.setSourceModel(&Model);
  for (auto _ : State) {
    State.PauseTiming();
    Proxy.sort(-1);
    if (Proxy.rowCount() != SortRows) State.SkipWithError("the proxy lost rows");  // builds its row mapping
    State.ResumeTiming();
    Proxy.sort(Column);
  }
  QLocale::setDefault(Saved);
}

void SortTextsGrid(benchmark::State& State) { SortGrid(State, WordColumn); }
void SortNumbersGrid(benchmark::State& State) { SortGrid(State, NumberColumn); }
void SortTextsThroughGrid(benchmark::State& State) { SortRowsThroughGrid(State, WordColumn); }
void SortTextsProxy(benchmark::State& State) { SortProxy(State, WordColumn); }
void SortNumbersProxy(benchmark::State& State) { SortProxy(State, NumberColumn); }

}  // namespace

BENCHMARK(SortTextsGrid)->Name("SortRows/Texts")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SortNumbersGrid)->Name("SortRows/Numbers")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SortTextsThroughGrid)->Name("SortRows/GridTexts")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SortTextsProxy)->Name("SortRows/ProxyTexts")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SortNumbersProxy)->Name("SortRows/ProxyNumbers")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
