// The value-type helpers that need Qt: system colours resolved through the
// application palette, rectangle text for messages, and UTF-8 decoding of a
// typed character.
#include "Types.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QString>

#include <vector>

namespace {

struct TSystemRole {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// Palette entry for each system colour index, in index order. Colours that a
// Qt palette has no word for take the role closest in purpose.
constexpr TSystemRole SystemRoles[] = {
    {QPalette::Active, QPalette::Button},           // clScrollBar
    {QPalette::Active, QPalette::Window},           // clBackground
    {QPalette::Active, QPalette::Highlight},        // clActiveCaption
    {QPalette::Inactive, QPalette::Highlight},      // clInactiveCaption
    {QPalette::Active, QPalette::Window},           // clMenu
    {QPalette::Active, QPalette::Base},             // clWindow
    {QPalette::Active, QPalette::Shadow},           // clWindowFrame
    {QPalette::Active, QPalette::WindowText},       // clMenuText
    {QPalette::Active, QPalette::Text},             // clWindowText
    {QPalette::Active, QPalette::HighlightedText},  // clCaptionText
    {QPalette::Active, QPalette::Button},           // clActiveBorder
    {QPalette::Inactive, QPalette::Button},         // clInactiveBorder
    {QPalette::Active, QPalette::Mid},              // clAppWorkspace
    {QPalette::Active, QPalette::Highlight},        // clHighlight
    {QPalette::Active, QPalette::HighlightedText},  // clHighlightText
    {QPalette::Active, QPalette::Button},           // clBtnFace
    {QPalette::Active, QPalette::Dark},             // clBtnShadow
    {QPalette::Disabled, QPalette::Text},           // clGrayText
    {QPalette::Active, QPalette::ButtonText},       // clBtnText
    {QPalette::Disabled, QPalette::WindowText},     // clInactiveCaptionText
    {QPalette::Active, QPalette::Light},            // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},           // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},         // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},      // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},      // clInfoBk
};

constexpr std::uint32_t SystemRoleCount = sizeof(SystemRoles) / sizeof(SystemRoles[0]);

TColor FromQColor(const QColor& C) { return RGBColor(C.red(), C.green(), C.blue()); }

std::vector<QPalette>& PalettesInForce() {
  static std::vector<QPalette> Stack;
  return Stack;
}

QPalette PaletteInForce() {
  return PalettesInForce().empty() ? QGuiApplication::palette() : PalettesInForce().back();
}

bool ExplicitColor(QPalette::ColorRole Role, TColor& Color) {
  if (PalettesInForce().empty() || !PalettesInForce().back().isBrushSet(QPalette::Active, Role)) return false;
  Color = FromQColor(PalettesInForce().back().color(QPalette::Active, Role));
  return true;
}

}  // namespace

void PushPaletteInForce(const QPalette& Palette) { PalettesInForce().push_back(Palette); }

void PopPaletteInForce() { PalettesInForce().pop_back(); }

bool ExplicitSelectionColor(TColor& Color) { return ExplicitColor(QPalette::Highlight, Color); }

bool ExplicitAlternateColor(TColor& Color) { return ExplicitColor(QPalette::AlternateBase, Color); }

// A plain colour keeps its three channels (any bits above them are dropped);
// a system colour with an index the table does not know is black.
TColor ColorToRGB(TColor Color) {
  if (Color < SystemColorBase) return Color & 0x00FFFFFFu;
  const std::uint32_t Index = Color - SystemColorBase;
  if (Index >= SystemRoleCount) return clBlack;
  const TSystemRole& Entry = SystemRoles[Index];
  return FromQColor(PaletteInForce().color(Entry.Group, Entry.Role));
}

std::string ToString(const TRect& R) {
  return "(" + std::to_string(R.Left) + ", " + std::to_string(R.Top) + ", " + std::to_string(R.Right) + ", " +
         std::to_string(R.Bottom) + ")";
}

// Only the first character counts; an invalid or truncated sequence decodes
// to U+FFFD, as drawing shows it.
std::uint32_t CharCode(const TUTF8Char& Ch) {
  if (Ch.empty()) return 0;
  const QList<uint> Codes = QString::fromUtf8(Ch.data(), qsizetype(Ch.size())).toUcs4();
  return Codes.isEmpty() ? 0xFFFDu : Codes.front();
}
