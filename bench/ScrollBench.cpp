// One line and one page of vertical scrolling through the scroll bar, each
// completed by the repaint it causes: the grid, and Qt's table view over the
// same data. 1,000,000 rows, the first 100,000 of them filled; the view goes
// back to the top (untimed) before it passes the filled rows.
#include "BenchSupport.h"

namespace {

constexpr int ScrollRows = 1'000'000;
constexpr int FilledRows = 100'000;
constexpr int LastTopRow = FilledRows - 1000;

void GridScroll(benchmark::State& State, QAbstractSlider::SliderAction Action) {
  TBenchGrid B(20, ScrollRows);
  B.Fill(FilledRows);
  QScrollBar* Bar = B.VerticalBar();
  if (!Bar) return State.SkipWithError("no vertical scroll bar");
  TPaintCounter Paints(B.Client());
  std::int64_t Rows = 0;
  for (auto _ : State) {
    if (B.Grid->ScrollY() / RowHeight > LastTopRow) {
      State.PauseTiming();
      B.Grid->SetScrollY(0);
      FinishPainting();
      State.ResumeTiming();
    }
    const int Before = B.Grid->ScrollY();
    Bar->triggerAction(Action);
    FinishPainting();
    Rows += (B.Grid->ScrollY() - Before) / RowHeight;
  }
  if (Paints.Count() < State.iterations() || !B.Grid->InvalidRegion().IsEmpty())
    State.SkipWithError("a scroll was not painted");
  State.counters["Rows"] = benchmark::Counter(double(Rows), benchmark::Counter::kAvgIterations);
}

void TableViewScroll(benchmark::State& State, QAbstractSlider::SliderAction Action) {
  TVectorModel Model(20, ScrollRows);
  Model.Fill(FilledRows);
  TBenchTableView T(&Model);
  QScrollBar* Bar = T.VerticalBar();
  TPaintCounter Paints(T.View.viewport());
  std::int64_t Rows = 0;
  for (auto _ : State) {
    if (Bar->value() > LastTopRow) {
      State.PauseTiming();
      Bar->setValue(0);
      FinishPainting();
      State.ResumeTiming();
    }
    const int Before = Bar->value();
    Bar->triggerAction(Action);
    FinishPainting();
    Rows += Bar->value() - Before;
  }
  if (Paints.Count() < State.iterations()) State.SkipWithError("a scroll was not painted");
  State.counters["Rows"] = benchmark::Counter(double(Rows), benchmark::Counter::kAvgIterations);
}

void LineScrollGrid(benchmark::State& State) { GridScroll(State, QAbstractSlider::SliderSingleStepAdd); }
void LineScrollTableView(benchmark::State& State) { TableViewScroll(State, QAbstractSlider::SliderSingleStepAdd); }
void PageScrollGrid(benchmark::State& State) { GridScroll(State, QAbstractSlider::SliderPageStepAdd); }
void PageScrollTableView(benchmark::State& State) { TableViewScroll(State, QAbstractSlider::SliderPageStepAdd); }

BENCHMARK(LineScrollGrid)->Name("LineScroll/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LineScrollTableView)->Name("LineScroll/QTableView")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PageScrollGrid)->Name("PageScroll/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PageScrollTableView)->Name("PageScroll/QTableView")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
