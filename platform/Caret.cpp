// The application's one caret, as on Windows: created hidden by the window
// that owns it, shown and hidden with a nesting count, blinking while shown
// at the desktop's cursor flash time. The owner's client widget draws it
// inverted over its image.
#include <QApplication>
#include <QImage>
#include <QInputMethod>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

#include <cstdint>

#include "Bounded.h"
#include "Controls.h"
#include "GraphicsQt.h"
#include "WindowHost.h"

namespace {

TCaretState Caret;
bool BlinkOn = true;
QPointer<QTimer> BlinkTimer;

// A caret of any place and size, clamped as every coordinate Qt sees.
QRect CaretRect() {
  return ToQRect(Rect(Caret.X, Caret.Y, Bounded(std::int64_t(Caret.X) + Caret.Width),
                      Bounded(std::int64_t(Caret.Y) + Caret.Height)));
}

// The caret's pixels are drawn over the image on the next paint; they are
// not part of what the control invalidated.
void RepaintCaret() {
  if (!Caret.Owner) return;
  if (QWidget* W = Caret.Owner->ClientWidget()) W->update(CaretRect());
}

void Blink() {
  BlinkOn = !BlinkOn;
  RepaintCaret();
}

// The caret shows for half the desktop's flash time and hides for the other
// half; a flash time of zero, the desktop's "no blinking", keeps it shown.
int BlinkPhase() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  return QGuiApplication::styleHints()->cursorFlashTime() / 2;
}

void RestartBlink();

QTimer* MakeBlinkTimer() {
  auto* Timer = new QTimer(QCoreApplication::instance());
  QObject::connect(Timer, &QTimer::timeout, Timer, &Blink);
  if (auto* Gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QObject::connect(Gui->styleHints(), &QStyleHints::cursorFlashTimeChanged, Timer, [] {
      RestartBlink();
      RepaintCaret();
    });
  return Timer;
}

// Every show and move starts the caret visible for a full blink phase.
void RestartBlink() {
  BlinkOn = true;
  if (!QCoreApplication::instance()) return;
  if (!BlinkTimer) BlinkTimer = MakeBlinkTimer();
  const int Phase = BlinkPhase();
  if (Caret.Shown() && Phase > 0)
    BlinkTimer->start(Phase);
  else
    BlinkTimer->stop();
}

}  // namespace

const TCaretState& CaretState() { return Caret; }

// A zero size means the system's border size, one pixel here.
void TWinControl::CreateCaret(int Width, int Height) {
  RepaintCaret();
  Caret = TCaretState{this, 0, 0, Width > 0 ? Width : 1, Height > 0 ? Height : 1, 1};
  RestartBlink();
}

// An input method keeps its candidate window at the caret of the window
// that has the focus.
void TWinControl::SetCaretPos(int X, int Y) {
  if (Caret.Owner != this) return;
  RepaintCaret();
  Caret.X = X;
  Caret.Y = Y;
  RestartBlink();
  RepaintCaret();
  if (Focused() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TWinControl::ShowCaret() {
  if (Caret.Owner != this || Caret.HideCount == 0) return;
  --Caret.HideCount;
  if (!Caret.Shown()) return;
  RestartBlink();
  RepaintCaret();
}

void TWinControl::HideCaret() {
  if (Caret.Owner != this) return;
  const bool WasShown = Caret.Shown();
  ++Caret.HideCount;
  if (!WasShown) return;
  RepaintCaret();
  RestartBlink();
}

void TWinControl::DestroyCaret() {
  if (Caret.Owner != this) return;
  RepaintCaret();
  Caret = TCaretState{};
  RestartBlink();
}

QRect CaretRectOf(const TWinControl* Owner) { return Caret.Owner == Owner ? CaretRect() : QRect(); }

void ReleaseCaretOf(TWinControl* Owner) {
  if (!Owner || Caret.Owner != Owner) return;
  Caret = TCaretState{};
  RestartBlink();
}

void PaintCaret(TWinControl* Owner, QPainter& P, const QImage& Image) {
  if (Caret.Owner != Owner || !Caret.Shown() || !BlinkOn) return;
  const QRect Area = CaretRect() & QRect(QPoint(0, 0), Image.deviceIndependentSize().toSize());
  if (Area.isEmpty()) return;
  const qreal Ratio = Image.devicePixelRatio();
  QImage Part = Image.copy(QRectF(QPointF(Area.topLeft()) * Ratio, QSizeF(Area.size()) * Ratio).toRect());
  Part.invertPixels();
  Part.setDevicePixelRatio(Ratio);
  P.drawImage(Area.topLeft(), Part);
}
