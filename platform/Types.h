// Basic value types of the class library: rectangles, points, colours, small
// sets, the enums shared by controls, and the Windows constants (virtual keys,
// scroll codes, window styles) that controls speak in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// ---------------------------------------------------------------------------
// Geometry

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

inline TPoint Point(int X, int Y) { return TPoint{X, Y}; }

// Right and Bottom lie just outside the area: (L, T, R, B) covers the pixels
// L .. R-1 and T .. B-1. A rectangle of cell indices is inclusive instead; the
// helpers below treat rectangles as pixel areas.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }

  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int Left, int Top, int Right, int Bottom) { return TRect{Left, Top, Right, Bottom}; }

// True when the two pixel areas share at least one pixel.
inline bool Overlaps(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

// The common pixels of A and B; an empty rectangle (0, 0, 0, 0) when they share none.
inline TRect Intersection(const TRect& A, const TRect& B) {
  if (!Overlaps(A, B)) return TRect{};
  return TRect{A.Left > B.Left ? A.Left : B.Left, A.Top > B.Top ? A.Top : B.Top,
               A.Right < B.Right ? A.Right : B.Right, A.Bottom < B.Bottom ? A.Bottom : B.Bottom};
}

inline TRect Inflated(const TRect& R, int DX, int DY) {
  return TRect{R.Left - DX, R.Top - DY, R.Right + DX, R.Bottom + DY};
}

inline TRect Offset(const TRect& R, int DX, int DY) {
  return TRect{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

std::string ToString(const TRect& R);  // "(L, T, R, B)", for messages and test output

// ---------------------------------------------------------------------------
// Colours: $00BBGGRR below 0x80000000; 0x80000000 + n is system colour n,
// resolved through the application palette when drawn.

using TColor = std::uint32_t;

constexpr TColor SystemColorBase = 0x80000000u;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clScrollBar = SystemColorBase + 0;
constexpr TColor clBackground = SystemColorBase + 1;
constexpr TColor clActiveCaption = SystemColorBase + 2;
constexpr TColor clInactiveCaption = SystemColorBase + 3;
constexpr TColor clMenu = SystemColorBase + 4;
constexpr TColor clWindow = SystemColorBase + 5;
constexpr TColor clWindowFrame = SystemColorBase + 6;
constexpr TColor clMenuText = SystemColorBase + 7;
constexpr TColor clWindowText = SystemColorBase + 8;
constexpr TColor clCaptionText = SystemColorBase + 9;
constexpr TColor clActiveBorder = SystemColorBase + 10;
constexpr TColor clInactiveBorder = SystemColorBase + 11;
constexpr TColor clAppWorkspace = SystemColorBase + 12;
constexpr TColor clHighlight = SystemColorBase + 13;
constexpr TColor clHighlightText = SystemColorBase + 14;
constexpr TColor clBtnFace = SystemColorBase + 15;
constexpr TColor clBtnShadow = SystemColorBase + 16;
constexpr TColor clGrayText = SystemColorBase + 17;
constexpr TColor clBtnText = SystemColorBase + 18;
constexpr TColor clInactiveCaptionText = SystemColorBase + 19;
constexpr TColor clBtnHighlight = SystemColorBase + 20;
constexpr TColor cl3DDkShadow = SystemColorBase + 21;
constexpr TColor cl3DLight = SystemColorBase + 22;
constexpr TColor clInfoText = SystemColorBase + 23;
constexpr TColor clInfoBk = SystemColorBase + 24;

// The colour as $00BBGGRR, system colours looked up in the palette in force:
// the palette of the Qt widget being painted or served (TSystemColorsOf), or
// else the application's.
TColor ColorToRGB(TColor Color);
// The selection's and the alternate rows' backgrounds as a program or a
// style sheet set them on the palette in force (a Qt widget's): false when
// that palette does not set them itself, or none is in force.
bool ExplicitSelectionColor(TColor& Color);
bool ExplicitAlternateColor(TColor& Color);

// Splits an RGB colour ($00BBGGRR) into its channels.
inline int GetRValue(TColor C) { return int(C & 0xFF); }
inline int GetGValue(TColor C) { return int((C >> 8) & 0xFF); }
inline int GetBValue(TColor C) { return int((C >> 16) & 0xFF); }
inline TColor RGBColor(int R, int G, int B) { return TColor(R) | (TColor(G) << 8) | (TColor(B) << 16); }

// ---------------------------------------------------------------------------
// A small set over an enumeration with fewer than 32 values.

template <class E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E Item : Items) FBits |= Bit(Item);
  }

  constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E Item) { FBits |= Bit(Item); return *this; }
  constexpr TSet& Exclude(E Item) { FBits &= ~Bit(Item); return *this; }
  constexpr std::uint32_t Bits() const { return FBits; }
  static constexpr TSet FromBits(std::uint32_t Bits) { TSet S; S.FBits = Bits; return S; }

  friend constexpr TSet operator+(TSet A, TSet B) { return FromBits(A.FBits | B.FBits); }
  friend constexpr TSet operator-(TSet A, TSet B) { return FromBits(A.FBits & ~B.FBits); }
  friend constexpr TSet operator*(TSet A, TSet B) { return FromBits(A.FBits & B.FBits); }
  friend constexpr bool operator==(TSet A, TSet B) { return A.FBits == B.FBits; }

