// Text widths by cached character advances where they add up to Qt's own
// measure, and by Qt's measure everywhere else.
#include "TextWidths.h"

#include <QChar>
#include <QString>

#include <climits>
#include <cmath>
#include <map>

#include "GraphicsQt.h"

namespace {

// The characters that may be measured by their advances (see TextWidths.h).
// The fraction and division slashes are left out: they switch on fraction
// forms for the digits around them.
bool MeasuredByAdvance(char32_t C) {
  if (C < 0x20 || C > 0xFFFF || (C >= 0xD800 && C <= 0xDFFF) || C == 0x2044 || C == 0x2215) return false;
  switch (QChar::script(C)) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic: break;
    default: return false;
  }
  switch (QChar::category(C)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Separator_Space: break;
    default: return false;
  }
  switch (QChar::direction(C)) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirON:
    case QChar::DirWS: return true;
    default: return false;
  }
}

// The nominal glyphs of every character MeasuredByAdvance accepts.
TGlyphSet CandidateGlyphs(const QRawFont& Raw) {
  QString All;
  for (char32_t C = 0x20; C <= 0xFFFF; ++C)
    if (MeasuredByAdvance(C)) All.append(QChar(char16_t(C)));
  TGlyphSet Set(0x10000, false);
  for (quint32 G : Raw.glyphIndexesForString(All))
    if (G != 0 && G < Set.size()) Set[G] = true;
  return Set;
}

// The analysis of a face is shared by every size and every canvas: the
// tables it reads do not depend on the size.
std::shared_ptr<const TGlyphSet> InertGlyphsOf(const QRawFont& Raw) {
  static std::map<std::string, std::shared_ptr<const TGlyphSet>> Faces;
  const TFontTableSource Table = [&](const char* Tag) { return Raw.fontTable(Tag); };
  std::string Key = (Raw.familyName() + u'|' + Raw.styleName()).toStdString();
  for (const char* Tag : {"cmap", "GDEF", "GSUB", "GPOS"}) {
    const QByteArray Bytes = Table(Tag);
    Key += '|' + std::to_string(Bytes.size()) + ':' + std::to_string(qHash(Bytes));
  }
  auto It = Faces.find(Key);
  if (It != Faces.end()) return It->second;
  std::shared_ptr<const TGlyphSet> Result;
  if (std::optional<TGlyphSet> Inert = InertGlyphs(Table, CandidateGlyphs(Raw)))
    Result = std::make_shared<const TGlyphSet>(std::move(*Inert));
  if (Faces.size() >= 64) Faces.clear();
  Faces.emplace(std::move(Key), Result);
  return Result;
}

// Texts Qt has measured while no face was analysed, in every font: the
// analysis costs as much as a few hundred of Qt's measures, so a program that
// measures fewer (its start) never pays for it.
int MeasuredByQt = 0;

}  // namespace

TTextWidths::TTextWidths(const QFont& Font) : FFont(Font), FMetrics(Font), FMetricsF(Font) {
  FAscii.fill(Unknown);
}

int TTextWidths::Width(const std::string& Utf8) {
  if (Utf8.empty()) return 0;
  if (FFaceLoaded || MeasuredByQt >= QtMeasuresFirst) {
    if (const std::optional<std::int64_t> Sum = SumOfAdvances(Utf8)) return int((*Sum + 32) >> 6);
  } else {
    ++MeasuredByQt;
  }
  return FMetrics.horizontalAdvance(ToDrawnText(Utf8));
}

bool TTextWidths::AddsAdvances(const std::string& Utf8) { return SumOfAdvances(Utf8).has_value(); }

void TTextWidths::LoadFace() {
  FFaceLoaded = true;
  FRaw = QRawFont::fromFont(FFont);
  if (FRaw.isValid()) FInert = InertGlyphsOf(FRaw);
}

// The 26.6 sum of the characters' advances, decoded as Qt decodes UTF-8;
// nothing when a character needs Qt's measure, a sequence is not valid
// UTF-8 (Qt draws it as U+FFFD), or the sum would overflow Qt's arithmetic.
std::optional<std::int64_t> TTextWidths::SumOfAdvances(const std::string& Utf8) {
  if (!FFaceLoaded) LoadFace();
  if (!FInert) return std::nullopt;
  const auto* P = reinterpret_cast<const unsigned char*>(Utf8.data());
  const auto* End = P + Utf8.size();
  std::int64_t Sum = 0;
  while (P < End) {
    const unsigned B = *P;
    int A;
    if (B < 0x80) {
      const unsigned C = (B < 0x20 || B == 0x7F) ? unsigned(' ') : B;  // drawn as spaces
      A = FAscii[C];
      if (A == Unknown) A = FAscii[C] = LearnAdvance(C);
      ++P;
    } else if ((B & 0xE0) == 0xC0) {
      if (B < 0xC2 || End - P < 2 || (P[1] & 0xC0) != 0x80) return std::nullopt;
      A = Advance(char32_t(((B & 0x1F) << 6) | (P[1] & 0x3F)));
      P += 2;
    } else if ((B & 0xF0) == 0xE0) {
      if (End - P < 3 || (P[1] & 0xC0) != 0x80 || (P[2] & 0xC0) != 0x80) return std::nullopt;
      const char32_t C = char32_t(((B & 0x0F) << 12) | ((P[1] & 0x3F) << 6) | (P[2] & 0x3F));
      if (C < 0x800 || (C >= 0xD800 && C <= 0xDFFF)) return std::nullopt;
      A = Advance(C);
      P += 3;
    } else {
      return std::nullopt;  // beyond the Basic Multilingual Plane, or not UTF-8
    }
    if (A < 0) return std::nullopt;
    Sum += A;
    if (Sum > INT_MAX - 32) return std::nullopt;
  }
  return Sum;
}

int TTextWidths::Advance(char32_t C) {
  auto It = FOthers.find(C);
  if (It != FOthers.end()) return It->second;
  return FOthers.emplace(C, LearnAdvance(C)).first->second;
}

int TTextWidths::LearnAdvance(char32_t C) const {
  if (!MeasuredByAdvance(C)) return Unsafe;
  const QString Text{QChar(char16_t(C))};
  const QList<quint32> Glyphs = FRaw.glyphIndexesForString(Text);
  if (Glyphs.size() != 1 || Glyphs[0] == 0 || Glyphs[0] >= FInert->size() || !(*FInert)[Glyphs[0]]) return Unsafe;
  const qreal Fixed = FMetricsF.horizontalAdvance(Text) * 64;
  const qreal Rounded = std::round(Fixed);
  if (Rounded != Fixed || Rounded < 0 || Rounded > INT_MAX / 2) return Unsafe;  // not a 26.6 value as expected
  return int(Rounded);
}
