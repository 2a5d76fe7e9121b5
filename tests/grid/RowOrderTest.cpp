// The row order of a sort: numbers by value before texts by collation, empty
// cells last, descending as the exact reverse, ties in row order, further
// keys; and long random columns against a reference written apart from it,
// which knows each generated number's value and compares texts with QCollator.
#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <climits>
#include <numeric>
#include <string>
#include <vector>

#include "RandomSupport.h"
#include "RowOrder.h"

namespace {

using TColumn = std::vector<std::string>;

// The returned function holds a reference to Column and hands out views into its strings, so the
// column must outlive each key built from it and keep its strings unchanged; a temporary column
// would dangle.
TRowText TextsOf(const TColumn& Column) {
  return [&Column](int Row) { return std::string_view(Column[std::size_t(Row)]); };
}

// The column's texts in the order one key sorts them into.
TColumn SortedTexts(const TColumn& Column, bool Ascending, const char* Locale) {
  const TSortKey Key{TextsOf(Column), Ascending};
  TColumn Result;
  // Row numbers are turned back into texts so that a failure shows readable values. Rows with the
  // same text can't be told apart this way, which is why the tie cases write one value in several
  // forms.
  for (int Row : SortedRowOrder(int(Column.size()), {&Key, 1}, TSortLocale(Locale)))
    Result.push_back(Column[std::size_t(Row)]);
  return Result;
}

// Texts stands in row order. Descending is written out rather than derived from Ascending, because
// reversing the list would also turn round the ties and bring the empty cells to the front.
struct TOrderCase {
  const char* Name;
  const char* Locale;
  TColumn Texts;
  TColumn Ascending;
  TColumn Descending;
};

// This is 10 to the 399th, too large for a double, written without an exponent. It has to land
// between 1e300 and 1e400, which a sort going through doubles could not tell from infinity.
const std::string FourHundredDigits = "1" + std::string(399, '0');

// Ties show in both result lists: "1,000" (row 0) and "1e3" (row 2) are both 1000 in en_US, so row
// 0 comes first ascending and descending. The locale decides the value as well: in de_DE "1,000"
// is 1 and sorts before "2", while "1.000" is 1000 and sorts after "999".
const std::vector<TOrderCase> OrderCases = {
    {"numbers by value before texts, empty last", "en_US",
     {"10", "", "-3", "b", "2", "a", "1.5"},
     {"-3", "1.5", "2", "10", "a", "b", ""},
     {"b", "a", "10", "2", "1.5", "-3", ""}},
    {"equal values tie in row order both ways", "en_US",
     {"5.0", "+5", "5", "05", " 5 ", "5e0"},
     {"5.0", "+5", "5", "05", " 5 ", "5e0"},
     {"5.0", "+5", "5", "05", " 5 ", "5e0"}},
    {"zero in every form ties", "en_US",
     {"0", "-0", "0.0", ".0", "0e9", "+0"},
     {"0", "-0", "0.0", ".0", "0e9", "+0"},
     {"0", "-0", "0.0", ".0", "0e9", "+0"}},
    {"only an empty text is empty", "en_US",
     {"", " ", "a", "1", ""},
     {"1", " ", "a", "", ""},
     {"a", " ", "1", "", ""}},
    {"negative fractions", "en_US",
     {"-0.12", "-0.123", "-0.1", "-0.129", "-1"},
     {"-1", "-0.129", "-0.123", "-0.12", "-0.1"},
     {"-0.1", "-0.12", "-0.123", "-0.129", "-1"}},
    {"exact values beyond a double's digits", "en_US",
     {"0.10000000000000000001", "0.1", "0.09999999999999999999", "0.1000000000000000000100"},
     {"0.09999999999999999999", "0.1", "0.10000000000000000001", "0.1000000000000000000100"},
     {"0.10000000000000000001", "0.1000000000000000000100", "0.1", "0.09999999999999999999"}},
    {"numbers beyond a double's range", "en_US",
     {"1e400", "1e300", "-1e400", FourHundredDigits, "1e-400", "0", "-1e-400", "1e401"},
     {"-1e400", "-1e-400", "0", "1e-400", "1e300", FourHundredDigits, "1e400", "1e401"},
     {"1e401", "1e400", FourHundredDigits, "1e300", "1e-400", "0", "-1e-400", "-1e400"}},
    {"grouped and exponent forms", "en_US",
     {"1,000", "999", "1e3", "-1,234.5", "2E-1"},
     {"-1,234.5", "2E-1", "999", "1,000", "1e3"},
     {"1,000", "1e3", "999", "2E-1", "-1,234.5"}},
    {"a German comma is the decimal point", "de_DE",
     {"1,000", "999", "1.000", "2"},
     {"1,000", "2", "999", "1.000"},
     {"1.000", "999", "2", "1,000"}},
    {"infinity and NaN are texts", "en_US",
     {"inf", "NaN", "5", "-inf"},
     {"5", "-inf", "inf", "NaN"},
     {"NaN", "inf", "-inf", "5"}},
    {"bytes that are not UTF-8 read as U+FFFD", "en_US",
     {"\xFF", "a", "\xFE", "5"},
     {"5", "a", "\xFF", "\xFE"},
     {"\xFF", "\xFE", "a", "5"}},
    {"German collation: umlauts with their letters, case after letters", "de_DE",
     {"Zebra", "\xC3\x84pfel", "apfel", "Birne", "Apfel"},
     {"apfel", "Apfel", "\xC3\x84pfel", "Birne", "Zebra"},
     {"Zebra", "Birne", "\xC3\x84pfel", "Apfel", "apfel"}},
    {"Swedish collation: umlauts after z", "sv_SE",
     {"\xC3\x84pple", "Zebra", "Apa"},
     {"Apa", "Zebra", "\xC3\x84pple"},
     {"\xC3\x84pple", "Zebra", "Apa"}},
    {"digits inside texts are characters", "en_US",
     {"a10", "a9", "a1"},
     {"a1", "a10", "a9"},
     {"a9", "a10", "a1"}},
};

TEST(RowOrderTest, SortsAsUsersReadTheTexts) {
  for (const TOrderCase& C : OrderCases) {
    EXPECT_EQ(SortedTexts(C.Texts, true, C.Locale), C.Ascending) << C.Name << ", ascending";
    EXPECT_EQ(SortedTexts(C.Texts, false, C.Locale), C.Descending) << C.Name << ", descending";
  }
}

TEST(RowOrderTest, FurtherKeysOrderTheTiesInTheirOwnDirection) {
  const TColumn Group = {"x", "y", "x", "y", "x", "", "y"};
  const TColumn Amount = {"3", "1", "2", "", "1", "0", "1"};
  const TColumn Name = {"c", "b", "a", "d", "e", "f", "a"};
  const TSortLocale Locale("en_US");
  // Group x holds rows 0, 2, 4 with amounts 3, 2, 1, already descending. Group y holds rows 1, 3,
  // 6 with amounts 1, empty, 1: rows 1 and 6 tie and keep row order, and row 3 goes last although
  // the key descends. Row 5 has no group and ends the list.
  const std::vector<TSortKey> TwoKeys = {{TextsOf(Group), true}, {TextsOf(Amount), false}};
  EXPECT_EQ(SortedRowOrder(7, TwoKeys, Locale), (std::vector<int>{0, 2, 4, 1, 6, 3, 5}));
  // Now y comes first. Rows 1 and 6 tie on amount 1 and the names "b" and "a" put 6 before 1; row
  // 3, without an amount, follows. Then x by rising amount gives 4, 2, 0, and row 5 is still last.
  const std::vector<TSortKey> ThreeKeys = {{TextsOf(Group), false}, {TextsOf(Amount), true}, {TextsOf(Name), true}};
  EXPECT_EQ(SortedRowOrder(7, ThreeKeys, Locale), (std::vector<int>{6, 1, 3, 4, 2, 0, 5}));
}

// No key, or a key left at its defaults, keeps the row order; a row count of zero or less gives an
// empty order.
TEST(RowOrderTest, DegenerateCallsGiveDefinedOrders) {
  const TColumn Column = {"b", "a", "c"};
  const TSortLocale Locale("en_US");
  const std::vector<TSortKey> Key = {{TextsOf(Column), true}};
  EXPECT_EQ(SortedRowOrder(3, {}, Locale), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(SortedRowOrder(3, std::vector<TSortKey>{TSortKey{}}, Locale), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(SortedRowOrder(0, Key, Locale).empty());
  EXPECT_TRUE(SortedRowOrder(-1, Key, Locale).empty());
  EXPECT_TRUE(SortedRowOrder(INT_MIN, Key, Locale).empty());
  EXPECT_EQ(SortedRowOrder(2, Key, Locale), (std::vector<int>{1, 0}));  // only the rows asked for
}

// The grid's store hands out one row's text at a time, in row order.
TEST(RowOrderTest, ReadsEachRowOnceInOrder) {
  std::vector<int> Asked;
  std::string Buffer;
  // Only the texts are given, so the key sorts in its default direction. Row 0 reads "9" and row 9
  // reads "0", and the expected order starting with row 9 pins that default as ascending.
  const TSortKey Key{[&](int Row) {
    Asked.push_back(Row);
    // A sort that kept the views instead of taking what it needs at once would compare overwritten
    // text.
    Buffer = std::to_string(9 - Row);  // the view is only good until the next call
    return std::string_view(Buffer);
  }};
  EXPECT_EQ(SortedRowOrder(10, {&Key, 1}, TSortLocale("C")), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  // Comparing the whole list of calls catches a second read of a row, as a sort reading texts in
  // its comparisons would make, and a read out of turn.
  std::vector<int> Rows(10);
  std::iota(Rows.begin(), Rows.end(), 0);
  EXPECT_EQ(Asked, Rows);
}

// An order lists the row at each place; the positions list the place of each row. Order starts
// with row 2, so entry 2 of the result is 0. A repeated, negative or too large row makes the list
// no permutation, and the answer is then empty, as it is for an empty order.
TEST(RowOrderTest, PositionsInvertAnOrderAndRefuseWhatIsNone) {
  const std::vector<int> Order = {2, 0, 3, 1};
  EXPECT_EQ(RowPositions(Order), (std::vector<int>{1, 3, 0, 2}));
  EXPECT_TRUE(RowPositions(std::vector<int>{}).empty());
  EXPECT_TRUE(RowPositions(std::vector<int>{0, 0}).empty());
  EXPECT_TRUE(RowPositions(std::vector<int>{0, 2}).empty());
  EXPECT_TRUE(RowPositions(std::vector<int>{-1, 0}).empty());
  EXPECT_TRUE(RowPositions(std::vector<int>{INT_MAX}).empty());
}

// ---------------------------------------------------------------------------
// Random columns against the reference.

// A generated cell: its text, and what it means.
struct TCell {
  std::string Text;
  // The order of the enumerators matters: the reference compares kinds by their value, so Number
  // must stay before Word.
  enum { Number, Word, Empty } Kind = Empty;
  // Integers stay below 10^9 and exponents at 5 or less, so the scaled value stays below 10^26,
  // well inside 128 bits but beyond 64.
  __int128 Scaled = 0;  // a number's value times 10^12, exact for every number generated
};

__int128 PowerOfTen(int N) {
  __int128 P = 1;
  while (N-- > 0) P *= 10;
  return P;
}

// How the tested locales write numbers, as the generator needs it.
struct TWriting {
  // The generator picks a random entry of Minus and of Separators, so neither list may be empty.
  const char* Locale;
  std::vector<std::string> Minus;
  std::string Point;
  std::vector<std::string> Separators;
};

const TWriting Writings[] = {
    {"en_US", {"-", "\xE2\x88\x92"}, ".", {","}},
    {"de_DE", {"-"}, ",", {"."}},
    {"fr_FR", {"-"}, ",", {"\xE2\x80\xAF", "\xC2\xA0", " "}},
    {"sv_SE", {"\xE2\x88\x92", "-"}, ",", {"\xC2\xA0", " "}},
};

std::string RandomDigits(TRandom& R, int Count) {
  std::string S;
  for (int I = 0; I < Count; ++I) S += char('0' + R.Below(10));
  return S;
}

// Counts from the right: in "1234567" a separator goes before the digits with 6 and 3 digits left,
// giving "1,234,567". The test for I > 0 keeps "123" from starting with one.
std::string Grouped(const std::string& Digits, const std::string& Separator) {
  std::string S;
  for (std::size_t I = 0; I < Digits.size(); ++I) {
    if (I > 0 && (Digits.size() - I) % 3 == 0) S += Separator;
    S += Digits[I];
  }
  return S;
}

// Integer digits, a fraction of up to six digits and an exponent from -5 to
// 5, written in one of the forms the locale reads.
TCell RandomNumber(TRandom& R, const TWriting& W) {
  // Single digits are drawn often so that equal values and zeros turn up among the large numbers.
  std::string Integer = std::to_string(R.Chance(30) ? R.Below(10) : R.Below(1'000'000'000));
  const std::string Fraction = RandomDigits(R, R.Chance(50) ? 0 : R.Between(1, 6));
  const int Exponent = R.Chance(20) ? R.Between(-5, 5) : 0;
  const bool Negative = R.Chance(40);
  TCell Cell{"", TCell::Number, 0};
  // Taken while Integer is still plain digits; the grouping below would make std::stoll stop at
  // the first separator. 12 and "345" give 12 * 1000 + 345 = 12345.
  const __int128 Mantissa = __int128(std::stoll(Integer)) * PowerOfTen(int(Fraction.size())) +
                            (Fraction.empty() ? 0 : std::stoll(Fraction));
  // The power can't go negative: the smallest is 12 - 5 - 6 = 1. For 12.345e-2 it is 12 - 2 - 3 =
  // 7, and 12345 * 10^7 is 0.12345 times 10^12. From here on only the spelling changes, so each
  // step below must leave the value alone.
  Cell.Scaled = Mantissa * PowerOfTen(12 + Exponent - int(Fraction.size())) * (Negative ? -1 : 1);

  // Grouping and leading zeros exclude each other, so zeros never end up in front of a grouped
  // number.
  if (R.Chance(30))
    Integer = Grouped(Integer, W.Separators[std::size_t(R.Below(int(W.Separators.size())))]);
  else if (R.Chance(10))
    Integer = "00" + Integer;
  // Writes 0.5 as ".5". Without a fraction the zero has to stay, or no digit would be left.
  if (Integer == "0" && !Fraction.empty() && R.Chance(50)) Integer.clear();
  std::string& T = Cell.Text;
  if (R.Chance(10)) T += "  ";
  if (Negative)
    T += W.Minus[std::size_t(R.Below(int(W.Minus.size())))];
  else if (R.Chance(10))
    T += "+";
  T += Integer;
  // An integer may get a bare point, as in "5.", or zeros after it, as in "5.00"; zeros added to a
  // fraction don't change its value either.
  if (!Fraction.empty() || R.Chance(10)) T += W.Point + Fraction + (R.Chance(20) ? "00" : "");
  if (Exponent != 0 || R.Chance(5)) T += (R.Chance(50) ? "e" : "E") + std::to_string(Exponent);
  if (R.Chance(10)) T += "\t";
  return Cell;
}

// Words of letters that collations order differently, and texts that look
// like numbers in none of the tested locales.
TCell RandomWord(TRandom& R) {
  static const std::vector<std::string> NotNumbers = {"5%", "1e", "- 5", "NaN", "inf", "x1", "1.2.3", "12a", "(5)",
                                                      "0x10", " ", "--1", "1,00,0", "\xFF", "5 5 5 5"};
  // None of these is a digit, so a text built from them can't be read as a number by accident. One
  // made of spaces alone still counts as a word, not as empty.
  static const std::vector<std::string> Letters = {"a", "b", "A", "B", "z", "\xC3\xA4", "\xC3\x84", "\xC3\xA5",
                                                   "\xC3\xA9", "e", " ", "-", "o", "\xC3\xB6"};
  if (R.Chance(20)) return TCell{NotNumbers[std::size_t(R.Below(int(NotNumbers.size())))], TCell::Word, 0};
  std::string Word;
  for (int I = R.Between(1, 4); I > 0; --I) Word += Letters[std::size_t(R.Below(int(Letters.size())))];
  return TCell{Word, TCell::Word, 0};
}

// A default TCell is the empty cell. The rest are split evenly between numbers and words.
TCell RandomCell(TRandom& R, const TWriting& W, int EmptyPercent) {
  if (R.Chance(EmptyPercent)) return TCell{};
  return R.Chance(50) ? RandomNumber(R, W) : RandomWord(R);
}

// The reference: numbers by their generated value before words by QCollator,
// empty cells after both; descending reverses all but the empty cells; the
// keys in turn; std::stable_sort keeps the ties in row order.
std::vector<int> ReferenceOrder(const std::vector<std::vector<TCell>>& Columns, const std::vector<bool>& Ascending,
                                const char* Locale) {
  QCollator Collator{QLocale(Locale)};
  // Three-way and always ascending; the caller swaps the arguments for a descending key.
  // QString::fromUtf8 turns invalid bytes into U+FFFD, so such texts tie with each other.
  auto Compare = [&](const TCell& A, const TCell& B) {
    if (A.Kind != B.Kind) return A.Kind < B.Kind ? -1 : 1;
    if (A.Kind == TCell::Number) return A.Scaled < B.Scaled ? -1 : (A.Scaled > B.Scaled ? 1 : 0);
    if (A.Kind == TCell::Word) return Collator.compare(QString::fromUtf8(A.Text), QString::fromUtf8(B.Text));
    return 0;
  };
  // Needs at least one column, and all columns of the same length.
  std::vector<int> Order(Columns.front().size());
  std::iota(Order.begin(), Order.end(), 0);
  std::stable_sort(Order.begin(), Order.end(), [&](int X, int Y) {
    for (std::size_t K = 0; K < Columns.size(); ++K) {
      const TCell& A = Columns[K][std::size_t(X)];
      const TCell& B = Columns[K][std::size_t(Y)];
      // Decided before the direction is looked at: swapping the arguments for a descending key
      // would otherwise bring the empty cells to the front. Two empty cells go on to compare
      // equal, and the next key decides.
      if ((A.Kind == TCell::Empty) != (B.Kind == TCell::Empty)) return B.Kind == TCell::Empty;
      const int C = Ascending[K] ? Compare(A, B) : Compare(B, A);
      if (C != 0) return C < 0;
    }
    // Equal on all keys means neither row is less, which std::stable_sort needs to leave them in
    // row order.
    return false;
  });
  return Order;
}

// Where two orders part, and the texts of the rows there.
std::string FirstDifference(const std::vector<int>& Got, const std::vector<int>& Expected,
                            const std::vector<TColumn>& Texts) {
  std::size_t I = 0;
  while (I < Got.size() && I < Expected.size() && Got[I] == Expected[I]) ++I;
  // Without a differing place, because the orders are equal or one merely continues the other,
  // there are no two rows to show.
  if (I == Got.size() || I == Expected.size()) return {};
  std::string S = "; first difference at " + std::to_string(I) + ":";
  // The row the sort gave comes first, then the one the reference expects, each with its text in
  // every key column.
  for (int Row : {Got[I], Expected[I]}) {
    S += " row " + std::to_string(Row);
    for (const TColumn& Column : Texts) S += " \"" + Column[std::size_t(Row)] + "\"";
  }
  return S;
}

TEST(RowOrderTest, RandomColumnsSortAsTheReferenceDoes) {
  for (const TWriting& W : Writings) {
    const TSortLocale Locale(W.Locale);
    // The seed settles the rows, keys, texts and directions, and the failure message names it with
    // the locale, so one failing case can be run again alone.
    for (unsigned Seed = 1; Seed <= 60; ++Seed) {
      TRandom R(Seed);
      const int Rows = R.Between(1, 400);
      const int KeyCount = R.Between(1, 3);
      std::vector<std::vector<TCell>> Cells(static_cast<std::size_t>(KeyCount));
      std::vector<TColumn> Texts(static_cast<std::size_t>(KeyCount));
      std::vector<bool> Ascending;
      std::vector<TSortKey> Keys;
      for (int K = 0; K < KeyCount; ++K) {
        // Later keys draw from fewer values, so that earlier keys tie often.
        const int Distinct = K == 0 ? Rows : R.Between(1, 8);
        std::vector<TCell> Pool;
        for (int I = 0; I < Distinct; ++I) Pool.push_back(RandomCell(R, W, R.Between(0, 30)));
        for (int Row = 0; Row < Rows; ++Row) {
          // Cells are drawn with replacement, so even the first key, whose pool is as large as the
          // column, has some ties for the later keys to settle.
          Cells[std::size_t(K)].push_back(Pool[std::size_t(R.Below(Distinct))]);
          Texts[std::size_t(K)].push_back(Cells[std::size_t(K)].back().Text);
        }
        Ascending.push_back(R.Chance(50));
      }
      // The keys refer to the columns inside Texts, which got its full size before the loop and
      // must not grow while the keys are in use.
      for (int K = 0; K < KeyCount; ++K) Keys.push_back({TextsOf(Texts[std::size_t(K)]), Ascending[std::size_t(K)]});
      const std::vector<int> Expected = ReferenceOrder(Cells, Ascending, W.Locale);
      const std::vector<int> Got = SortedRowOrder(Rows, Keys, Locale);
      ASSERT_EQ(Got, Expected) << W.Locale << ", seed " << Seed << FirstDifference(Got, Expected, Texts);
    }
  }
}

}  // namespace
