// Cell texts read as numbers: the forms spreadsheets take, per locale, what
// stays a text, exact values of any length, and every number QLocale writes
// reading back as its value.
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "NumberText.h"

void PrintTo(const TDecimal& D, std::ostream* Out) {
  *Out << (D.Sign < 0 ? "-" : "") << "0." << (D.Digits.size() > 40 ? D.Digits.substr(0, 40) + "..." : D.Digits) << "e"
       << D.Exponent;
}

namespace {

const std::optional<TDecimal> Text;  // not a number

TDecimal Num(int Sign, std::string Digits, std::int32_t Exponent) { return TDecimal{Sign, std::move(Digits), Exponent}; }
const TDecimal Zero = Num(0, "", 0);

struct TReadCase {
  const char* Locale;
  std::string Text;
  std::optional<TDecimal> Expected;
};

std::string Repeated(char C, std::size_t N) { return std::string(N, C); }

const std::vector<TReadCase> ReadCases = {
    // Plain forms.
    {"en_US", "0", Zero},
    {"en_US", "-0", Zero},
    {"en_US", "0.000", Zero},
    {"en_US", "5", Num(1, "5", 1)},
    {"en_US", "+5", Num(1, "5", 1)},
    {"en_US", "-3", Num(-1, "3", 1)},
    {"en_US", "10", Num(1, "1", 2)},
    {"en_US", "007", Num(1, "7", 1)},
    {"en_US", "5.", Num(1, "5", 1)},
    {"en_US", ".5", Num(1, "5", 0)},
    {"en_US", "-.5", Num(-1, "5", 0)},
    {"en_US", "0.001", Num(1, "1", -2)},
    {"en_US", "1234.5", Num(1, "12345", 4)},
    {"en_US", "  42\t", Num(1, "42", 2)},
    {"en_US", "\xE2\x88\x92" "5", Num(-1, "5", 1)},  // U+2212 MINUS SIGN
    // Exponents.
    {"en_US", "1e5", Num(1, "1", 6)},
    {"en_US", "1E-5", Num(1, "1", -4)},
    {"en_US", "1.5e+3", Num(1, "15", 4)},
    {"en_US", "-2.5E0", Num(-1, "25", 1)},
    {"en_US", "1e400", Num(1, "1", 401)},
    {"en_US", "1e99999999999999999999", Num(1, "1", INT32_MAX)},
    {"en_US", "1e-99999999999999999999", Num(1, "1", INT32_MIN)},
    {"en_US", "0e99999999999999999999", Zero},
    // Grouping, every group in place.
    {"en_US", "1,000", Num(1, "1", 4)},
    {"en_US", "1,234,567.89", Num(1, "123456789", 7)},
    {"en_US", "-12,345", Num(-1, "12345", 5)},
    {"en_US", "1,00", Text},
    {"en_US", "1,0000", Text},
    {"en_US", "1234,567", Text},
    {"en_US", "1,234,56", Text},
    {"en_US", ",5", Text},
    {"en_US", "1,", Text},
    {"en_US", "1,.5", Text},
    {"en_US", "1.000,5", Text},
    {"en_US", "1 000", Text},
    {"en_US", "1.5,000", Text},
    // Texts.
    {"en_US", "", Text},
    {"en_US", " ", Text},
    {"en_US", ".", Text},
    {"en_US", "-", Text},
    {"en_US", "+", Text},
    {"en_US", "- 5", Text},
    {"en_US", "+-5", Text},
    {"en_US", "--5", Text},
    {"en_US", "5-", Text},
    {"en_US", "1.2.3", Text},
    {"en_US", "1e", Text},
    {"en_US", "1e+", Text},
    {"en_US", "e5", Text},
    {"en_US", "1e5.5", Text},
    {"en_US", "1 e5", Text},
    {"en_US", "5 %", Text},
    {"en_US", "5%", Text},
    {"en_US", "$5", Text},
    {"en_US", "(5)", Text},
    {"en_US", "0x1F", Text},
    {"en_US", "inf", Text},
    {"en_US", "-Infinity", Text},
    {"en_US", "NaN", Text},
    {"en_US", "r123c4", Text},
    {"en_US", "5\n", Text},
    {"en_US", std::string("5\0", 2), Text},
    {"en_US", "5\xFF", Text},
    {"en_US", "\xC2", Text},
    {"en_US", "\xD9\xA5", Text},  // U+0665, an Arabic-Indic digit, not one of en_US's
    // German: a comma for the decimal point, points between groups.
    {"de_DE", "1,000", Num(1, "1", 1)},
    {"de_DE", "1.000", Num(1, "1", 4)},
    {"de_DE", "1.000,5", Num(1, "10005", 4)},
    {"de_DE", "-1.234,5e2", Num(-1, "12345", 6)},
    {"de_DE", ",5", Num(1, "5", 0)},
    {"de_DE", "1.5", Text},
    {"de_DE", "1,000.5", Text},
    // French: a narrow no-break space between groups; plain spaces too.
    {"fr_FR", "1\xE2\x80\xAF" "000", Num(1, "1", 4)},
    {"fr_FR", "1 000", Num(1, "1", 4)},
    {"fr_FR", "1\xC2\xA0" "000 000,5", Num(1, "10000005", 7)},
    {"fr_FR", "1 00", Text},
    // Indian grouping: threes, then twos.
    {"en_IN", "12,34,567", Num(1, "1234567", 7)},
    {"en_IN", "1,23,456.5", Num(1, "1234565", 6)},
    {"en_IN", "1,234", Num(1, "1234", 4)},
    {"en_IN", "1,234,567", Text},
    {"en_IN", "123,456", Text},
    // Spanish: Qt writes a first group of four.
    {"es_ES", "1234.567", Num(1, "1234567", 7)},
    {"es_ES", "1.234.567", Num(1, "1234567", 7)},
    {"es_ES", "12345.678", Text},
    // Swedish: U+2212 as its minus sign, and the ASCII one.
    {"sv_SE", "\xE2\x88\x92" "1,5", Num(-1, "15", 1)},
    {"sv_SE", "-1,5", Num(-1, "15", 1)},
    // Arabic (Egypt): its own digits, signs and separators, and ASCII digits.
    {"ar_EG", "\xD9\xA1\xD9\xAC\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xAB\xD9\xA5", Num(1, "12345", 4)},
    {"ar_EG", "\xD8\x9C-\xD9\xA1\xD9\xAB\xD9\xA5", Num(-1, "15", 1)},
    {"ar_EG", "12", Num(1, "12", 2)},
    {"ar_EG", "\xE0\xA5\xA7", Text},  // U+0967, a Devanagari digit
    // The C locale groups as English does.
    {"C", "1,000.5", Num(1, "10005", 4)},
};

TEST(NumberTextTest, ReadsTheFormsSpreadsheetsTake) {
  for (const TReadCase& C : ReadCases) {
    const TNumberFormat Format = LocaleNumberFormat(C.Locale);
    EXPECT_EQ(ReadDecimal(C.Text, Format), C.Expected) << C.Locale << " \"" << C.Text << "\"";
  }
}

// Long digit strings keep every digit: 400 digits, and the zeros around them.
TEST(NumberTextTest, KeepsEveryDigitOfLongNumbers) {
  const TNumberFormat Format = LocaleNumberFormat("en_US");
  const std::string FourHundred = "1" + Repeated('0', 398) + "7";
  EXPECT_EQ(ReadDecimal(FourHundred, Format), Num(1, "1" + Repeated('0', 398) + "7", 400));
  EXPECT_EQ(ReadDecimal("-" + Repeated('0', 1000) + "." + Repeated('0', 500) + "25" + Repeated('0', 300), Format),
            Num(-1, "25", -500));
  EXPECT_EQ(ReadDecimal("0.10000000000000000001", Format), Num(1, "10000000000000000001", 0));
  const std::string Million = Repeated('9', 1'000'000);
  EXPECT_EQ(ReadDecimal(Million, Format), Num(1, Million, 1'000'000));
}

// What QLocale writes reads back as its value, in locales of every kind of
// grouping, sign and digit.
TEST(NumberTextTest, ReadsWhatQLocaleWrites) {
  const char* Locales[] = {"C", "en_US", "de_DE", "fr_FR", "de_CH", "sv_SE", "nb_NO", "ru_RU", "es_ES", "pl_PL",
                           "pt_PT", "it_IT", "en_IN", "hi_IN", "bn_BD", "ar_EG", "fa_IR", "my_MM", "ja_JP"};
  const qlonglong Integers[] = {0, 7, -7, 1234, -12345, 1234567, 123456789, -987654321012LL, LLONG_MAX, LLONG_MIN};
  const double Reals[] = {0.5, -0.25, 1234.5, -1234567.75, 1e15 + 0.5};
  for (const char* Name : Locales) {
    const QLocale Locale(Name);
    const TNumberFormat Format = LocaleNumberFormat(Name);
    const TNumberFormat C = LocaleNumberFormat("C");
    auto Check = [&](const QString& Written, const QString& Plain) {
      const std::optional<TDecimal> Read = ReadDecimal(Written.toStdString(), Format);
      EXPECT_TRUE(Read) << Name << " \"" << Written.toStdString() << "\"";
      EXPECT_EQ(Read, ReadDecimal(Plain.toStdString(), C)) << Name << " \"" << Written.toStdString() << "\"";
    };
    for (qlonglong I : Integers) Check(Locale.toString(I), QString::number(I));
    for (double R : Reals) Check(Locale.toString(R, 'f', 2), QString::number(R, 'f', 2));
    if (Locale.exponential().compare("e", Qt::CaseInsensitive) == 0)
      for (double R : Reals) Check(Locale.toString(R, 'e', 6), QString::number(R, 'e', 6));
  }
}

}  // namespace
