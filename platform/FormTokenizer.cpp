// The tokenizer of form descriptions: identifiers, numbers, strings with their
// quote doubling and #n code points, and the format's punctuation.
#include "FormTokenizer.h"

#include <cstring>

#include "Streaming.h"
#include "StreamingSupport.h"

namespace {

// Splits a form description into tokens while keeping one token read ahead. The constructor scans
// the first token into FCurrent, and each Next hands that one out and scans its successor, so an
// error in a token is thrown while the token before it is being taken. Scan skips blanks, then
// picks a scanner from the first character alone. The scanners share FPos, which each leaves just
// past what it consumed, and FLine, which only SkipBlanks advances. Malformed input ends in an
// EReadError carrying a line number.
bool IsIdentStart(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}
bool IsIdentChar(char C) { return IsIdentStart(C) || (C >= '0' && C <= '9'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// Clamping after each digit lets a digit run of unlimited length stop at IntegerCap instead of
// wrapping round. The product is formed before the comparison, so IntegerCap * 16 + 15 must fit in
// 64 bits.
std::uint64_t Saturated(std::uint64_t Value, unsigned Base, unsigned Digit) {
  std::uint64_t Next = Value * Base + Digit;
  return Next > IntegerCap ? IntegerCap : Next;
}

// The lead byte holds the top bits and each following byte six more: 0xE9 becomes C3 A9. The
// caller has already refused surrogates and codes above 0x10FFFF, so four bytes are enough.
void AppendUtf8(std::string& Out, std::uint32_t Code) {
  if (Code < 0x80) {
    Out += char(Code);
  } else if (Code < 0x800) {
    Out += char(0xC0 | (Code >> 6));
    Out += char(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += char(0xE0 | (Code >> 12));
    Out += char(0x80 | ((Code >> 6) & 0x3F));
    Out += char(0x80 | (Code & 0x3F));
  } else {
    Out += char(0xF0 | (Code >> 18));
    Out += char(0x80 | ((Code >> 12) & 0x3F));
    Out += char(0x80 | ((Code >> 6) & 0x3F));
    Out += char(0x80 | (Code & 0x3F));
  }
}

// A short, printable excerpt for messages.
std::string Excerpt(const std::string& S) {
  std::string Out;
  for (char C : S) {
    // The test comes before the append, so a text of exactly 24 bytes is returned whole and only a
    // longer one gets the dots.
    if (Out.size() >= 24) return Out + "...";
    Out += (static_cast<unsigned char>(C) < 0x20) ? '?' : C;
  }
  return Out;
}

}  // namespace

// Keywords are scanned as ordinary identifiers; checking the kind keeps a quoted 'end' from being
// taken for the word end.
bool TToken::IsKeyword(const char* Word) const { return Kind == TTokenKind::Ident && SameIdent(Text, Word); }

std::string Describe(const TToken& T) {
  switch (T.Kind) {
    case TTokenKind::End: return "end of text";
    case TTokenKind::Ident: return "identifier " + T.Text;
    case TTokenKind::Integer: return "number " + T.Text;
    case TTokenKind::String: return "string '" + Excerpt(T.Text) + "'";
    case TTokenKind::Symbol: return "'" + T.Text + "'";
  }
  return "token";
}

TFormTokenizer::TFormTokenizer(const std::string& Text) : FText(Text) { FCurrent = Scan(); }

TToken TFormTokenizer::Next() {
  TToken Result = std::move(FCurrent);
  FCurrent = Scan();
  return Result;
}

void TFormTokenizer::SkipBlanks() {
  while (!AtEnd()) {
    char C = FText[FPos];
    if (C == '\n') {
      ++FLine;
    } else if (C == '\r') {
      if (At(FPos + 1) != '\n') ++FLine;  // CR LF counts once, at the LF
    } else if (C != ' ' && C != '\t' && C != '\f' && C != '\v') {
      return;
    }
    ++FPos;
  }
}

TToken TFormTokenizer::Scan() {
  SkipBlanks();
  if (AtEnd()) {
    TToken T;
    T.Line = FLine;
    return T;
  }
  char C = FText[FPos];
  if (IsIdentStart(C)) return ScanIdent();
  if (IsDigit(C) || C == '$') return ScanNumber();
  if (C == '\'' || C == '#') return ScanString();
  // Each mark is a token of its own: -5 arrives as '-' and then the number 5, and <> as two
  // symbols.
  if (std::strchr("=:.,+-[]()<>", C)) {
    TToken T;
    T.Kind = TTokenKind::Symbol;
    T.Text = std::string(1, C);
    T.Line = FLine;
    ++FPos;
    return T;
  }
  unsigned char Byte = static_cast<unsigned char>(C);
  // Bytes that would not show in a message are given by number, so the byte 0xC3 is reported as
  // #195.
  std::string Shown = (Byte >= 0x21 && Byte < 0x7F) ? "'" + std::string(1, C) + "'" : "#" + std::to_string(Byte);
  throw EReadError(FLine, "unexpected character " + Shown);
}

TToken TFormTokenizer::ScanIdent() {
  TToken T;
  T.Kind = TTokenKind::Ident;
  T.Line = FLine;
  std::size_t Start = FPos;
  while (!AtEnd() && IsIdentChar(FText[FPos])) ++FPos;
  T.Text = FText.substr(Start, FPos - Start);
  return T;
}

TToken TFormTokenizer::ScanNumber() {
  TToken T;
  T.Kind = TTokenKind::Integer;
  T.Line = FLine;
  std::size_t Start = FPos;
  if (FText[FPos] == '$') {
    ++FPos;
    if (HexDigit(At(FPos)) < 0) throw EReadError(FLine, "hexadecimal digits expected after '$'");
    while (HexDigit(At(FPos)) >= 0) T.Value = Saturated(T.Value, 16, unsigned(HexDigit(FText[FPos++])));
  } else {
    while (IsDigit(At(FPos))) T.Value = Saturated(T.Value, 10, unsigned(FText[FPos++] - '0'));
  }
  // The text keeps the '$', so messages show the number as it was written.
  T.Text = FText.substr(Start, FPos - Start);
  // Without this check 12abc would pass as the number 12 followed by the identifier abc, and 1.5
  // as three tokens.
  if (IsIdentChar(At(FPos)) || At(FPos) == '.')
    throw EReadError(FLine, "invalid number " + T.Text + std::string(1, At(FPos)) +
                                " (only whole decimal or $hex numbers are allowed)");
  return T;
}

TToken TFormTokenizer::ScanString() {
  TToken T;
  T.Kind = TTokenKind::String;
  T.Line = FLine;
  // Pieces that touch form one string: 'It''s'#33 yields It's! as a single token. A blank between
  // pieces ends the token.
  while (!AtEnd()) {
    if (FText[FPos] == '\'')
      ScanQuoted(T.Text, T.Line);
    else if (FText[FPos] == '#')
      ScanCharCode(T.Text);
    else
      break;
  }
  return T;
}

// A quoted piece: '' stands for one quote; a line break or the end of the
// text before the closing quote leaves the string unterminated.
void TFormTokenizer::ScanQuoted(std::string& Out, int StartLine) {
  ++FPos;
  for (;;) {
    if (AtEnd() || FText[FPos] == '\n' || FText[FPos] == '\r')
      throw EReadError(StartLine, "unterminated string: closing quote expected before the end of the line");
    char C = FText[FPos++];
    if (C != '\'') {
      Out += C;
    } else if (At(FPos) == '\'') {
      Out += '\'';
      ++FPos;
    } else {
      return;
    }
  }
}

// #n or #$hex: one code point, appended as UTF-8.
void TFormTokenizer::ScanCharCode(std::string& Out) {
  ++FPos;
  std::uint64_t Code = 0;
  std::size_t Start = FPos;
  if (At(FPos) == '$') {
    ++FPos;
    // Moving Start past the '$' lets the one check below catch both a bare # and a #$ without
    // digits.
    Start = FPos;
    while (HexDigit(At(FPos)) >= 0) Code = Saturated(Code, 16, unsigned(HexDigit(FText[FPos++])));
  } else {
    while (IsDigit(At(FPos))) Code = Saturated(Code, 10, unsigned(FText[FPos++] - '0'));
  }
  if (FPos == Start) throw EReadError(FLine, "character code expected after '#'");
  if (Code > 0x10FFFF) throw EReadError(FLine, "character code #" + std::to_string(Code) + " is beyond U+10FFFF");
  // Surrogates have no valid UTF-8 form, so the pair #55357#56832 is refused; the same character
  // has to be given as the single code #128512.
  if (Code >= 0xD800 && Code <= 0xDFFF)
    throw EReadError(FLine, "character code #" + std::to_string(Code) + " is a surrogate, not a character");
  AppendUtf8(Out, std::uint32_t(Code));
}
