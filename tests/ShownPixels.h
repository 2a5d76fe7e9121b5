// The pixels Qt shows for a widget: what the window's backing store holds once
// every pending paint has run (QWidget::grab() paints the widget afresh
// instead, so it cannot see pixels Qt moved or left stale), and a comparison
// of two such pictures.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QBackingStore>
#include <QWidget>

#include <string>

inline QImage ShownPixels(const QWidget* W) {
  for (int I = 0; I < 3; ++I) QApplication::processEvents();
  QWidget* Top = W->window();
  QBackingStore* Store = Top->backingStore();
  QPaintDevice* Device = Store ? Store->paintDevice() : nullptr;
  if (!Device || Device->devType() != QInternal::Image) return QImage();
  const QImage& Shown = *static_cast<const QImage*>(Device);
  const qreal Ratio = Shown.devicePixelRatio();
  const QRect Area(W->mapTo(Top, QPoint(0, 0)), W->size());
  const QRect Pixels = QRectF(QPointF(Area.topLeft()) * Ratio, QSizeF(Area.size()) * Ratio).toRect();
  return Shown.copy(Pixels).convertToFormat(QImage::Format_RGB32);
}

inline std::string RgbName(QRgb C) { return QColor(C).name().toStdString(); }

// The same picture, or where the first differing pixel lies and how many do.
inline ::testing::AssertionResult SamePixels(const QImage& Got, const QImage& Want) {
  if (Got.isNull() || Got.size() != Want.size())
    return ::testing::AssertionFailure() << "pictures of " << Got.width() << "x" << Got.height() << " and "
                                         << Want.width() << "x" << Want.height();
  int Wrong = 0;
  QPoint First;
  for (int Y = 0; Y < Got.height(); ++Y)
    for (int X = 0; X < Got.width(); ++X)
      if (Got.pixel(X, Y) != Want.pixel(X, Y) && Wrong++ == 0) First = QPoint(X, Y);
  if (Wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Wrong << " device pixels differ, the first at (" << First.x() << ", "
                                       << First.y() << "): " << RgbName(Got.pixel(First)) << " instead of "
                                       << RgbName(Want.pixel(First));
}
