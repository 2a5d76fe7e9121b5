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

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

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
  if (TWindowHost* Host = TWindowHost::HostOf(Caret.Owner)) Host->UpdateShown(CaretRect());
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

namespace {

// The device columns [First, End) of logical ones X .. X + Width - 1 as
// QRectF::toRect rounds them for the caret's part of the image, computed
// wide: a mirrored window's caret may lie past the int range in device pixels.
std::pair<std::int64_t, std::int64_t> DeviceColumns(int X, int Width, qreal Ratio) {
  const double Left = double(X) * Ratio;
  const std::int64_t First = std::int64_t(std::floor(Left + 0.5));
  return {First, First + std::int64_t(std::floor(double(Width) * Ratio + (Left - double(First)) / 2 + 0.5))};
}

void DrawInverted(QPainter& P, const QImage& Image, const QRect& Device, QPointF At) {
  QImage Part = Image.copy(Device);
  Part.invertPixels();
  Part.setDevicePixelRatio(Image.devicePixelRatio());
  P.drawImage(At, Part);
}

}  // namespace

// A mirrored image shows the device pixels the caret would take unmirrored
// turned round its device edge at MirroredWidth.
void PaintCaret(TWinControl* Owner, QPainter& P, const QImage& Image, int MirroredWidth) {
  if (Caret.Owner != Owner || !Caret.Shown() || !BlinkOn) return;
  const qreal Ratio = Image.devicePixelRatio();
  const QSize Size = Image.deviceIndependentSize().toSize();
  const QRect Area = CaretRect() & QRect(QPoint(MirroredWidth < 0 ? 0 : MirroredWidth - Size.width(), 0), Size);
  if (Area.isEmpty()) return;
  if (MirroredWidth < 0) {
    const QRect Device = QRectF(QPointF(Area.topLeft()) * Ratio, QSizeF(Area.size()) * Ratio).toRect();
    return DrawInverted(P, Image, Device, Area.topLeft());
  }
  const auto [First, End] = DeviceColumns(Area.left(), Area.width(), Ratio);
  const std::int64_t Axis = std::llround(double(MirroredWidth) * Ratio);
  const QRect Rows = QRectF(QPointF(0, Area.top()) * Ratio, QSizeF(1, Area.height()) * Ratio).toRect();
  const std::int64_t Left = std::max<std::int64_t>(Axis - End, 0);
  const std::int64_t Right = std::min<std::int64_t>(Axis - First, Image.width());
  if (Left >= Right) return;
  const QRect Device(int(Left), Rows.top(), int(Right - Left), Rows.height());
  DrawInverted(P, Image, Device & Image.rect(), QPointF(Device.topLeft()) / Ratio);
}
