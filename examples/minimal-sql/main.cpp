// A database table in the grid: a table of an SQLite file (or of any Qt SQL
// connection), read as it is shown and written as it is edited.
//   minimal-sql [FILE [TABLE]]
#include <QApplication>
#include <QMessageBox>
#include <QSqlDatabase>

#include <SmartGrid/SmartGridWidget.h>
#include <SmartGrid/SqlCellSource.h>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE");
  Db.setDatabaseName(argc > 1 ? argv[1] : "orders.sqlite");
  SqlCellSource Orders(Db);  // the program keeps the source; the grid reads through it
  if (!Db.open() || !Orders.table().setTable(argc > 2 ? argv[2] : "orders")) {
    QMessageBox::warning(nullptr, "Orders", Orders.table().lastError());
    return 1;
  }

  SmartGridWidget Table;
  Table.grid()->SetSource(&Orders);
  QObject::connect(&Table, &SmartGridWidget::sourceError, &Table, [&Table](int, int, const QString& Message) {
    QMessageBox::warning(&Table, "Orders", Message);  // a write the database refused, a lost connection
  });
  Table.resize(800, 500);
  Table.show();
  return App.exec();
}
