// The canvas: GDI's pixel rules drawn with exact integer fills on the QImage
// of the attached target, and text through a cache of Qt fonts (each with its
// cache of text widths, TextWidths.h).
//
// Sessions. BeginDraw(Target, &SystemClip, true) .. EndDraw() brackets a
// paint: one QPainter stays open on the image for the whole paint. Outside a
// paint the window attaches its target with BeginDraw(Target, nullptr, false),
// either around each event or for as long as its image lives; every drawing
// call then opens a painter, draws, closes it and reports the pixels it may
// have changed through Flushed, so that the image can be replaced between two
// calls. Sessions nest (a paint inside an event, say): the inner one
// interrupts the outer, which resumes at EndDraw. A session starts without a
// selected clip and drops its own at EndDraw, so no clip outlives it.
#include "Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "Bounded.h"
#include "GraphicsQt.h"
#include "TextWidths.h"

namespace {

// ---------------------------------------------------------------------------
// Fonts

// Everything of a TFont that shapes the QFont drawing it (not the colour).
struct TFontKey {
  std::string Name;
  int Height;
  std::uint32_t Style;
  TFontPitch Pitch;
  TFontQuality Quality;

  bool Matches(const TFont& F) const {
    return Height == F.Height() && Style == F.Style().Bits() && Pitch == F.Pitch() && Quality == F.Quality() &&
           Name == F.Name();
  }
};

struct TFontEntry {
  explicit TFontEntry(const TFont& F)
      : Key{F.Name(), F.Height(), F.Style().Bits(), F.Pitch(), F.Quality()},
        Font(ToQFont(F)),
        Metrics(Font),
        Widths(Font) {}
  TFontKey Key;
  QFont Font;
  QFontMetrics Metrics;
  mutable TTextWidths Widths;  // a cache: measuring changes nothing else
};

// A paint switches between a few fonts (cells, header, gutter, footer) many
// times; keeping several avoids rebuilding metrics at every switch.
constexpr std::size_t FontCacheSize = 8;

// ---------------------------------------------------------------------------
// Pen patterns: runs of on and off pixels, starting with "on".

struct TDashPattern {
  std::array<int, 6> Runs{1};
  int Count = 1;
  int Period = 1;

