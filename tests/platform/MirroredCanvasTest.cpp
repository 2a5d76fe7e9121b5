// The canvas on a mirrored target, at several pixel ratios: device pixel for
// device pixel the mirror of the unmirrored drawing, but for text, whose box
// is mirrored and whose glyphs read as they do unmirrored; clip bounds and
// the rectangles shown outside a paint stay logical.
#include <gtest/gtest.h>

#include <QImage>

#include <climits>
#include <string>
#include <vector>

#include "Graphics.h"
#include "MirrorScene.h"

namespace {

const QRgb Marker = qRgb(1, 2, 3);

// A backing image as a window makes it (its device size rounded), drawn
// mirrored about MirroredWidth unless that is -1.
class TMirrorTarget : public TCanvasTarget {
public:
  TMirrorTarget(int W, int H, qreal Ratio, int Mirrored) : FMirrored(Mirrored) {
    Img = QImage((QSizeF(W, H) * Ratio).toSize(), QImage::Format_RGB32);
    Img.setDevicePixelRatio(Ratio);
    Img.fill(Marker);
  }
  QImage* Image() override { return &Img; }
  void Flushed(const TRect& R) override { FlushedRects.push_back(R); }
  int MirroredWidth() override { return FMirrored; }

  QImage Img;
  std::vector<TRect> FlushedRects;

private:
  int FMirrored;
};

struct TScreenCase {
  qreal Ratio;
  int Width;
  friend void PrintTo(const TScreenCase& C, std::ostream* OS) { *OS << C.Ratio << "x" << C.Width; }
};

constexpr int Height = 70;

class MirroredCanvasTest : public ::testing::TestWithParam<TScreenCase> {
protected:
  QImage Painted(bool Mirrored, bool TextsAsBoxes, std::vector<TSceneText>* Texts = nullptr) {
    const TScreenCase& C = GetParam();
    TMirrorTarget Target(C.Width, Height, C.Ratio, Mirrored ? C.Width : -1);
    TCanvas Canvas;
    Canvas.BeginDraw(&Target, nullptr, true);
    const std::vector<TSceneText> Drawn = PaintScene(Canvas, C.Width, Height, TextsAsBoxes);
    Canvas.EndDraw();
    if (Texts) *Texts = Drawn;
    return Target.Img;
  }
  bool AxisOnDevicePixel() const {
    const qreal DeviceWidth = GetParam().Ratio * GetParam().Width;
    return DeviceWidth == std::round(DeviceWidth);
  }
};

TEST_P(MirroredCanvasTest, EveryDevicePixelIsTheUnmirroredOneTurnedRound) {
  const QImage Plain = Painted(false, true);
  const QImage Mirrored = Painted(true, true);
  EXPECT_EQ(PixelsDifferingOutside(Mirrored, Plain.mirrored(true, false), {}), 0);
}

// Glyphs read left to right in their mirrored boxes, so they differ from the
// mirror of the unmirrored ones there and nowhere else.
TEST_P(MirroredCanvasTest, TextsDifferFromTheMirrorOnlyInTheirBoxes) {
  std::vector<TSceneText> Texts;
  const QImage Plain = Painted(false, false, &Texts);
  const QImage Mirrored = Painted(true, false);
  const QImage Turned = Plain.mirrored(true, false);
  std::vector<QRect> Boxes;
  const int W = GetParam().Width;
  for (const TSceneText& T : Texts)
    Boxes.push_back(DeviceAround(Rect(W - T.Box.Right, T.Box.Top, W - T.Box.Left, T.Box.Bottom), GetParam().Ratio));
  EXPECT_EQ(PixelsDifferingOutside(Mirrored, Turned, Boxes), 0);
  EXPECT_GT(PixelsDifferingOutside(Mirrored, Turned, {}), 0) << "the glyphs are not mirrored";
}

// A text drawn at logical X shows exactly as the same text drawn unmirrored
// at the left edge of its mirrored box (where that edge is a whole device
// pixel): its logical left edge is the right one on the screen, so a text
// drawn from the left edge ends at the right.
TEST_P(MirroredCanvasTest, AMirroredTextIsTheSameTextAtItsBoxsMirroredPlace) {
  const TScreenCase& C = GetParam();
  for (const int X : {0, 7, C.Width - 30}) {
    SCOPED_TRACE(X);
    TMirrorTarget Mirrored(C.Width, 20, C.Ratio, C.Width), Plain(C.Width, 20, C.Ratio, -1);
    TCanvas Canvas;
    Canvas.Font().SetColor(clBlack);
    const std::string S = "Left gM 12";
    const int Advance = Canvas.TextWidth(S);
    Canvas.BeginDraw(&Mirrored, nullptr, true);
    Canvas.TextRect(Rect(X, 0, C.Width, 20), X, 3, S);
    Canvas.EndDraw();
    Canvas.BeginDraw(&Plain, nullptr, true);
    Canvas.TextRect(Rect(0, 0, C.Width - X, 20), C.Width - X - Advance, 3, S);
    Canvas.EndDraw();
    if (AxisOnDevicePixel()) {
      EXPECT_EQ(PixelsDifferingOutside(Mirrored.Img, Plain.Img, {}), 0);
    }
    int Rightmost = -1;
    for (int DY = 0; DY < Mirrored.Img.height(); ++DY)
      for (int DX = 0; DX < Mirrored.Img.width(); ++DX)
        if (Mirrored.Img.pixel(DX, DY) != Marker) Rightmost = std::max(Rightmost, DX);
    EXPECT_LE(Rightmost, int(std::ceil((C.Width - X) * C.Ratio))) << "the text's logical left edge is its right one";
    EXPECT_GE(Rightmost, int((C.Width - X - 3) * C.Ratio)) << "and the text reaches it";
  }
}

INSTANTIATE_TEST_SUITE_P(MirroredRatios, MirroredCanvasTest,
                         ::testing::Values(TScreenCase{1, 120}, TScreenCase{1, 121}, TScreenCase{2, 121},
                                           TScreenCase{1.5, 120}, TScreenCase{1.5, 121}, TScreenCase{1.25, 123},
                                           TScreenCase{3, 97}),
                         [](const auto& Info) {
                           std::string Name = std::to_string(int(Info.param.Ratio * 100)) + "percent" +
                                              std::to_string(Info.param.Width) + "wide";
                           return Name;
                         });

// The canvas speaks logically in every answer: what it can reach, and what
// it reports drawn outside a paint.
TEST(MirroredCanvas, ClipBoundsAndShownRectanglesStayLogical) {
  TMirrorTarget Target(40, 20, 1, 40);
  TCanvas Canvas;
  Canvas.BeginDraw(&Target, nullptr, false);
  EXPECT_EQ(Canvas.ClipRect(), Rect(0, 0, 40, 20));
  Canvas.SetClipRegion(TRegion(Rect(-5, 3, 12, 9)));
  EXPECT_EQ(Canvas.ClipRect(), Rect(0, 3, 12, 9));
  Canvas.RemoveClip();
  Canvas.Brush().SetColor(clBlue);
  Canvas.FillRect(2, 4, 10, 6);
  EXPECT_EQ(Target.FlushedRects, std::vector<TRect>{Rect(2, 4, 10, 6)});
  EXPECT_EQ(Target.Img.pixel(37, 4), qRgb(0, 0, 255)) << "logical 2 .. 9 shows at 30 .. 37";
  EXPECT_EQ(Target.Img.pixel(30, 5), qRgb(0, 0, 255));
  EXPECT_EQ(Target.Img.pixel(38, 4), Marker);
  EXPECT_EQ(Target.Img.pixel(29, 4), Marker);
  const TRegion System(Rect(30, 0, 40, 20));
  Canvas.BeginDraw(&Target, &System, true);
  EXPECT_EQ(Canvas.ClipRect(), Rect(30, 0, 40, 20));
  Canvas.FillRect(0, 0, 40, 20);
  Canvas.EndDraw();
  EXPECT_EQ(Target.Img.pixel(0, 10), qRgb(0, 0, 255)) << "the paint's clip is logical too";
  EXPECT_EQ(Target.Img.pixel(10, 10), Marker);
  Canvas.EndDraw();
}

// A client wider than the image: the image shows the logical pixels that
// land at the left of the screen, the rightmost ones.
TEST(MirroredCanvas, AClientWiderThanItsImageShowsItsRightmostPixels) {
  TMirrorTarget Target(100, 10, 2, 10000);
  TCanvas Canvas;
  Canvas.BeginDraw(&Target, nullptr, true);
  EXPECT_EQ(Canvas.ClipRect(), Rect(9900, 0, 10000, 10));
  Canvas.Brush().SetColor(clBlue);
  Canvas.FillRect(9950, 0, 10001, 10);
  Canvas.Brush().SetColor(clRed);
  Canvas.FillRect(0, 0, 9900, 10);
  Canvas.EndDraw();
  EXPECT_EQ(Target.Img.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(Target.Img.pixel(99, 19), qRgb(0, 0, 255));
  EXPECT_EQ(Target.Img.pixel(100, 0), Marker);
  EXPECT_EQ(Target.Img.pixel(199, 19), Marker);
}

// Mirroring about the far ends of the int range moves nothing out of it:
// the image keeps its pixels (beyond the range coordinates are clamped to,
// nothing reaches a client that wide) and nothing overflows.
TEST(MirroredCanvas, ExtremeWidthsAndCoordinatesDrawSafely) {
  for (const int Width : {0, 1, 1 << 29, (1 << 29) + 50, INT_MAX - 1, INT_MAX}) {
    SCOPED_TRACE(Width);
    TMirrorTarget Target(50, 10, 1.5, Width);
    TCanvas Canvas;
    Canvas.BeginDraw(&Target, nullptr, true);
    EXPECT_EQ(Canvas.ClipRect(), Rect(Width - 50, 0, Width, 10));
    Canvas.Brush().SetColor(clBlue);
    Canvas.Pen().SetWidth(3);
    Canvas.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    Canvas.Rectangle(INT_MIN, 0, INT_MAX, 10);
    Canvas.MoveTo(INT_MIN, 5);
    Canvas.LineTo(INT_MAX, 5);
    Canvas.SetClipRegion(TRegion(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)));
    Canvas.TextOut(INT_MIN, 0, "x");
    Canvas.TextOut(INT_MAX, 0, "x");
    Canvas.TextRect(Rect(INT_MIN, 0, INT_MAX, 10), INT_MAX - 3, 0, "text");
    Canvas.EndDraw();
    EXPECT_EQ(Target.Img.pixel(20, 11) == qRgb(0, 0, 255), Width <= (1 << 29)) << "the brush inside the outline";
  }
}

}  // namespace
