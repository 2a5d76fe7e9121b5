// The grid showing the 10,000,000-row SQLite table through SqlCellSource, as
// a program shows it: from the opening of the table to its first painted
// screen, a line and a page of scrolling by the scroll bar, Ctrl+End, how
// far the scroll bar reaches at the first paint, and the memory the process
// holds after a thousand screens at random rows. Beside it QTableView over
// QSqlTableModel on the same file: its first paint and its bar's reach.
#include <QSqlTableModel>
#include <QTest>

#include <random>

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "SqlCellSource.h"

namespace {

// The rows a grid's scroll bar reaches: its thumb at the end, the last row
// then shown.
int GridBarReach(TvxSmartGrid* Grid, QScrollBar* Bar) {
  if (!Bar) return 0;
  Bar->setSliderPosition(Bar->maximum());  // the thumb dragged to the end
  FinishPainting();
  const int Reach = Grid->ScrollY() / RowHeight + Grid->ClientHeight() / RowHeight;
  Bar->setSliderPosition(0);
  FinishPainting();
  return std::min(Reach, Grid->RowCount());
}

// A grid of the bench's size on the table, its first screen painted.
struct TTableGrid {
  explicit TTableGrid(benchmark::State& State) {
    const QString File = BenchTableFile(State);
    if (File.isEmpty()) return;
    Connection = std::make_unique<TBenchConnection>(File);
    Source = std::make_unique<SqlCellSource>(Connection->Db());
    if (!Source->table().setTable(QStringLiteral("orders")) || Source->RowCount() != BenchTableRows) {
      State.SkipWithError("the table could not be opened");
      Source.reset();
      return;
    }
    B.Grid->SetSource(Source.get());
    FinishPainting();
  }
  ~TTableGrid() {
    if (B.Grid) B.Grid->SetSource(nullptr);
  }
  explicit operator bool() const { return Source != nullptr; }
  int TopRow() const { return B.Grid->ScrollY() / RowHeight; }

  TBenchGrid B{0, 0};
  std::unique_ptr<TBenchConnection> Connection;
  std::unique_ptr<SqlCellSource> Source;
};

// From nothing open to the first screen painted: the connection, the
// table's count, its columns and the rows of the screen.
void GridOpen(benchmark::State& State) {
  const QString File = BenchTableFile(State);
  if (File.isEmpty()) return;
  TBenchGrid B(0, 0);
  TPaintCounter Paints(B.Client());
  int Reach = 0;
  std::unique_ptr<TBenchConnection> Connection;
  std::unique_ptr<SqlCellSource> Source;
  for (auto _ : State) {
    Connection = std::make_unique<TBenchConnection>(File);
    Source = std::make_unique<SqlCellSource>(Connection->Db());
    Source->table().setTable(QStringLiteral("orders"));
    B.Grid->SetSource(Source.get());
    FinishPainting();
    State.PauseTiming();
    if (B.Grid->RowCount() != BenchTableRows || B.Grid->ReadCell(0, 0) != "1") {
      State.SkipWithError("the first screen is not the table's");
      break;
    }
    Reach = GridBarReach(B.Grid, B.VerticalBar());
    B.Grid->SetSource(nullptr);
    Source.reset();
    Connection.reset();
    FinishPainting();
    State.ResumeTiming();
  }
  B.Grid->SetSource(nullptr);
  if (Paints.Count() < State.iterations()) State.SkipWithError("an opening was not painted");
  State.counters["Rows"] = Reach;
}

void TableViewOpen(benchmark::State& State) {
  const QString File = BenchTableFile(State);
  if (File.isEmpty()) return;
  int Reach = 0;
  for (auto _ : State) {
    auto Connection = std::make_unique<TBenchConnection>(File);
    auto Model = std::make_unique<QSqlTableModel>(nullptr, Connection->Db());
    Model->setTable(QStringLiteral("orders"));
    Model->select();
    auto T = std::make_unique<TBenchTableView>(Model.get());
    FinishPainting();
    State.PauseTiming();
    Reach = Model->rowCount();  // the bar spans the rows fetched so far
    T.reset();
    Model.reset();
    Connection.reset();
    State.ResumeTiming();
  }
  State.counters["Rows"] = Reach;
}

// Each run steps the bar once from where the last one stopped; the bands
// read on the way are part of the figure.
void GridScroll(benchmark::State& State, QAbstractSlider::SliderAction Action) {
  TTableGrid T(State);
  if (!T) return;
  QScrollBar* Bar = T.B.VerticalBar();
  if (!Bar) return State.SkipWithError("no vertical scroll bar");
  TPaintCounter Paints(T.B.Client());
  std::int64_t Rows = 0;
  for (auto _ : State) {
    const int Before = T.TopRow();
    Bar->triggerAction(Action);
    FinishPainting();
    Rows += T.TopRow() - Before;
  }
  if (Paints.Count() < State.iterations()) State.SkipWithError("a scroll was not painted");
  State.counters["Rows"] = benchmark::Counter(double(Rows), benchmark::Counter::kAvgIterations);
}

void GridLine(benchmark::State& State) { GridScroll(State, QAbstractSlider::SliderSingleStepAdd); }
void GridPage(benchmark::State& State) { GridScroll(State, QAbstractSlider::SliderPageStepAdd); }

// From the first screen, with only the first rows read, to the last.
void GridCtrlEnd(benchmark::State& State) {
  TTableGrid T(State);
  if (!T) return;
  for (auto _ : State) {
    State.PauseTiming();
    QTest::keyClick(T.B.Client(), Qt::Key_Home, Qt::ControlModifier);
    T.Source->table().setCacheLimits(T.Source->table().rowsPerBand(), T.Source->table().cacheBands(),
                                     T.Source->table().cacheBytes());  // nothing known but the first screen
    FinishPainting();
    State.ResumeTiming();
    QTest::keyClick(T.B.Client(), Qt::Key_End, Qt::ControlModifier);
    FinishPainting();
  }
  if (T.B.Grid->CurRow() != BenchTableRows - 1 || T.B.Grid->ReadCell(0, BenchTableRows - 1) != "10000000")
    State.SkipWithError("Ctrl+End did not show the last row");
}

// A thousand screens at random rows by the scroll bar, then what the
// process holds more than with the grid shown and no table open, and in all.
void GridMemory(benchmark::State& State) {
  qint64 Growth = 0, Whole = 0;
  for (auto _ : State) {
    TBenchGrid Empty(0, 0);
    const qint64 Before = ResidentBytes();
    TTableGrid T(State);
    if (!T) return;
    QScrollBar* Bar = T.B.VerticalBar();
    if (!Bar) return State.SkipWithError("no vertical scroll bar");
    std::mt19937 Random(22);
    for (int I = 0; I < 1000; ++I) {
      Bar->setSliderPosition(int(Random() % unsigned(Bar->maximum() + 1)));  // a thumb drag's step
      FinishPainting();
    }
    Growth = ResidentBytes() - Before;
    Whole = ResidentBytes();
  }
  State.counters["Bytes"] = double(Growth);
  State.counters["WholeBytes"] = double(Whole);
}

BENCHMARK(GridOpen)->Name("SqlGrid/Open")->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TableViewOpen)->Name("SqlGrid/QTableViewOpen")->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GridLine)->Name("SqlGrid/Line")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GridPage)->Name("SqlGrid/Page")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GridCtrlEnd)->Name("SqlGrid/CtrlEnd")->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GridMemory)->Name("SqlGrid/Memory")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
