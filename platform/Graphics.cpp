// Fonts, pens, brushes and regions; the canvas lives in Canvas.cpp.
#include "Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRegion>

#include <cstdlib>

#include "GraphicsQt.h"

namespace {

// A * B / C rounded half away from zero, in 64 bits.
int MulDiv(int A, int B, int C) {
  // The product is formed in 64 bits because two ints can exceed 32 bits before the division
  // brings the result back down. C must not be zero; the font's density, the only divisor here
  // that varies, starts at 96 and is kept positive by SetPixelsPerInch.
  const long long N = static_cast<long long>(A) * B;
  // Works on magnitudes: doubling both sides adds one half before the truncating division, and the
  // sign is put back afterwards. For -13 * 72 / 96: (1872 + 96) / 192 = 10, returned as -10.
  const long long Q = (std::llabs(N) * 2 + std::llabs(C)) / (std::llabs(C) * 2);
  return int((N < 0) != (C < 0) ? -Q : Q);
}

// Returns whether the field really changed, which is what decides if a change notice goes out.
template <class T>
bool Store(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// TFont

const char* DefaultFontName() { return "DejaVu Sans"; }

// The defaults go straight into the fields, not through Set, so they do not mark attributes as the
// font's own.
TFont::TFont()
    : FName(DefaultFontName()),
      FHeight(DefaultFontHeight),
      FColor(clWindowText),
      FCharSet(DEFAULT_CHARSET),
      FPitch(fpDefault),
      FPixelsPerInch(96),
      FOrientation(0),
      FQuality(fqDefault) {}

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

template <class T>
void TFont::Set(T& Field, const T& Value, TAttribute Attribute) {
  // Marked even when the value is already the same: setting a colour equal to the parent's still
  // pins it against a later Inherit. The mark precedes the notice, so an OnChange handler sees it.
  FOwnAttributes |= Attribute;
  if (Store(Field, Value)) Changed();
}

void TFont::SetName(const std::string& Value) { Set(FName, Value, faName); }

// A positive Height (a cell height) gives a negative Size, as the two are
// one quantity in opposite signs.
int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

// Only the height is stored, so a size marks faHeight as own. Size 10 at 96 pixels per inch
// becomes height -13, which Size reads back as 10.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetHeight(int Value) { Set(FHeight, Value, faHeight); }
void TFont::SetColor(TColor Value) { Set(FColor, Value, faColor); }
void TFont::SetStyle(TFontStyles Value) { Set(FStyle, Value, faStyle); }
void TFont::SetCharSet(TFontCharSet Value) { Set(FCharSet, Value, faCharSet); }
void TFont::SetPitch(TFontPitch Value) { Set(FPitch, Value, faPitch); }

// Height stays; Size follows the new density.
void TFont::SetPixelsPerInch(int Value) {
  // Rejected before anything is stored, since Size divides by this value. With height -13, going
  // from 96 to 192 turns size 10 into 5.
  if (Value <= 0) throw Exception("Invalid PixelsPerInch: " + std::to_string(Value) + " (must be positive)");
  Set(FPixelsPerInch, Value, faPixelsPerInch);
}

void TFont::SetOrientation(int Value) { Set(FOrientation, Value, faOrientation); }
void TFont::SetQuality(TFontQuality Value) { Set(FQuality, Value, faQuality); }

// One notice when anything changed, none when Source already equals this font.
void TFont::Assign(const TPersistent* Source) {
  const auto* Other = dynamic_cast<const TFont*>(Source);
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  // Cleared before the equality test, so that even an assignment that changes no value leaves
  // every attribute open to the next Inherit. The source's own marks are not copied.
  FOwnAttributes = 0;
  if (IsEqual(*Other)) return;
  // Written directly, not through the setters, which would mark each attribute as own and send a
  // notice per field.
  FName = Other->FName;
  FHeight = Other->FHeight;
  FColor = Other->FColor;
  FStyle = Other->FStyle;
  FCharSet = Other->FCharSet;
  FPitch = Other->FPitch;
  FPixelsPerInch = Other->FPixelsPerInch;
  FOrientation = Other->FOrientation;
  FQuality = Other->FQuality;
  Changed();
}

void TFont::Inherit(const TFont& Parent) {
  // Collects the changes of all attributes so that OnChange fires at most once, after the last
  // field is in place.
  bool Any = false;
  auto Take = [&](auto& Field, const auto& Value, TAttribute Attribute) {
    // Uses Store, not Set: an inherited value must stay unmarked, or the next change in the parent
    // would no longer reach it.
    if (!(FOwnAttributes & Attribute)) Any |= Store(Field, Value);
  };
  Take(FName, Parent.FName, faName);
  Take(FHeight, Parent.FHeight, faHeight);
  Take(FColor, Parent.FColor, faColor);
  Take(FStyle, Parent.FStyle, faStyle);
  Take(FCharSet, Parent.FCharSet, faCharSet);
  Take(FPitch, Parent.FPitch, faPitch);
  // Height and density are inherited separately, so a font with its own height but the parent's
  // density can change its Size here.
  Take(FPixelsPerInch, Parent.FPixelsPerInch, faPixelsPerInch);
  Take(FOrientation, Parent.FOrientation, faOrientation);
  Take(FQuality, Parent.FQuality, faQuality);
  if (Any) Changed();
}

// Compares values only; own marks and the OnChange handler do not count.
bool TFont::IsEqual(const TFont& Other) const {
  return FName == Other.FName && FHeight == Other.FHeight && FColor == Other.FColor && FStyle == Other.FStyle &&
         FCharSet == Other.FCharSet && FPitch == Other.FPitch && FPixelsPerInch == Other.FPixelsPerInch &&
         FOrientation == Other.FOrientation && FQuality == Other.FQuality;
}

// ---------------------------------------------------------------------------
// ToQFont

namespace {

constexpr int FallbackPixelSize = 12;
// Larger requests are drawn at this size: glyphs beyond it only cost memory.
constexpr int MaxPixelSize = 2048;

int ClampPixelSize(int Pixels) { return Pixels < 1 ? 1 : (Pixels > MaxPixelSize ? MaxPixelSize : Pixels); }

// The pixel size whose ascent + descent comes closest to CellHeight.
int PixelSizeForCellHeight(QFont Font, int CellHeight) {
  // Font is a by-value copy, so trial sizes never reach the caller. Measuring at 100 pixels gives
  // the cell height per pixel of size: at 1.16, a cell of 20 gives 17.24, hence an estimate of 17
  // and trials of 16, 17 and 18.
  Font.setPixelSize(100);
  const qreal PerPixel = QFontMetricsF(Font).height() / 100.0;
  const int Estimate = ClampPixelSize(int(CellHeight / (PerPixel > 0 ? PerPixel : 1.0) + 0.5));
  int Best = Estimate;
  int BestError = -1;
  for (int Candidate = Estimate - 1; Candidate <= Estimate + 1; ++Candidate) {
    if (Candidate < 1 || Candidate > MaxPixelSize) continue;
    Font.setPixelSize(Candidate);
    const int Error = std::abs(QFontMetrics(Font).height() - CellHeight);
    // A negative BestError means nothing has been measured yet. The strict comparison keeps the
    // smaller size on a tie.
    if (BestError < 0 || Error < BestError) {
      Best = Candidate;
      BestError = Error;
    }
  }
  return Best;
}

void ApplyQuality(QFont& Font, TFontQuality Quality) {
  switch (Quality) {
    case fqNonAntialiased: Font.setStyleStrategy(QFont::NoAntialias); break;
    case fqAntialiased:
    case fqCleartype:
    case fqCleartypeNatural: Font.setStyleStrategy(QFont::PreferAntialias); break;
    // Other qualities leave Qt's default strategy in place.
    default: break;
  }
}

}  // namespace

// Orientation and CharSet do not take part: text is drawn horizontally and
// every string is Unicode. Hinting is off so that advances are the font's
// design metrics whatever the machine's font configuration says, and kerning
// is off so that a string is as wide as its characters side by side.
QFont ToQFont(const TFont& Font) {
  QFont Result(Font.Name().empty() ? QString::fromLatin1(DefaultFontName()) : QString::fromStdString(Font.Name()));
  Result.setHintingPreference(QFont::PreferNoHinting);
  Result.setKerning(false);
  if (Font.Pitch() == fpFixed) {
    Result.setFixedPitch(true);
    // The hint steers Qt to a monospaced substitute when the named family is not available.
    Result.setStyleHint(QFont::Monospace);
  }
  Result.setBold(Font.Style().Contains(fsBold));
  Result.setItalic(Font.Style().Contains(fsItalic));
  Result.setUnderline(Font.Style().Contains(fsUnderline));
  Result.setStrikeOut(Font.Style().Contains(fsStrikeOut));
  ApplyQuality(Result, Font.Quality());
  // Sized last, because the search for a cell height measures Result and needs its family and
  // style already set.
  const int Height = Font.Height();
  // Negative heights are the pixel size itself (-13 gives 13), positive ones a cell height to
  // search for, and zero takes the fallback. The limit is tested before negating, as the lowest
  // int has no positive counterpart.
  if (Height < 0)
    Result.setPixelSize(ClampPixelSize(Height < -MaxPixelSize ? MaxPixelSize : -Height));
  else if (Height > 0)
    Result.setPixelSize(PixelSizeForCellHeight(Result, Height > MaxPixelSize * 2 ? MaxPixelSize * 2 : Height));
  else
    Result.setPixelSize(FallbackPixelSize);
  return Result;
}

// ---------------------------------------------------------------------------
// Pens and brushes

void TPen::Assign(const TPersistent* Source) {
  // The cast also gives null for a null Source; that case and foreign types are left to the base
  // class.
  const auto* Other = dynamic_cast<const TPen*>(Source);
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  FColor = Other->FColor;
  FWidth = Other->FWidth;
  FStyle = Other->FStyle;
}

void TBrush::Assign(const TPersistent* Source) {
  const auto* Other = dynamic_cast<const TBrush*>(Source);
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  FColor = Other->FColor;
  FStyle = Other->FStyle;
}

// ---------------------------------------------------------------------------
// TRegion

TRegion::TRegion() : FRegion(std::make_unique<QRegion>()) {}
TRegion::TRegion(const TRect& R) : FRegion(std::make_unique<QRegion>(ToQRect(R))) {}
TRegion::TRegion(const TRegion& Other) : FRegion(std::make_unique<QRegion>(*Other.FRegion)) {}

// Copies into the existing QRegion and does not replace it, so references obtained from Qt() stay
// valid and show the new area.
TRegion& TRegion::operator=(const TRegion& Other) {
  *FRegion = *Other.FRegion;
  return *this;
}

TRegion::~TRegion() = default;

TRegion::TRegion(const QRegion& Region) : FRegion(std::make_unique<QRegion>(Region)) {}

TRegion TRegion::Xor(const TRegion& A, const TRegion& B) { return TRegion(A.Qt().xored(B.Qt())); }
// The one combination where order matters: the part of A outside B.
TRegion TRegion::Difference(const TRegion& A, const TRegion& B) { return TRegion(A.Qt().subtracted(B.Qt())); }
TRegion TRegion::Union(const TRegion& A, const TRegion& B) { return TRegion(A.Qt().united(B.Qt())); }
TRegion TRegion::Intersect(const TRegion& A, const TRegion& B) { return TRegion(A.Qt().intersected(B.Qt())); }

bool TRegion::IsEmpty() const { return FRegion->isEmpty(); }
bool TRegion::Contains(TPoint P) const { return FRegion->contains(QPoint(P.X, P.Y)); }
// The rectangle can cover points that Contains denies, for instance the gap between two separate
// parts.
TRect TRegion::Bounds() const { return FromQRect(FRegion->boundingRect()); }

// The reference lives only as long as this region.
const QRegion& TRegion::Qt() const { return *FRegion; }