  bool Solid() const { return Count == 1; }
  bool IsOn(long long K) const {
    int Rest = int(K % Period);
    for (int J = 0; J < Count; ++J) {
      if (Rest < Runs[J]) return J % 2 == 0;
      Rest -= Runs[J];
    }
    return false;
  }
};

TDashPattern MakePattern(std::initializer_list<int> Runs) {
  TDashPattern P;
  P.Count = 0;
  P.Period = 0;
  for (int Run : Runs) {
    P.Runs[std::size_t(P.Count++)] = Run;
    P.Period += Run;
  }
  return P;
}

// Dotted pixels alternate; the dashed styles use the classic cosmetic-pen
// lengths. Pens wider than one pixel always draw solid, as GDI's do.
TDashPattern PatternFor(TPenStyle Style, int Width) {
  if (Width > 1) return TDashPattern{};
  switch (Style) {
    case psDot: return MakePattern({1, 1});
    case psDash: return MakePattern({18, 6});
    case psDashDot: return MakePattern({9, 6, 3, 6});
    case psDashDotDot: return MakePattern({9, 3, 3, 3, 3, 3});
    default: return TDashPattern{};
  }
}

// ---------------------------------------------------------------------------
// Pixel geometry

TRect Normalized(const TRect& R) {
  return TRect{ClampCoord(std::min(R.Left, R.Right)), ClampCoord(std::min(R.Top, R.Bottom)),
               ClampCoord(std::max(R.Left, R.Right)), ClampCoord(std::max(R.Top, R.Bottom))};
}

// The outline of R drawn with a pen W pixels wide covers Outer without Inner:
// each outline line (columns L and R-1, rows T and B-1) widened to W pixels,
// (W-1)/2 of them before the line, the rest on and after it.
struct TOutlineBoxes {
  TRect Outer;
  TRect Inner;
};

TOutlineBoxes OutlineBoxes(const TRect& R, int W) {
  const int Before = (W - 1) / 2;
  const int After = W - 1 - Before;
  TOutlineBoxes Boxes;
  Boxes.Outer = TRect{R.Left - Before, R.Top - Before, R.Right + After, R.Bottom + After};
  Boxes.Inner = TRect{R.Left + After + 1, R.Top + After + 1, R.Right - 1 - Before, R.Bottom - 1 - Before};
  return Boxes;
}

// The steps i in [0, Count) for which Start + Step * i lies in [Lo, Hi], as a
// half-open range.
std::pair<long long, long long> StepsWithin(long long Start, int Step, long long Lo, long long Hi, long long Count) {
  long long First = 0, Last = Count - 1;
  if (Step > 0) {
    First = std::max(First, Lo - Start);
    Last = std::min(Last, Hi - Start);
  } else if (Step < 0) {
    First = std::max(First, Start - Hi);
    Last = std::min(Last, Start - Lo);
  } else if (Start < Lo || Start > Hi) {
    return {0, 0};
  }
  return First > Last ? std::pair<long long, long long>{0, 0} : std::pair<long long, long long>{First, Last + 1};
}

// Pixels of one outline side or axis-aligned line, one pixel wide: the
// pattern index of pixel i is K0 + i. Only the visible steps are walked and
// neighbouring "on" pixels are filled as one rectangle.
void PlotRun(QPainter& P, const QRect& Visible, int X0, int Y0, int SX, int SY, long long Count, long long K0,
             const TDashPattern& Pattern, const QColor& Color) {
  if (Count <= 0) return;
  auto [FirstX, EndX] = StepsWithin(X0, SX, Visible.left(), Visible.right(), Count);
  auto [FirstY, EndY] = StepsWithin(Y0, SY, Visible.top(), Visible.bottom(), Count);
  const long long First = std::max(FirstX, FirstY), End = std::min(EndX, EndY);
  auto FillSteps = [&](long long A, long long B) {  // steps A .. B-1
    const int XA = int(X0 + SX * A), XB = int(X0 + SX * (B - 1));
    const int YA = int(Y0 + SY * A), YB = int(Y0 + SY * (B - 1));
    P.fillRect(QRect(QPoint(std::min(XA, XB), std::min(YA, YB)), QPoint(std::max(XA, XB), std::max(YA, YB))),
               Color);
  };
  if (Pattern.Solid()) {
    if (First < End) FillSteps(First, End);
    return;
  }
  long long RunStart = -1;
  for (long long I = First; I < End; ++I) {
    const bool On = Pattern.IsOn(K0 + I);
    if (On && RunStart < 0) RunStart = I;
    if (!On && RunStart >= 0) {
      FillSteps(RunStart, I);
      RunStart = -1;
    }
  }
  if (RunStart >= 0) FillSteps(RunStart, End);
}

// A one-pixel outline walked clockwise from the top-left corner, so that a
// pattern runs on unbroken round the corners.
void PlotOutline(QPainter& P, const QRect& Visible, const TRect& R, const TDashPattern& Pattern, const QColor& Color) {
  const long long W = R.Width(), H = R.Height();
  const int L = R.Left, T = R.Top, Rt = R.Right - 1, B = R.Bottom - 1;
  if (W == 1) return PlotRun(P, Visible, L, T, 0, 1, H, 0, Pattern, Color);
  if (H == 1) return PlotRun(P, Visible, L, T, 1, 0, W, 0, Pattern, Color);
  PlotRun(P, Visible, L, T, 1, 0, W, 0, Pattern, Color);
  PlotRun(P, Visible, Rt, T + 1, 0, 1, H - 1, W, Pattern, Color);
  PlotRun(P, Visible, Rt - 1, B, -1, 0, W - 1, W + H - 1, Pattern, Color);
  PlotRun(P, Visible, L, B - 1, 0, -1, H - 2, 2 * W + H - 2, Pattern, Color);
}

// Fills what of Area can show: the same pixels as filling all of it, with
// coordinates that stay near the image however far Area reaches (a mirrored
// painter maps them past the int range otherwise).
void FillVisible(QPainter& P, const QRect& Visible, const QRect& Area, const QColor& Color) {
  const QRect Shown = Area & Visible;
  if (!Shown.isEmpty()) P.fillRect(Shown, Color);
}

// Fills Outer without Inner (Inner may be empty or inverted).
void FillBand(QPainter& P, const QRect& Visible, const TOutlineBoxes& Boxes, const QColor& Color) {
  const TRect& O = Boxes.Outer;
  const TRect& I = Boxes.Inner;
  if (I.IsEmpty()) {
    FillVisible(P, Visible, ToQRect(O), Color);
    return;
  }
  FillVisible(P, Visible, ToQRect(TRect{O.Left, O.Top, O.Right, I.Top}), Color);
  FillVisible(P, Visible, ToQRect(TRect{O.Left, I.Bottom, O.Right, O.Bottom}), Color);
  FillVisible(P, Visible, ToQRect(TRect{O.Left, I.Top, I.Left, I.Bottom}), Color);
  FillVisible(P, Visible, ToQRect(TRect{I.Right, I.Top, O.Right, I.Bottom}), Color);
}

// A line from From to To without To, each point a W x W square, found by
// rounding the exact line at every step along the major axis (half-way cases
// round away from From). Steps whose squares cannot reach Visible are skipped,
// so a line of any length costs at most the visible extent.
void PlotLine(QPainter& P, const QRect& Visible, TPoint From, TPoint To, int W, const TDashPattern& Pattern,
              const QColor& Color) {
  const long long DX = To.X - From.X, DY = To.Y - From.Y;
  const long long ADX = DX < 0 ? -DX : DX, ADY = DY < 0 ? -DY : DY;
  const long long Steps = std::max(ADX, ADY);
  if (Steps == 0) return;
  const int Before = (W - 1) / 2;
  const int SX = DX > 0 ? 1 : (DX < 0 ? -1 : 0), SY = DY > 0 ? 1 : (DY < 0 ? -1 : 0);
  if (W == 1 && (DX == 0 || DY == 0)) return PlotRun(P, Visible, From.X, From.Y, SX, SY, Steps, 0, Pattern, Color);
  const bool XMajor = ADX >= ADY;
  const long long Major0 = XMajor ? From.X : From.Y;
  const int MajorStep = XMajor ? SX : SY, MinorStep = XMajor ? SY : SX;
  const long long Minor0 = XMajor ? From.Y : From.X, MinorLength = XMajor ? ADY : ADX;
  const long long Lo = (XMajor ? Visible.left() : Visible.top()) - (W - 1 - Before);
  const long long Hi = (XMajor ? Visible.right() : Visible.bottom()) + Before;
  const auto [First, End] = StepsWithin(Major0, MajorStep, Lo, Hi, Steps);
  for (long long I = First; I < End; ++I) {
    if (!Pattern.IsOn(I)) continue;
    const long long Major = Major0 + MajorStep * I;
    const long long Minor = Minor0 + MinorStep * ((2 * I * MinorLength + Steps) / (2 * Steps));
    const int X = int(XMajor ? Major : Minor), Y = int(XMajor ? Minor : Major);
    FillVisible(P, Visible, QRect(X - Before, Y - Before, W, W), Color);
  }
}

// ---------------------------------------------------------------------------
// Mirrored images

// The logical pixels an image shows: from the left edge, or for a mirrored
// window the ones that land on it, those left of MirroredWidth.
QRect ShownArea(const QImage& Image, int MirroredWidth) {
  const QSize Size = Image.deviceIndependentSize().toSize();
  return QRect(QPoint(MirroredWidth < 0 ? 0 : MirroredWidth - Size.width(), 0), Size);
}

// A mirrored window shows its device pixels flipped about the device pixel
// edge nearest to MirroredWidth, which is the edge Qt's fills round it to.
// Geometry maps logical pixels there a hair short of the axis, so that every
// edge Qt rounds half-way up lands where the mirror of the unmirrored edge
// does, at any pixel ratio; Axis is where text boxes are mirrored about.
struct TMirror {
  QTransform Geometry;
  double Axis;
};

constexpr double MirrorBias = 1.0 / 256;  // of a device pixel

TMirror MirrorOf(const QImage& Image, int MirroredWidth) {
  const double Ratio = Image.devicePixelRatio();
  const double DeviceAxis = std::round(Ratio * MirroredWidth);
  return TMirror{QTransform(-1, 0, 0, 1, (DeviceAxis - MirrorBias) / Ratio, 0), DeviceAxis / Ratio};
}

// ---------------------------------------------------------------------------
// Sessions

struct TSession {
  TCanvasTarget* Target = nullptr;
  std::optional<QRegion> SystemClip;
  std::optional<QRegion> SelectedClip;
  bool InPaint = false;
};

}  // namespace

