// The locale's rules for texts: the collator's order and its sort keys, which
// must order texts as QCollator does, and the number format read off QLocale.
#include <gtest/gtest.h>

#include <QLocale>

#include <string>
#include <vector>

#include "CaseNames.h"
#include "Collation.h"
#include "NumberFormat.h"

namespace {

// Checks the order of texts in two ways: a table of pairs pins Compare to fixed results, and the
// key test then uses Compare as the reference for sort keys, comparing every pair of texts in
// Tricky. Since the key test only shows that both agree, the table is what ties the order to the
// locales' real rules. SignOf brings comparison results down to -1, 0 or 1, as only their sign has
// a meaning. The remaining tests compare locale names and number formats with literal values,
// including the fallback to C for an unknown name.
int SignOf(int V) { return (V > 0) - (V < 0); }

struct TCompareCase {
  const char* Name;
  const char* Locale;
  std::string A, B;
  int Expected;  // -1: A sorts first; 0: equal; 1: B first
};

// Texts are UTF-8 bytes. A literal is split where a letter that is also a hex digit follows an
// escape, as in "\xC3\xB1" "a", because the escape would otherwise take the a in. In the last case
// the first text is U+1F600, in UTF-16 D83D DE00: its first unit is below E000 although its code
// point is higher.
const TCompareCase CompareCases[] = {
    {"case is a later difference than letters", "en_US", "a", "B", -1},
    {"lower case before upper case", "en_US", "a", "A", -1},
    {"accents after the base letter", "de_DE", "a", "\xC3\xA4", -1},
    {"German umlaut with its base letter", "de_DE", "\xC3\x84pfel", "Birne", -1},
    {"Swedish umlaut after z", "sv_SE", "z", "\xC3\xA4", -1},
    {"Danish aa-ring after o-slash", "da_DK", "\xC3\xB8", "\xC3\xA5", -1},
    {"Spanish n-tilde after n", "es_ES", "nz", "\xC3\xB1" "a", -1},
    {"Turkish dotless i before i", "tr_TR", "\xC4\xB1", "i", -1},
    {"digits are characters, not numbers", "en_US", "10", "9", -1},
    {"a space counts, before letters", "en_US", "a b", "ab", -1},
    {"punctuation counts", "en_US", "a-b", "ab", -1},
    {"composed and decomposed accents are equal", "fr_FR", "\xC3\xA9", "e\xCC\x81", 0},
    {"bytes that are not UTF-8 read as U+FFFD", "en_US", "x\xFF", "x\xFE", 0},
    {"the C locale orders code units", "C", "B", "a", -1},
    {"the C locale puts U+10000 before U+E000, as UTF-16 does", "C", "\xF0\x9F\x98\x80", "\xEE\x80\x80", -1},
};

class CollatorCompare : public ::testing::TestWithParam<TCompareCase> {};

TEST_P(CollatorCompare, OrdersAsTheLocaleDoes) {
  const TCompareCase& C = GetParam();
  const TCollator Collator(C.Locale);
  EXPECT_EQ(SignOf(Collator.Compare(C.A, C.B)), C.Expected);
  // Swapping the texts must turn the sign round; for equal texts, 0 stays 0.
  EXPECT_EQ(SignOf(Collator.Compare(C.B, C.A)), -C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CollatorCompare, ::testing::ValuesIn(CompareCases), CaseName<TCompareCase>);

// A count of zero or less gives an empty string.
std::string Times(const std::string& S, int N) {
  std::string R;
  while (N-- > 0) R += S;
  return R;
}

// Texts where collations differ: case, accents, ligatures, contractions,
// punctuation, ignorable characters, scripts, surrogates, invalid bytes, and
// long texts whose keys outgrow a first guess at their length.
const std::vector<std::string> Tricky = {
    Times("\xE4\xB8\xAD", 3000), Times("\xE4\xB8\xAD", 3000) + "a", Times("\xED\x95\x9C", 2000),
    "", "a", "A", "b", "B", "\xC3\xA4", "\xC3\x84", "ae", "\xC3\xA6", "a b", "ab", "a-b", "a_b", "-a", "z",
    "\xC3\xB8", "o", "\xC3\xB6", "\xC3\x9F", "ss", "\xC3\xA5", "aa", "ch", "c", "d", "\xC4\xB1", "i", "I",
    "\xC4\xB0", "1", "10", "2", "e\xCC\x81", "\xC3\xA9", "E", "\xEF\xBD\xB1", "\xE3\x82\xA2", "\xE3\x81\x82",
    "\xE4\xB8\xAD", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xEE\x80\x80", "\xEF\xBF\xBD", "\xFF", "\xE2\x82", "a\x01" "b",
    std::string("a\0b", 3), " ", "\t", "\xC5\x82", "l", "\xD0\xB0", "\xD7\x90", "\xD8\xA7", "\xE0\xB8\x81"};

class CollatorKeys : public ::testing::TestWithParam<const char*> {};

// The keys the sort compares give QCollator's order for every pair, equal
// texts included.
TEST_P(CollatorKeys, OrderTextsAsCompareDoes) {
  const TCollator Collator(GetParam());
  std::vector<std::string> Keys;
  for (const std::string& T : Tricky) {
    // The key starts out filled, so that a collator which overwrites the string instead of
    // appending to it is caught.
    std::string Key = "prefix kept";
    Collator.AppendSortKey(T, Key);
    // Searching backwards from position 0 can match only at the start. ASSERT leaves the test on
    // failure, so the substr below never cuts a string that lost its prefix.
    ASSERT_EQ(Key.rfind("prefix kept", 0), 0u);
    // 11 is the length of "prefix kept"; with a shorter prefix it would cut into the key itself.
    Keys.push_back(Key.substr(11));
  }
  // Keys[I] belongs to Tricky[I]. std::string compares chars as unsigned bytes and puts a key
  // before any longer one it begins. Both orders of a pair are tried, and each text against
  // itself.
  for (std::size_t I = 0; I < Tricky.size(); ++I)
    for (std::size_t J = 0; J < Tricky.size(); ++J)
      EXPECT_EQ(SignOf(Keys[I].compare(Keys[J])), SignOf(Collator.Compare(Tricky[I], Tricky[J])))
          << GetParam() << ": \"" << Tricky[I] << "\" and \"" << Tricky[J] << "\"";
}

INSTANTIATE_TEST_SUITE_P(Locales, CollatorKeys,
                         ::testing::Values("C", "en_US", "de_DE", "sv_SE", "da_DK", "tr_TR", "th_TH", "ja_JP",
                                           "zh_TW", "es_ES", "lt_LT", "ar_EG", "sr_Latn_RS"));

TEST(CollatorTest, NamesItsLocaleAndFollowsTheDefault) {
  EXPECT_EQ(TCollator("de_DE").LocaleName(), "de_DE");
  EXPECT_EQ(TCollator("de-CH").LocaleName(), "de_CH");
  EXPECT_EQ(TCollator("no such locale").LocaleName(), "C");
  const QLocale Saved;
  QLocale::setDefault(QLocale("sv_SE"));
  // Built while Swedish is the default and checked after the old default is back, so the collator
  // must keep the locale it found when constructed.
  const TCollator Default;
  QLocale::setDefault(Saved);
  EXPECT_EQ(Default.LocaleName(), "sv_SE");
  EXPECT_LT(Default.Compare("z", "\xC3\xA4"), 0);
}

struct TFormatCase {
  const char* Locale;
  TNumberFormat Expected;
};

// Group sizes run from the decimal point leftwards: en_IN has 3, then 2, as in 12,34,567. The 4
// for es_ES lets four digits stand unseparated, 1234 but 12.345. Signs are strings because Arabic
// puts the mark U+061C before them.
const TFormatCase FormatCases[] = {
    {"en_US", {"en_US", ".", ",", "-", "+", 3, 3, 3, U'0'}},
    {"de_DE", {"de_DE", ",", ".", "-", "+", 3, 3, 3, U'0'}},
    {"fr_FR", {"fr_FR", ",", "\xE2\x80\xAF", "-", "+", 3, 3, 3, U'0'}},
    {"de_CH", {"de_CH", ".", "\xE2\x80\x99", "-", "+", 3, 3, 3, U'0'}},
    {"sv_SE", {"sv_SE", ",", "\xC2\xA0", "\xE2\x88\x92", "+", 3, 3, 3, U'0'}},
    {"en_IN", {"en_IN", ".", ",", "-", "+", 3, 2, 2, U'0'}},
    {"es_ES", {"es_ES", ",", ".", "-", "+", 3, 3, 4, U'0'}},
    {"ar_EG", {"ar_EG", "\xD9\xAB", "\xD9\xAC", "\xD8\x9C-", "\xD8\x9C+", 3, 3, 3, U'\u0660'}},
    {"C", {"C", ".", ",", "-", "+", 3, 3, 3, U'0'}},
};

TEST(NumberFormatTest, IsReadOffQLocale) {
  // Fields are compared one by one, each with the locale's name, so a failure tells which field of
  // which locale differs.
  for (const TFormatCase& C : FormatCases) {
    const TNumberFormat F = LocaleNumberFormat(C.Locale);
    const TNumberFormat& E = C.Expected;
    EXPECT_EQ(F.LocaleName, E.LocaleName) << C.Locale;
    EXPECT_EQ(F.DecimalPoint, E.DecimalPoint) << C.Locale;
    EXPECT_EQ(F.GroupSeparator, E.GroupSeparator) << C.Locale;
    EXPECT_EQ(F.MinusSign, E.MinusSign) << C.Locale;
    EXPECT_EQ(F.PlusSign, E.PlusSign) << C.Locale;
    EXPECT_EQ(F.GroupSize, E.GroupSize) << C.Locale;
    EXPECT_EQ(F.HigherGroupSize, E.HigherGroupSize) << C.Locale;
    EXPECT_EQ(F.LongestFirstGroup, E.LongestFirstGroup) << C.Locale;
    EXPECT_EQ(F.ZeroDigit, E.ZeroDigit) << C.Locale;
  }
  EXPECT_EQ(LocaleNumberFormat("no such locale").LocaleName, "C");
}

}  // namespace
