// Qt keys as virtual-key codes, and typed text as the characters a Windows
// keyboard driver would send for the same keystroke.
#include "KeyMap.h"

#include <QKeyEvent>
#include <QString>

#include <unordered_map>

namespace {

// Symbols of the US layout, shifted or not, reported with the code of the
// key that carries them.
const std::unordered_map<int, Word>& SymbolKeys() {
  // Built on the first call and shared afterwards. A shifted symbol and its unshifted partner map
  // to one code, so Shift shows only in the shift state. The digit row uses the character codes of
  // the digits: Key_Exclam gives '1', which is 49, the same as Key_1.
  static const std::unordered_map<int, Word> Map = {
      {Qt::Key_Semicolon, 186},   {Qt::Key_Colon, 186},       {Qt::Key_Equal, 187},     {Qt::Key_Plus, 187},
      {Qt::Key_Comma, 188},       {Qt::Key_Less, 188},        {Qt::Key_Minus, 189},     {Qt::Key_Underscore, 189},
      {Qt::Key_Period, 190},      {Qt::Key_Greater, 190},     {Qt::Key_Slash, 191},     {Qt::Key_Question, 191},
      {Qt::Key_QuoteLeft, 192},   {Qt::Key_AsciiTilde, 192},  {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},
      {Qt::Key_Backslash, 220},   {Qt::Key_Bar, 220},         {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
      {Qt::Key_Apostrophe, 222},  {Qt::Key_QuoteDbl, 222},    {Qt::Key_Exclam, '1'},    {Qt::Key_At, '2'},
      {Qt::Key_NumberSign, '3'},  {Qt::Key_Dollar, '4'},      {Qt::Key_Percent, '5'},   {Qt::Key_AsciiCircum, '6'},
      {Qt::Key_Ampersand, '7'},   {Qt::Key_Asterisk, '8'},    {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
  };
  return Map;
}

const std::unordered_map<int, Word>& SpecialKeys() {
  // Several Qt keys may share a code here: Return and Enter both give VK_RETURN, and Backtab,
  // which Qt reports for Shift+Tab, gives VK_TAB.
  static const std::unordered_map<int, Word> Map = {
      {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_AltGr, VK_MENU},
      {Qt::Key_Pause, VK_PAUSE},     {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
      {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
      {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
      {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
      {Qt::Key_Print, 44},           {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
      {Qt::Key_Meta, 91},            {Qt::Key_Super_L, 91},       {Qt::Key_Super_R, 92},
      {Qt::Key_Menu, 93},            {Qt::Key_NumLock, 144},      {Qt::Key_ScrollLock, 145},
      {Qt::Key_Clear, 12},
  };
  return Map;
}

// The number pad's own codes, for keys Qt marks with KeypadModifier.
Word KeypadKey(int Key) {
  // The pad digits run on from 96, so Key_7 gives 96 + 7 = 103, while the main row's 7 stays 55.
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return Word(96 + (Key - Qt::Key_0));
  switch (Key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    // Zero hands the key back to VirtualKeyOf, which then looks it up as an ordinary key; pad
    // Enter and the pad's arrows take this way.
    default: return 0;
  }
}

// What Ctrl does to a printable character on Windows: letters and a few
// symbols become control codes, everything else types nothing.
char32_t WithControl(char32_t U) {
  // The low five bits are the letter's place in the alphabet in either case: 'a' (0x61) and 'A'
  // (0x41) both become 1, 'z' becomes 26.
  if ((U >= 'a' && U <= 'z') || (U >= 'A' && U <= 'Z')) return U & 0x1F;
  switch (U) {
    case '[': return 27;
    case '\\': return 28;
    case ']': return 29;
    case ' ': return ' ';
    // Zero means no character; TypedCharacters drops it.
    default: return 0;
  }
}

TUTF8Char Utf8Of(char32_t U) {
  // The explicit length of 1 is needed because U is a single value without a terminator. Above
  // U+FFFF the string holds a surrogate pair, which becomes one four-byte UTF-8 sequence.
  const QString S = QString::fromUcs4(&U, 1);
  return S.toStdString();
}

}  // namespace

Word VirtualKeyOf(const QKeyEvent* E) {
  const int Key = E->key();
  // This must come before the digit test below, which would otherwise report pad 5 as 53 instead
  // of 101.
  if (E->modifiers() & Qt::KeypadModifier) {
    if (Word Pad = KeypadKey(Key)) return Pad;
  }
  if (Key >= Qt::Key_A && Key <= Qt::Key_Z) return Word(Key);  // upper-case letter codes
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return Word(Key);
  // Relies on both function key ranges being consecutive: F5 gives VK_F1 + 4.
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24) return Word(VK_F1 + (Key - Qt::Key_F1));
  if (auto It = SpecialKeys().find(Key); It != SpecialKeys().end()) return It->second;
  if (auto It = SymbolKeys().find(Key); It != SymbolKeys().end()) return It->second;
  return 0;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState S;
  if (Modifiers & Qt::ShiftModifier) S.Include(ssShift);
  if (Modifiers & Qt::ControlModifier) S.Include(ssCtrl);
  if (Modifiers & Qt::AltModifier) S.Include(ssAlt);
  if (Buttons & Qt::LeftButton) S.Include(ssLeft);
  if (Buttons & Qt::RightButton) S.Include(ssRight);
  if (Buttons & Qt::MiddleButton) S.Include(ssMiddle);
  return S;
}

std::vector<TUTF8Char> TypedCharacters(const QKeyEvent* E) {
  const bool Ctrl = E->modifiers() & Qt::ControlModifier;
  const bool Alt = E->modifiers() & Qt::AltModifier;
  // Ctrl and Alt together pass, since that is how AltGr can arrive, and it types real characters.
  if (Alt && !Ctrl) return {};  // Alt+key is a menu key, never a character
  const bool EnterKey = E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter;
  std::vector<TUTF8Char> Result;
  // toUcs4 joins surrogate pairs, so a surrogate still seen in the loop has no partner. One event
  // may yield several characters.
  for (char32_t U : E->text().toUcs4()) {
    if (U == 0x7F || (U >= 0x80 && U < 0xA0)) continue;  // DEL (X11's Delete key) and C1 controls
    if (U >= 0xD800 && U < 0xE000) continue;             // a lone surrogate is no character
    if (EnterKey && U == '\n') U = '\r';
    if (Ctrl && !Alt) {
      if (U == '\t') continue;
      // Text that already holds a control code is kept: Ctrl+A gives 1 whether the event carries
      // 0x01 or 'a'.
      if (U >= 0x20) U = WithControl(U);
      if (U == 0) continue;
    }
    Result.push_back(Utf8Of(U));
  }
  return Result;
}

// Unlike TypedCharacters, this keeps control characters and line feeds as they are and drops only
// lone surrogates.
std::vector<TUTF8Char> CharactersOf(const QString& Text) {
  std::vector<TUTF8Char> Result;
  for (char32_t U : Text.toUcs4())
    if (U < 0xD800 || U >= 0xE000) Result.push_back(Utf8Of(U));
  return Result;
}

bool IsFocusNavigationKey(const QKeyEvent* E) {
  if (E->key() != Qt::Key_Tab && E->key() != Qt::Key_Backtab) return false;
  // Shift is left out of the test so that Shift+Tab still counts as navigation.
  return !(E->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
