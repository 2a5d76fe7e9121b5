// One line and one page of vertical scrolling through the scroll bar, each
// completed by the repaint it causes: the grid, Qt's table view over the same
// data, and a control that scrolls as the grid can (its pixels moved with
// ScrollWindow, only what comes into view painted). 1,000,000 rows, the first
// 100,000 of them filled; each view goes back to the top (untimed) before it
// passes the filled rows.
#include "BenchSupport.h"
#include "Controls.h"

namespace {

constexpr int ScrollRows = 1'000'000;
constexpr int FilledRows = 100'000;
constexpr int LastTopRow = FilledRows - 1000;

// Steps the bar once an iteration and lets the paint finish; TopRow tells
// the first row shown, Reset takes the view back to the top. Fails unless
// every step painted.
template <class FTopRow, class FReset>
void StepBar(benchmark::State& State, QScrollBar* Bar, QAbstractSlider::SliderAction Action, QWidget* Painted,
             FTopRow&& TopRow, FReset&& Reset) {
  if (!Bar) return State.SkipWithError("no vertical scroll bar");
  TPaintCounter Paints(Painted);
  std::int64_t Rows = 0;
  for (auto _ : State) {
    if (TopRow() > LastTopRow) {
      State.PauseTiming();
      Reset();
      FinishPainting();
      State.ResumeTiming();
    }
    const int Before = TopRow();
    Bar->triggerAction(Action);
    FinishPainting();
    Rows += TopRow() - Before;
  }
  if (Paints.Count() < State.iterations()) State.SkipWithError("a scroll was not painted");
  State.counters["Rows"] = benchmark::Counter(double(Rows), benchmark::Counter::kAvgIterations);
}

void GridScroll(benchmark::State& State, QAbstractSlider::SliderAction Action) {
  TBenchGrid B(20, ScrollRows);
  B.Fill(FilledRows);
  StepBar(
      State, B.VerticalBar(), Action, B.Client(), [&] { return B.Grid->ScrollY() / RowHeight; },
      [&] { B.Grid->SetScrollY(0); });
  if (!B.Grid->InvalidRegion().IsEmpty()) State.SkipWithError("a scroll was not painted");
}

void TableViewScroll(benchmark::State& State, QAbstractSlider::SliderAction Action) {
  TVectorModel Model(20, ScrollRows);
  Model.Fill(FilledRows);
  TBenchTableView T(&Model);
  QScrollBar* Bar = T.VerticalBar();
  StepBar(
      State, Bar, Action, T.View.viewport(), [&] { return Bar->value(); }, [&] { Bar->setValue(0); });
}

// Rows of 20 cells of the data: per cell a fill, its right and bottom grid
// lines and one TextRect, for the rows the paint's clip reaches only.
class TScrollingCells : public TCustomControl {
public:
  TScrollingCells(TComponent* Owner, const TVectorModel& Data) : TCustomControl(Owner), FData(Data) {}

  int TopRow() const { return FTop; }
  void ScrollTo(int Row) {
    const int Delta = Row - FTop;
    FTop = Row;
    TScrollInfo Info;
    Info.fMask = SIF_RANGE | SIF_POS;
    Info.nMax = ScrollRows;
    Info.nPos = FTop;
    SetScrollInfo(SB_VERT, Info, true);
    ScrollWindow(0, -Delta * RowHeight, ClientRect());
  }
  void WMVScroll(int Code, int) override {
    if (Code == SB_LINEDOWN) ScrollTo(FTop + 1);
    if (Code == SB_PAGEDOWN) ScrollTo(FTop + ClientHeight() / RowHeight);
  }

  void Paint() override {
    TCanvas& C = Canvas();
    const TRect Clip = C.ClipRect();
    const int Cols = FData.columnCount();
    for (int Y = Clip.Top / RowHeight * RowHeight; Y < Clip.Bottom; Y += RowHeight) {
      const int Row = FTop + Y / RowHeight;
      for (int Col = Clip.Left / ColumnWidth; Col < Cols && Col * ColumnWidth < Clip.Right; ++Col) {
        const TRect Cell = Rect(Col * ColumnWidth, Y, (Col + 1) * ColumnWidth, Y + RowHeight);
        C.Brush().SetColor(clWhite);
        C.FillRect(Cell.Left, Cell.Top, Cell.Right - 1, Cell.Bottom - 1);
        C.Pen().SetColor(clSilver);
        C.MoveTo(Cell.Right - 1, Cell.Top);
        C.LineTo(Cell.Right - 1, Cell.Bottom);
        C.MoveTo(Cell.Left, Cell.Bottom - 1);
        C.LineTo(Cell.Right, Cell.Bottom - 1);
        const std::string& S = FData.Text(Col, Row);
        if (!S.empty()) C.TextRect(Cell, Cell.Left + 2, Cell.Top + (RowHeight - C.TextHeight(S)) / 2, S);
      }
    }
  }

protected:
  void CreateParams(TCreateParams& Params) override {
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_VSCROLL;
  }

private:
  const TVectorModel& FData;
  int FTop = 0;
};

void ScrollWindowScroll(benchmark::State& State, QAbstractSlider::SliderAction Action) {
  TVectorModel Model(20, ScrollRows);
  Model.Fill(FilledRows);
  TForm Form(nullptr);
  Form.SetBounds(0, 0, ViewWidth + 40, ViewHeight + 40);
  auto* Cells = new TScrollingCells(&Form, Model);
  Cells->SetParent(&Form);
  Cells->SetBounds(0, 0, ViewWidth, ViewHeight);
  Form.Show();
  Cells->ShowScrollBar(SB_VERT, true);
  Cells->ScrollTo(0);
  FinishPainting();
  StepBar(
      State, VerticalBarOf(Cells), Action, Cells->ClientWidget(), [&] { return Cells->TopRow(); },
      [&] { Cells->ScrollTo(0); });
  if (!Cells->InvalidRegion().IsEmpty()) State.SkipWithError("a scroll was not painted");
}

void LineScrollGrid(benchmark::State& State) { GridScroll(State, QAbstractSlider::SliderSingleStepAdd); }
void LineScrollTableView(benchmark::State& State) { TableViewScroll(State, QAbstractSlider::SliderSingleStepAdd); }
void LineScrollWindow(benchmark::State& State) { ScrollWindowScroll(State, QAbstractSlider::SliderSingleStepAdd); }
void PageScrollGrid(benchmark::State& State) { GridScroll(State, QAbstractSlider::SliderPageStepAdd); }
void PageScrollTableView(benchmark::State& State) { TableViewScroll(State, QAbstractSlider::SliderPageStepAdd); }
void PageScrollWindow(benchmark::State& State) { ScrollWindowScroll(State, QAbstractSlider::SliderPageStepAdd); }

BENCHMARK(LineScrollGrid)->Name("LineScroll/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LineScrollTableView)->Name("LineScroll/QTableView")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LineScrollWindow)->Name("LineScroll/ScrollWindow")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PageScrollGrid)->Name("PageScroll/Grid")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PageScrollTableView)->Name("PageScroll/QTableView")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PageScrollWindow)->Name("PageScroll/ScrollWindow")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