struct TCanvas::TState {
  int Depth = 0;                 // open BeginDraw calls
  TSession Session;              // the innermost one
  std::vector<TSession> Outer;   // sessions interrupted by a nested BeginDraw
  std::optional<QRegion> Clip;   // selected clip within the system clip; none: everything

  QPainter Painter;
  QRect ImageArea;               // what the painter's image shows, in logical pixels
  std::optional<TMirror> Mirror; // a mirrored window's image: how logical x maps to it
  QRect Visible;                 // ImageArea within Clip
  QRect Dirty;                   // what the current call outside a paint may change
  const TFontEntry* PainterFont = nullptr;
  QRgb PainterTextColor = 0;
  bool PainterTextColorSet = false;

  std::vector<std::unique_ptr<TFontEntry>> Fonts;  // most recently used first

  const TFontEntry& FontFor(const TFont& F);
  void UpdateClip();
  void ApplyClip();
  void BeginPainter(QImage& Image, int MirroredWidth);
  void EndPainter();
  void DrawText(const TFont& F, int X, int Y, const std::string& S, const QRect* ClipTo);
};

const TFontEntry& TCanvas::TState::FontFor(const TFont& F) {
  if (!Fonts.empty() && Fonts.front()->Key.Matches(F)) return *Fonts.front();
  auto Hit = std::find_if(Fonts.begin(), Fonts.end(), [&](const auto& E) { return E->Key.Matches(F); });
  if (Hit != Fonts.end()) {
    std::rotate(Fonts.begin(), Hit, Hit + 1);
    return *Fonts.front();
  }
  if (Fonts.size() >= FontCacheSize) {
    if (PainterFont == Fonts.back().get()) PainterFont = nullptr;
    Fonts.pop_back();
  }
  Fonts.insert(Fonts.begin(), std::make_unique<TFontEntry>(F));
  return *Fonts.front();
}

