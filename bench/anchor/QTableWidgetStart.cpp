// The anchor of the start-up measurement: a Qt program with one QTableWidget
// on a window of the demo's size. Like the demo with --screenshot FILE, it
// saves a PNG of its window once the first round of painting is done, then
// quits.
#include <QApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QTableWidget>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace {

// Waits for the window's first paint, then takes the picture once the rest
// of that round has run.
class TFirstPaint : public QObject {
public:
  TFirstPaint(QWidget* Window, QString File) : FWindow(Window), FFile(std::move(File)) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* E) override {
    auto* W = qobject_cast<QWidget*>(Watched);
    if (E->type() == QEvent::Paint && !FTaking && W && W->window() == FWindow && FWindow->windowHandle() &&
        FWindow->windowHandle()->isExposed()) {
      FTaking = true;
      QMetaObject::invokeMethod(this, &TFirstPaint::Take, Qt::QueuedConnection);
    }
    return false;
  }

private:
  void Take() {
    QImageWriter Writer(FFile, "png");
    if (!Writer.write(FWindow->grab().toImage())) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(FFile));
      FFailed = true;
    }
    QApplication::exit(FFailed ? 1 : 0);
  }

  QWidget* FWindow;
  QString FFile;
  bool FTaking = false;
  bool FFailed = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  if (argc != 3 || std::strcmp(argv[1], "--screenshot") != 0) {
    std::fprintf(stderr, "usage: %s --screenshot FILE\n", argv[0]);
    return 2;
  }
  QWidget Window;
  Window.setWindowTitle(QStringLiteral("Form1"));
  Window.resize(496, 439);
  QTableWidget Table(5, 3, &Window);
  Table.setGeometry(74, 24, 350, 230);
  TFirstPaint Watcher(&Window, QString::fromLocal8Bit(argv[2]));
  App.installEventFilter(&Watcher);
  Window.show();
  return App.exec();
}
