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
  Table->setText(0, 0, QString::fromUtf8("Zürich"));
  QObject::connect(Table, &SmartGridWidget::currentCellChanged, &Window, [&Window](int Col, int Row) {
    Window.statusBar()->showMessage(QString("Column %1, row %2").arg(Col + 1).arg(Row + 1));
  });
  QObject::connect(Table, &SmartGridWidget::cellChanged, &Window, [&Window](int, int, const QString& Text) {
    Window.setWindowTitle("Last edit: " + Text);
  });

  Window.resize(640, 400);
  Window.show();
  return App.exec();
}
