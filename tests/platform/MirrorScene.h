// A drawing that uses every part of the canvas, for comparing a mirrored
// window's pixels with the mirror of an unmirrored one's: fills through both
// edges, outlines of every pen (widths odd and even, every pattern, with and
// without a brush), lines of every slope and width leaving the area, a clip
// region of holes and rings, and texts (one clipped, one left-aligned at the
// left edge) or, for an exact comparison, their boxes filled instead.
#pragma once

#include <QImage>
#include <QRect>

#include <cmath>
#include <string>
#include <vector>

#include "Graphics.h"

struct TSceneText {
  TRect Box;  // logical: where the text's advance and height lie, within its clip
};

inline std::vector<TSceneText> PaintScene(TCanvas& C, int W, int H, bool TextsAsBoxes) {
  std::vector<TSceneText> Texts;
  C.Brush().SetColor(0xF0E0D0);
  C.FillRect(0, 0, W, H);
  C.Brush().SetColor(0x2040C0);
  C.FillRect(-5, 2, 9, 7);
  C.Brush().SetColor(0x40C020);
  C.FillRect(W - 6, 3, W + 4, 9);

  struct TOutline {
    TPenStyle Style;
    int Width;
    bool Brush;
  };
  const TOutline Outlines[] = {{psSolid, 1, true},  {psSolid, 2, false},  {psSolid, 3, true},
                               {psSolid, 4, false}, {psDot, 1, true},     {psDash, 1, false},
                               {psDashDot, 1, true}, {psDashDotDot, 1, false}, {psClear, 1, true}};
  int X = 3;
  for (int I = 0; I < int(std::size(Outlines)); ++I) {
    const TOutline& O = Outlines[I];
    C.Pen().SetColor(0x102030 + 0x1000 * I);
    C.Pen().SetStyle(O.Style);
    C.Pen().SetWidth(O.Width);
    if (O.Brush)
      C.Brush().SetColor(0x80A0F0 - 0x0800 * I);
    else
      C.Brush().SetStyle(bsClear);
    C.Rectangle(X, 12, X + 7 + I % 3, 23 + I % 2);
    X += 10 + I % 3;
  }

  const TPoint From = Point(W / 2, 40);
  const TPoint Ends[] = {{W / 2 + 30, 31}, {W / 2 + 30, 45}, {W / 2 + 7, 60}, {W / 2 - 9, 62},
                         {W / 2 - 40, 41}, {W / 2 - 40, 28}, {W + 10, 38},    {-10, 52}};
  for (int I = 0; I < int(std::size(Ends)); ++I) {
    C.Pen().SetColor(0x0000A0 + 0x100A00 * I);
    C.Pen().SetWidth(1 + I % 3);
    C.Pen().SetStyle(I % 4 == 3 ? psDot : psSolid);
    C.MoveTo(From.X, From.Y);
    C.LineTo(Ends[I].X, Ends[I].Y);
  }
  C.Pen().SetStyle(psSolid);
  C.Pen().SetWidth(1);

  C.SetClipRegion(TRegion::Difference(TRegion::Xor(TRegion(Rect(4, 48, 30, 66)), TRegion(Rect(16, 54, 44, H + 5))),
                                      TRegion(Rect(8, 58, 12, 62))));
  C.Brush().SetColor(0xC000C0);
  C.FillRect(0, 44, 60, H);
  C.RemoveClip();

  struct TText {
    TRect Clip;
    int X, Y;
    std::string S;
  };
  const TText Shown[] = {{Rect(0, 24, W, 40), 0, 25, "Left gM"},
                         {Rect(W - 40, 50, W - 8, 64), W - 47, 50, "clipped text"},
                         {Rect(W / 2 - 20, 2, W, 14), W / 2 - 20, 0, "Ag 12"}};
  C.Font().SetHeight(-11);
  C.Font().SetColor(0x003000);
  for (const TText& T : Shown) {
    const TRect Box = Intersection(Rect(T.X, T.Y, T.X + C.TextWidth(T.S), T.Y + C.TextHeight(T.S)), T.Clip);
    Texts.push_back({Box});
    if (TextsAsBoxes) {
      C.Brush().SetColor(0x00A0A0);
      C.FillRect(Box);
    } else {
      C.Brush().SetStyle(bsClear);
      C.TextRect(T.Clip, T.X, T.Y, T.S);
    }
  }
  return Texts;
}

// The device pixels a logical rectangle may touch, a pixel more each way:
// where glyphs may lie beside their box.
inline QRect DeviceAround(const TRect& R, qreal Ratio) {
  return QRect(QPoint(int(std::floor(R.Left * Ratio)) - 2, int(std::floor(R.Top * Ratio)) - 2),
               QPoint(int(std::ceil(R.Right * Ratio)) + 1, int(std::ceil(R.Bottom * Ratio)) + 1));
}

// Where Got and Want differ outside the rectangles Skip (device pixels):
// their number, or -1 for pictures of different sizes.
inline int PixelsDifferingOutside(const QImage& Got, const QImage& Want, const std::vector<QRect>& Skip) {
  if (Got.size() != Want.size()) return -1;
  int Wrong = 0;
  for (int Y = 0; Y < Got.height(); ++Y)
    for (int X = 0; X < Got.width(); ++X) {
      bool Skipped = false;
      for (const QRect& S : Skip) Skipped = Skipped || S.contains(X, Y);
      if (!Skipped && Got.pixel(X, Y) != Want.pixel(X, Y)) ++Wrong;
    }
  return Wrong;
}
