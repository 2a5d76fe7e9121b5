// Fonts, pens, brushes, regions and the canvas. Drawing follows GDI's pixel
// rules: FillRect(L, T, R, B) covers L .. R-1 and T .. B-1; an outline lies on
// the columns L and R-1 and the rows T and B-1; a pen of odd width w widens it
// by (w-1)/2 pixels to each side; LineTo leaves out its end point; text output
// fills no background and draws every character literally.
#pragma once

#include <memory>
#include <string>

#include "Classes.h"
#include "Types.h"

class QPainter;
class QImage;
class QRegion;
class QFont;

// ---------------------------------------------------------------------------
// Fonts

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqCleartype, fqCleartypeNatural };
using TFontCharSet = int;
constexpr TFontCharSet ANSI_CHARSET = 0;
constexpr TFontCharSet DEFAULT_CHARSET = 1;

// Height and Size describe the same thing: a negative Height is the character
// height in pixels, Size the height in points at PixelsPerInch
// (Height = -Size * PixelsPerInch / 72, rounded half away from zero, and back).
// A positive Height is the cell height (ascent + descent) and reads as a
// negative Size. Changing PixelsPerInch keeps Height; a value below 1 raises
// Exception. Every change of any attribute raises OnChange once, a setter given
// the value it holds raises nothing; Assign copies all attributes and raises
// OnChange once when anything differed, not at all when nothing did.
// The default font is DejaVu Sans, 9 pt at 96 pixels per inch (Height -12).
class TFont : public TPersistent {
public:
  TFont();

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  int Size() const;
  void SetSize(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontCharSet CharSet() const { return FCharSet; }
  void SetCharSet(TFontCharSet Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value);
  int Orientation() const { return FOrientation; }
  void SetOrientation(int Value);
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality Value);

  void Assign(const TPersistent* Source) override;
  // Equal in every attribute.
  bool IsEqual(const TFont& Other) const;

  // Takes Parent's value for every attribute that no setter has given this
  // font since it was created or last assigned as a whole; one OnChange when
  // anything changed. (A font read from a description before the font it
  // derives from keeps what the description gave it.)
  void Inherit(const TFont& Parent);

  TNotifyEvent OnChange;

private:
  enum TAttribute : unsigned {
    faName = 1, faHeight = 2, faColor = 4, faStyle = 8, faCharSet = 16, faPitch = 32, faPixelsPerInch = 64,
    faOrientation = 128, faQuality = 256
  };
  void Changed();
  template <class T>
  void Set(T& Field, const T& Value, TAttribute Attribute);

  std::string FName;
  int FHeight;
  TColor FColor;
  TFontStyles FStyle;
  TFontCharSet FCharSet;
  TFontPitch FPitch;
  int FPixelsPerInch;
  int FOrientation;
  TFontQuality FQuality;
  unsigned FOwnAttributes = 0;  // the attributes given by setters since the last Assign
};

// The platform's default font attributes (what a new TFont holds).
const char* DefaultFontName();
constexpr int DefaultFontHeight = -12;

// The Qt font that draws a TFont (for the platform's own controls): pixel size
// -Height, for a positive Height the size whose ascent + descent is nearest to
// it, 12 for 0; no hinting and no kerning, so widths are the font's own.
// Orientation and CharSet are not used.
QFont ToQFont(const TFont& Font);

// ---------------------------------------------------------------------------
// Pens and brushes

// psDot alternates one pixel on, one off; the dashed styles use runs of
// 18/6, 9/6/3/6 and 9/3/3/3/3/3. Pens wider than one pixel draw solid.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

class TPen : public TPersistent {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value < 1 ? 1 : Value; }
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value) { FStyle = Value; }
  void Assign(const TPersistent* Source) override;

private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};

enum TBrushStyle { bsSolid, bsClear };

// Giving a brush a colour makes it solid.
class TBrush : public TPersistent {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; FStyle = bsSolid; }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value) { FStyle = Value; }
  void Assign(const TPersistent* Source) override;

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

// ---------------------------------------------------------------------------
// Regions: sets of pixels built from rectangles.

class TRegion {
public:
  TRegion();                       // empty
  explicit TRegion(const TRect& R);
  TRegion(const TRegion& Other);
  TRegion& operator=(const TRegion& Other);
  ~TRegion();

  static TRegion Xor(const TRegion& A, const TRegion& B);
  static TRegion Difference(const TRegion& A, const TRegion& B);  // A without B
  static TRegion Union(const TRegion& A, const TRegion& B);
  static TRegion Intersect(const TRegion& A, const TRegion& B);

