// The grid over a Qt model: a QStandardItemModel behind a sorting,
// filtering proxy, shown by the grid and by a QTableView side by side. An
// edit in either shows in the other; typing into the filter line filters
// both; the grid's undo takes its own edits back through the model.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <SmartGrid/SmartGridWidget.h>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  QStandardItemModel Cities(0, 3);
  Cities.setHorizontalHeaderLabels({"City", "Country", "Population"});
  const struct {
    const char* City;
    const char* Country;
    int Population;
  } Rows[] = {{"Zürich", "Switzerland", 421878}, {"Lyon", "France", 522250}, {"Porto", "Portugal", 231962},
              {"Graz", "Austria", 291134}, {"Ghent", "Belgium", 263927}};
  for (const auto& R : Rows) {
    auto* Population = new QStandardItem;
    Population->setData(R.Population, Qt::DisplayRole);  // a number: shown as the locale writes it
    Cities.appendRow({new QStandardItem(QString::fromUtf8(R.City)), new QStandardItem(R.Country), Population});
  }

  QSortFilterProxyModel Filtered;
  Filtered.setSourceModel(&Cities);
  Filtered.setFilterCaseSensitivity(Qt::CaseInsensitive);
  Filtered.setFilterKeyColumn(-1);  // any column

  QMainWindow Window;
  auto* Central = new QWidget;
  auto* Layout = new QVBoxLayout(Central);
  auto* Filter = new QLineEdit;
  Filter->setPlaceholderText("Filter");
  Layout->addWidget(Filter);
  auto* Splitter = new QSplitter;
  auto* Table = new SmartGridWidget;
  Table->setModel(&Filtered);  // the widget reads the model; it does not own it
  Table->grid()->SetGutterKind(gkNumber);
  Splitter->addWidget(Table);
  auto* View = new QTableView;
  View->setModel(&Filtered);
  View->setSortingEnabled(true);
  Splitter->addWidget(View);
  Layout->addWidget(Splitter);
  Window.setCentralWidget(Central);

  QObject::connect(Filter, &QLineEdit::textChanged, &Filtered, &QSortFilterProxyModel::setFilterFixedString);
  QObject::connect(Table, &SmartGridWidget::sourceError, &Window, [&Window](int, int, const QString& Message) {
    Window.statusBar()->showMessage(Message, 5000);  // a write the model refused
  });

  Window.resize(900, 400);
  Window.show();
  return App.exec();
}
