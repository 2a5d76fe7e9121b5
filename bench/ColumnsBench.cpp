// The costs of many columns: removing 100,000 at once and freeing a grid that
// holds them, changing the width and the colour of each column one by one,
// next to what a Qt program does for the same.
#include <QTableWidget>

#include "BenchSupport.h"

namespace {

// Times three kinds of work on many columns: removing them all, freeing the widget that holds
// them, and changing one property of each. Every timed part ends with FinishPainting, so the
// repaint it causes is counted too, while building and refilling happen before the loop or with
// the clock paused. Benchmarks whose registered names share the part before the slash are meant to
// be compared; SetColorEach has the grid alone.
constexpr int WideColumns = 100'000;
constexpr int ResizedColumns = 20'000;

// The timed part leaves no columns, so the paused part must put them back and paint them;
// otherwise the second iteration would remove nothing.
void ColCountToZeroGrid(benchmark::State& State) {
  TBenchGrid B(0, 100);
  for (auto _ : State) {
    State.PauseTiming();
    B.Grid->SetColCount(WideColumns);
    FinishPainting();
    State.ResumeTiming();
    B.Grid->SetColCount(0);
    FinishPainting();
  }
}

void ColCountToZeroTableWidget(benchmark::State& State) {
  // Rows come first here, but columns come first in TBenchGrid: both start with 100 rows and no
  // columns.
  QTableWidget W(100, 0);
  W.resize(ViewWidth, ViewHeight);
  W.show();
  FinishPainting();
  for (auto _ : State) {
    State.PauseTiming();
    W.setColumnCount(WideColumns);
    FinishPainting();
    State.ResumeTiming();
    W.setColumnCount(0);
    FinishPainting();
  }
}

void FreeWideGridGrid(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto B = std::make_unique<TBenchGrid>(WideColumns, 100);
    State.ResumeTiming();
    // Only the grid is deleted on the clock; the rest of the TBenchGrid goes in reset(), with the
    // clock paused.
    delete B->Grid;
    FinishPainting();
    State.PauseTiming();
    B.reset();
    State.ResumeTiming();
  }
}

void FreeWideGridTableWidget(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto W = std::make_unique<QTableWidget>(100, WideColumns);
    W->resize(ViewWidth, ViewHeight);
    W->show();
    FinishPainting();
    State.ResumeTiming();
    W.reset();
    FinishPainting();
  }
}

void SetWidthEachGrid(benchmark::State& State) {
  TBenchGrid B(ResizedColumns, 100);
  int Width = ColumnWidth;
  for (auto _ : State) {
    // Alternates between ColumnWidth + 1 and ColumnWidth, so no pass repeats the width set by the
    // pass before it.
    Width = Width == ColumnWidth ? ColumnWidth + 1 : ColumnWidth;
    for (int C = 0; C < ResizedColumns; ++C) B.Grid->Columns()[C]->SetWidth(Width);
    FinishPainting();
  }
}

void SetWidthEachHeaderView(benchmark::State& State) {
  TVectorModel Model(ResizedColumns, 100);
  TBenchTableView T(&Model);
  QHeaderView* Header = T.View.horizontalHeader();
  int Width = ColumnWidth;
  for (auto _ : State) {
    Width = Width == ColumnWidth ? ColumnWidth + 1 : ColumnWidth;
    for (int C = 0; C < ResizedColumns; ++C) Header->resizeSection(C, Width);
    FinishPainting();
  }
}

void SetColorEachGrid(benchmark::State& State) {
  TBenchGrid B(WideColumns, 100);
  TColor Color = clWhite;
  for (auto _ : State) {
    // The first pass sets 0xF0F0F0, the second white, and so on.
    Color = Color == clWhite ? TColor(0xF0F0F0) : clWhite;
    for (int C = 0; C < WideColumns; ++C) B.Grid->Columns()[C]->SetColor(Color);
    FinishPainting();
  }
}

BENCHMARK(ColCountToZeroGrid)->Name("ColCountToZero/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ColCountToZeroTableWidget)
    ->Name("ColCountToZero/QTableWidget")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FreeWideGridGrid)->Name("FreeWideGrid/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FreeWideGridTableWidget)->Name("FreeWideGrid/QTableWidget")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetWidthEachGrid)->Name("SetWidthEach/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetWidthEachHeaderView)->Name("SetWidthEach/QHeaderView")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetColorEachGrid)->Name("SetColorEach/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
