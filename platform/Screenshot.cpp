// Screenshots of a form: wait until its window is exposed and has painted,
// grab it, save it, close the form.
#include "Screenshot.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "Forms.h"

namespace {

bool Failed = false;

constexpr int PollIntervalMs = 20;
constexpr int GiveUpAfterMs = 20000;

void Report(const std::string& Message) {
  std::fprintf(stderr, "screenshot: %s\n", Message.c_str());
  Failed = true;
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
// and exposure arrives at the QWindow, not the widget.
class TScreenshotJob : public QObject {
public:
  TScreenshotJob(TCustomForm* Form, std::string FileName)
      : QObject(QCoreApplication::instance()), FForm(Form), FFileName(std::move(FileName)) {
    connect(&FTimer, &QTimer::timeout, this, &TScreenshotJob::Poll);
    FTimer.start(PollIntervalMs);
  }

private:
  void Poll() {
    QWidget* W = FForm->Widget();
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
    FForm->Close();
    deleteLater();
  }

  TCustomForm* FForm;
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
  new TScreenshotJob(Form, FileName);
}

bool ScreenshotFailed() { return Failed; }
