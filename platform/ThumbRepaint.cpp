// Repainting a scroll bar's thumb alone. Whether a style draws the rest of a
// bar the same at every position is not something a style tells: it is seen
// once per style, orientation and direction, by drawing a bar at two
// positions and comparing every pixel outside both thumbs.
#include "ThumbRepaint.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Two logical pixels round the thumb: antialiased edges and outlines, and device pixels a
// fractional ratio shares with the groove.
QRect Widened(const QRect& R) { return R.adjusted(-2, -2, 2, 2); }

QRect ThumbOf(const QStyleOptionSlider& O, const QWidget* Bar) {
  return Bar->style()->subControlRect(QStyle::CC_ScrollBar, &O, QStyle::SC_ScrollBarSlider, Bar);
}

// The bar as its paint draws it, over a background that any transparent
// part shows alike at both positions.
QImage Drawn(const QStyleOptionSlider& O, const QWidget* Bar) {
  const qreal Ratio = Bar->devicePixelRatioF();
  QImage Img((QSizeF(O.rect.size()) * Ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  Img.setDevicePixelRatio(Ratio);
  Img.fill(Qt::magenta);
  QPainter P(&Img);
  Bar->style()->drawComplexControl(QStyle::CC_ScrollBar, &O, &P, Bar);
  return Img;
}

QRect DevicePixels(const QRect& R, qreal Ratio) {
  return QRectF(QPointF(R.topLeft()) * Ratio, QSizeF(R.size()) * Ratio).toAlignedRect();
}

bool DrawsThumbAlone(const QStyleOptionSlider& Current, const QWidget* Bar) {
  QStyleOptionSlider O = Current;
  O.subControls = QStyle::SC_All;
  O.activeSubControls = QStyle::SC_None;
  O.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver);
  O.minimum = 0;
  O.maximum = 1000;
  O.pageStep = 100;
  O.singleStep = 10;
  O.sliderPosition = O.sliderValue = 300;
  const QRect First = ThumbOf(O, Bar);
  const QImage Before = Drawn(O, Bar);
  O.sliderPosition = O.sliderValue = 600;
  const QRect Second = ThumbOf(O, Bar);
  const QImage After = Drawn(O, Bar);
  if (First.isEmpty() || Second.isEmpty() || First == Second || Before.size() != After.size()) return false;
  const qreal Ratio = Before.devicePixelRatio();
  const QRegion Thumbs = QRegion(DevicePixels(Widened(First), Ratio)) + DevicePixels(Widened(Second), Ratio);
  for (int Y = 0; Y < Before.height(); ++Y) {
    const auto* A = reinterpret_cast<const QRgb*>(Before.constScanLine(Y));
    const auto* B = reinterpret_cast<const QRgb*>(After.constScanLine(Y));
    for (int X = 0; X < Before.width(); ++X)
      if (A[X] != B[X] && !Thumbs.contains(QPoint(X, Y))) return false;
  }
  return true;
}

struct TVerdict {
  QPointer<const QStyle> Style;
  Qt::Orientation Orientation;
  Qt::LayoutDirection Direction;
  bool ThumbAlone;
};

bool StyleDrawsThumbAlone(const QStyleOptionSlider& O, const QWidget* Bar) {
  static std::vector<TVerdict> Known;
  Known.erase(std::remove_if(Known.begin(), Known.end(), [](const TVerdict& V) { return V.Style.isNull(); }),
              Known.end());
  const QStyle* Style = Bar->style();
  for (const TVerdict& V : Known)
    if (V.Style == Style && V.Orientation == O.orientation && V.Direction == O.direction) return V.ThumbAlone;
  const bool Alone = DrawsThumbAlone(O, Bar);
  Known.push_back({Style, O.orientation, O.direction, Alone});
  return Alone;
}

}  // namespace

void TThumbRepaint::Painted(const QStyleOptionSlider& Shown, const QWidget* Bar) {
  FPainted = true;
  FThumb = ThumbOf(Shown, Bar);
  FPosition = Shown.sliderPosition;
  FValue = Shown.sliderValue;
}

bool TThumbRepaint::Changed(const QStyleOptionSlider& Now, const QWidget* Bar, QRegion& Region) const {
  if (!FPainted || !Bar->isVisible() || Bar->underMouse()) return false;
  const auto Inside = [&Now](int V) { return V > Now.minimum && V < Now.maximum; };
  if (!Inside(FPosition) || !Inside(FValue) || !Inside(Now.sliderPosition) || !Inside(Now.sliderValue)) return false;
  if (Bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, &Now, Bar)) return false;
  const QRect Thumb = ThumbOf(Now, Bar);
  if (Thumb.isEmpty() || FThumb.isEmpty() || !StyleDrawsThumbAlone(Now, Bar)) return false;
  Region = QRegion(Widened(FThumb)) + Widened(Thumb);
  return true;
}
