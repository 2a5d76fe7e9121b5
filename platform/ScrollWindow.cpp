// Scrolling a custom-drawn window's pixels: the backing image moves within
// a rectangle, the pending invalid area moves with it, Qt moves the pixels
// it shows alike, and only what comes into view is painted.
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

// A mirrored window moves its pixels the other way, within the mirror of
// the area; what is invalid stays logical and moves as given.
void TPaintHost::ScrollRect(const QRect& Given, int DX, int DY) {
  QImage& Image = CurrentImage();
  const QSize ImageSize = Image.isNull() ? QSize() : Image.deviceIndependentSize().toSize();
  const QRect Client(QPoint(0, 0), QSize(FCustom->ClientWidth(), FPaint->height()));
  const QRect Area = Given & ImageArea(ImageSize, FImageAxis) & Client;
  if (Area.isEmpty() || (DX == 0 && DY == 0)) return;
  const qreal Ratio = Image.devicePixelRatio();
  const bool WholePixels = Ratio == std::round(Ratio);
  // A paint draws on the image right now; moving pixels under it is not sound.
  if (FInPaint || !WholePixels || std::abs(std::int64_t(DX)) >= Area.width() ||
      std::abs(std::int64_t(DY)) >= Area.height())
    return InvalidateRect(Area);
  const QRect Kept = Area & Area.translated(DX, DY);  // where the pixels that stay land
  const QRect Shown = ShownRect(Area);
  const int ShownDX = FImageAxis < 0 ? DX : -DX;
  const int Scale = int(Ratio);
  const QRect Source = ShownRect(Kept).translated(-ShownDX, -DY);
  MovePixels(Image, QRect(Source.topLeft() * Scale, Source.size() * Scale), ShownDX * Scale, DY * Scale);
  const QRegion Pending = FInvalid & Area;
  FInvalid = (FInvalid - Area) + (Pending.translated(DX, DY) & Area) + (QRegion(Area) - Kept);
  ScrollShownPixels(Area, Shown, ShownDX, DY);
}

namespace {

// A child window's pixels lie over the area but do not move with it.
bool ChildShownIn(const QWidget* Client, const QRect& Area) {
  for (const QObject* O : Client->children()) {
    auto* Child = qobject_cast<const QWidget*>(O);
    if (Child && Child->isVisible() && Child->geometry().intersects(Area)) return true;
  }
  return false;
}

}  // namespace

// Qt moves the pixels it shows the same way, in its backing store, and asks
// for a paint of what comes into view (all of the area when it holds pixels
// still to be drawn, such as those under a child just hidden). What is
// invalid here is painted as well, and the caret's place before and after:
// its inverted pixels are Qt's, not the image's. Shown is Area as the
// client widget shows it, DX the move it sees.
void TPaintHost::ScrollShownPixels(const QRect& Area, const QRect& Shown, int DX, int DY) {
  if (ChildShownIn(FPaint, Shown)) return FPaint->update(Shown);
  FPaint->scroll(DX, DY, Shown);
  const QRect Caret = ShownRect(CaretRectOf(FCustom));
  const QRect CaretMoved = (Caret & Shown.translated(-DX, -DY)).translated(DX, DY);  // moved only within the area
  FPaint->update(ShownRegion(FInvalid & Area) + (Caret & Shown) + (CaretMoved & Shown));
}
