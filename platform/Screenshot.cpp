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

// Polls rather than filtering events: the form's window may not exist yet,
// and exposure arrives at the QWindow, not the widget. Target gives the
// widget to take (null while there is none), Close closes what it shows.
class TScreenshotJob : public QObject {
public:
  TScreenshotJob(std::function<QWidget*()> Target, std::function<void()> Close, std::string FileName)
      : QObject(QCoreApplication::instance()),
        FTarget(std::move(Target)),
        FClose(std::move(Close)),
        FFileName(std::move(FileName)) {
    connect(&FTimer, &QTimer::timeout, this, &TScreenshotJob::Poll);
    FTimer.start(PollIntervalMs);
  }

private:
  void Poll() {
    QWidget* W = FTarget();
    FWaitedMs += PollIntervalMs;
    if (IsExposed(W)) {
      // One more round of the event loop lets the first paint finish.
      if (++FExposedPolls < 2) return;
      SavePicture(W, FFileName);
      Finish();
    } else if (FWaitedMs >= GiveUpAfterMs) {
      Report("the form was not shown within " + std::to_string(GiveUpAfterMs / 1000) + " s");
      Finish();
    }
  }

  void Finish() {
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
