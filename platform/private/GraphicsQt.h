// Platform-internal: conversions between the library's graphics values and
// Qt's. Only platform .cpp files include this header.
#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

#include <string>

#include "Types.h"

// Coordinates are clamped to this range before Qt sees them, so that widths,
// heights and line steps computed from them cannot overflow.
constexpr int GraphicsCoordLimit = 1 << 29;

inline int ClampCoord(int V) {
  return V < -GraphicsCoordLimit ? -GraphicsCoordLimit : (V > GraphicsCoordLimit ? GraphicsCoordLimit : V);
}

// The pixel area of R (Right and Bottom exclusive); an empty QRect when R is
// empty or inverted.
inline QRect ToQRect(const TRect& R) {
  const int L = ClampCoord(R.Left), T = ClampCoord(R.Top), Rt = ClampCoord(R.Right), B = ClampCoord(R.Bottom);
  if (Rt <= L || B <= T) return QRect();
  return QRect(L, T, Rt - L, B - T);
}

// A control's bounds as a widget's geometry: Qt keeps widgets within
// QWIDGETSIZE_MAX each way, and the position is clamped like any coordinate,
// so that the widget's far edges stay in the int range.
inline QRect WidgetGeometry(int Left, int Top, int Width, int Height) {
  const auto Size = [](int V) { return V < 0 ? 0 : (V > QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : V); };
  return QRect(ClampCoord(Left), ClampCoord(Top), Size(Width), Size(Height));
}

inline TRect FromQRect(const QRect& R) {
  if (R.isEmpty()) return TRect{};
  return TRect{R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
}

// The palette system colours resolve through while it is pushed (nested
// pushes: the last one); Types.cpp keeps them.
void PushPaletteInForce(const QPalette& Palette);
void PopPaletteInForce();

// System colours resolved through the palette in force.
inline QColor ToQColor(TColor Color) {
  const TColor C = ColorToRGB(Color);
  return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

// Text to draw or measure: UTF-8 decoded (an invalid sequence becomes U+FFFD)
// and every control character shown as a space, so that a tab is one
// character wide rather than a jump to a tab stop and no line ever breaks.
inline QString ToDrawnText(const std::string& S) {
  QString Text = QString::fromUtf8(S.data(), qsizetype(S.size()));
  for (QChar& Ch : Text)
    if (Ch.unicode() < 0x20 || Ch.unicode() == 0x7F) Ch = QChar(u' ');
  return Text;
}
