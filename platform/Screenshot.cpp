// Screenshots of a form: wait until its window is exposed and has painted,
// grab it, save it, close the form.
#include "Screenshot.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>

#include "Forms.h"

namespace {

int Failures = 0;

constexpr int PollIntervalMs = 20;
constexpr int GiveUpAfterMs = 20000;

void Report(const std::string& Message) {
  std::fprintf(stderr, "screenshot: %s\n", Message.c_str());
  ++Failures;
}

bool IsExposed(const QWidget* W) {
  if (!W || !W->isVisible()) return false;
  const QWindow* Window = W->window()->windowHandle();
  return Window && Window->isExposed();
}

void SavePicture(QWidget* W, const std::string& FileName) {
  const QPixmap Picture = W->grab();
  if (Picture.isNull()) {
    Report("the form could not be grabbed");
    return;
  }
  QImageWriter Writer(QString::fromStdString(FileName), "png");
  if (!Writer.write(Picture.toImage()))
    Report("cannot write " + FileName + ": " + Writer.errorString().toStdString());
}

// Takes the picture as soon as the first round of painting of the form's
// window is done: the job watches the application's paint events, since the
// form's window may not exist yet when it starts. A poll stands in for a
// window that was painted before the job began.
class TScreenshotJob : public QObject {
public:
  TScreenshotJob(std::function<QWidget*()> Target, std::function<void()> Close, std::string FileName)
      : QObject(QCoreApplication::instance()),
        FTarget(std::move(Target)),
        FClose(std::move(Close)),
        FFileName(std::move(FileName)) {
    QCoreApplication::instance()->installEventFilter(this);
    connect(&FTimer, &QTimer::timeout, this, &TScreenshotJob::Poll);
    FTimer.start(PollIntervalMs);
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* E) override {
    if (E->type() == QEvent::Paint && !FTaking) {
      auto* Painted = qobject_cast<QWidget*>(Watched);
      QWidget* W = FTarget();
      if (Painted && W && Painted->window() == W->window() && IsExposed(W)) {
        // The rest of this round of painting runs first.
        FTaking = true;
        QMetaObject::invokeMethod(this, &TScreenshotJob::Take, Qt::QueuedConnection);
      }
    }
    return QObject::eventFilter(Watched, E);
  }

private:
  void Poll() {
    QWidget* W = FTarget();
    FWaitedMs += PollIntervalMs;
    if (FTaking) return;
    if (IsExposed(W)) {
      // One more round of the event loop lets the first paint finish.
      if (++FExposedPolls < 2) return;
      Take();
    } else if (FWaitedMs >= GiveUpAfterMs) {
      Report("the form was not shown within " + std::to_string(GiveUpAfterMs / 1000) + " s");
      Finish();
    }
  }

  void Take() {
    if (FDone) return;
    if (QWidget* W = FTarget()) SavePicture(W, FFileName);
    Finish();
  }

  void Finish() {
    FDone = FTaking = true;
    QCoreApplication::instance()->removeEventFilter(this);
    FTimer.stop();
    FClose();
    deleteLater();
  }

  std::function<QWidget*()> FTarget;
  std::function<void()> FClose;
  std::string FFileName;
  QTimer FTimer;
  int FWaitedMs = 0;
  int FExposedPolls = 0;
  bool FTaking = false;  // the picture is on its way
  bool FDone = false;
};

}  // namespace

void ScheduleScreenshot(TCustomForm* Form, const std::string& FileName) {
  if (!Form) {
    Report("no form to take a picture of");
    return;
  }
  new TScreenshotJob([Form] { return Form->Widget(); }, [Form] { Form->Close(); }, FileName);
}

void ScheduleScreenshot(QWidget* Window, const std::string& FileName) {
  if (!Window) {
    Report("no window to take a picture of");
    return;
  }
  QPointer<QWidget> W(Window);
  new TScreenshotJob([W] { return W.data(); }, [W] { if (W) W->close(); }, FileName);
}

bool ScreenshotFailed() { return Failures > 0; }
int ScreenshotFailures() { return Failures; }