void TCanvas::TState::UpdateClip() {
  const auto& System = Session.SystemClip;
  const auto& Selected = Session.SelectedClip;
  if (System && Selected)
    Clip = System->intersected(*Selected);
  else if (System)
    Clip = System;
  else
    Clip = Selected;
  ApplyClip();
}

void TCanvas::TState::ApplyClip() {
  if (!Painter.isActive()) return;
  if (Clip) {
    if (Clip->rectCount() == 1)
      Painter.setClipRect(Clip->boundingRect());
    else
      Painter.setClipRegion(*Clip);
    Visible = ImageArea & Clip->boundingRect();
  } else {
    Painter.setClipping(false);
    Visible = ImageArea;
  }
}

void TCanvas::TState::BeginPainter(QImage& Image, int MirroredWidth) {
  if (!Painter.begin(&Image)) return;
  ImageArea = ShownArea(Image, MirroredWidth);
  Mirror.reset();
  if (MirroredWidth >= 0) {
    Mirror = MirrorOf(Image, MirroredWidth);
    Painter.setWorldTransform(Mirror->Geometry);
  }
  PainterFont = nullptr;
  PainterTextColorSet = false;
  ApplyClip();
}

void TCanvas::TState::EndPainter() {
  if (Painter.isActive()) Painter.end();
}

