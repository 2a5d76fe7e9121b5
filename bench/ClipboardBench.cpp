// The costs of the clipboard commands: pasting many lines (linear in the
// cells written), pasting lines far wider than the grid (the parts that are
// dropped are never taken apart), and copying many rows.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

namespace {

std::string Lines(int N, const char* Tag) {
  std::string Text;
  for (int I = 0; I < N; ++I) Text += Tag + std::to_string(I) + "\t" + Tag + "\n";
  return Text;
}

// N lines of two parts into a two-column grid of N rows; two texts in turn,
// so that every cell is written on every pass.
void PasteManyLines(benchmark::State& State) {
  const int N = int(State.range(0));
  TBenchGrid B(2, N, 400, 300);
  const std::string Texts[] = {Lines(N, "a"), Lines(N, "b")};
  int Turn = 0;
  for (auto _ : State) {
    State.PauseTiming();
    Clipboard()->SetAsText(Texts[Turn]);
    Turn = 1 - Turn;
    State.ResumeTiming();
    B.Grid->PasteFromClipboard();
  }
  if (B.Grid->ReadCell(0, N - 1).empty()) State.SkipWithError("nothing was pasted");
  State.SetComplexityN(N);
}
BENCHMARK(PasteManyLines)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

// A thousand lines of W parts each into three columns: only three parts of a
// line are used, the rest only counted.
void PasteWideLines(benchmark::State& State) {
  const int W = int(State.range(0));
  TBenchGrid B(3, 1000, 400, 300);
  std::string Line = "x";
  for (int I = 1; I < W; ++I) Line += "\t";
  std::string Text;
  for (int I = 0; I < 1000; ++I) Text += Line + "\n";
  Clipboard()->SetAsText(Text);
  for (auto _ : State) B.Grid->PasteFromClipboard();
  State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(Text.size()));
}
BENCHMARK(PasteWideLines)->Arg(10)->Arg(1000)->Arg(10000);

// Every cell of N rows by four columns to the clipboard.
void CopyManyRows(benchmark::State& State) {
  const int N = int(State.range(0));
  TBenchGrid B(4, N, 400, 300);
  B.Fill(N);
  B.Grid->ChangeSelection(Rect(0, 0, 3, N - 1), false);
  for (auto _ : State) B.Grid->CopyToClipboard();
  State.SetComplexityN(N);
}
BENCHMARK(CopyManyRows)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

}  // namespace
