// The database table source alone, on an SQLite table of 10,000,000 rows of
// 10 columns: opening it and reading the first screen of rows (next to
// QSqlTableModel's select), a line and a page of scrolling, a jump to the end
// and to the middle, and the memory it holds after reading bands all over
// the table. A screen is 45 rows (800 pixels of 18-pixel rows), each cell's
// text read as a paint reads it.
#include <benchmark/benchmark.h>
#include <QSqlTableModel>

#include <limits>
#include <random>

#include "BenchDatabase.h"
#include "SqlTableSource.h"

namespace {

constexpr int ScreenRows = 45;

// The screen whose top row is Top, as a paint reads it: prefetched, then
// every cell's text.
std::size_t ReadScreen(SqlTableSource& Source, int Top) {
  Source.prefetch(Top, Top + ScreenRows - 1);
  std::size_t Bytes = 0;
  for (int Row = Top; Row < Top + ScreenRows; ++Row)
    for (int Col = 0; Col < Source.columnCount(); ++Col) Bytes += Source.text(Row, Col).size();
  return Bytes;
}

// The table opened once for a benchmark's runs.
struct TOpenTable {
  explicit TOpenTable(benchmark::State& State) {
    const QString File = BenchTableFile(State);
    if (File.isEmpty()) return;
    Connection = std::make_unique<TBenchConnection>(File);
    Source = std::make_unique<SqlTableSource>(Connection->Db());
    if (!Source->setTable(QStringLiteral("orders")) || Source->rowCount() != BenchTableRows)
      State.SkipWithError("the table could not be opened");
  }
  explicit operator bool() const { return Source && Source->rowCount() == BenchTableRows; }
  // Forgets every row read and every key learnt, and shows the first screen.
  void StartOver() {
    Source->setCacheLimits(Source->rowsPerBand(), Source->cacheBands(), Source->cacheBytes());
    ReadScreen(*Source, 0);
  }

  std::unique_ptr<TBenchConnection> Connection;
  std::unique_ptr<SqlTableSource> Source;
};

void OpenSource(benchmark::State& State) {
  const QString File = BenchTableFile(State);
  if (File.isEmpty()) return;
  for (auto _ : State) {
    TBenchConnection Connection(File);
    SqlTableSource Source(Connection.Db());
    Source.setTable(QStringLiteral("orders"));
    benchmark::DoNotOptimize(ReadScreen(Source, 0));
    if (Source.rowCount() != BenchTableRows) return State.SkipWithError("the row count is wrong");
  }
}

// QSqlTableModel reads its first 256 rows; its row count, the reach of a
// view's scroll bar, grows as the view fetches more.
void OpenTableModel(benchmark::State& State) {
  const QString File = BenchTableFile(State);
  if (File.isEmpty()) return;
  int Reach = 0;
  for (auto _ : State) {
    TBenchConnection Connection(File);
    {
      QSqlTableModel Model(nullptr, Connection.Db());
      Model.setTable(QStringLiteral("orders"));
      Model.select();
      std::size_t Bytes = 0;
      for (int Row = 0; Row < ScreenRows; ++Row)
        for (int Col = 0; Col < Model.columnCount(); ++Col) Bytes += Model.index(Row, Col).data().toString().size();
      benchmark::DoNotOptimize(Bytes);
      Reach = Model.rowCount();
    }
  }
  State.counters["Rows"] = Reach;
}

// Each run scrolls on by Rows rows from where the last one stopped, so the
// bands read on the way are part of the figure.
void Scroll(benchmark::State& State) {
  TOpenTable T(State);
  if (!T) return;
  const int Step = int(State.range(0));
  T.StartOver();
  int Top = 0;
  for (auto _ : State) {
    Top += Step;
    if (Top > BenchTableRows - ScreenRows) Top = 0;
    benchmark::DoNotOptimize(ReadScreen(*T.Source, Top));
  }
  State.counters["Rows"] = Step;
}

// From the first screen, with nothing else known, to a screen far away;
// with Visited, after one jump to the middle has left its rungs.
void Jump(benchmark::State& State, int Top, bool Visited) {
  TOpenTable T(State);
  if (!T) return;
  for (auto _ : State) {
    State.PauseTiming();
    T.StartOver();
    if (Visited) ReadScreen(*T.Source, BenchTableRows / 2);
    State.ResumeTiming();
    benchmark::DoNotOptimize(ReadScreen(*T.Source, Top));
  }
  if (T.Source->text(Top, 0) != std::to_string(Top + 1)) State.SkipWithError("the jump read the wrong row");
}

// Every key learnt in idle time, then a jump to the middle.
void LearnKeys(benchmark::State& State) {
  TOpenTable T(State);
  if (!T) return;
  for (auto _ : State) {
    State.PauseTiming();
    T.StartOver();
    State.ResumeTiming();
    T.Source->learnKeys(std::numeric_limits<qint64>::max());
  }
}

void JumpToMiddleAfterLearning(benchmark::State& State) {
  TOpenTable T(State);
  if (!T) return;
  int Top = BenchTableRows / 2;
  for (auto _ : State) {
    State.PauseTiming();
    T.StartOver();
    T.Source->learnKeys(std::numeric_limits<qint64>::max());
    Top += 7919;
    State.ResumeTiming();
    benchmark::DoNotOptimize(ReadScreen(*T.Source, Top));
  }
}

void JumpToEnd(benchmark::State& State) { Jump(State, BenchTableRows - ScreenRows, false); }
void JumpToMiddle(benchmark::State& State) { Jump(State, BenchTableRows / 2, false); }
void JumpNearVisited(benchmark::State& State) { Jump(State, BenchTableRows / 4 + 12345, true); }

// A thousand screens at random rows all over the table, then what the
// process holds more than before the table was opened.
void ScatteredBands(benchmark::State& State) {
  if (BenchTableFile(State).isEmpty()) return;
  qint64 Growth = 0, Cached = 0;
  for (auto _ : State) {
    const qint64 Before = ResidentBytes();
    TOpenTable T(State);
    if (!T) return;
    std::mt19937 Random(22);
    for (int I = 0; I < 1000; ++I) ReadScreen(*T.Source, int(Random() % unsigned(BenchTableRows - ScreenRows)));
    Growth = ResidentBytes() - Before;
    Cached = T.Source->cachedBytes();
  }
  State.counters["Bytes"] = double(Growth);
  State.counters["Cached"] = double(Cached);
}

BENCHMARK(OpenSource)->Name("SqlOpen/Source")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTableModel)->Name("SqlOpen/QSqlTableModel")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Scroll)->Name("SqlScroll/Line")->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Scroll)->Name("SqlScroll/Page")->Arg(ScreenRows)->UseRealTime()->Unit(benchmark::kMicrosecond);
// A jump's runs start over untimed, which for the last one costs a jump to
// the middle: a fixed number of runs.
BENCHMARK(JumpToEnd)->Name("SqlJump/End")->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(JumpToMiddle)->Name("SqlJump/Middle")->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(JumpNearVisited)->Name("SqlJump/NearVisited")->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LearnKeys)->Name("SqlLearn/Whole")->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(JumpToMiddleAfterLearning)
    ->Name("SqlJump/MiddleAfterLearning")
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ScatteredBands)->Name("SqlMemory/ScatteredBands")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
