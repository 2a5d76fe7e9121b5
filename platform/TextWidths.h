// Platform-internal: widths of UTF-8 texts in one Qt font, the very integers
// QFontMetrics::horizontalAdvance gives for the text as drawn (ToDrawnText).
// A text whose shaping is provably its characters' own advances side by side
// is measured by adding them from a cache, once the program has measured
// enough texts for the face's analysis to pay; any other text is measured by Qt.
// Only platform .cpp files include this header.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "InertGlyphs.h"

// Qt shapes a text by its own rules; adding advances gives the same sum when
// every character (after control characters became spaces, as drawn)
//   - is a letter, digit, punctuation, mathematical, currency or modifier
//     symbol or space of the Latin, Greek, Cyrillic or common script, from
//     the Basic Multilingual Plane, that reads left to right or is neutral
//     (so the text is one left-to-right run the default shaper takes),
//   - has its glyph in the font itself (no fallback font takes part), and
//   - has a glyph that no layout lookup can act on (InertGlyphs),
// and the sum fits the 26.6 fixed-point value Qt adds advances in. Each
// character's advance is Qt's own measure of it alone, kept exactly in 26.6;
// the width is that sum rounded as Qt rounds it.
class TTextWidths {
public:
  // Texts (in all fonts together) that Qt measures before faces are analysed.
  static constexpr int QtMeasuresFirst = 256;

  explicit TTextWidths(const QFont& Font);

  int Width(const std::string& Utf8);
  // Whether Width adds advances for this text rather than asking Qt.
  bool AddsAdvances(const std::string& Utf8);

private:
  static constexpr int Unknown = -2;  // advance not looked at yet
  static constexpr int Unsafe = -1;   // the character needs Qt's measure

  void LoadFace();
  std::optional<std::int64_t> SumOfAdvances(const std::string& Utf8);
  int Advance(char32_t C);
  int LearnAdvance(char32_t C) const;

  QFont FFont;
  QFontMetrics FMetrics;
  QFontMetricsF FMetricsF;
  QRawFont FRaw;
  bool FFaceLoaded = false;
  std::shared_ptr<const TGlyphSet> FInert;  // null: every text goes to Qt
  std::array<int, 128> FAscii;              // 26.6 advances, Unknown or Unsafe
  std::unordered_map<char32_t, int> FOthers;
};
