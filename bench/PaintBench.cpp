// A full repaint of a 1200 x 800 view of 20 columns: the grid (cells, header
// and gutter), Qt's table view over the same data (cells and both headers),
// and a bare QPainter loop over the visible cells. Then how the grid's cost
// stays flat as rows and columns grow.
#include "BenchSupport.h"

namespace {

constexpr int PaintRows = 1'000'000;
constexpr int FilledRows = 1000;

void FullRepaintGrid(benchmark::State& State) {
  TBenchGrid B(20, int(State.range(0)));
  B.Grid->SetGutterKind(gkNumber);
  B.Fill(FilledRows);
  TPaintCounter Paints(B.Client());
  for (auto _ : State) {
    B.Grid->Invalidate();
    FinishPainting();
  }
  if (Paints.Count() < State.iterations()) State.SkipWithError("a repaint did not happen");
}

void FullRepaintTableView(benchmark::State& State) {
  TVectorModel Model(20, PaintRows);
  Model.Fill(FilledRows);
  TBenchTableView T(&Model);
  TPaintCounter Paints(T.View.viewport());
  for (auto _ : State) T.RepaintAll();
  if (Paints.Count() < State.iterations()) State.SkipWithError("a repaint did not happen");
}

void FullRepaintBarePainter(benchmark::State& State) {
  TVectorModel Model(20, PaintRows);
  Model.Fill(FilledRows);
  TBarePainter W(Model);
  TPaintCounter Paints(&W);
  for (auto _ : State) {
    W.update();
    FinishPainting();
  }
  if (Paints.Count() < State.iterations()) State.SkipWithError("a repaint did not happen");
}

// Scrolled half-way through 20,000 columns: those left and right of the view
// are skipped by their positions.
void FullRepaintManyColumns(benchmark::State& State) {
  TBenchGrid B(20000, 1000);
  B.Grid->SetGutterKind(gkNumber);
  B.Fill(100);
  B.Grid->SetScrollX(B.Grid->MaxScrollX() / 2);
  for (auto _ : State) {
    B.Grid->Invalidate();
    FinishPainting();
  }
}

BENCHMARK(FullRepaintGrid)->Name("FullRepaint/Grid")->Arg(PaintRows)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FullRepaintTableView)->Name("FullRepaint/QTableView")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FullRepaintBarePainter)->Name("FullRepaint/BarePainter")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FullRepaintGrid)->Name("FullRepaint/Grid10M")->Arg(10'000'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FullRepaintManyColumns)
    ->Name("FullRepaint/Grid20000Columns")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
