// A program loading its data in blocks: SetCellBlock (rows of texts) and
// SetColumnCells (a column's span) over 1,000,000 x 10 cells that all hold
// texts, next to assigning the same prepared texts into the lazy model's
// vectors, in the same order, and one dataChanged.
#include "BenchSupport.h"

namespace {

constexpr int MillionRows = 1'000'000;
constexpr int Columns = 10;
// The block that goes down the grid ten times: its texts are made once.
constexpr int BlockRows = 100'000;

// Rows of texts, as a program holds the records it loads.
std::vector<std::vector<std::string>> BlockOf(char Tag) {
  std::vector<std::vector<std::string>> Rows(BlockRows, std::vector<std::string>(Columns));
  for (int R = 0; R < BlockRows; ++R)
    for (int C = 0; C < Columns; ++C) CellText(C, R, Rows[std::size_t(R)][std::size_t(C)], Tag);
  return Rows;
}

std::vector<std::string> ColumnOf(char Tag) {
  std::vector<std::string> Texts(MillionRows);
  for (int R = 0; R < MillionRows; ++R) CellText(0, R, Texts[std::size_t(R)], Tag);
  return Texts;
}

// The lazy model's vectors, every cell holding a text, under a shown view.
struct TFilledVectors {
  TFilledVectors() {
    Model.Fill(MillionRows);
    FinishPainting();
  }
  TVectorModel Model{Columns, MillionRows};
  TBenchTableView View{&Model};
};

// The texts alternate between runs so that every write changes its cell.
void SetCellBlockGrid(benchmark::State& State) {
  const std::vector<std::vector<std::string>> Blocks[] = {BlockOf('r'), BlockOf('R')};
  TBenchGrid B(Columns, MillionRows);
  B.Fill(MillionRows);
  FinishPainting();
  int Turn = 0;
  for (auto _ : State) {
    for (int Row = 0; Row < MillionRows; Row += BlockRows) B.Grid->SetCellBlock(0, Row, Blocks[Turn]);
    FinishPainting();
    Turn = 1 - Turn;
  }
  if (B.Grid->ReadCell(Columns - 1, MillionRows - 1) != Blocks[1 - Turn].back().back())
    State.SkipWithError("cells not written");
}

void SetCellBlockVectors(benchmark::State& State) {
  const std::vector<std::vector<std::string>> Blocks[] = {BlockOf('r'), BlockOf('R')};
  TFilledVectors V;
  TVectorModel& Model = V.Model;
  int Turn = 0;
  for (auto _ : State) {
    for (int Row = 0; Row < MillionRows; Row += BlockRows)
      for (int C = 0; C < Columns; ++C) {
        std::vector<std::string>& Column = Model.Column(C);
        for (int R = 0; R < BlockRows; ++R)
          Column[std::size_t(Row + R)] = Blocks[Turn][std::size_t(R)][std::size_t(C)];
      }
    Model.ChangedAll();
    FinishPainting();
    Turn = 1 - Turn;
  }
}

void SetColumnCellsGrid(benchmark::State& State) {
  const std::vector<std::string> Texts[] = {ColumnOf('r'), ColumnOf('R')};
  TBenchGrid B(Columns, MillionRows);
  B.Fill(MillionRows);
  FinishPainting();
  int Turn = 0;
  for (auto _ : State) {
    for (int C = 0; C < Columns; ++C) B.Grid->SetColumnCells(C, 0, Texts[Turn]);
    FinishPainting();
    Turn = 1 - Turn;
  }
  if (B.Grid->ReadCell(Columns - 1, MillionRows - 1) != Texts[1 - Turn].back()) State.SkipWithError("cells not written");
}

void SetColumnCellsVectors(benchmark::State& State) {
  const std::vector<std::string> Texts[] = {ColumnOf('r'), ColumnOf('R')};
  TFilledVectors V;
  TVectorModel& Model = V.Model;
  int Turn = 0;
  for (auto _ : State) {
    for (int C = 0; C < Columns; ++C) std::copy(Texts[Turn].begin(), Texts[Turn].end(), Model.Column(C).begin());
    Model.ChangedAll();
    FinishPainting();
    Turn = 1 - Turn;
  }
}

BENCHMARK(SetCellBlockGrid)->Name("SetCellBlock/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetCellBlockVectors)->Name("SetCellBlock/Vectors")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetColumnCellsGrid)->Name("SetColumnCells/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetColumnCellsVectors)->Name("SetColumnCells/Vectors")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
