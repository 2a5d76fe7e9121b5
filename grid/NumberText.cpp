// Reading a cell's text as a number: one pass over the text that takes the
// sign, the grouped integer digits, the fraction and the exponent in turn,
// and keeps the digits as they are for an exact value.
#include "NumberText.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

constexpr std::string_view UnicodeMinus = "\xE2\x88\x92";  // U+2212
constexpr std::string_view NoBreakSpace = "\xC2\xA0";       // U+00A0
constexpr std::string_view NarrowNoBreakSpace = "\xE2\x80\xAF";  // U+202F

// Beyond any count a text in memory reaches, so that exponent sums stay far
// inside int64.
constexpr std::int64_t CountLimit = std::int64_t(1) << 50;

bool IsSpace(char C) { return C == ' ' || C == '\t'; }

std::string_view Trimmed(std::string_view S) {
  while (!S.empty() && IsSpace(S.front())) S.remove_prefix(1);
  while (!S.empty() && IsSpace(S.back())) S.remove_suffix(1);
  return S;
}

bool IsContinuation(unsigned char C) { return (C & 0xC0) == 0x80; }

// The code point S begins with and how many bytes it takes; 0 bytes when S
// does not begin with a well-formed UTF-8 sequence.
std::size_t DecodeUtf8(std::string_view S, char32_t& Value) {
  const unsigned char Lead = static_cast<unsigned char>(S[0]);
  std::size_t Bytes;
  char32_t Min;
  if (Lead < 0x80) {
    Value = Lead;
    return 1;
  } else if ((Lead & 0xE0) == 0xC0) {
    Bytes = 2, Value = Lead & 0x1F, Min = 0x80;
  } else if ((Lead & 0xF0) == 0xE0) {
    Bytes = 3, Value = Lead & 0x0F, Min = 0x800;
  } else if ((Lead & 0xF8) == 0xF0) {
    Bytes = 4, Value = Lead & 0x07, Min = 0x10000;
  } else {
    return 0;
  }
  if (S.size() < Bytes) return 0;
  for (std::size_t I = 1; I < Bytes; ++I) {
    if (!IsContinuation(static_cast<unsigned char>(S[I]))) return 0;
    Value = (Value << 6) | (static_cast<unsigned char>(S[I]) & 0x3F);
  }
  if (Value < Min || Value > 0x10FFFF || (Value >= 0xD800 && Value <= 0xDFFF)) return 0;
  return Bytes;
}

// A cursor over the text of one number, taking its parts from the front.
class TNumberScanner {
public:
  TNumberScanner(std::string_view Text, const TNumberFormat& Format)
      : FRest(Text), FFormat(Format), FSpaceGroups(Format.GroupSeparator == NoBreakSpace ||
                                                   Format.GroupSeparator == NarrowNoBreakSpace) {}

  bool AtEnd() const { return FRest.empty(); }

  bool Take(std::string_view Token) {
    if (Token.empty() || !FRest.starts_with(Token)) return false;
    FRest.remove_prefix(Token.size());
    return true;
  }

  // -1 after a minus sign, +1 after a plus sign or none. The locale's signs
  // come first: they may begin with a direction mark before the ASCII sign.
  int TakeSign() {
    if (Take(FFormat.MinusSign) || Take("-") || Take(UnicodeMinus)) return -1;
    if (!Take(FFormat.PlusSign)) Take("+");
    return +1;
  }

  // Appends the digits of a run to Digits as ASCII; how many there were.
  std::size_t TakeDigits(std::string& Digits) {
    std::size_t Count = 0, Bytes;
    for (int D; (D = DigitAhead(Bytes)) >= 0; ++Count) {
      Digits += char('0' + D);
      FRest.remove_prefix(Bytes);
    }
    return Count;
  }

  // The integer digits, grouped or not; false when a group separator stands
  // where the locale puts none.
  bool TakeIntegerDigits(std::string& Digits) {
    std::size_t Run = TakeDigits(Digits);
    if (Run == 0 || !SeparatorAhead()) return true;
    if (FFormat.GroupSize <= 0 || Run > std::size_t(FFormat.LongestFirstGroup)) return false;
    while (true) {
      TakeSeparator();  // a digit follows it
      Run = TakeDigits(Digits);
      if (!SeparatorAhead()) return Run == std::size_t(FFormat.GroupSize);
      if (Run != std::size_t(FFormat.HigherGroupSize)) return false;
    }
  }

