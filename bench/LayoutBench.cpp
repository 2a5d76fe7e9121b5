// The costs of the layout pass: automatic widths over a million rows (the
// first pass measures every cell; Qt's own measuring of the same strings for
// comparison), the pass after one cell changed, inserting a row with
// automatic widths on and off, and how the pass grows with many columns and
// a large fitting difference.
#include <QFontMetrics>

#include "BenchSupport.h"

namespace {

constexpr int MillionRows = 1'000'000;

bool SomeWidthMeasured(const TvxSmartGrid& G) {
  for (int C = 0; C < G.ColCount(); ++C)
    if (G.Columns()[C]->Width() != G.DefColWidth()) return true;
  return false;
}

// A fresh grid for each run, so that the pass is really the first. Columns
// as narrow as their texts, so that the widths show the measure.
void AutoWidthFirstPassGrid(benchmark::State& State) {
  TBenchGrid B(10, MillionRows);
  B.Fill(MillionRows);
  B.Grid->SetDefColWidth(20);
  for (auto _ : State) B.Grid->SetAutoColWidth(true);
  if (!SomeWidthMeasured(*B.Grid)) State.SkipWithError("no width was measured");
}

// What a Qt program pays to find the widest text of each column.
void AutoWidthFirstPassQFontMetrics(benchmark::State& State) {
  TVectorModel Model(10, MillionRows);
  Model.Fill(MillionRows);
  const QFontMetrics Metrics(CellFont());
  int Widest = 0;
  for (auto _ : State) {
    for (int C = 0; C < Model.columnCount(); ++C)
      for (const std::string& S : Model.Column(C))
        Widest = std::max(Widest, Metrics.horizontalAdvance(QString::fromUtf8(S.data(), qsizetype(S.size()))));
  }
  benchmark::DoNotOptimize(Widest);
}

void LayoutAfterOneCell(benchmark::State& State) {
  TBenchGrid B(10, MillionRows);
  B.Fill(MillionRows);
  B.Grid->SetAutoColWidth(true);
  const int Row = MillionRows / 2;
  char Tag = 'r';
  std::string S;
  for (auto _ : State) {
    Tag = Tag == 'r' ? 'R' : 'r';
    CellText(3, Row, S, Tag);
    B.Grid->SetCells(3, Row, S);
    B.Grid->UpdateLayout();
  }
}

void InsertRowAtTop(benchmark::State& State) {
  TBenchGrid B(10, MillionRows);
  B.Fill(MillionRows);
  B.Grid->SetAutoColWidth(State.range(0) != 0);
  FinishPainting();
  for (auto _ : State) {
    B.Grid->InsertRow(0);
    FinishPainting();
  }
  if (!B.Grid->ReadCell(0, 0).empty()) State.SkipWithError("no row was inserted");
}

// Later passes reuse the measured widths.
void AutoWidthLaterPass(benchmark::State& State) {
  TBenchGrid B(4, MillionRows);
  B.Fill(MillionRows);
  B.Grid->SetAutoColWidth(true);
  for (auto _ : State) B.Grid->UpdateLayout();
}

void LayoutManyColumns(benchmark::State& State) {
  TBenchGrid B(10000, 100);
  for (auto _ : State) B.Grid->UpdateLayout();
}

// Twenty columns of 10 pixels stretched over a client area wider by a
// million pixels; each pass starts from the same widths.
void FitToWidth(benchmark::State& State) {
  constexpr int Difference = 1'000'000;
  TBenchGrid B(20, 5, 400, 300);
  for (int C = 0; C < 20; ++C) B.Grid->Columns()[C]->SetWidth(10);
  B.Grid->SetBounds(0, 0, 20 + 200 + Difference, 300);
  B.Grid->SetFitToWidth(true);
  for (auto _ : State) {
    for (int C = 0; C < 20; ++C) B.Grid->Columns()[C]->SetWidthDirect(10);
    B.Grid->UpdateLayout();
  }
  if (B.Grid->ColumnsWidth() != B.Grid->ClientWidth() - B.Grid->GutterPixels())
    State.SkipWithError("the pass did not fill the width");
}

BENCHMARK(AutoWidthFirstPassGrid)
    ->Name("AutoWidthFirstPass/Grid")
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(AutoWidthFirstPassQFontMetrics)
    ->Name("AutoWidthFirstPass/QFontMetrics")
    ->Iterations(1)
    ->Repetitions(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(LayoutAfterOneCell)->Name("LayoutAfterOneCell/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InsertRowAtTop)->Name("InsertRowAtTop/AutoWidthOn")->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InsertRowAtTop)->Name("InsertRowAtTop/AutoWidthOff")->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AutoWidthLaterPass)->Name("AutoWidthLaterPass/Grid")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutManyColumns)->Name("LayoutManyColumns/Grid")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FitToWidth)->Name("FitToWidth/Grid")->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
