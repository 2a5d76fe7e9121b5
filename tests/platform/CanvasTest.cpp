// The canvas read back from the pixels of a real QImage: GDI's fill, outline,
// line and text rules, clip regions and the drawing sessions the windows use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <functional>
#include <string>
#include <vector>

#include "Graphics.h"

namespace {

// Fills every fresh image and differs from the pen, brush and text colours used here, so a pixel
// counts as drawn once it no longer equals this. Map and ChangedBox both depend on that.
const QRgb Marker = qRgb(1, 2, 3);  // the untouched background
const TColor PenColor = clRed;
const TColor BrushColor = clBlue;
// These two are how PenColor and BrushColor read back from the image. Change a colour and its
// readback value together, or Map shows '?' where it should show 'P' or 'B'.
const QRgb PenRgb = qRgb(255, 0, 0);
const QRgb BrushRgb = qRgb(0, 0, 255);

// A backing image as a window would hand it to its canvas.
class TImageTarget : public TCanvasTarget {
public:
  explicit TImageTarget(int W = 20, int H = 20, qreal Ratio = 1) { Reset(W, H, Ratio); }

  // W and H are logical sizes; the image holds W * Ratio by H * Ratio pixels, so 10 x 10 at ratio
  // 2 stores 20 x 20. The fill is needed because a new QImage starts with undefined contents.
  void Reset(int W, int H, qreal Ratio = 1) {
    Img = QImage(int(W * Ratio), int(H * Ratio), QImage::Format_ARGB32_Premultiplied);
    Img.setDevicePixelRatio(Ratio);
    Img.fill(Marker);
  }
  // The pointer stays the same across Reset, which assigns a new image to the same member, but the
  // size and the pixels behind it change.
  QImage* Image() override { return &Img; }
  void Flushed(const TRect& R) override { FlushedRects.push_back(R); }

  // X and Y are stored pixels, not logical ones, which matters once the ratio is not 1. Alpha is
  // forced to opaque so that comparisons depend on the colour alone.
  QRgb At(int X, int Y) const { return Img.pixel(X, Y) | 0xFF000000u; }
  bool Changed(int X, int Y) const { return At(X, Y) != Marker; }

  QImage Img;
  std::vector<TRect> FlushedRects;
};

// The image as rows of characters: '.' untouched, 'P' pen, 'B' brush, '?' anything else.
std::string Map(const TImageTarget& T) {
  // One line per pixel row, top row first, each ended by a newline. Comparing whole pictures as
  // strings catches stray pixels anywhere and makes a failed comparison readable.
  std::string S;
  for (int Y = 0; Y < T.Img.height(); ++Y) {
    for (int X = 0; X < T.Img.width(); ++X) {
      const QRgb C = T.At(X, Y);
      S += C == Marker ? '.' : C == PenRgb ? 'P' : C == BrushRgb ? 'B' : '?';
    }
    S += '\n';
  }
  return S;
}

// Builds the expected picture in the format of Map. W and H must be the stored pixel size of the
// target, or the strings differ whatever was drawn.
std::string MapOf(int W, int H, const std::function<char(int, int)>& Expected) {
  std::string S;
  for (int Y = 0; Y < H; ++Y) {
    for (int X = 0; X < W; ++X) S += Expected(X, Y);
    S += '\n';
  }
  return S;
}

// Both ends are included, while rectangles exclude Right and Bottom; callers therefore pass Right
// - 1 and Bottom - 1. A range with Lo above Hi contains nothing, which the outline test uses for
// thin frames.
bool In(int V, int Lo, int Hi) { return V >= Lo && V <= Hi; }

// A canvas drawing inside a paint of the whole target.
class CanvasPixels : public ::testing::Test {
protected:
  void SetUp() override {
    Canvas.Pen().SetColor(PenColor);
    Canvas.Brush().SetColor(BrushColor);
    // No system clip, and true for a paint: the whole image may be drawn on and Flushed is not
    // called.
    Canvas.BeginDraw(&Target, nullptr, true);
  }
  void TearDown() override {
    // Drawn has usually closed the session already; this closes one left open, for example when a
    // failed assertion leaves a test early.
    if (Canvas.Drawing()) Canvas.EndDraw();
  }
  // Draws on a fresh image of another size from here on.
  void Restart(int W, int H) {
    // The session ends before its image is replaced. Pen and brush settings live in the canvas and
    // carry over, so the blue brush from SetUp still applies after a restart.
    Canvas.EndDraw();
    Target.Reset(W, H);
    Canvas.BeginDraw(&Target, nullptr, true);
  }
  std::string Drawn() {
    // Closes the session before reading the pixels. A test that wants to draw again afterwards
    // must call BeginDraw itself.
    Canvas.EndDraw();
    return Map(Target);
  }

