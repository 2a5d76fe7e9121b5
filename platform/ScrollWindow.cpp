// Scrolling a custom-drawn window's pixels: the backing image moves within
// a rectangle, the pending invalid area moves with it, and only what comes
// into view is painted.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GraphicsQt.h"
#include "WindowHost.h"

namespace {

// Moves the device pixels of Source by (DX, DY) within the image, row by row
// in the order that never overwrites a row still to be read.
void MovePixels(QImage& Image, const QRect& Source, int DX, int DY) {
  const int BytesPerPixel = Image.depth() / 8;
  const qsizetype Stride = Image.bytesPerLine();
  uchar* Bits = Image.bits();
  const std::size_t RowBytes = std::size_t(Source.width()) * std::size_t(BytesPerPixel);
  for (int I = 0; I < Source.height(); ++I) {
    const int Y = DY > 0 ? Source.bottom() - I : Source.top() + I;
    std::memmove(Bits + qsizetype(Y + DY) * Stride + qsizetype(Source.left() + DX) * BytesPerPixel,
                 Bits + qsizetype(Y) * Stride + qsizetype(Source.left()) * BytesPerPixel, RowBytes);
  }
}

}  // namespace

void TWinControl::ScrollWindow(int DX, int DY, const TRect& Area) {
  if (FHost) FHost->ScrollRect(ToQRect(Area), DX, DY);
}

void TPaintHost::ScrollRect(const QRect& Given, int DX, int DY) {
  const QSize ImageSize = FImage.isNull() ? QSize() : FImage.deviceIndependentSize().toSize();
  const QRect Area = Given & QRect(QPoint(0, 0), ImageSize) & QRect(QPoint(0, 0), FPaint->size());
  if (Area.isEmpty() || (DX == 0 && DY == 0)) return;
  const qreal Ratio = FImage.devicePixelRatio();
  const bool WholePixels = Ratio == std::round(Ratio);
  // A paint draws on the image right now; moving pixels under it is not sound.
  if (FInPaint || !WholePixels || std::abs(std::int64_t(DX)) >= Area.width() ||
      std::abs(std::int64_t(DY)) >= Area.height())
    return InvalidateRect(Area);
  const QRect Kept = Area & Area.translated(DX, DY);  // where the pixels that stay land
  const int Scale = int(Ratio);
  const QRect Source = Kept.translated(-DX, -DY);
  MovePixels(FImage, QRect(Source.topLeft() * Scale, Source.size() * Scale), DX * Scale, DY * Scale);
  const QRegion Pending = FInvalid & Area;
  FInvalid = (FInvalid - Area) + (Pending.translated(DX, DY) & Area) + (QRegion(Area) - Kept);
  FPaint->update(Area);
}
