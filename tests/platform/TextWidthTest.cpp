// Text widths: the canvas gives Qt's own measure of the drawn text, exactly,
// for a large and varied corpus in several fonts and sizes, whether it adds
// cached advances or asks Qt; and the reading of a font's layout tables that
// decides which characters may be added up.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Graphics.h"
#include "GraphicsQt.h"
#include "InertGlyphs.h"
#include "TextWidths.h"

namespace {

// ---------------------------------------------------------------------------
// The corpus

std::vector<std::string> Corpus() {
  std::vector<std::string> C = {
      // plain cells, ligatures, kerning pairs (kerning is off), punctuation
      "r123c4", "R999999C19", "0123456789", "-12.50", "1,234.5%", "office", "fjord", "ffi", "ffl", "fi fl ff",
      "Waffle", "AVATAR", "To", "Ty", "LT", "Yo", "r.", "a-b", "(x)", "[1]", "{a}", "\"q\" 'q'", "a/b\\c", "@#$%^&*",
      "Hello, World!", "The quick brown fox jumps over the lazy dog",
      // Latin-1 and beyond in Latin, Greek, Cyrillic (with the letters only some languages change)
      "Gr\xC3\xBC\xC3\x9F" "e", "fa\xC3\xA7" "ade", "na\xC3\xAFve", "\xC3\x98rsted", "\xC3\x86\xC3\x98\xC3\x85",
      "\xC2\xA9\xC2\xAE\xC2\xB0\xC2\xB1\xC2\xB5", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80", "\xD0\xB1\xD0\xB2\xD0\xB3",
      "\xC5\x8A\xC5\x8B", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC4\xB0stanbul",
      // combining marks, precomposed or not
      "e\xCC\x81", "i\xCC\x88", "\xC7\xB9", "a\xCC\x80\xCC\x81", "i\xCC\x87", "j\xCC\x81", "\xCC\x81" "a",
      // CJK, Korean, Arabic, Hebrew, Thai, Devanagari, and mixed with Latin
      "\xE6\xBC\xA2\xE5\xAD\x97", "a\xE6\xBC\xA2" "b", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD",
      "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",
      "abc \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A 123", "\xD9\xA1\xD9\xA2\xD9\xA3", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
      "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5",
      "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
      // emoji: alone, with a presentation selector, skin tone, flag, family, keycap
      "\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80" "b", "\xE2\x98\xBA", "\xE2\x98\xBA\xEF\xB8\x8F",
      "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "1\xEF\xB8\x8F\xE2\x83\xA3",
      // invalid UTF-8: stray, truncated, surrogate, overlong, beyond U+10FFFF
      "\xFF", "a\xC3", "\xC3(", "\xED\xA0\x80", "\xC0\xAF", "\xE2\x82", "\xF0\x9F\x98", "\x80" "abc", "\xF4\x90\x80\x80",
      "ok\xFE\xFF" "ok",
      // control characters (drawn as spaces), C1 controls, U+009C, soft hyphen, no-break and other spaces
      "a\tb", "\x01\x02", "a\x7F" "b", "\r\n", "a\xC2\x85" "b", "a\xC2\x9C" "b", "ab\xC2\xAD" "cd", "a\xC2\xA0" "b",
      "a\xE2\x80\x8D" "b", "a\xE2\x80\x8C" "b", "a\xE2\x80\x8F" "b", "\xE2\x80\xAE" "abc", "a\xE2\x80\x82\xE2\x80\x83" "b",
      "a\xE2\x80\x89" "b", "a\xE3\x80\x80" "b", "\xEF\xBB\xBF" "abc",
      // fraction and division slashes, tone letters, mathematics, arrows, currency
      "1\xE2\x81\x84" "2", "3\xE2\x88\x95" "4", "10\xE2\x81\x84" "20", "\xCB\xA5\xCB\xA6\xCB\xA7\xCB\xA8\xCB\xA9",
      "\xE2\x88\x91\xE2\x88\xAB\xE2\x88\x9A\xE2\x88\x9E\xE2\x89\xA0\xE2\x89\xA4", "\xE2\x86\x90\xE2\x86\x92",
      "\xE2\x82\xAC" "12 \xC2\xA3" "3 \xC2\xA5" "4",
  };
  // every printable ASCII character, alone and after each other one
  for (char A = 0x20; A < 0x7F; ++A) {
    C.push_back(std::string(1, A));
    std::string Pairs;
    for (char B = 0x20; B < 0x7F; ++B) Pairs += std::string(1, A) + B + ' ';
    C.push_back(Pairs);
  }
  // every Latin-1 character after a letter
  for (char32_t U = 0xA0; U <= 0xFF; ++U) C.push_back("x" + QString(QChar(char16_t(U))).toStdString() + "y");
  // long texts: past Qt's item length, and one odd character far in
  std::string Long;
  for (int I = 0; I < 5000; ++I) Long += "r" + std::to_string(I) + "c4 ";
  C.push_back(Long);
  C.push_back(Long + "\xC3\xA9");
  C.push_back(Long + "fi");
  C.push_back(Long + "\xFF");
  // random texts from a pool of every kind above
  const std::vector<std::string> Pool = {"a", "f", "i", "l", "W", "V", "A", "1", " ", ".", "-", "\t",
                                         "\xC3\xA9", "\xC3\x9F", "\xCE\xB1", "\xD0\xB1", "\xCC\x81", "\xE6\xBC\xA2",
                                         "\xD8\xB9", "\xF0\x9F\x98\x80", "\xFF", "\xC2\xA0", "\xE2\x80\x8D", "\xCB\xA5",
                                         "\xE2\x81\x84", "\xC2\xAD"};
  std::mt19937 Random(7);
  for (int I = 0; I < 3000; ++I) {
    std::string S;
    const int Length = 1 + int(Random() % 24);
    for (int K = 0; K < Length; ++K) S += Pool[Random() % Pool.size()];
    C.push_back(S);
  }
  return C;
}

struct TFontCase {
  const char* Name;
  int Height;
  TFontStyles Style;
  TFontPitch Pitch;
};

std::vector<TFontCase> Fonts() {
  return {{"DejaVu Sans", -12, {}, fpDefault},
          {"DejaVu Sans", -7, {}, fpDefault},
          {"DejaVu Sans", -9, {}, fpDefault},
          {"DejaVu Sans", -13, {}, fpDefault},
          {"DejaVu Sans", -17, {}, fpDefault},
          {"DejaVu Sans", -27, {}, fpDefault},
          {"DejaVu Sans", -40, {}, fpDefault},
          {"DejaVu Sans", 15, {}, fpDefault},
          {"DejaVu Sans", -12, TFontStyles{fsBold}, fpDefault},
          {"DejaVu Sans", -13, TFontStyles{fsItalic}, fpDefault},
          {"DejaVu Sans", -16, TFontStyles{fsBold, fsItalic, fsUnderline}, fpDefault},
          {"DejaVu Serif", -12, {}, fpDefault},
          {"DejaVu Serif", -19, TFontStyles{fsBold}, fpDefault},
          {"DejaVu Sans Mono", -12, {}, fpFixed},
          {"DejaVu Sans Mono", -14, TFontStyles{fsBold}, fpDefault},
          {"DejaVu Math TeX Gyre", -15, {}, fpDefault},
          {"No Such Font", -12, {}, fpDefault}};
}

// Qt's measure of the text as the canvas draws it.
int QtWidth(const TFont& F, const std::string& S) {
  return S.empty() ? 0 : QFontMetrics(ToQFont(F)).horizontalAdvance(ToDrawnText(S));
}

// The first texts a program measures are Qt's; the rest add advances where
// they can. Both give Qt's measure, for every text of the corpus.
TEST(TextWidth, EqualsQtsMeasureForEveryTextFontAndSize) {
  const std::vector<std::string> Texts = Corpus();
  TCanvas Canvas;
  for (std::size_t I = 0; I < std::size_t(TTextWidths::QtMeasuresFirst); ++I)
    EXPECT_EQ(Canvas.TextWidth(Texts[I]), QtWidth(Canvas.Font(), Texts[I])) << Texts[I];
  for (const TFontCase& Case : Fonts()) {
    Canvas.Font().SetName(Case.Name);
    Canvas.Font().SetHeight(Case.Height);
    Canvas.Font().SetStyle(Case.Style);
    Canvas.Font().SetPitch(Case.Pitch);
    int Mismatches = 0;
    for (const std::string& S : Texts) {
      const int Expected = QtWidth(Canvas.Font(), S);
      const int Got = Canvas.TextWidth(S);
      if (Got != Expected && ++Mismatches <= 5)
        ADD_FAILURE() << Case.Name << " " << Case.Height << ": \"" << S.substr(0, 60) << "\" (" << S.size()
                      << " bytes) measures " << Got << ", Qt says " << Expected;
    }
    EXPECT_EQ(Mismatches, 0) << Case.Name << " " << Case.Height;
  }
}

// A text so wide that Qt's 26.6 sum overflows is Qt's to measure, overflow
// and all.
TEST(TextWidth, EqualsQtsMeasureBeyondItsFixedPointRange) {
  TCanvas Canvas;
  Canvas.Font().SetHeight(-40);
  const std::string Wide(1'000'000, 'W');
  const double Fixed = QFontMetricsF(ToQFont(Canvas.Font())).horizontalAdvance(QChar(u'W')) * 64 * double(Wide.size());
  ASSERT_GT(Fixed, double(INT_MAX));
  EXPECT_EQ(Canvas.TextWidth(Wide), QtWidth(Canvas.Font(), Wide));
}

// Which texts are added up in the default font: the choice follows the
// font's own tables (f starts the fi, fl, ff ligatures; i's substitution
// needs a mark after it), the scripts, and the characters Qt treats apart.
TEST(TextWidth, AddsAdvancesOnlyWhereShapingCannotChangeThem) {
  TTextWidths Widths(ToQFont(TFont()));
  struct TCase {
    const char* Text;
    bool Adds;
  };
  for (const TCase& C : {TCase{"r123c4", true}, TCase{"AV To LT", true}, TCase{"ijl", true}, TCase{"a\tb", true},
                         TCase{"Gr\xC3\xBC\xC3\x9F" "e", true}, TCase{"\xD0\x9F\xD1\x80\xD0\xB8", true},
                         TCase{"\xCE\xB1\xCE\xB2", true}, TCase{"a\xC2\xA0" "b", true},
                         TCase{"office", false}, TCase{"f", false}, TCase{"e\xCC\x81", false},
                         TCase{"\xE6\xBC\xA2", false}, TCase{"\xD8\xB9", false}, TCase{"\xF0\x9F\x98\x80", false},
                         TCase{"\xFF", false}, TCase{"a\xC2\x9C" "b", false}, TCase{"ab\xC2\xAD" "cd", false},
                         TCase{"1\xE2\x81\x84" "2", false}, TCase{"\xD0\xB1", false}, TCase{"\xCB\xA5", false}})
    EXPECT_EQ(Widths.AddsAdvances(C.Text), C.Adds) << C.Text;
}

// ---------------------------------------------------------------------------
// Reading layout tables

// Bytes of a font table, written big-endian, with offset fields filled in
// once what they point at is written.
struct TBytes {
  QByteArray B;
  int Here() const { return int(B.size()); }
  void U16(int V) {
    B.append(char((V >> 8) & 0xFF));
    B.append(char(V & 0xFF));
  }
  void U32(unsigned V) {
    U16(int(V >> 16));
    U16(int(V & 0xFFFF));
  }
  void Tag(const char* T) { B.append(T, 4); }
  int Hole() {
    const int At = Here();
    U16(0);
    return At;
  }
  // The offset16 at Hole, counted from Base, now points here.
  void Point(int Hole, int Base) {
    const int V = Here() - Base;
    B[Hole] = char((V >> 8) & 0xFF);
    B[Hole + 1] = char(V & 0xFF);
  }
  void Append(const QByteArray& Other) { B.append(Other); }
};

QByteArray Coverage(const std::vector<int>& Glyphs) {
  TBytes T;
  T.U16(1);
  T.U16(int(Glyphs.size()));
  for (int G : Glyphs) T.U16(G);
  return T.B;
}

// Substitutes or positions each covered glyph (single substitution format 2,
// or any subtable whose coverage comes second).
QByteArray Single(const std::vector<int>& Glyphs) {
  TBytes T;
  T.U16(2);
  const int Cov = T.Hole();
  T.U16(int(Glyphs.size()));
  for (std::size_t I = 0; I < Glyphs.size(); ++I) T.U16(50);
  T.Point(Cov, 0);
  T.Append(Coverage(Glyphs));
  return T.B;
}

QByteArray Ligature(int First, const std::vector<int>& Rest) {
  TBytes T;
  T.U16(1);
  const int Cov = T.Hole();
  T.U16(1);
  const int Set = T.Hole();
  T.Point(Cov, 0);
  T.Append(Coverage({First}));
  const int SetAt = T.Here();
  T.Point(Set, 0);
  T.U16(1);
  const int Lig = T.Hole();
  T.Point(Lig, SetAt);
  T.U16(60);
  T.U16(int(Rest.size()) + 1);
  for (int G : Rest) T.U16(G);
  return T.B;
}

// Chained context format 3: one coverage per position.
QByteArray Chained(const std::vector<std::vector<int>>& Backtrack, const std::vector<std::vector<int>>& Input,
                   const std::vector<std::vector<int>>& Lookahead) {
  TBytes T;
  T.U16(3);
  std::vector<std::pair<int, std::vector<int>>> Holes;
  for (const auto* Part : {&Backtrack, &Input, &Lookahead}) {
    T.U16(int(Part->size()));
    for (const auto& Glyphs : *Part) Holes.emplace_back(T.Hole(), Glyphs);
  }
  T.U16(0);  // no nested lookups: the test looks at matching only
  for (const auto& [Hole, Glyphs] : Holes) {
    T.Point(Hole, 0);
    T.Append(Coverage(Glyphs));
  }
  return T.B;
}

QByteArray Extension(int Type, const QByteArray& Subtable) {
  TBytes T;
  T.U16(1);
  T.U16(Type);
  T.U32(8);
  T.Append(Subtable);
  return T.B;
}

QByteArray Pair(int First, int Second) {
  TBytes T;
  T.U16(1);
  const int Cov = T.Hole();
  T.U16(0x0004);  // x advance of the first glyph
  T.U16(0);
  T.U16(1);
  const int Set = T.Hole();
  T.Point(Cov, 0);
  T.Append(Coverage({First}));
  T.Point(Set, 0);
  T.U16(1);
  T.U16(Second);
  T.U16(-100 & 0xFFFF);
  return T.B;
}

struct TLookup {
  int Type;
  QByteArray Subtable;
};

// A GSUB or GPOS table: features (tag, lookup indices) over lookups.
QByteArray Layout(const std::vector<std::pair<const char*, std::vector<int>>>& Features,
                  const std::vector<TLookup>& Lookups) {
  TBytes T;
  T.U16(1);
  T.U16(0);
  const int Scripts = T.Hole(), FeatureList = T.Hole(), LookupList = T.Hole();
  T.Point(Scripts, 0);
  T.U16(0);
  const int FeaturesAt = T.Here();
  T.Point(FeatureList, 0);
  T.U16(int(Features.size()));
  std::vector<int> FeatureHoles;
  for (const auto& F : Features) {
    T.Tag(F.first);
    FeatureHoles.push_back(T.Hole());
  }
  for (std::size_t I = 0; I < Features.size(); ++I) {
    T.Point(FeatureHoles[I], FeaturesAt);
    T.U16(0);
    T.U16(int(Features[I].second.size()));
    for (int L : Features[I].second) T.U16(L);
  }
  const int LookupsAt = T.Here();
  T.Point(LookupList, 0);
  T.U16(int(Lookups.size()));
  std::vector<int> LookupHoles;
  for (std::size_t I = 0; I < Lookups.size(); ++I) LookupHoles.push_back(T.Hole());
  for (std::size_t I = 0; I < Lookups.size(); ++I) {
    const int At = T.Here();
    T.Point(LookupHoles[I], LookupsAt);
    T.U16(Lookups[I].Type);
    T.U16(0);
    T.U16(1);
    const int Sub = T.Hole();
    T.Point(Sub, At);
    T.Append(Lookups[I].Subtable);
  }
  return T.B;
}

QByteArray MarkClasses(const std::vector<int>& Marks) {
  TBytes T;
  T.U16(1);
  T.U16(0);
  const int ClassDef = T.Hole();
  T.Point(ClassDef, 0);
  T.U16(2);
  T.U16(int(Marks.size()));
  for (int G : Marks) {
    T.U16(G);
    T.U16(G);
    T.U16(3);
  }
  return T.B;
}

// Glyphs 1 .. 9 are candidates, 10 and up are not.
std::optional<std::vector<int>> InertOf(const std::map<std::string, QByteArray>& Tables) {
  TGlyphSet Candidates(20, false);
  for (int G = 1; G <= 9; ++G) Candidates[std::size_t(G)] = true;
  const auto Result = InertGlyphs(
      [&](const char* Tag) {
        auto It = Tables.find(Tag);
        return It == Tables.end() ? QByteArray() : It->second;
      },
      Candidates);
  if (!Result) return std::nullopt;
  std::vector<int> Glyphs;
  for (std::size_t G = 0; G < Result->size(); ++G)
    if ((*Result)[G]) Glyphs.push_back(int(G));
  return Glyphs;
}

TEST(InertGlyphs, RulesThatCanFireRemoveTheGlyphsTheyStartAt) {
  using TGlyphs = std::vector<int>;
  struct TCase {
    const char* Name;
    std::map<std::string, QByteArray> Tables;
    TGlyphs Inert;
  };
  const TGlyphs All{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<TCase> Cases = {
      {"no tables", {}, All},
      {"ligature of candidates", {{"GSUB", Layout({{"liga", {0}}}, {{4, Ligature(1, {2})}})}}, {2, 3, 4, 5, 6, 7, 8, 9}},
      {"ligature needing another glyph", {{"GSUB", Layout({{"liga", {0}}}, {{4, Ligature(1, {12})}})}}, All},
      {"features a text must ask for", {{"GSUB", Layout({{"smcp", {0}}, {"ss01", {0}}}, {{1, Single({3})}})}}, All},
      {"an unknown feature counts", {{"GSUB", Layout({{"zzzz", {0}}}, {{1, Single({3})}})}}, {1, 2, 4, 5, 6, 7, 8, 9}},
      {"lookup used by no feature", {{"GSUB", Layout({}, {{1, Single({3})}})}}, All},
      {"context with a lookahead that cannot occur",
       {{"GSUB", Layout({{"calt", {0}}}, {{6, Chained({{4}}, {{5}}, {{11, 12}})}})}},
       All},
      {"context that can occur",
       {{"GSUB", Layout({{"calt", {0}}}, {{6, Chained({{4}}, {{5, 6}}, {{7, 13}})}})}},
       {1, 2, 3, 4, 7, 8, 9}},
      {"extension", {{"GSUB", Layout({{"ccmp", {0}}}, {{7, Extension(1, Single({8, 9}))}})}}, {1, 2, 3, 4, 5, 6, 7}},
      {"kerning is off", {{"GPOS", Layout({{"kern", {0}}}, {{2, Pair(1, 2)}})}}, All},
      {"other pair positioning counts", {{"GPOS", Layout({{"dist", {0}}}, {{2, Pair(1, 2)}})}}, {2, 3, 4, 5, 6, 7, 8, 9}},
      {"pair whose second glyph cannot occur", {{"GPOS", Layout({{"dist", {0}}}, {{2, Pair(1, 15)}})}}, All},
      {"marks", {{"GDEF", MarkClasses({7, 12})}}, {1, 2, 3, 4, 5, 6, 8, 9}},
  };
  for (const TCase& C : Cases) {
    const auto Inert = InertOf(C.Tables);
    ASSERT_TRUE(Inert) << C.Name;
    EXPECT_EQ(*Inert, C.Inert) << C.Name;
  }
}

TEST(InertGlyphs, TablesThatDoNotReadOrShapeOtherwiseGiveNoAnswer) {
  QByteArray Truncated = Layout({{"liga", {0}}}, {{4, Ligature(1, {2})}});
  Truncated.chop(3);
  QByteArray BadLookupIndex = Layout({{"liga", {5}}}, {{4, Ligature(1, {2})}});
  QByteArray BadCoverageFormat = Layout({{"liga", {0}}}, {{1, Single({3})}});
  BadCoverageFormat[BadCoverageFormat.size() - 6] = 9;  // the coverage's format
  for (const auto& Tables : std::vector<std::map<std::string, QByteArray>>{
           {{"GSUB", Truncated}},
           {{"GSUB", BadLookupIndex}},
           {{"GSUB", BadCoverageFormat}},
           {{"GPOS", QByteArray("\x00\x01", 2)}},
           {{"morx", QByteArray("x")}}})
    EXPECT_FALSE(InertOf(Tables));
}

}  // namespace
