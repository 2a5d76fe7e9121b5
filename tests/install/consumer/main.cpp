// A QMainWindow with the grid in a splitter beside a list, and a status bar
// that follows the current cell: shown, clicked, typed into, navigated with
// the keys. Exits 0 when everything behaved, else names what did not.
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>

#include <cstdio>
#include <cstring>

#include <SmartGrid/SmartGridVersion.h>
#include <SmartGrid/SmartGridWidget.h>

namespace {

// Failed checks counted so far. A failed check doesn't stop the run, so one run can report
// several, and main turns a nonzero count into exit code 1.
int Failures = 0;

void Check(bool Ok, const char* What) {
  if (Ok) return;
  std::fprintf(stderr, "consumer: %s\n", What);
  ++Failures;
}

// Mouse events take client coordinates, so the cell's rectangle is converted before its middle is
// taken.
QPoint CellCentre(TvxSmartGrid* Grid, int Col, int Row) {
  const TRect R = Grid->ContentToClient(Grid->CellRect(Col, Row));
  return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  Check(std::strcmp(SMARTGRID_VERSION, EXPECTED_VERSION) == 0, "SmartGridVersion.h names another version");

  QMainWindow Window;
  // Created without parents: the splitter and then the window adopt these widgets, so they are
  // freed when Window goes out of scope.
  auto* Splitter = new QSplitter;
  Splitter->addWidget(new QListWidget);
  auto* Table = new SmartGridWidget;
  Splitter->addWidget(Table);
  Window.setCentralWidget(Splitter);
  TvxSmartGrid* Grid = Table->grid();
  Grid->SetColCount(3);
  Grid->SetRowCount(20);
  Grid->Columns()[0]->SetTitle("Name");
  // The signal passes the row first and counts from 0; the message counts from 1, so row 3, column
  // 2 reads "Column 3, row 4".
  QObject::connect(Table, &SmartGridWidget::currentCellChanged, &Window, [&Window](int Row, int Column) {
    Window.statusBar()->showMessage(QString("Column %1, row %2").arg(Column + 1).arg(Row + 1));
  });
  Window.resize(700, 400);
  Window.show();
  // Returns at once instead of counting a failure, since the sizes, clicks and focus below need a
  // window on screen.
  if (!QTest::qWaitForWindowExposed(&Window)) {
    std::fprintf(stderr, "consumer: the window was not shown\n");
    return 1;
  }

  Check(Table->width() > 100 && Table->height() > 100, "the grid got no room in the splitter");
  Check(Grid->Width() == Table->width() && Grid->Height() == Table->height(), "the grid does not fill its widget");

  QWidget* Client = Grid->ClientWidget();
  const QPoint Cell = CellCentre(Grid, 1, 2);
  QTest::mouseMove(Client, Cell);
  QTest::mouseClick(Client, Qt::LeftButton, {}, Cell);
  Check(Grid->Focused(), "a click did not give the grid the focus");
  Check(Grid->CurCol() == 1 && Grid->CurRow() == 2, "a click did not make the cell current");

  QTest::keyClicks(Client, "hi");
  // text() takes the row first, unlike CellCentre: this is the clicked cell, column 1, row 2.
  Check(Table->text(2, 1) == "hi", "typing did not reach the cell");
  QTest::keyClick(Client, Qt::Key_Down);
  QTest::keyClick(Client, Qt::Key_Right);
  Check(Grid->CurCol() == 2 && Grid->CurRow() == 3, "the arrow keys did not move the current cell");
  Check(Window.statusBar()->currentMessage() == "Column 3, row 4", "the signal did not reach the status bar");

  // Must stay after the last use of Grid, which dangles from here on; Table itself lives on in the
  // splitter.
  delete Grid;  // the program may free the grid before Qt frees the window
  Check(Table->grid() == nullptr, "the widget kept a freed grid");
  return Failures == 0 ? 0 : 1;
}
