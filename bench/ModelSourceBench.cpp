// The grid over a Qt model (ModelSource): a full repaint of a view of a
// 1,000,000-row model beside Qt's table view over the same model, and what
// one cell's dataChanged costs each, its repaint included.
#include "BenchSupport.h"
#include "ModelSource.h"

namespace {

constexpr int ModelRows = 1'000'000;
constexpr int FilledRows = 1000;

// A shown grid reading Model through a ModelSource.
struct TGridOverModel {
  explicit TGridOverModel(QAbstractItemModel& Model) : Source(&Model), B(20, 0) {
    B.Grid->SetGutterKind(gkNumber);
    B.Grid->SetSource(&Source);
    FinishPainting();
  }
  ~TGridOverModel() { B.Grid->SetSource(nullptr); }
  ModelSource Source;
  TBenchGrid B;
};

void FullRepaintOverModelGrid(benchmark::State& State) {
  TVectorModel Model(20, ModelRows);
  Model.Fill(FilledRows);
  TGridOverModel G(Model);
  TPaintCounter Paints(G.B.Client());
  for (auto _ : State) {
    G.B.Grid->Invalidate();
    FinishPainting();
  }
  if (Paints.Count() < State.iterations()) State.SkipWithError("a repaint did not happen");
}

// One cell in view changes its text in the model, which tells its views.
template <class Shown>
void OneCellChanged(benchmark::State& State, TVectorModel& Model, Shown& View) {
  std::int64_t N = 0;
  for (auto _ : State) {
    CellText(3, 5, Model.Column(3)[5], (N++ & 1) ? 'r' : 'x');
    Q_EMIT Model.dataChanged(Model.index(5, 3), Model.index(5, 3));
    FinishPainting();
  }
  benchmark::DoNotOptimize(View);
}

void CellChangedGrid(benchmark::State& State) {
  TVectorModel Model(20, ModelRows);
  Model.Fill(FilledRows);
  TGridOverModel G(Model);
  TPaintCounter Paints(G.B.Client());
  OneCellChanged(State, Model, G);
  if (Paints.Count() < State.iterations()) State.SkipWithError("a repaint did not happen");
}

void CellChangedTableView(benchmark::State& State) {
  TVectorModel Model(20, ModelRows);
  Model.Fill(FilledRows);
  TBenchTableView T(&Model);
  TPaintCounter Paints(T.View.viewport());
  OneCellChanged(State, Model, T);
  if (Paints.Count() < State.iterations()) State.SkipWithError("a repaint did not happen");
}

BENCHMARK(FullRepaintOverModelGrid)->Name("FullRepaint/GridOverModel")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CellChangedGrid)->Name("ModelCellChanged/Grid")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CellChangedTableView)->Name("ModelCellChanged/QTableView")->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