private:
  static constexpr std::uint32_t Bit(E Item) { return std::uint32_t(1) << unsigned(Item); }
  std::uint32_t FBits = 0;
};

// ---------------------------------------------------------------------------
// Input

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A typed character: the UTF-8 bytes of one code point. Empty means "no
// character" (a key-press hook empties it to drop the character).
using TUTF8Char = std::string;

// The code point of a typed character, or 0 for an empty one.
std::uint32_t CharCode(const TUTF8Char& Ch);

// ---------------------------------------------------------------------------
// Control enums

enum TBorderStyle { bsNone, bsSingle };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
// The reading direction a control is set to. Of a fixed type, so that any int
// a program casts to it is a value, which the setters can refuse.
enum TBiDiMode : int { bdLeftToRight, bdRightToLeft };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHSplit = -14;

// ---------------------------------------------------------------------------
// Windows values

using Word = std::uint16_t;

constexpr Word VK_BACK = 8;
constexpr Word VK_TAB = 9;
constexpr Word VK_RETURN = 13;
constexpr Word VK_SHIFT = 16;
constexpr Word VK_CONTROL = 17;
constexpr Word VK_MENU = 18;
constexpr Word VK_PAUSE = 19;
constexpr Word VK_CAPITAL = 20;
constexpr Word VK_ESCAPE = 27;
constexpr Word VK_SPACE = 32;
constexpr Word VK_PRIOR = 33;
constexpr Word VK_NEXT = 34;
constexpr Word VK_END = 35;
constexpr Word VK_HOME = 36;
constexpr Word VK_LEFT = 37;
constexpr Word VK_UP = 38;
constexpr Word VK_RIGHT = 39;
constexpr Word VK_DOWN = 40;
constexpr Word VK_INSERT = 45;
constexpr Word VK_DELETE = 46;
constexpr Word VK_F1 = 112;  // VK_F1 + n - 1 is Fn, up to F24
constexpr Word VK_F2 = 113;
constexpr Word VK_F12 = 123;
// Letters report their upper-case ASCII code ('A' = 65), digits '0' .. '9' = 48 .. 57.

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;

constexpr unsigned SIF_RANGE = 1;
constexpr unsigned SIF_PAGE = 2;
constexpr unsigned SIF_POS = 4;

// The record a window's scroll bar is set from. Only the fields that Mask names
// are taken; the page size is always 0 for the controls of this library.
struct TScrollInfo {
  unsigned cbSize = 28;
  unsigned fMask = 0;
  int nMin = 0;
  int nMax = 0;
  unsigned nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

constexpr std::uint32_t WS_HSCROLL = 0x00100000;
constexpr std::uint32_t WS_VSCROLL = 0x00200000;

constexpr std::uint32_t ES_LEFT = 0;
constexpr std::uint32_t ES_CENTER = 1;
constexpr std::uint32_t ES_RIGHT = 2;
