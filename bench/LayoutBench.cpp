// The costs of the layout pass: many columns, the fitting pass over a large
// pixel difference, and automatic widths over many rows (first pass measures,
// later passes do not).
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

namespace {

void UpdateLayoutManyColumns(benchmark::State& State) {
  TBenchGrid B(int(State.range(0)), 100, 1200, 800);
  for (auto _ : State) B.Grid->UpdateLayout();
  State.SetComplexityN(State.range(0));
}
BENCHMARK(UpdateLayoutManyColumns)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

// Twenty columns of 10 pixels stretched to fill a client area wider by the
// given number of pixels; each pass starts from the same widths.
void FitToWidthPixelDifference(benchmark::State& State) {
  const int Diff = int(State.range(0));
  TBenchGrid B(20, 5, 400, 300);
  for (int C = 0; C < 20; ++C) B.Grid->Columns()[C]->SetWidth(10);
  B.Grid->SetBounds(0, 0, 20 + 200 + Diff, 300);
  B.Grid->SetFitToWidth(true);
  for (auto _ : State) {
    for (int C = 0; C < 20; ++C) B.Grid->Columns()[C]->SetWidthDirect(10);
    B.Grid->UpdateLayout();
  }
  if (B.Grid->ColumnsWidth() != B.Grid->ClientWidth() - B.Grid->GutterPixels())
    State.SkipWithError("the pass did not fill the width");
}
BENCHMARK(FitToWidthPixelDifference)->Arg(100)->Arg(10000)->Arg(1000000);

// The first pass measures every cell (forced here by a change of the grid's font).
void AutoColWidthFirstPass(benchmark::State& State) {
  TBenchGrid B(4, int(State.range(0)), 800, 600);
  B.Fill(int(State.range(0)));
  B.Grid->SetAutoColWidth(true);
  int Size = 9;
  for (auto _ : State) {
    B.Grid->Font().SetSize(Size == 9 ? 10 : 9);
    Size = B.Grid->Font().Size();
    B.Grid->UpdateLayout();
  }
  State.SetItemsProcessed(State.iterations() * State.range(0) * 4);
}
BENCHMARK(AutoColWidthFirstPass)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Later passes reuse the measured widths: the cost does not grow with the rows.
void AutoColWidthSecondPass(benchmark::State& State) {
  TBenchGrid B(4, int(State.range(0)), 800, 600);
  B.Fill(int(State.range(0)));
  B.Grid->SetAutoColWidth(true);
  for (auto _ : State) B.Grid->UpdateLayout();
}
BENCHMARK(AutoColWidthSecondPass)->Arg(10000)->Arg(1000000);

}  // namespace
