// The cell store: writing every cell of a million rows, clearing a selection
// of every cell with the Delete key, one keystroke far down a long, mostly
// empty grid (time and memory), a keystroke and Backspace in a narrow and in
// a very wide grid, and the memory a short cell costs, each next to the lazy
// model's vectors or Qt's item model where a Qt program has one.
#include <QStandardItemModel>
#include <QTest>

#include "BenchSupport.h"

namespace {

constexpr int MillionRows = 1'000'000;

// Row by row, as records are written, over cells that all hold a text (each
// side filled once before the clock runs); the texts alternate between runs
// so that every write changes its cell.
void SetCellsAllGrid(benchmark::State& State) {
  TBenchGrid B(10, MillionRows);
  auto Write = [&](int C, int R, const std::string& S) { B.Grid->SetCells(C, R, S); };
  ForEachCellText(10, MillionRows, 'x', Write);
  FinishPainting();
  char Tag = 'r';
  for (auto _ : State) {
    Tag = Tag == 'r' ? 'R' : 'r';
    ForEachCellText(10, MillionRows, Tag, Write);
    FinishPainting();
  }
  if (B.Grid->ReadCell(9, MillionRows - 1) != CellText(9, MillionRows - 1, Tag)) State.SkipWithError("cells not written");
}

void SetCellsAllLazyModel(benchmark::State& State) {
  TVectorModel Model(10, MillionRows);
  Model.Fill(MillionRows);
  TBenchTableView T(&Model);
  FinishPainting();
  char Tag = 'r';
  for (auto _ : State) {
    Tag = Tag == 'r' ? 'R' : 'r';
    ForEachCellText(10, MillionRows, Tag,
                    [&](int C, int R, const std::string& S) { Model.Column(C)[std::size_t(R)] = S; });
    Model.ChangedAll();
    FinishPainting();
  }
}

// The same writes into a new grid, whose cells hold nothing yet, next to the
// lazy model's empty vectors growing by push_back.
void SetCellsFirstGrid(benchmark::State& State) {
  std::unique_ptr<TBenchGrid> B;
  for (auto _ : State) {
    State.PauseTiming();
    B.reset();
    B = std::make_unique<TBenchGrid>(10, MillionRows);
    FinishPainting();
    State.ResumeTiming();
    ForEachCellText(10, MillionRows, 'r', [&](int C, int R, const std::string& S) { B->Grid->SetCells(C, R, S); });
    FinishPainting();
  }
  if (B->Grid->ReadCell(9, MillionRows - 1) != CellText(9, MillionRows - 1)) State.SkipWithError("cells not written");
}

void SetCellsFirstLazyModel(benchmark::State& State) {
  std::unique_ptr<TVectorModel> Model;
  std::unique_ptr<TBenchTableView> T;
  for (auto _ : State) {
    State.PauseTiming();
    T.reset();
    Model = std::make_unique<TVectorModel>(10, MillionRows);
    T = std::make_unique<TBenchTableView>(Model.get());
    FinishPainting();
    State.ResumeTiming();
    ForEachCellText(10, MillionRows, 'r', [&](int C, int, const std::string& S) { Model->Column(C).push_back(S); });
    Model->ChangedAll();
    FinishPainting();
  }
}

// Every cell of 20 columns by a million rows selected, 100 rows filled, and a
// real Delete key; the rows are filled again between runs. The memory figure
// is what the first keystroke left allocated.
void DeleteAllGrid(benchmark::State& State) {
  TBenchGrid B(20, MillionRows);
  B.Grid->ChangeSelection(Rect(0, 0, 19, MillionRows - 1), false);
  std::int64_t Growth = -1;
  for (auto _ : State) {
    State.PauseTiming();
    B.Fill(100);
    FinishPainting();
    const std::int64_t Before = HeapInUse();
    State.ResumeTiming();
    QTest::keyClick(B.Client(), Qt::Key_Delete);
    FinishPainting();
    State.PauseTiming();
    if (Growth < 0) Growth = HeapInUse() - Before;
    State.ResumeTiming();
  }
  if (!B.Grid->ReadCell(19, 99).empty()) State.SkipWithError("the cells were not cleared");
  State.counters["Bytes"] = double(Growth);
}

// One letter typed into the last row of a grid whose first 100 rows are
// filled: a fresh grid for each run, since only the first keystroke into
// the row writes past the filled ones.
void TypeFarDown(benchmark::State& State) {
  const int Rows = int(State.range(0));
  TBenchGrid B(20, Rows);
  B.Fill(100);
  QTest::keyClick(B.Client(), Qt::Key_PageDown);  // to the last row
  FinishPainting();
  const std::int64_t Before = HeapInUse();
  for (auto _ : State) {
    QTest::keyClick(B.Client(), Qt::Key_A);
    FinishPainting();
  }
  State.counters["Bytes"] = double(HeapInUse() - Before);
  if (B.Grid->CurRow() != Rows - 1 || B.Grid->ReadCell(0, Rows - 1) != "a") State.SkipWithError("nothing was typed");
}

// A character typed into a cell and taken back by Backspace, in a grid of
// 10 or of 100,000 columns: what a keystroke costs must not grow with the
// columns (nothing on its way walks them all).
void TypeAndBackspace(benchmark::State& State) {
  TBenchGrid B(int(State.range(0)), 100);
  B.Fill(1);
  QTest::keyClick(B.Client(), Qt::Key_Down);
  FinishPainting();
  for (auto _ : State) {
    QTest::keyClick(B.Client(), Qt::Key_A);
    FinishPainting();
    QTest::keyClick(B.Client(), Qt::Key_Backspace);
    FinishPainting();
  }
  if (B.Grid->CurRow() != 1 || !B.Grid->CanUndo()) State.SkipWithError("nothing was typed");
}

// Heap growth for 100,000 rows of 10 short texts, written cell by cell.
constexpr int MemoryRows = 100'000;
constexpr double MemoryCells = MemoryRows * 10.0;

void MemoryPerCellGrid(benchmark::State& State) {
  for (auto _ : State) {
    TBenchGrid B(10, MemoryRows);
    const std::int64_t Before = HeapInUse();
    ForEachCellText(10, MemoryRows, 'r', [&](int C, int R, const std::string& S) { B.Grid->SetCells(C, R, S); });
    State.counters["Bytes"] = double(HeapInUse() - Before) / MemoryCells;
  }
}

// The vectors grown row by row, as records arrive.
void MemoryPerCellVectors(benchmark::State& State) {
  for (auto _ : State) {
    const std::int64_t Before = HeapInUse();
    TVectorModel Model(10, MemoryRows);
    Model.Fill(MemoryRows);
    State.counters["Bytes"] = double(HeapInUse() - Before) / MemoryCells;
  }
}

void MemoryPerCellStandardItemModel(benchmark::State& State) {
  for (auto _ : State) {
    const std::int64_t Before = HeapInUse();
    QStandardItemModel Model(MemoryRows, 10);
    ForEachCellText(10, MemoryRows, 'r', [&](int C, int R, const std::string& S) {
      Model.setItem(R, C, new QStandardItem(QString::fromUtf8(S.data(), qsizetype(S.size()))));
    });
    State.counters["Bytes"] = double(HeapInUse() - Before) / MemoryCells;
  }
}

BENCHMARK(SetCellsAllGrid)->Name("SetCellsAll/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetCellsAllLazyModel)->Name("SetCellsAll/LazyModel")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetCellsFirstGrid)->Name("SetCellsFirst/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetCellsFirstLazyModel)->Name("SetCellsFirst/LazyModel")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteAllGrid)->Name("DeleteAll/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TypeFarDown)
    ->Name("TypeFarDown/10M")
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TypeFarDown)
    ->Name("TypeFarDown/2G")
    ->Arg(2'000'000'000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TypeAndBackspace)->Name("TypeAndBackspace/10")->Arg(10)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeAndBackspace)
    ->Name("TypeAndBackspace/100000")
    ->Arg(100'000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MemoryPerCellGrid)->Name("MemoryPerCell/Grid")->Iterations(1)->UseRealTime();
BENCHMARK(MemoryPerCellVectors)->Name("MemoryPerCell/Vectors")->Iterations(1)->UseRealTime();
BENCHMARK(MemoryPerCellStandardItemModel)->Name("MemoryPerCell/QStandardItemModel")->Iterations(1)->UseRealTime();

}  // namespace
