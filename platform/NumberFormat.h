// How a locale writes numbers, as Qt's locale data has it: the signs, the
// decimal point, the group separator and the sizes of the groups, and its
// digits. The grid reads cell texts as numbers with it.
#pragma once

#include <string>
#include <string_view>

struct TNumberFormat {
  std::string LocaleName;      // as Qt gives it: "de_DE"; "C" for the C locale
  std::string DecimalPoint;    // UTF-8: "." in en_US, "," in de_DE
  std::string GroupSeparator;  // "," in en_US, "." in de_DE, U+202F in fr_FR
  std::string MinusSign;       // "-" in most locales, U+2212 in sv_SE
  std::string PlusSign;
  // Digits in the group nearest the decimal point, and in each group before
  // it: 3 and 3 in most locales, 3 and 2 in en_IN ("12,34,567"); 0 and 0
  // when the locale groups no digits.
  int GroupSize = 3;
  int HigherGroupSize = 3;
  // The most digits before the first separator: HigherGroupSize in most
  // locales, one more where Qt writes no group of one digit first (es_ES
  // writes 1234567 as "1234.567").
  int LongestFirstGroup = 3;
  // The locale's digit zero; its other digits follow it in Unicode: U+0030 in
  // most locales, U+0660 in ar_EG.
  char32_t ZeroDigit = U'0';
};

// The number format of a locale named as QLocale names them ("de_DE",
// "sr_Latn_RS", "en-IN"); an empty name is the default locale (the program's
// QLocale::setDefault, else the system's), and a name Qt does not know is
// the C locale.
TNumberFormat LocaleNumberFormat(std::string_view LocaleName = {});
