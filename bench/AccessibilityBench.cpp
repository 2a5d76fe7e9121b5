// The grid while assistive technology listens, each next to the same work
// with nobody listening: program writes in a grid of 10 and one of 100,000
// columns, and the keys that move the current cell or change the selection
// in the wide one. The listener stands in for a screen reader: it reads what
// one reads on each event (the focused cell's text, state and headers; the
// selection's size).
#include <QAccessible>
#include <QTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace {

// Keeps what the listener read, so that no read can be left out.
std::int64_t ListenerRead = 0;

void ReadCell(QAccessibleInterface* Cell) {
  ListenerRead += Cell->text(QAccessible::Name).size();
  ListenerRead += Cell->state().selected;
  ListenerRead += Cell->rect().width();
  if (QAccessibleTableCellInterface* C = Cell->tableCellInterface()) {
    for (QAccessibleInterface* H : C->columnHeaderCells()) ListenerRead += H->text(QAccessible::Name).size();
    for (QAccessibleInterface* H : C->rowHeaderCells()) ListenerRead += H->text(QAccessible::Name).size();
  }
}

void ReadLikeAScreenReader(QAccessibleEvent* E) {
  QAccessibleInterface* I = E->accessibleInterface();
  if (!I) return;
  switch (E->type()) {
    case QAccessible::Focus: ReadCell(I); break;
    case QAccessible::ValueChanged:
      ListenerRead += static_cast<QAccessibleValueChangeEvent*>(E)->value().toString().size();
      break;
    case QAccessible::SelectionWithin:
      if (QAccessibleTableInterface* T = I->tableInterface())
        ListenerRead += T->selectedCellCount() + T->selectedRowCount() + T->selectedColumnCount();
      break;
    default: break;
  }
}

// A listener for the lifetime of the object, or none when On is false.
class TListener {
public:
  explicit TListener(bool On) : FOn(On) {
    if (!FOn) return;
    FSaved = QAccessible::installUpdateHandler(&ReadLikeAScreenReader);
    Platform()->setActive(true);
  }
  ~TListener() {
    if (!FOn) return;
    Platform()->setActive(false);
    QAccessible::installUpdateHandler(FSaved);
  }
  TListener(const TListener&) = delete;
  TListener& operator=(const TListener&) = delete;
  bool Listening() const { return !FOn || QAccessible::isActive(); }

private:
  static QPlatformAccessibility* Platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }
  bool FOn;
  QAccessible::UpdateHandler FSaved = nullptr;
};

constexpr int Writes = 1'000;
constexpr int WriteRows = 2 * Writes;

// 1,000 program writes into the last column, below the view so that no cell
// is drawn and the notices are what is measured; the texts alternate between
// runs so that every write changes its cell. The queued notice is delivered
// at the end of each run.
void AccessibleWrites(benchmark::State& State) {
  const int Cols = int(State.range(0));
  TBenchGrid B(Cols, WriteRows);
  TListener Listener(State.range(1) != 0);
  const int Col = Cols - 1;
  std::vector<std::string> Texts[2];
  for (int R = Writes; R < WriteRows; ++R) {
    Texts[0].push_back(CellText(Col, R, 'r'));
    Texts[1].push_back(CellText(Col, R, 'R'));
  }
  FinishPainting();
  int Turn = 0;
  for (auto _ : State) {
    Turn ^= 1;
    const std::vector<std::string>& T = Texts[Turn];
    for (int I = 0; I < Writes; ++I) B.Grid->SetCells(Col, Writes + I, T[std::size_t(I)]);
    FinishPainting();
  }
  if (!Listener.Listening()) State.SkipWithError("no listener");
  if (B.Grid->ReadCell(Col, WriteRows - 1) != Texts[Turn].back()) State.SkipWithError("cells not written");
}

// Right and back Left among the last columns, a listener (when there is
// one) reading each focused cell.
void AccessibleMoves(benchmark::State& State) {
  const int Cols = int(State.range(0));
  TBenchGrid B(Cols, 100);
  B.Fill(100);
  B.Grid->SetFocus();
  B.Grid->SetCurrentCell(Cols - 3, 1);
  TListener Listener(State.range(1) != 0);
  FinishPainting();
  const std::int64_t Before = ListenerRead;
  for (auto _ : State) {
    QTest::keyClick(B.Client(), Qt::Key_Right);
    FinishPainting();
    QTest::keyClick(B.Client(), Qt::Key_Left);
    FinishPainting();
  }
  if (B.Grid->CurCol() != Cols - 3) State.SkipWithError("the keys did not move the current cell");
  if ((ListenerRead != Before) != (State.range(1) != 0)) State.SkipWithError("the listener did not read as it should");
}

// Shift+Down and Shift+Up with the selection across every column, a
// listener (when there is one) reading the selection's size at each change.
void AccessibleSelectionSteps(benchmark::State& State) {
  const int Cols = int(State.range(0));
  TBenchGrid B(Cols, 100);
  B.Fill(100);
  B.Grid->SetFocus();
  B.Grid->SelectRange(0, 1, Cols - 1, 1);
  TListener Listener(State.range(1) != 0);
  FinishPainting();
  const std::int64_t Before = ListenerRead;
  for (auto _ : State) {
    QTest::keyClick(B.Client(), Qt::Key_Down, Qt::ShiftModifier);
    FinishPainting();
    QTest::keyClick(B.Client(), Qt::Key_Up, Qt::ShiftModifier);
    FinishPainting();
  }
  if (B.Grid->Selection() != Rect(0, 1, Cols - 1, 1)) State.SkipWithError("the keys did not change the selection");
  if ((ListenerRead != Before) != (State.range(1) != 0)) State.SkipWithError("the listener did not read as it should");
}

// Each measured with and without a listener, at each of the column counts.
template <class F>
int RegisterBothWays(const char* Name, F Measure, std::initializer_list<int> ColumnCounts) {
  for (int Cols : ColumnCounts)
    for (int Listened : {0, 1}) {
      const std::string Full = std::string(Name) + "/" + std::to_string(Cols) + (Listened ? "/Listened" : "/Silent");
      benchmark::RegisterBenchmark(Full.c_str(), Measure)
          ->Args({Cols, Listened})
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
    }
  return 0;
}

const int Registered = RegisterBothWays("AccessibleWrites", AccessibleWrites, {10, 100'000}) +
                       RegisterBothWays("AccessibleMoves", AccessibleMoves, {100'000}) +
                       RegisterBothWays("AccessibleSelectionSteps", AccessibleSelectionSteps, {100'000});

}  // namespace
