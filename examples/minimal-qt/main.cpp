// The grid in a plain Qt main window, beside another widget in a splitter.
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>

#include <SmartGrid/SmartGridWidget.h>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  QMainWindow Window;
  auto* Splitter = new QSplitter;
  Splitter->addWidget(new QListWidget);
  auto* Table = new SmartGridWidget;  // owns its grid
  Splitter->addWidget(Table);
  Window.setCentralWidget(Splitter);

  TvxSmartGrid* Grid = Table->grid();
  Grid->SetGutterKind(gkNumber);
  Grid->SetColCount(3);
  Grid->SetRowCount(100);
  Grid->Columns()[0]->SetTitle("Name");
  Table->setText(0, 0, QString::fromUtf8("Zürich"));  // row, column, as in QTableWidget
  QObject::connect(Table, &SmartGridWidget::currentCellChanged, &Window, [&Window](int Row, int Column) {
    Window.statusBar()->showMessage(QString("Row %1, column %2").arg(Row + 1).arg(Column + 1));
  });
  QObject::connect(Table, &SmartGridWidget::cellChanged, &Window, [&Window, Table](int Row, int Column) {
    Window.setWindowTitle("Last edit: " + Table->text(Row, Column));
  });

  Window.resize(640, 400);
  Window.show();
  return App.exec();
}
