// The clipboard: pasting 100,000 lines of 10 parts with the repaint, next to
// a Qt program splitting the same text into its lazy model's vectors; then
// lines far wider than the grid (the parts that are dropped are only
// counted) and copying many rows.
#include <QClipboard>

#include "BenchSupport.h"
#include "SmartGridWidget.h"

namespace {

constexpr int PastedRows = 100'000;
constexpr int PastedColumns = 10;

// Two texts in turn, so that every cell changes on every paste.
std::string PastedText(char Tag) {
  std::string Text, S;
  for (int R = 0; R < PastedRows; ++R) {
    for (int C = 0; C < PastedColumns; ++C) {
      CellText(C, R, S, Tag);
      Text += S;
      Text += C + 1 < PastedColumns ? '\t' : '\n';
    }
  }
  return Text;
}

// UndoLimit 0 shows what recording the million replaced texts for undo costs.
void PasteGrid(benchmark::State& State, int UndoLimit) {
  TBenchGrid B(PastedColumns, PastedRows);
  B.Grid->SetUndoLimit(UndoLimit);
  const std::string Texts[] = {PastedText('r'), PastedText('R')};
  // The cells hold texts before the clock runs, as the lazy model's vectors
  // hold their strings.
  Clipboard()->SetAsText(PastedText('x'));
  B.Grid->PasteFromClipboard();
  FinishPainting();
  int Turn = 0;
  for (auto _ : State) {
    State.PauseTiming();
    Clipboard()->SetAsText(Texts[Turn]);
    Turn = 1 - Turn;
    State.ResumeTiming();
    B.Grid->PasteFromClipboard();
    FinishPainting();
  }
  if (B.Grid->ReadCell(PastedColumns - 1, PastedRows - 1).empty()) State.SkipWithError("nothing was pasted");
}

// The undo history of the paste (100,000 lines of 10 parts over filled
// cells) beside what it may take: the replaced texts' bytes and 4 bytes a
// cell.
void PasteHistory(benchmark::State& State) {
  TBenchGrid B(PastedColumns, PastedRows);
  Clipboard()->SetAsText(PastedText('x'));
  B.Grid->PasteFromClipboard();
  B.Grid->SetUndoLimit(0);  // forgets that paste
  B.Grid->SetUndoLimit(GridDefault::UndoLimit);
  double Replaced = 0;
  for (int R = 0; R < PastedRows; ++R)
    for (int C = 0; C < PastedColumns; ++C) Replaced += double(B.Grid->ReadCell(C, R).size());
  Clipboard()->SetAsText(PastedText('r'));
  for (auto _ : State) B.Grid->PasteFromClipboard();
  if (B.Grid->UndoHistory().UndoCount() != 1) State.SkipWithError("not one action");
  State.counters["Bytes"] = double(B.Grid->UndoHistory().Bytes());
  State.counters["Allowed"] = Replaced + 4.0 * PastedRows * PastedColumns;
}

// The same paste into the grid of a SmartGridWidget of the same size, with no
// slot connected or with one on cellChanged: what the widget adds to the grid.
void PasteWidget(benchmark::State& State, bool Connected) {
  SmartGridWidget Table;
  Table.resize(ViewWidth, ViewHeight);
  TvxSmartGrid* Grid = Table.grid();
  Grid->SetBorderStyle(bsNone);
  Grid->SetColCount(PastedColumns);
  Grid->SetRowCount(PastedRows);
  Table.show();
  long long Changes = 0;
  if (Connected) QObject::connect(&Table, &SmartGridWidget::cellChanged, [&Changes](int, int) { ++Changes; });
  const std::string Texts[] = {PastedText('r'), PastedText('R')};
  Clipboard()->SetAsText(PastedText('x'));
  Grid->PasteFromClipboard();
  FinishPainting();
  int Turn = 0;
  for (auto _ : State) {
    State.PauseTiming();
    Clipboard()->SetAsText(Texts[Turn]);
    Turn = 1 - Turn;
    State.ResumeTiming();
    Grid->PasteFromClipboard();
    FinishPainting();
  }
  if (Grid->ReadCell(PastedColumns - 1, PastedRows - 1).empty()) State.SkipWithError("nothing was pasted");
  if (Connected && Changes == 0) State.SkipWithError("the slot heard nothing");
}

// The lines split at line breaks and tabs straight into the vectors, then
// one dataChanged.
void PasteLazyModel(benchmark::State& State) {
  TVectorModel Model(PastedColumns, PastedRows);
  for (int C = 0; C < PastedColumns; ++C) Model.Column(C).resize(PastedRows);
  TBenchTableView T(&Model);
  const QString Texts[] = {QString::fromStdString(PastedText('r')), QString::fromStdString(PastedText('R'))};
  int Turn = 0;
  for (auto _ : State) {
    State.PauseTiming();
    QApplication::clipboard()->setText(Texts[Turn]);
    Turn = 1 - Turn;
    State.ResumeTiming();
    const std::string Text = QApplication::clipboard()->text().toStdString();
    int Row = 0, Col = 0;
    std::size_t Start = 0;
    for (std::size_t I = 0; I <= Text.size() && Row < PastedRows; ++I) {
      const char Ch = I < Text.size() ? Text[I] : '\n';
      if (Ch != '\t' && Ch != '\n' && Ch != '\r') continue;
      if (Col < PastedColumns) Model.Column(Col)[std::size_t(Row)].assign(Text, Start, I - Start);
      ++Col;
      if (Ch != '\t') {
        if (Ch == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
        ++Row;
        Col = 0;
      }
      Start = I + 1;
    }
    Model.ChangedAll();
    FinishPainting();
  }
}

// A thousand lines of 10,000 parts each into three columns.
void PasteWideLines(benchmark::State& State) {
  TBenchGrid B(3, 1000, 400, 300);
  std::string Line = "x";
  for (int I = 1; I < 10000; ++I) Line += "\t";
  std::string Text;
  for (int I = 0; I < 1000; ++I) Text += Line + "\n";
  Clipboard()->SetAsText(Text);
  for (auto _ : State) B.Grid->PasteFromClipboard();
}

// Every cell of 100,000 rows by four columns to the clipboard.
void CopyRows(benchmark::State& State) {
  TBenchGrid B(4, 100000, 400, 300);
  B.Fill(100000);
  B.Grid->ChangeSelection(Rect(0, 0, 3, 100000 - 1), false);
  for (auto _ : State) B.Grid->CopyToClipboard();
}

BENCHMARK_CAPTURE(PasteGrid, Undo, GridDefault::UndoLimit)
    ->Name("Paste/Grid")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteGrid, NoUndo, 0)->Name("PasteNoUndo/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteWidget, NoSlot, false)->Name("Paste/Widget")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteWidget, Slot, true)
    ->Name("Paste/WidgetWithSlot")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PasteHistory)->Name("PasteHistory/Grid")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PasteLazyModel)->Name("Paste/LazyModel")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PasteWideLines)->Name("PasteWideLines/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CopyRows)->Name("CopyRows/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