// The baseline lies one ascent below Y. ClipTo narrows the clip for this text
// only; the canvas clip is back in force afterwards.
void TCanvas::TState::DrawText(const TFont& F, int X, int Y, const std::string& S, const QRect* ClipTo) {
  const TFontEntry& Entry = FontFor(F);
  if (PainterFont != &Entry) {
    Painter.setFont(Entry.Font);
    PainterFont = &Entry;
  }
  const QRgb Color = ToQColor(F.Color()).rgb();
  if (!PainterTextColorSet || PainterTextColor != Color) {
    Painter.setPen(QColor::fromRgb(Color));
    PainterTextColor = Color;
    PainterTextColorSet = true;
  }
  if (ClipTo) {
    // A clip of one rectangle takes the painter's fast path.
    if (!Clip)
      Painter.setClipRect(*ClipTo);
    else if (Clip->rectCount() == 1)
      Painter.setClipRect(Clip->boundingRect() & *ClipTo);
    else
      Painter.setClipRegion(*Clip & *ClipTo);
  }
  const int Baseline = ClampCoord(Y) + Entry.Metrics.ascent();
  if (Mirror) {
    // The text's box is mirrored; the glyphs in it are drawn as they read.
    const double Left = Mirror->Axis - ClampCoord(X) - Entry.Widths.Width(S);
    Painter.setWorldTransform(QTransform());
    Painter.drawText(QPointF(std::clamp<double>(Left, -GraphicsCoordLimit, GraphicsCoordLimit), Baseline),
                     ToDrawnText(S));
    Painter.setWorldTransform(Mirror->Geometry);
  } else {
    Painter.drawText(QPoint(ClampCoord(X), Baseline), ToDrawnText(S));
  }
  if (ClipTo) ApplyClip();
}

// ---------------------------------------------------------------------------
// TCanvas

TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()),
      FFont(std::make_unique<TFont>()),
      FState(std::make_unique<TState>()) {}

TCanvas::~TCanvas() { FState->EndPainter(); }

QPainter* TCanvas::Painter(TRect Dirty) {
  TState& S = *FState;
  if (!FTarget || (S.Clip && S.Clip->isEmpty())) return nullptr;
  if (!S.Painter.isActive()) {
    QImage* Image = FTarget->Image();
    if (!Image || Image->isNull()) return nullptr;
    S.BeginPainter(*Image, FTarget->MirroredWidth());
    if (!S.Painter.isActive()) return nullptr;
  }
  if (!S.Session.InPaint) S.Dirty = ToQRect(Dirty);
  return &S.Painter;
}

// Outside a paint: close the painter and show what the call drew.
void TCanvas::Flush() {
  TState& S = *FState;
  if (S.Session.InPaint || !S.Painter.isActive()) return;
  const QRect Shown = S.Dirty & S.Visible;
  S.EndPainter();
  S.Dirty = QRect();
  if (!Shown.isEmpty() && FTarget) FTarget->Flushed(FromQRect(Shown));
}

void TCanvas::FillRect(const TRect& R) {
  if (FBrush->Style() == bsClear) return;
  const QRect Area = ToQRect(R);
  if (Area.isEmpty()) return;
  QPainter* P = Painter(R);
  if (!P) return;
  FillVisible(*P, FState->Visible, Area, ToQColor(FBrush->Color()));
  Flush();
}

// An inverted rectangle is drawn as its normalised form; one without width
// or height draws nothing. Without a pen the brush fills L .. R-2 x T .. B-2,
// the area the outline would have enclosed with its right and bottom lines.
void TCanvas::Rectangle(const TRect& Given) {
  const TRect R = Normalized(Given);
  if (R.IsEmpty()) return;
  const bool Outline = FPen->Style() != psClear;
  const bool Filled = FBrush->Style() != bsClear;
  if (!Outline && !Filled) return;
  const TOutlineBoxes Boxes = OutlineBoxes(R, Outline ? FPen->Width() : 1);
  QPainter* P = Painter(Boxes.Outer);
  if (!P) return;
  const QColor BrushColor = ToQColor(FBrush->Color());
  const QRect& Visible = FState->Visible;
  if (!Outline) {
    FillVisible(*P, Visible, ToQRect(TRect{R.Left, R.Top, R.Right - 1, R.Bottom - 1}), BrushColor);
    Flush();
    return;
  }
  const TDashPattern Pattern = PatternFor(FPen->Style(), FPen->Width());
  const QColor PenColor = ToQColor(FPen->Color());
  if (Filled && Pattern.Solid()) {
    // Both colours are opaque: the pen's over the whole box, then the
    // brush's inside, in two fills instead of five.
    FillVisible(*P, Visible, ToQRect(Boxes.Outer), PenColor);
    if (!Boxes.Inner.IsEmpty()) FillVisible(*P, Visible, ToQRect(Boxes.Inner), BrushColor);
  } else if (Pattern.Solid()) {
    FillBand(*P, Visible, Boxes, PenColor);
  } else {
    if (Filled && !Boxes.Inner.IsEmpty()) FillVisible(*P, Visible, ToQRect(Boxes.Inner), BrushColor);
    // The gaps of a patterned pen show the background: the brush colour
    // while the brush is solid, the old pixels while it is clear.
    if (Filled) FillBand(*P, Visible, Boxes, BrushColor);
    PlotOutline(*P, Visible, R, Pattern, PenColor);
  }
  Flush();
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = Point(X, Y); }