  bool IsEmpty() const;
  bool Contains(TPoint P) const;
  TRect Bounds() const;

  const QRegion& Qt() const;  // platform use only

private:
  explicit TRegion(const QRegion& Region);

  std::unique_ptr<QRegion> FRegion;
};

// ---------------------------------------------------------------------------
// The canvas

// Where a canvas draws. The platform attaches a target for a paint (with the
// paint's system clip) or for drawing outside a paint; without a target the
// canvas only measures text and draws nothing.
//
// A mirrored target (a window with a mirrored layout) shows its drawing
// flipped: everything the canvas is given stays in logical coordinates, and
// a logical x lands at MirroredWidth - x of the image, device pixel for
// device pixel the mirror of what the unmirrored canvas draws. Text is the
// exception: its box (its top-left corner and advance) is mirrored, and the
// glyphs in it are drawn as they read.
class TCanvasTarget {
public:
  virtual ~TCanvasTarget() = default;
  virtual QImage* Image() = 0;              // the backing image, in logical pixels
  virtual void Flushed(const TRect& R) = 0; // pixels of R (logical) were drawn outside a paint
  // The client width drawing is mirrored about, or -1: drawn as it is.
  virtual int MirroredWidth() { return -1; }
};

// Drawing sessions: a paint brackets Paint with BeginDraw(Target,
// &SystemClip, true) .. EndDraw(), and one painter stays open in between.
// Drawing outside a paint needs the target attached with BeginDraw(Target,
// nullptr, false), around an event or for as long as the image lives: each
// call then draws at once and reports its pixels through Target->Flushed, and
// the image may be replaced between calls. Sessions nest; each starts without
// a selected clip and drops its own at EndDraw.
//
// Pixel rules beyond the header comment: an inverted Rectangle is drawn
// normalised, one without width or height draws nothing; with psClear the
// brush fills L .. R-2 x T .. B-2. A patterned outline starts "on" at the
// top-left corner and runs clockwise, its gaps in the brush colour when the
// brush is solid; a patterned line starts afresh at each LineTo. Lines round
// the exact line at each step along the major axis, half-way cases away from
// the start. Text is drawn and measured as UTF-8 with invalid sequences as
// U+FFFD and control characters as spaces.
class TCanvas : public TPersistent {
public:
  TCanvas();
  ~TCanvas() override;

  TPen& Pen() { return *FPen; }
  TBrush& Brush() { return *FBrush; }
  TFont& Font() { return *FFont; }

  void FillRect(const TRect& R);
  void FillRect(int L, int T, int R, int B) { FillRect(Rect(L, T, R, B)); }
  // Outline in the pen (columns L and R-1, rows T and B-1, widened for wide
  // pens), inside filled with the brush unless it is clear.
  void Rectangle(const TRect& R);
  void Rectangle(int L, int T, int R, int B) { Rectangle(Rect(L, T, R, B)); }
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);  // leaves out the end point, which becomes the pen position
  TPoint PenPos() const { return FPenPos; }
  // Draws S in one line, the text's top-left corner at (X, Y), clipped to R.
  void TextRect(const TRect& R, int X, int Y, const std::string& S);
  void TextOut(int X, int Y, const std::string& S);
  int TextWidth(const std::string& S) const;   // advance of S in Font
  int TextHeight(const std::string& S) const;  // ascent + descent of Font, whatever S is

  // The clip that drawing honours, always within the system clip of a paint.
  void SetClipRegion(const TRegion& R);
  void RemoveClip();
  bool HasClip() const { return FHasClip; }
  // The bounds of what drawing can reach now: the invalid area of a paint
  // within the selected clip, the target's whole image outside a paint; empty
  // without a target. A paint that draws only what meets it draws the same.
  TRect ClipRect() const;

  // Platform use: attach a target for drawing. SystemClip is the area a paint
  // may touch (nullptr: the whole target, as for drawing outside a paint).
  void BeginDraw(TCanvasTarget* Target, const TRegion* SystemClip, bool InPaint);
  void EndDraw();
  bool Drawing() const { return FTarget != nullptr; }

private:
  struct TState;
  QPainter* Painter(TRect Dirty);  // nullptr when there is nothing to draw on
  void Flush();

  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TFont> FFont;
  TPoint FPenPos;
  bool FHasClip = false;
  TCanvasTarget* FTarget = nullptr;
  std::unique_ptr<TState> FState;
};
