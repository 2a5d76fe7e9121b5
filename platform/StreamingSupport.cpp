// Identifier comparison and the colour name table of form descriptions.
#include "StreamingSupport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

// One row of the table that both lookups below scan, so a colour written by name reads back to the
// same value.
struct TColorIdent {
  TColor Color;
  const char* Name;
};

// The size must match the rows: a larger one leaves entries with a null Name, from which
// IdentToColor would build a std::string.
constexpr std::array<TColorIdent, 41> ColorIdents{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkspace, "clAppWorkspace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
}};

}  // namespace

// Equal lengths are checked first, since std::equal reads as many characters from B as A has.
// "CLRED" matches "clRed".
bool SameIdent(const std::string& A, const std::string& B) {
  // The casts keep bytes above 0x7F from reaching std::tolower as negative values, which is
  // undefined.
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
         });
}

// The first row with an equal value wins, so row order decides the name if two constants share
// one.
std::string ColorToIdent(TColor Color) {
  for (const TColorIdent& C : ColorIdents)
    if (C.Color == Color) return C.Name;
  // Empty means the colour has no name.
  return {};
}

// Ignores case, unlike an exact lookup; nullopt keeps an unknown name distinct from every colour
// value.
std::optional<TColor> IdentToColor(const std::string& Ident) {
  for (const TColorIdent& C : ColorIdents)
    if (SameIdent(Ident, C.Name)) return C.Color;
  return std::nullopt;
}
