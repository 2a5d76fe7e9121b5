// A full repaint of a 1200 x 800 grid of 20 columns as the row count grows
// (and as the column count grows), and Qt's own table view showing the same
// data for comparison. Only the visible rows and columns are walked, so the
// times should not grow with either count.
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

namespace {

void GridFullRepaint(benchmark::State& State) {
  TBenchGrid B(20, int(State.range(0)), 1200, 800);
  B.Grid->SetGutterKind(gkNumber);
  B.Fill(100);
  QWidget* Client = B.Grid->ClientWidget();
  for (auto _ : State) {
    B.Grid->Invalidate();
    Client->repaint();
  }
}
BENCHMARK(GridFullRepaint)->Arg(100)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

// The same repaint scrolled to the last rows.
void GridFullRepaintAtEnd(benchmark::State& State) {
  TBenchGrid B(20, int(State.range(0)), 1200, 800);
  B.Grid->SetGutterKind(gkNumber);
  B.Grid->SetScrollY(B.Grid->MaxScrollY());
  QWidget* Client = B.Grid->ClientWidget();
  for (auto _ : State) {
    B.Grid->Invalidate();
    Client->repaint();
  }
}
BENCHMARK(GridFullRepaintAtEnd)->Arg(100)->Arg(10000000)->Unit(benchmark::kMicrosecond);

// The same repaint as the number of columns grows: columns left and right of
// the view are skipped by their positions, not looked at one by one.
void GridFullRepaintColumns(benchmark::State& State) {
  TBenchGrid B(int(State.range(0)), 1000, 1200, 800);
  B.Grid->SetGutterKind(gkNumber);
  B.Grid->SetScrollX(B.Grid->MaxScrollX() / 2);
  QWidget* Client = B.Grid->ClientWidget();
  for (auto _ : State) {
    B.Grid->Invalidate();
    Client->repaint();
  }
}
BENCHMARK(GridFullRepaintColumns)->Arg(20)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

class TTextModel : public QAbstractTableModel {
public:
  explicit TTextModel(int Rows) : FRows(Rows) {}
  int rowCount(const QModelIndex& = {}) const override { return FRows; }
  int columnCount(const QModelIndex& = {}) const override { return 20; }
  QVariant data(const QModelIndex& I, int Role) const override {
    if (Role != Qt::DisplayRole || I.row() >= 100) return {};
    return QStringLiteral("R%1C%2").arg(I.row()).arg(I.column());
  }

private:
  int FRows;
};

void QtTableViewFullRepaint(benchmark::State& State) {
  TTextModel Model(int(State.range(0)));
  QTableView View;
  View.setModel(&Model);
  View.verticalHeader()->setDefaultSectionSize(18);
  View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  View.horizontalHeader()->setDefaultSectionSize(80);
  View.resize(1200, 800);
  View.show();
  QApplication::processEvents();
  for (auto _ : State) View.viewport()->repaint();
}
BENCHMARK(QtTableViewFullRepaint)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