  // "e" or "E", a sign and digits, into Exponent (saturated far beyond the
  // int32 range); nothing is taken, and Exponent stays 0, unless all are there.
  void TakeExponent(std::int64_t& Exponent) {
    if (FRest.empty() || (FRest[0] != 'e' && FRest[0] != 'E')) return;
    const std::string_view Start = FRest;
    FRest.remove_prefix(1);
    const bool Negative = TakeSign() < 0;
    std::size_t Bytes;
    if (DigitAhead(Bytes) < 0) {
      FRest = Start;
      return;
    }
    for (int D; (D = DigitAhead(Bytes)) >= 0; FRest.remove_prefix(Bytes))
      Exponent = std::min(Exponent * 10 + D, CountLimit);
    if (Negative) Exponent = -Exponent;
  }

private:
  // The value of the digit the rest begins with, and its bytes; -1 when it
  // begins with none.
  int DigitAhead(std::size_t& Bytes) const {
    if (FRest.empty()) return -1;
    const unsigned char C = static_cast<unsigned char>(FRest[0]);
    if (C >= '0' && C <= '9') {
      Bytes = 1;
      return C - '0';
    }
    if (C < 0x80 || FFormat.ZeroDigit == U'0') return -1;
    char32_t Value;
    Bytes = DecodeUtf8(FRest, Value);
    const std::uint32_t Offset = std::uint32_t(Value) - std::uint32_t(FFormat.ZeroDigit);
    return Bytes != 0 && Offset < 10 ? int(Offset) : -1;
  }

  // The separator's bytes when the rest begins with one followed by a digit,
  // else 0.
  std::size_t SeparatorAhead() const {
    for (std::string_view S : {std::string_view(FFormat.GroupSeparator), std::string_view(" "), NoBreakSpace,
                               NarrowNoBreakSpace}) {
      if (S.empty() || !FRest.starts_with(S)) continue;
      if (S != FFormat.GroupSeparator && !FSpaceGroups) continue;
      std::size_t Bytes;
      TNumberScanner After = *this;
      After.FRest.remove_prefix(S.size());
      return After.DigitAhead(Bytes) >= 0 ? S.size() : 0;
    }
    return 0;
  }

  void TakeSeparator() { FRest.remove_prefix(SeparatorAhead()); }

  std::string_view FRest;
  const TNumberFormat& FFormat;
  bool FSpaceGroups;  // the separator is a no-break space: plain spaces group too
};

std::int64_t Counted(std::size_t N) { return std::int64_t(std::min<std::size_t>(N, CountLimit)); }

// Digits without the zeros at either end, and the exponent that keeps the
// value: Out.Digits hold the integer digits and then the fraction's.
void Normalize(int Sign, std::size_t IntegerDigits, std::int64_t Exponent, TDecimal& Out) {
  std::string& D = Out.Digits;
  const std::size_t First = D.find_first_not_of('0');
  if (First == std::string::npos) {
    D.clear();
    Out.Sign = 0;
    Out.Exponent = 0;
    return;
  }
  D.erase(D.find_last_not_of('0') + 1);
  D.erase(0, First);
  const std::int64_t Scale = Counted(IntegerDigits) - Counted(First) + Exponent;
  Out.Sign = Sign;
  Out.Exponent = std::int32_t(std::clamp<std::int64_t>(Scale, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool ReadDecimal(std::string_view Text, const TNumberFormat& Format, TDecimal& Out) {
  TNumberScanner Scanner(Trimmed(Text), Format);
  Out.Digits.clear();
  const int Sign = Scanner.TakeSign();
  if (!Scanner.TakeIntegerDigits(Out.Digits)) return false;
  const std::size_t IntegerDigits = Out.Digits.size();
  if (Scanner.Take(Format.DecimalPoint)) Scanner.TakeDigits(Out.Digits);
  if (Out.Digits.empty()) return false;
  std::int64_t Exponent = 0;
  Scanner.TakeExponent(Exponent);
  if (!Scanner.AtEnd()) return false;
  Normalize(Sign, IntegerDigits, Exponent, Out);
  return true;
}

std::optional<TDecimal> ReadDecimal(std::string_view Text, const TNumberFormat& Format) {
  TDecimal D;
  if (!ReadDecimal(Text, Format, D)) return std::nullopt;
  return D;
}
