// Cell texts read as numbers, as spreadsheets take what is typed into a cell.
// A text is a number when all of it reads as
//
//   [spaces] [sign] mantissa [exponent] [spaces]
//
//   spaces    ASCII spaces and TABs
//   sign      "-", U+2212 or the locale's minus sign; "+" or its plus sign
//   mantissa  integer digits, and or only: the decimal point and fraction
//             digits ("5", "5.", ".5", "5.25"); at least one digit in all
//   exponent  "e" or "E", an optional sign, and one digit or more
//
// The digits are ASCII digits or the locale's own. The integer digits may be
// grouped as the locale groups them, with every group in place: "1,234,567",
// and "12,34,567" in en_IN, but not "1,23" or "1234,567" (which es_ES takes,
// as Qt writes it there). A locale whose
// separator is a no-break space also takes a plain space and the other
// no-break space there ("1 000" in fr_FR). Everything else is a text: "5 %",
// "$5", "(5)", "0x1F", "1e", "- 5", "inf", "NaN", and any text with a byte that
// is not a digit of these forms (invalid UTF-8 among them).
//
// A number's value is kept exactly, however many digits it has: "1e400",
// 400 digits, "0.1" and "0.10000000000000000001" are all told apart. Only
// its exponent is bounded: one beyond the int32 range counts as that range's
// end. "-0" and "0.0" are zero.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "NumberFormat.h"

// Sign x 0.Digits x 10^Exponent.
struct TDecimal {
  int Sign = 0;               // -1, +1, or 0 for zero (whose Digits are empty and Exponent 0)
  std::string Digits;         // ASCII, neither beginning nor ending with '0'
  std::int32_t Exponent = 0;  // "1234.5" is 0.12345 x 10^4: Exponent 4

  friend bool operator==(const TDecimal&, const TDecimal&) = default;
};

// Reads the whole of Text as a number into Out, reusing its buffer; false for
// a text that is not one (Out then holds nothing of use).
bool ReadDecimal(std::string_view Text, const TNumberFormat& Format, TDecimal& Out);
std::optional<TDecimal> ReadDecimal(std::string_view Text, const TNumberFormat& Format);