  TImageTarget Target;
  TCanvas Canvas;
};

// ---------------------------------------------------------------------------
// FillRect

struct TFillCase {
  const char* Name;
  // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const TFillCase& C, std::ostream* OS) { *OS << C.Name; }
  TRect R;
  bool ClearBrush;
};

class FillRectCases : public CanvasPixels, public ::testing::WithParamInterface<TFillCase> {};

TEST_P(FillRectCases, CoversLeftToRightMinusOneAndTopToBottomMinusOne) {
  const TFillCase& C = GetParam();
  if (C.ClearBrush) Canvas.Brush().SetStyle(bsClear);
  Canvas.FillRect(C.R);
  // Empty and inverted rectangles fill nothing: {9, 9, 4, 4} is not turned round, unlike in
  // Rectangle. For {3, 4, 9, 7} the blue pixels are columns 3 to 8 and rows 4 to 6.
  const bool Draws = !C.ClearBrush && C.R.Right > C.R.Left && C.R.Bottom > C.R.Top;
  EXPECT_EQ(Drawn(), MapOf(20, 20, [&](int X, int Y) {
              return Draws && In(X, C.R.Left, C.R.Right - 1) && In(Y, C.R.Top, C.R.Bottom - 1) ? 'B' : '.';
            }));
}

// In the Huge case Right - Left is 4,000,000,000, more than a 32-bit int holds, yet the whole
// image must come out blue. PastTheEdges checks cutting at the left, top and bottom edges.
INSTANTIATE_TEST_SUITE_P(
    Rects, FillRectCases,
    ::testing::Values(TFillCase{"Inside", {3, 4, 9, 7}, false}, TFillCase{"OnePixel", {5, 5, 6, 6}, false},
                      TFillCase{"PastTheEdges", {-5, -3, 4, 25}, false}, TFillCase{"Empty", {5, 5, 5, 9}, false},
                      TFillCase{"Inverted", {9, 9, 4, 4}, false}, TFillCase{"ClearBrush", {3, 3, 9, 9}, true},
                      TFillCase{"Huge", {-2000000000, -2000000000, 2000000000, 2000000000}, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(CanvasPixels, SystemColoursResolveThroughThePalette) {
  Canvas.Brush().SetColor(clBtnFace);
  Canvas.FillRect(0, 0, 1, 1);
  Canvas.EndDraw();
  // The expected colour is read from the palette at run time, so the test does not depend on the
  // desktop theme. The alpha is set to match what At returns.
  EXPECT_EQ(Target.At(0, 0), QApplication::palette().color(QPalette::Active, QPalette::Button).rgb() | 0xFF000000u);
}

// ---------------------------------------------------------------------------
// Rectangle

struct TRectangleCase {
  const char* Name;
  friend void PrintTo(const TRectangleCase& C, std::ostream* OS) { *OS << C.Name; }
  TRect R;
  int PenWidth;
  bool ClearBrush;
};

class RectangleCases : public CanvasPixels, public ::testing::WithParamInterface<TRectangleCase> {};

// Every pixel of the image is checked: the outline band of each edge line is
// [line - (w-1)/2, line + (w-1)/2], the brush fills only what the pen leaves
// inside, nothing outside changes.
TEST_P(RectangleCases, OutlineBandInsideAndOutsideExact) {
  const TRectangleCase& C = GetParam();
  Canvas.Pen().SetWidth(C.PenWidth);
  if (C.ClearBrush) Canvas.Brush().SetStyle(bsClear);
  Canvas.Rectangle(C.R);
  // Half is 0 for a pen of 1 and 1 for a pen of 3. With {4, 5, 15, 13} and pen 3, the edge lines
  // are columns 4 and 14 and rows 5 and 12; ink covers columns 3 to 15 and rows 4 to 13, and the
  // brush columns 6 to 12 and rows 7 to 10.
  const int Half = (C.PenWidth - 1) / 2;
  const int L = C.R.Left, T = C.R.Top, R = C.R.Right - 1, B = C.R.Bottom - 1;
  EXPECT_EQ(Drawn(), MapOf(20, 20, [&](int X, int Y) {
              const bool InOuter = In(X, L - Half, R + Half) && In(Y, T - Half, B + Half);
              // When the frame is too thin for an inside, the range runs backwards and In is
              // false. {6, 6, 9, 9} with pen 3 gives columns 8 to 6, so everything from 5 to 9 is
              // pen.
              const bool InInner = In(X, L + Half + 1, R - Half - 1) && In(Y, T + Half + 1, B - Half - 1);
              if (InOuter && !InInner) return 'P';
              if (InInner && !C.ClearBrush) return 'B';
              return '.';
            }));
}

// The narrow cases step through the smallest frames: at width 1 both side lines share column 7, at
// width 2 they touch, and at width 3 only column 8 is left for the brush. In CutByTheImage the top
// and bottom lines fall outside the image, leaving columns 0 to 3 blue and 4 to 6 red.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RectangleCases,
    ::testing::Values(TRectangleCase{"Pen1", {4, 5, 15, 13}, 1, false},
                      TRectangleCase{"Pen1ClearBrush", {4, 5, 15, 13}, 1, true},
                      TRectangleCase{"Pen3", {4, 5, 15, 13}, 3, false},
                      TRectangleCase{"Pen3ClearBrush", {4, 5, 15, 13}, 3, true},
                      TRectangleCase{"Pen3Small", {6, 6, 11, 11}, 3, false},
                      TRectangleCase{"Pen3FrameThinnerThanPen", {6, 6, 9, 9}, 3, false},
                      TRectangleCase{"Width1", {7, 3, 8, 12}, 1, false},
                      TRectangleCase{"Width2", {7, 3, 9, 12}, 1, false},
                      TRectangleCase{"Height1", {3, 7, 12, 8}, 1, false},
                      TRectangleCase{"Width3", {7, 3, 10, 12}, 1, false},
                      TRectangleCase{"CutByTheImage", {-3, -3, 6, 30}, 3, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The selection frame of the grid: a 3-pixel pen round F covers exactly the
// ring (F.L-1, F.T-1, F.R+1, F.B+1) xor (F.L+2, F.T+2, F.R-2, F.B-2).
TEST_F(CanvasPixels, ThreePixelFrameIsTheSelectionRing) {
  const TRect F{4, 4, 16, 14};
  Canvas.Pen().SetWidth(3);
  Canvas.Brush().SetStyle(bsClear);
  Canvas.Rectangle(F);
  // The inner rectangle lies wholly within the outer one, so xor leaves just the ring. For this F
  // that is (3, 3, 17, 15) without (6, 6, 14, 12), three pixels wide on each side.
  const TRegion Ring = TRegion::Xor(TRegion(Rect(F.Left - 1, F.Top - 1, F.Right + 1, F.Bottom + 1)),
                                    TRegion(Rect(F.Left + 2, F.Top + 2, F.Right - 2, F.Bottom - 2)));
  EXPECT_EQ(Drawn(), MapOf(20, 20, [&](int X, int Y) { return Ring.Contains(Point(X, Y)) ? 'P' : '.'; }));
}

TEST_F(CanvasPixels, InvertedRectangleDrawsItsNormalisedForm) {
  Canvas.Rectangle(12, 10, 3, 2);
  const std::string Inverted = Drawn();
  // Drawn closed the session, so the image is wiped and a new one begun; otherwise the second
  // picture would be painted over the first and could match it by accident.
  Target.Img.fill(Marker);
  Canvas.BeginDraw(&Target, nullptr, true);
  Canvas.Rectangle(3, 2, 12, 10);
  EXPECT_EQ(Inverted, Drawn());
  // Two blank pictures would also be equal, so this makes sure that an outline was drawn at all.
  EXPECT_NE(Inverted.find('P'), std::string::npos);
}

TEST_F(CanvasPixels, RectangleWithoutWidthOrWithClearPenAndBrushDrawsNothing) {
  // These two run while pen and brush are still solid: a rectangle without width or height has no
  // outline either, not even a single line.
  Canvas.Rectangle(5, 5, 5, 12);
  Canvas.Rectangle(5, 5, 12, 5);
  Canvas.Pen().SetStyle(psClear);
  Canvas.Brush().SetStyle(bsClear);
  Canvas.Rectangle(2, 2, 12, 12);
  EXPECT_EQ(Drawn(), MapOf(20, 20, [](int, int) { return '.'; }));
}

TEST_F(CanvasPixels, ClearPenFillsAllButTheRightAndBottomLines) {
  Canvas.Pen().SetStyle(psClear);
  Canvas.Rectangle(3, 4, 9, 8);
  // With a solid pen the outline would be columns 3 and 8 and rows 4 and 7. Without one the brush
  // takes over the left and top lines, but column 8 and row 7 stay untouched.
  EXPECT_EQ(Drawn(), MapOf(20, 20, [](int X, int Y) { return In(X, 3, 7) && In(Y, 4, 6) ? 'B' : '.'; }));
}

// One on, one off, from the top-left corner clockwise round the outline.
TEST_F(CanvasPixels, DottedOutlineAlternatesClockwiseFromTopLeft) {
  Restart(10, 8);
  Canvas.Pen().SetStyle(psDot);
  Canvas.Brush().SetStyle(bsClear);
  // The outline runs through columns 2 to 7 and rows 2 to 5, 16 pixels in all. Counting clockwise
  // from 0 at (2, 2), even steps are drawn: (6, 2) is step 4, the corner (7, 2) is step 5 and
  // stays blank, and (7, 3) is step 6. As 16 is even, the pattern also alternates where it closes.
  Canvas.Rectangle(2, 2, 8, 6);
  EXPECT_EQ(Drawn(),
            ".........."
            "\n.........."
            "\n..P.P.P..."
            "\n.......P.."
            "\n..P......."
            "\n...P.P.P.."
            "\n.........."
            "\n..........\n");
}

TEST_F(CanvasPixels, DottedOutlineGapsTakeASolidBrush) {
  Restart(10, 8);
  Canvas.Pen().SetStyle(psDot);
  // Same dots as with a clear brush, but the brush now reaches under the outline as well as the
  // inside, so the skipped outline pixels show blue.
  Canvas.Rectangle(2, 2, 8, 6);
  EXPECT_EQ(Drawn(),
            ".........."
            "\n.........."
            "\n..PBPBPB.."
            "\n..BBBBBP.."
            "\n..PBBBBB.."
            "\n..BPBPBP.."
            "\n.........."
            "\n..........\n");
}

TEST_F(CanvasPixels, WideDottedPenDrawsSolid) {
  Canvas.Pen().SetStyle(psDot);
  Canvas.Pen().SetWidth(3);
  Canvas.Brush().SetStyle(bsClear);
  Canvas.Rectangle(4, 4, 16, 16);
  EXPECT_EQ(Drawn(), MapOf(20, 20, [](int X, int Y) {
              return In(X, 3, 16) && In(Y, 3, 16) && !(In(X, 6, 13) && In(Y, 6, 13)) ? 'P' : '.';
            }));
}

// ---------------------------------------------------------------------------
// Lines

struct TLineCase {
  const char* Name;
  friend void PrintTo(const TLineCase& C, std::ostream* OS) { *OS << C.Name; }
  TPoint From, To;
  int Width;
  std::vector<TPoint> Pixels;  // every point drawn (each a Width x Width square)
};

class LineCases : public CanvasPixels, public ::testing::WithParamInterface<TLineCase> {};

TEST_P(LineCases, DrawsUpToButNotIncludingTheEnd) {
  const TLineCase& C = GetParam();
  Canvas.Pen().SetWidth(C.Width);
  Canvas.MoveTo(C.From.X, C.From.Y);
  Canvas.LineTo(C.To.X, C.To.Y);
  // The pen position moves to the end point even though that pixel is not drawn, and the next
  // LineTo starts there.
  EXPECT_EQ(Canvas.PenPos(), C.To);
  // Each listed point stands for a square, so a wide line reaches past its last point.
  // Width3Horizontal has points 4 to 11 and covers columns 3 to 12 and rows 7 to 9.
  const int Half = (C.Width - 1) / 2;
  EXPECT_EQ(Drawn(), MapOf(20, 20, [&](int X, int Y) {
              for (TPoint P : C.Pixels)
                if (In(X, P.X - Half, P.X + Half) && In(Y, P.Y - Half, P.Y + Half)) return 'P';
              return '.';
            }));
}

// N points from From onwards, From included. As lines leave out their end, N is the distance along
// the longer axis: from 3 to 9 gives six points, 3 to 8.
std::vector<TPoint> Run(TPoint From, int DX, int DY, int N) {
  std::vector<TPoint> Points;
  for (int I = 0; I < N; ++I) Points.push_back(Point(From.X + DX * I, From.Y + DY * I));
  return Points;
}

// The two slopes fix the rounding. ShallowSlope is at Y 2.5 in column 3 and lands on 3, so halves
// go down the image. SteepSlope is at X 2.33 in row 3 and stays on 2, then at 2.67 in row 4 and
// moves to 3.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineCases,
    ::testing::Values(
        TLineCase{"Right", {3, 5}, {9, 5}, 1, Run({3, 5}, 1, 0, 6)},
        TLineCase{"Left", {9, 5}, {3, 5}, 1, Run({9, 5}, -1, 0, 6)},
        TLineCase{"Down", {4, 2}, {4, 12}, 1, Run({4, 2}, 0, 1, 10)},
        TLineCase{"Up", {4, 12}, {4, 2}, 1, Run({4, 12}, 0, -1, 10)},
        TLineCase{"Diagonal", {2, 3}, {9, 10}, 1, Run({2, 3}, 1, 1, 7)},
        TLineCase{"AntiDiagonal", {12, 2}, {4, 10}, 1, Run({12, 2}, -1, 1, 8)},
        TLineCase{"ShallowSlope", {2, 2}, {8, 5}, 1, {{2, 2}, {3, 3}, {4, 3}, {5, 4}, {6, 4}, {7, 5}}},
        TLineCase{"SteepSlope", {2, 2}, {4, 8}, 1, {{2, 2}, {2, 3}, {3, 4}, {3, 5}, {3, 6}, {4, 7}}},
        TLineCase{"SamePoint", {5, 5}, {5, 5}, 1, {}},
        TLineCase{"Width3Horizontal", {4, 8}, {12, 8}, 3, Run({4, 8}, 1, 0, 8)},
        TLineCase{"Width3Vertical", {8, 14}, {8, 4}, 3, Run({8, 14}, 0, -1, 10)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The gutter's pointer glyph: three joined lines; each end point is drawn by
// the next line's start, so the outline closes without the first point twice.
TEST_F(CanvasPixels, JoinedLinesDrawEachPointOnce) {
  Canvas.MoveTo(6, 13);
  Canvas.LineTo(6, 5);
  Canvas.LineTo(14, 9);
  // A colour change between two LineTo calls keeps the pen position, so the third line starts at
  // the tip and recolours it as its own first pixel.
  Canvas.Pen().SetColor(BrushColor);
  Canvas.LineTo(6, 13);
  Canvas.EndDraw();
  for (int Y = 5; Y <= 13; ++Y) EXPECT_EQ(Target.At(6, Y), PenRgb) << "left edge at y " << Y;
  EXPECT_EQ(Target.At(14, 9), BrushRgb) << "the tip starts the light line";
  int Light = 0;
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 20; ++X) Light += Target.At(X, Y) == BrushRgb;
  // The line from (14, 9) to (6, 13) spans eight columns and leaves out its end, so it has eight
  // pixels. The corner (6, 13) keeps the red of the first line.
  EXPECT_EQ(Light, 8);
}

// Only the visible part is walked: these would take minutes pixel by pixel.
TEST_F(CanvasPixels, EndlessLinesDrawTheirVisiblePart) {
  // The two ends are 4,000,000,000 apart, which overflows a 32-bit int, so neither the length nor
  // a slope can be worked out in plain int arithmetic.
  Canvas.MoveTo(-2000000000, 4);
  Canvas.LineTo(2000000000, 4);
  Canvas.MoveTo(-2000000000, -2000000000);
  Canvas.LineTo(2000000000, 2000000000);
  Canvas.Pen().SetStyle(psDot);
  Canvas.Brush().SetStyle(bsClear);
  // All four edges of this rectangle lie far outside the image and the brush is clear, so it adds
  // no pixels; it is here to exercise the dotted outline walk at this size.
  Canvas.Rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
  Canvas.EndDraw();
  for (int X = 0; X < 20; ++X) EXPECT_EQ(Target.At(X, 4), PenRgb) << X;
  for (int I = 0; I < 20; ++I) EXPECT_EQ(Target.At(I, I), PenRgb) << I;
}

// ---------------------------------------------------------------------------
// Text

// The bounding box of the changed pixels; empty when none changed.
QRect ChangedBox(const TImageTarget& T) {
  // A default QRect is null, and uniting it with a first pixel gives just that pixel. Its right()
  // and bottom() are the last changed column and row, not one past them as in TRect.
  QRect Box;
  for (int Y = 0; Y < T.Img.height(); ++Y)
    for (int X = 0; X < T.Img.width(); ++X)
      if (T.Changed(X, Y)) Box |= QRect(X, Y, 1, 1);
  return Box;
}

TEST(CanvasText, TextStartsAtThePointAndFillsNoBackground) {
  TImageTarget Target(80, 40);
  TCanvas Canvas;
  Canvas.Font().SetColor(clBlack);
  Canvas.BeginDraw(&Target, nullptr, true);
  Canvas.TextOut(10, 6, "HM");
  Canvas.EndDraw();
  const QRect Box = ChangedBox(Target);
  ASSERT_FALSE(Box.isEmpty());
  // H has no left bearing to speak of and reaches the cap height from the baseline.
  EXPECT_TRUE(In(Box.left(), 10, 12)) << Box.left();
  EXPECT_TRUE(In(Box.top(), 6, 6 + Canvas.TextHeight("gM") / 2)) << Box.top();
  // The text line starts at row 6, so its last row is 6 + height - 1 and the comparison is strict.
  EXPECT_LT(Box.bottom(), 6 + Canvas.TextHeight("gM"));
  EXPECT_LE(Box.right(), 10 + Canvas.TextWidth("HM"));
  // Counts the pixels between and around the strokes within the glyph box. A text call that filled
  // its background would leave none.
  int Untouched = 0;
  for (int Y = Box.top(); Y <= Box.bottom(); ++Y)
    for (int X = Box.left(); X <= Box.right(); ++X) Untouched += !Target.Changed(X, Y);
  EXPECT_GT(Untouched, 0) << "the background inside the text box stays";
}

// Text may be antialiased, but none of it may leave its rectangle.
TEST(CanvasText, ClippedTextStaysInsideItsRectangle) {
  TImageTarget Target(120, 40);
  TCanvas Canvas;
  Canvas.Font().SetColor(clBlack);
  // Bold and italic make glyphs lean and spread beyond their advance widths, and the underline
  // follows the text past the right edge, so this style puts the clip under strain.
  Canvas.Font().SetStyle({fsBold, fsItalic, fsUnderline});
  const TRect Clip{20, 10, 60, 22};
  Canvas.BeginDraw(&Target, nullptr, true);
  // The start point (5, 4) lies left of and above the clip rectangle. It is not moved inside, so
  // glyphs are cut at the left and top as well as at the right.
  Canvas.TextRect(Clip, 5, 4, "Wide glyphs gMjÅ_ across the clip and far beyond it, WWWWWWWWWW");
  Canvas.EndDraw();
  int Inside = 0;
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 120; ++X) {
      if (!Target.Changed(X, Y)) continue;
      ASSERT_TRUE(Clip.Contains(Point(X, Y))) << "pixel (" << X << ", " << Y << ") outside " << ToString(Clip);
      ++Inside;
    }
  // Without this the test would pass if clipping removed the text altogether.
  EXPECT_GT(Inside, 20);
}

TEST(CanvasText, TextHonoursTheCanvasClipTooAndDrawsNothingOutsideBoth) {
  TImageTarget Target(120, 40);
  TCanvas Canvas;
  Canvas.Font().SetColor(clBlack);
  Canvas.BeginDraw(&Target, nullptr, true);
  // The clip starts at column 30 and the text rectangle below ends before 50, so the first text
  // may show in columns 30 to 49 only.
  Canvas.SetClipRegion(TRegion(Rect(30, 0, 120, 40)));
  Canvas.TextRect(Rect(0, 0, 50, 40), 2, 2, "MMMMMMMMMMMMMMMMMMMM");
  Canvas.TextOut(60, 20, "MMMMMMMMMM");
  Canvas.EndDraw();
  int Left = 0, Middle = 0, Beyond = 0;
  // Sorts the changed pixels into three areas. Left is outside the canvas clip; Middle is where
  // either text may show; Beyond is column 50 onwards above row 20, right of the first text's
  // rectangle and above the second text.
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 120; ++X)
      if (Target.Changed(X, Y)) (X < 30 ? Left : (X < 50 || Y >= 20 ? Middle : Beyond))++;
  EXPECT_EQ(Left, 0);
  EXPECT_EQ(Beyond, 0);
  EXPECT_GT(Middle, 0);
}

TEST(CanvasText, MeasuresInTheCanvasFont) {
  TCanvas Canvas;  // no target: measuring still works
  EXPECT_EQ(Canvas.TextWidth(""), 0);
  const int H = Canvas.TextHeight("gM");
  EXPECT_TRUE(In(H, 12, 17)) << H;  // a 12-pixel font: ascent + descent
  // The height belongs to the font and not to the characters, so an empty string is as high as any
  // other.
  EXPECT_EQ(Canvas.TextHeight(""), H);
  const int One = Canvas.TextWidth("M");
  EXPECT_GT(One, 0);
  EXPECT_GT(Canvas.TextWidth("MM"), One);
  EXPECT_GT(Canvas.TextWidth("MMMMMMMMMM"), 9 * One);
  // '&' is a character like any other, a tab one character wide, not a tab stop.
  EXPECT_GT(Canvas.TextWidth("&"), 0);
  // An '&' pair must not collapse into one character as it does in menu and label text.
  EXPECT_GT(Canvas.TextWidth("a&&b"), Canvas.TextWidth("a&b"));
  EXPECT_LT(Canvas.TextWidth("a\tb"), Canvas.TextWidth("a") + Canvas.TextWidth("b") + One);

  // The cache follows every change of the font.
  Canvas.Font().SetHeight(-24);
  EXPECT_GT(Canvas.TextHeight("gM"), H * 3 / 2);
  EXPECT_GT(Canvas.TextWidth("M"), One * 3 / 2);
  Canvas.Font().SetStyle({fsBold});
  const int Bold = Canvas.TextWidth("MMMMMMMMMM");
  Canvas.Font().SetStyle({});
  EXPECT_GT(Bold, Canvas.TextWidth("MMMMMMMMMM"));
  Canvas.Font().SetName("DejaVu Sans Mono");
  // Narrow and wide letters are equally wide only in a fixed-pitch font, which proves that the
  // name change took effect. It needs this font, or another fixed-pitch one in its place, on the
  // machine.
  EXPECT_EQ(Canvas.TextWidth("iiii"), Canvas.TextWidth("MMMM"));
}

TEST(CanvasText, InvalidUtf8DrawsAsReplacementCharacters) {
  TImageTarget Target(120, 30);
  TCanvas Canvas;
  const std::string Replacement = "\xEF\xBF\xBD";
  // Replacement is the UTF-8 form of U+FFFD. Equal widths show that a stray byte, and a lead byte
  // cut off by the end of the string, each count as one such character.
  EXPECT_EQ(Canvas.TextWidth("\xFF"), Canvas.TextWidth(Replacement));
  EXPECT_EQ(Canvas.TextWidth("a\xC3"), Canvas.TextWidth("a" + Replacement));
  // The length is given because the constructor would otherwise stop at the null byte. That byte
  // measures as wide as a space and does not end the text.
  EXPECT_EQ(Canvas.TextWidth(std::string("x\0y", 3)), Canvas.TextWidth("x y"));
  Canvas.BeginDraw(&Target, nullptr, true);
  // In order: an overlong form, an encoded surrogate, a five-byte form, a three-byte sequence cut
  // short, and continuation bytes without a lead. They are drawn on top of each other, so the
  // check below shows only that something was drawn.
  for (const std::string& Bad : {std::string("\xC0\x80"), std::string("\xED\xA0\x80"), std::string("\xF8\x88\x80\x80\x80"),
                                 std::string("ok\xE2\x82"), std::string("\x80\x80\x80")})
    Canvas.TextRect(Rect(0, 0, 120, 30), 1, 1, Bad);
  Canvas.EndDraw();
  EXPECT_FALSE(ChangedBox(Target).isEmpty());
}

// ---------------------------------------------------------------------------
// Clipping

TEST_F(CanvasPixels, XorRingClipLetsOnlyTheRingChange) {
  const TRegion Ring = TRegion::Xor(TRegion(Rect(2, 3, 18, 17)), TRegion(Rect(6, 7, 13, 12)));
  Canvas.SetClipRegion(Ring);
  EXPECT_TRUE(Canvas.HasClip());
  // The fill covers the whole image, so the shape in the picture comes from the clip alone.
  Canvas.FillRect(0, 0, 20, 20);
  EXPECT_EQ(Drawn(), MapOf(20, 20, [](int X, int Y) {
              const bool Outer = In(X, 2, 17) && In(Y, 3, 16), Inner = In(X, 6, 12) && In(Y, 7, 11);
              return Outer && !Inner ? 'B' : '.';
            }));
}

TEST_F(CanvasPixels, DifferenceClipKeepsTheHoleAndRemoveClipReleasesIt) {
  Canvas.SetClipRegion(TRegion::Difference(TRegion(Rect(0, 0, 10, 20)), TRegion(Rect(3, 3, 8, 8))));
  Canvas.FillRect(0, 0, 20, 20);
  Canvas.RemoveClip();
  EXPECT_FALSE(Canvas.HasClip());
  Canvas.Brush().SetColor(PenColor);
  // Columns 15 to 19 lie outside the region just removed, so red there proves the clip is gone.
  // The hole at 3 to 7 stays untouched because nothing is drawn over it again.
  Canvas.FillRect(15, 0, 20, 20);
  EXPECT_EQ(Drawn(), MapOf(20, 20, [](int X, int Y) {
              if (X >= 15) return 'P';
              return X < 10 && !(In(X, 3, 7) && In(Y, 3, 7)) ? 'B' : '.';
            }));
}

TEST(CanvasClip, SelectedClipIsAlwaysWithinTheSystemClip) {
  TImageTarget Target;
  TCanvas Canvas;
  Canvas.Brush().SetColor(BrushColor);
  const TRegion System(Rect(0, 0, 10, 20));
  Canvas.BeginDraw(&Target, &System, true);
  Canvas.SetClipRegion(TRegion(Rect(5, 5, 20, 20)));
  // Only columns 5 to 9 and rows 5 to 19 lie in both the system clip and the selected clip, so
  // only they turn blue.
  Canvas.FillRect(0, 0, 20, 20);
  Canvas.RemoveClip();
  Canvas.Brush().SetColor(PenColor);
  Canvas.FillRect(0, 0, 20, 2);  // the system clip holds without a selected clip
  Canvas.EndDraw();
  EXPECT_EQ(Map(Target), MapOf(20, 20, [](int X, int Y) {
              if (X >= 10) return '.';
              if (Y < 2) return 'P';
              return X >= 5 && Y >= 5 ? 'B' : '.';
            }));
  EXPECT_TRUE(Target.FlushedRects.empty()) << "a paint shows its image itself";
}

TEST(CanvasClip, EmptyClipDrawsNothing) {
  TImageTarget Target;
  TCanvas Canvas;
  Canvas.BeginDraw(&Target, nullptr, true);
  // An empty region is still a clip and blocks all drawing; it does not mean the same as having no
  // clip.
  Canvas.SetClipRegion(TRegion());
  Canvas.FillRect(0, 0, 20, 20);
  Canvas.Rectangle(0, 0, 20, 20);
  Canvas.LineTo(19, 19);
  Canvas.TextOut(0, 0, "MMMM");
  Canvas.EndDraw();
  EXPECT_TRUE(ChangedBox(Target).isEmpty());
}

// ---------------------------------------------------------------------------
// Sessions

TEST(CanvasSession, ClipDoesNotOutliveItsSession) {
  TImageTarget Target;
  TCanvas Canvas;
  Canvas.BeginDraw(&Target, nullptr, true);
  // One pixel is all this clip allows, so if it leaked into the next session the far corner
  // checked at the end would stay untouched.
  Canvas.SetClipRegion(TRegion(Rect(0, 0, 1, 1)));
  Canvas.EndDraw();  // a paint left its clip behind
  EXPECT_FALSE(Canvas.HasClip());
  Canvas.BeginDraw(&Target, nullptr, true);
  Canvas.FillRect(0, 0, 20, 20);
  Canvas.EndDraw();
  EXPECT_TRUE(Target.Changed(19, 19));
}

TEST(CanvasSession, OutsideAPaintEveryCallShowsWhatItDrew) {
  TImageTarget Target;
  TCanvas Canvas;
  // With false the session is not a paint: each drawing call reports the rectangle it touched
  // through Flushed, so that the window can show it.
  Canvas.BeginDraw(&Target, nullptr, false);
  Canvas.FillRect(2, 3, 6, 8);
  Canvas.FillRect(15, 15, 40, 40);
  Canvas.Rectangle(1, 1, 4, 4);
  ASSERT_EQ(Target.FlushedRects.size(), 3u);
  EXPECT_EQ(Target.FlushedRects[0], Rect(2, 3, 6, 8));
  EXPECT_EQ(Target.FlushedRects[1], Rect(15, 15, 20, 20)) << "cut to the image";
  EXPECT_EQ(Target.FlushedRects[2], Rect(1, 1, 4, 4));
  Canvas.TextRect(Rect(0, 10, 20, 20), 0, 10, "M");
  ASSERT_EQ(Target.FlushedRects.size(), 4u);
  // Text reports its whole clip rectangle and not the smaller box round the glyph.
  EXPECT_EQ(Target.FlushedRects[3], Rect(0, 10, 20, 20));
  // The window may replace its image between two calls.
  Target.Reset(30, 30);
  // This rectangle fits only the new 30 x 30 image, so the canvas has to ask the target for its
  // image again on each call instead of keeping what it got at BeginDraw.
  Canvas.FillRect(25, 25, 30, 30);
  Canvas.EndDraw();
  EXPECT_TRUE(Target.Changed(29, 29));
  EXPECT_FALSE(Target.Changed(0, 0));
}

TEST(CanvasSession, PaintNestedInAnEventResumesTheEventsDrawing) {
  TImageTarget Target;
  TCanvas Canvas;
  Canvas.Brush().SetColor(BrushColor);
  Canvas.BeginDraw(&Target, nullptr, false);
  const TRegion System(Rect(0, 0, 5, 5));
  // A second BeginDraw without an EndDraw nests: the inner session has its own system clip and
  // paint flag, and the matching EndDraw brings back those of the outer one.
  Canvas.BeginDraw(&Target, &System, true);
  Canvas.FillRect(0, 0, 20, 20);
  Canvas.EndDraw();
  EXPECT_TRUE(Target.FlushedRects.empty());
  EXPECT_TRUE(Canvas.Drawing());
  Canvas.FillRect(10, 10, 12, 12);  // unclipped again, and shown
  Canvas.EndDraw();
  EXPECT_FALSE(Canvas.Drawing());
  // Only the fill made after the inner EndDraw is reported; the paint inside left no entry.
  EXPECT_EQ(Target.FlushedRects, std::vector<TRect>{Rect(10, 10, 12, 12)});
  EXPECT_EQ(Map(Target), MapOf(20, 20, [](int X, int Y) {
              return (X < 5 && Y < 5) || (In(X, 10, 11) && In(Y, 10, 11)) ? 'B' : '.';
            }));
}

TEST(CanvasSession, WithoutATargetNothingIsDrawnAndNothingBreaks) {
  TCanvas Canvas;
  EXPECT_FALSE(Canvas.Drawing());
  Canvas.FillRect(0, 0, 10, 10);
  Canvas.Rectangle(0, 0, 10, 10);
  Canvas.MoveTo(1, 2);
  Canvas.LineTo(5, 6);
  // The pen position is canvas state and follows MoveTo and LineTo even when there is nothing to
  // draw on.
  EXPECT_EQ(Canvas.PenPos(), Point(5, 6));
  Canvas.TextRect(Rect(0, 0, 10, 10), 0, 0, "x");
  Canvas.TextOut(0, 0, "x");
  Canvas.EndDraw();  // unmatched: ignored

  // A target whose image is not there yet draws nothing either.
  struct TNoImage : TCanvasTarget {
    QImage* Image() override { return nullptr; }
    void Flushed(const TRect&) override { ADD_FAILURE() << "nothing was drawn"; }
  } NoImage;
  // Begun outside a paint on purpose: in this mode drawing is reported, so a canvas that announces
  // a rectangle without having an image trips the failure in Flushed.
  Canvas.BeginDraw(&NoImage, nullptr, false);
  Canvas.FillRect(0, 0, 10, 10);
  Canvas.TextOut(0, 0, "x");
  Canvas.EndDraw();
}

// Logical coordinates on an image of twice the density: every logical pixel
// is a 2 x 2 block, fills stay exact.
TEST(CanvasSession, HighDensityImageKeepsLogicalPixels) {
  TImageTarget Target(10, 10, 2.0);
  TCanvas Canvas;
  Canvas.Brush().SetColor(BrushColor);
  Canvas.Pen().SetColor(PenColor);
  Canvas.BeginDraw(&Target, nullptr, true);
  Canvas.FillRect(1, 1, 3, 4);
  Canvas.MoveTo(5, 8);
  Canvas.LineTo(9, 8);
  Canvas.EndDraw();
  // Map reads stored pixels, 20 x 20 here. Logical columns 1 to 2 and rows 1 to 3 become 2 to 5
  // and 2 to 7; the line, logical columns 5 to 8 in row 8, becomes 10 to 17 and 16 to 17.
  EXPECT_EQ(Map(Target), MapOf(20, 20, [](int X, int Y) {
              if (In(X, 2, 5) && In(Y, 2, 7)) return 'B';
              if (In(X, 10, 17) && In(Y, 16, 17)) return 'P';
              return '.';
            }));
}

// ---------------------------------------------------------------------------
// Regions, pens, brushes

TEST(Region, SetOperationsAndQueries) {
  // The squares overlap in 5 to 9 on both axes, which gives each operation points that tell it
  // from the others: (5, 5) is in the union and the intersection, but not in the xor or the
  // difference.
  const TRegion A(Rect(0, 0, 10, 10)), B(Rect(5, 5, 15, 15));
  struct TCase {
    const char* Name;
    TRegion R;
    std::vector<TPoint> In, Out;
    TRect Bounds;
  } Cases[] = {
      {"Xor", TRegion::Xor(A, B), {{0, 0}, {14, 14}, {9, 4}}, {{5, 5}, {9, 9}, {20, 0}}, {0, 0, 15, 15}},
      {"Difference", TRegion::Difference(A, B), {{0, 0}, {9, 4}}, {{5, 5}, {14, 14}}, {0, 0, 10, 10}},
      {"Union", TRegion::Union(A, B), {{0, 0}, {7, 7}, {14, 14}}, {{14, 0}, {0, 14}}, {0, 0, 15, 15}},
      {"Intersect", TRegion::Intersect(A, B), {{5, 5}, {9, 9}}, {{4, 4}, {10, 10}}, {5, 5, 10, 10}},
      {"Empty", TRegion(), {}, {{0, 0}}, {0, 0, 0, 0}},
      {"InvertedRectIsEmpty", TRegion(Rect(10, 10, 0, 0)), {}, {{5, 5}}, {0, 0, 0, 0}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    for (TPoint P : C.In) EXPECT_TRUE(C.R.Contains(P)) << P.X << "," << P.Y;
    for (TPoint P : C.Out) EXPECT_FALSE(C.R.Contains(P)) << P.X << "," << P.Y;
    // An empty region has bounds of all zeros, also when it was made from an inverted rectangle,
    // whose own coordinates do not survive.
    EXPECT_EQ(C.R.Bounds(), C.Bounds) << ToString(C.R.Bounds());
    // A case with no In points is taken to be an empty region, so a new case for a region with
    // area must list at least one.
    EXPECT_EQ(C.R.IsEmpty(), C.In.empty());
  }
  TRegion Copy(A);
  Copy = B;
  EXPECT_TRUE(Copy.Contains(Point(14, 14)));
  // The point (0, 0) is in A and not in B, so it would be lost if the assignment to Copy had
  // reached A.
  EXPECT_TRUE(A.Contains(Point(0, 0))) << "copies are independent";
}

TEST(PenAndBrush, AssignCopiesAndAColourMakesABrushSolid) {
  TPen Pen;
  Pen.SetColor(clRed);
  Pen.SetWidth(3);
  Pen.SetStyle(psDot);
  TPen Other;
  Other.Assign(&Pen);
  EXPECT_EQ(Other.Color(), clRed);
  EXPECT_EQ(Other.Width(), 3);
  EXPECT_EQ(Other.Style(), psDot);
  Other.SetWidth(0);
  // A width of 0 is raised to 1, so the pen stays one pixel wide.
  EXPECT_EQ(Other.Width(), 1);

  TBrush Brush;
  Brush.SetStyle(bsClear);
  TBrush Copy;
  Copy.Assign(&Brush);
  EXPECT_EQ(Copy.Style(), bsClear);
  // Setting a colour turns a clear brush solid. Code that wants a clear brush must set bsClear
  // after the colour, as the tests above do.
  Copy.SetColor(clGreen);
  EXPECT_EQ(Copy.Style(), bsSolid);
  // Assign accepts only an object of its own kind: a pen given to a brush throws, and so does a
  // null source given to a pen.
  EXPECT_THROW(Copy.Assign(&Pen), Exception);
  EXPECT_THROW(Pen.Assign(nullptr), Exception);
}

}  // namespace