// The pattern of a patterned pen starts afresh at every LineTo.
void TCanvas::LineTo(int X, int Y) {
  const TPoint From{ClampCoord(FPenPos.X), ClampCoord(FPenPos.Y)};
  const TPoint To{ClampCoord(X), ClampCoord(Y)};
  FPenPos = Point(X, Y);
  if (FPen->Style() == psClear || From == To) return;
  const int W = FPen->Width();
  const int Before = (W - 1) / 2;
  const TRect Dirty{std::min(From.X, To.X) - Before, std::min(From.Y, To.Y) - Before,
                    std::max(From.X, To.X) - Before + W, std::max(From.Y, To.Y) - Before + W};
  QPainter* P = Painter(Dirty);
  if (!P) return;
  PlotLine(*P, FState->Visible, From, To, W, PatternFor(FPen->Style(), W), ToQColor(FPen->Color()));
  Flush();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& S) {
  const QRect Box = ToQRect(R);
  if (Box.isEmpty() || S.empty()) return;
  if (!Painter(R)) return;
  FState->DrawText(*FFont, X, Y, S, &Box);
  Flush();
}

// The pixels reported outside a paint are a generous box round the advance,
// for glyphs that overhang it.
void TCanvas::TextOut(int X, int Y, const std::string& S) {
  if (S.empty() || !FTarget) return;
  const std::int64_t H = TextHeight(S);
  const TRect Around{Bounded(X - H), Bounded(Y - H), Bounded(X + H * 2 + TextWidth(S)), Bounded(Y + 2 * H)};
  if (!Painter(Around)) return;
  FState->DrawText(*FFont, X, Y, S, nullptr);
  Flush();
}

int TCanvas::TextWidth(const std::string& S) const {
  if (S.empty()) return 0;
  return FState->FontFor(*FFont).Widths.Width(S);
}

// The height of a line of the font, whatever S holds.
int TCanvas::TextHeight(const std::string&) const { return FState->FontFor(*FFont).Metrics.height(); }

TRect TCanvas::ClipRect() const {
  if (!FTarget) return TRect{};
  const QImage* Image = FTarget->Image();
  if (!Image || Image->isNull()) return TRect{};
  const QRect Whole = ShownArea(*Image, FTarget->MirroredWidth());
  const auto& Clip = FState->Clip;
  return FromQRect(Clip ? Whole & Clip->boundingRect() : Whole);
}

void TCanvas::SetClipRegion(const TRegion& R) {
  FState->Session.SelectedClip = R.Qt();
  FHasClip = true;
  FState->UpdateClip();
}

void TCanvas::RemoveClip() {
  FState->Session.SelectedClip.reset();
  FHasClip = false;
  FState->UpdateClip();
}

void TCanvas::BeginDraw(TCanvasTarget* Target, const TRegion* SystemClip, bool InPaint) {
  TState& S = *FState;
  S.EndPainter();  // the image takes one painter at a time; the outer session reopens its own
  if (S.Depth > 0) S.Outer.push_back(std::move(S.Session));
  ++S.Depth;
  S.Session = TSession{};
  S.Session.Target = Target;
  if (SystemClip) S.Session.SystemClip = SystemClip->Qt();
  S.Session.InPaint = InPaint;
  FTarget = Target;
  FHasClip = false;
  S.UpdateClip();
}

void TCanvas::EndDraw() {
  TState& S = *FState;
  if (S.Depth == 0) return;
  S.EndPainter();
  --S.Depth;
  if (S.Depth > 0 && !S.Outer.empty()) {
    S.Session = std::move(S.Outer.back());
    S.Outer.pop_back();
  } else {
    S.Session = TSession{};
  }
  FTarget = S.Session.Target;
  FHasClip = S.Session.SelectedClip.has_value();
  S.UpdateClip();
}
