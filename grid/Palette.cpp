// Palette adaptation. A dark palette is told by the palette itself (the
// window background darker than the window text), so whatever the desktop
// or the program sets is followed; contrasts are the usual relative
// luminance ratios, with 4.5 to 1 as the least a text must have.
#include "Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "GridDefaults.h"

namespace {

constexpr double MinTextContrast = 4.5;
constexpr double MinFrameContrast = 2.0;

// The linear value of each of the 256 channel values, worked out once: a
// paint asks for it for every cell.
double Channel(int V) {
  static const auto Linear = [] {
    std::array<double, 256> T{};
    for (int I = 0; I < 256; ++I) {
      const double C = I / 255.0;
      T[std::size_t(I)] = C <= 0.03928 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
    }
    return T;
  }();
  return Linear[std::size_t(V & 0xFF)];
}

double Luminance(TColor C) {
  const TColor RGB = ColorToRGB(C);
  return 0.2126 * Channel(GetRValue(RGB)) + 0.7152 * Channel(GetGValue(RGB)) + 0.0722 * Channel(GetBValue(RGB));
}

double Contrast(TColor A, TColor B) {
  const double LA = Luminance(A), LB = Luminance(B);
  return (std::max(LA, LB) + 0.05) / (std::min(LA, LB) + 0.05);
}

// Percent of A, the rest of B, channel by channel.
TColor Mix(TColor A, TColor B, int Percent) {
  const TColor X = ColorToRGB(A), Y = ColorToRGB(B);
  auto Blend = [Percent](int P, int Q) { return (P * Percent + Q * (100 - Percent) + 50) / 100; };
  return RGBColor(Blend(GetRValue(X), GetRValue(Y)), Blend(GetGValue(X), GetGValue(Y)), Blend(GetBValue(X), GetBValue(Y)));
}

TColor BestOn(TColor Background) {
  return Contrast(clBlack, Background) >= Contrast(clWhite, Background) ? clBlack : clWhite;
}

}  // namespace

bool DarkPalette() { return Luminance(clWindow) < Luminance(clWindowText); }

TColor FrameInk() { return DarkPalette() ? clWindowText : clBlack; }

TColor HandleOutline() { return DarkPalette() ? clWindow : clWhite; }

TColor UnfocusedFrameInk(TColor GridColor) {
  if (!DarkPalette() || Contrast(GridColor, clWindow) >= MinFrameContrast) return GridColor;
  return Mix(clWindowText, clWindow, 40);
}

// A third of the pale yellow over the window colour keeps its hue and lets
// the palette's light text read on it.
TColor ShownSelectionColor(TColor Selection) {
  if (TColor Set; Selection == GridDefault::SelectionColor && ExplicitSelectionColor(Set)) return Set;
  if (Selection != GridDefault::SelectionColor || !DarkPalette()) return Selection;
  return Mix(Selection, clWindow, 30);
}

TColor ShownAlternateColor(TColor Alternate) {
  if (TColor Set; Alternate == clWindow && ExplicitAlternateColor(Set)) return Set;
  return Alternate;
}

TColor ReadableTextColor(TColor Text, TColor Background, bool Dimmed) {
  if (!DarkPalette()) return Text;
  if (Dimmed) return Mix(BestOn(Background), Background, 55);
  return Contrast(Text, Background) >= MinTextContrast ? Text : BestOn(Background);
}
