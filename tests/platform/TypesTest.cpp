// Colour resolution, rectangle text and the decoding of typed characters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include <string>

#include "Types.h"

namespace {

// Checks how colour values resolve to RGB, how a rectangle is printed and how the start of a UTF-8
// string becomes a code point. Expected system colours are read from the live application palette
// by group and role, so they follow the running style instead of fixed numbers. The remaining
// tests compare literal inputs with literal results.
TColor FromPalette(QPalette::ColorGroup Group, QPalette::ColorRole Role) {
  const QColor C = QApplication::palette().color(Group, Role);
  return RGBColor(C.red(), C.green(), C.blue());
}

TEST(Colors, SystemColoursComeFromTheApplicationPalette) {
  struct {
    TColor Color;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
  } Cases[] = {{clWindow, QPalette::Active, QPalette::Base},
               {clWindowText, QPalette::Active, QPalette::Text},
               {clBtnFace, QPalette::Active, QPalette::Button},
               {clBtnShadow, QPalette::Active, QPalette::Dark},
               {clBtnHighlight, QPalette::Active, QPalette::Light},
               {clBtnText, QPalette::Active, QPalette::ButtonText},
               {clHighlight, QPalette::Active, QPalette::Highlight},
               {clHighlightText, QPalette::Active, QPalette::HighlightedText},
               {clGrayText, QPalette::Disabled, QPalette::Text},
               {cl3DDkShadow, QPalette::Active, QPalette::Shadow},
               {cl3DLight, QPalette::Active, QPalette::Midlight},
               {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
               {clInfoText, QPalette::Active, QPalette::ToolTipText},
               {clWindowFrame, QPalette::Active, QPalette::Shadow}};
  for (auto C : Cases) EXPECT_EQ(ColorToRGB(C.Color), FromPalette(C.Group, C.Role)) << std::hex << C.Color;
}

TEST(Colors, PaletteChangesShowAtOnce) {
  const QPalette Saved = QApplication::palette();
  QPalette P = Saved;
  P.setColor(QPalette::Active, QPalette::Button, QColor(10, 20, 30));
  QApplication::setPalette(P);
  const TColor Face = ColorToRGB(clBtnFace);
  // The palette is shared by the whole application, so it is put back before the check; Face
  // already holds the value read while the changed palette was in force.
  QApplication::setPalette(Saved);
  EXPECT_EQ(Face, RGBColor(10, 20, 30));
}

TEST(Colors, PlainAndUnknownColours) {
  EXPECT_EQ(ColorToRGB(0x00CAFFFF), 0x00CAFFFFu);
  EXPECT_EQ(ColorToRGB(clBlack), clBlack);
  EXPECT_EQ(ColorToRGB(0x12345678), 0x00345678u) << "bits above the channels are dropped";
  // A system index without a colour of its own resolves to black, and so does a value with all
  // bits set.
  EXPECT_EQ(ColorToRGB(SystemColorBase + 25), clBlack);
  EXPECT_EQ(ColorToRGB(0xFFFFFFFF), clBlack);
  // Red sits in the lowest byte and blue in the third: 0x00CAFFFF splits into blue CA, green FF,
  // red FF.
  EXPECT_EQ(GetRValue(0x00CAFFFF), 0xFF);
  EXPECT_EQ(GetBValue(0x00CAFFFF), 0xCA);
}

TEST(Rects, ToStringNamesTheFourSides) {
  EXPECT_EQ(ToString(Rect(1, -2, 30, 4)), "(1, -2, 30, 4)");
}

TEST(Chars, CharCodeDecodesTheFirstCharacter) {
  // Empty input and a NUL character both give 0, while malformed bytes give the replacement
  // character FFFD. For C3 A9 the lead byte supplies 3 and the next byte 0x29, so the code is 3 *
  // 64 + 41 = 233, or E9.
  struct {
    std::string Bytes;
    std::uint32_t Code;
  } Cases[] = {{"", 0},
               {"A", 65},
               {std::string(1, '\0'), 0},
               {"\xC3\xA9", 0xE9},
               {"\xE2\x82\xAC", 0x20AC},
               {"\xF0\x9F\x98\x80", 0x1F600},
               {"ab", 'a'},
               {"\xFF", 0xFFFD},
               {"\xC3", 0xFFFD},           // truncated
               {"\x80", 0xFFFD},           // a lone continuation byte
               {"\xC0\x80", 0xFFFD},       // overlong
               {"\xED\xA0\x80", 0xFFFD}};  // an encoded surrogate
  for (const auto& C : Cases) EXPECT_EQ(CharCode(C.Bytes), C.Code) << "bytes of length " << C.Bytes.size();
}

}  // namespace
