// Reading a grid's pixels back from its client widget, and drawing what a
// piece of it should look like on a canvas of its own for comparison.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <string>

#include "Graphics.h"
#include "Types.h"

// A colour as $00BBGGRR, read from one pixel.
inline TColor PixelAt(const QImage& Img, int X, int Y) {
  const QColor Q(Img.pixel(X, Y));
  return TColor(Q.red()) | TColor(Q.green()) << 8 | TColor(Q.blue()) << 16;
}

// "(X, Y)", built without the string concatenations GCC 12 warns about wrongly.
inline std::string PointName(int X, int Y) {
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "(%d, %d)", X, Y);
  return Buf;
}

inline std::string ColorName(TColor C) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "$%06X", unsigned(C & 0xFFFFFF));
  return Buf;
}

// The pixel at (X, Y) has the colour Expected resolves to, channel by channel.
inline ::testing::AssertionResult PixelIs(const QImage& Img, int X, int Y, TColor Expected) {
  const TColor Want = ColorToRGB(Expected);
  const QColor Got(Img.pixel(X, Y));
  if (Got.red() == GetRValue(Want) && Got.green() == GetGValue(Want) && Got.blue() == GetBValue(Want))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << X << ", " << Y << ") is " << ColorName(PixelAt(Img, X, Y))
                                       << ", expected " << ColorName(Want);
}

// Every pixel of R (Right and Bottom exclusive) has the colour Expected.
inline ::testing::AssertionResult AreaIs(const QImage& Img, const TRect& R, TColor Expected) {
  const TColor Want = ColorToRGB(Expected);
  int Wrong = 0;
  std::string First;
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X)
      if (PixelAt(Img, X, Y) != Want && Wrong++ == 0)
        First = PointName(X, Y) + " is " + ColorName(PixelAt(Img, X, Y));
  if (Wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Wrong << " pixels of " << ToString(R) << " are not " << ColorName(Want)
                                       << "; first " << First;
}

// How many pixels of R have the colour C.
inline int CountColor(const QImage& Img, const TRect& R, TColor C) {
  const TColor Want = ColorToRGB(C);
  int N = 0;
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X)
      if (PixelAt(Img, X, Y) == Want) ++N;
  return N;
}

// The pixels of R are the same in both images.
inline ::testing::AssertionResult SameArea(const QImage& Got, const QImage& Want, const TRect& R) {
  int Wrong = 0;
  std::string First;
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X)
      if (PixelAt(Got, X, Y) != PixelAt(Want, X, Y) && Wrong++ == 0)
        First = PointName(X, Y) + " is " + ColorName(PixelAt(Got, X, Y)) + ", expected " +
                ColorName(PixelAt(Want, X, Y));
  if (Wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Wrong << " pixels of " << ToString(R) << " differ; first " << First;
}

// An image of a given size to draw the expected look of a part of the grid
// on, with the platform's own canvas.
class TReferenceImage : public TCanvasTarget {
public:
  TReferenceImage(int W, int H, TColor Background) : FImg(W, H, QImage::Format_RGB32) {
    FImg.fill(QColor(GetRValue(ColorToRGB(Background)), GetGValue(ColorToRGB(Background)),
                     GetBValue(ColorToRGB(Background))));
    Canvas.BeginDraw(this, nullptr, false);
  }
  ~TReferenceImage() override { Canvas.EndDraw(); }

  QImage* Image() override { return &FImg; }
  void Flushed(const TRect&) override {}

  // S in Font at (X, Y), clipped to Clip, as the grid's text output draws it.
  void Text(const TFont& Font, TColor Color, const TRect& Clip, int X, int Y, const std::string& S) {
    Canvas.Font().Assign(&Font);
    Canvas.Font().SetColor(Color);
    Canvas.Brush().SetStyle(bsClear);
    Canvas.TextRect(Clip, X, Y, S);
  }
  const QImage& Img() const { return FImg; }

  TCanvas Canvas;

private:
  QImage FImg;
};

// Text width and line height in a font, measured as the grid measures them.
inline int WidthIn(const TFont& Font, const std::string& S) {
  TCanvas C;
  C.Font().Assign(&Font);
  return C.TextWidth(S);
}

inline int LineHeightIn(const TFont& Font) {
  TCanvas C;
  C.Font().Assign(&Font);
  return C.TextHeight("gM");
}

// The two regions cover the same pixels.
inline bool SameRegion(const TRegion& A, const TRegion& B) { return TRegion::Xor(A, B).IsEmpty(); }
