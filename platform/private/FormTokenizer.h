// The tokens of a form description, with the line each starts on (only
// platform .cpp files include this).
#pragma once

#include <cstdint>
#include <string>

enum class TTokenKind {
  End,      // end of text
  Ident,    // letters, digits and _, not starting with a digit
  Integer,  // decimal or $hex digits, without sign
  String,   // adjacent 'quoted' pieces and #n codes, decoded to UTF-8
  Symbol,   // one of = : . , + - [ ] ( ) < >
};

struct TToken {
  TTokenKind Kind = TTokenKind::End;
  std::string Text;              // identifier, symbol, decoded string or number as written
  std::uint64_t Value = 0;       // Integer: the value, saturated at IntegerCap
  int Line = 1;

  bool IsSymbol(char C) const { return Kind == TTokenKind::Symbol && Text.size() == 1 && Text[0] == C; }
  bool IsKeyword(const char* Word) const;  // an identifier equal to Word, ignoring case
};

// Larger than every value the format accepts; an integer beyond it saturates.
constexpr std::uint64_t IntegerCap = std::uint64_t(1) << 40;

// A token described for an error message: "end of text", "identifier Foo",
// "number 12", "string 'ab'", "'='".
std::string Describe(const TToken& T);

// Splits the text into tokens on demand, one token of look-ahead. Lexical
// errors (unterminated string, bad character, bad code point) raise EReadError.
class TFormTokenizer {
public:
  explicit TFormTokenizer(const std::string& Text);

  const TToken& Peek() const { return FCurrent; }
  TToken Next();  // returns the current token and advances
  int Line() const { return FCurrent.Line; }

private:
  TToken Scan();
  void SkipBlanks();
  TToken ScanIdent();
  TToken ScanNumber();
  TToken ScanString();
  void ScanQuoted(std::string& Out, int StartLine);
  void ScanCharCode(std::string& Out);
  bool AtEnd() const { return FPos >= FText.size(); }
  char At(std::size_t I) const { return I < FText.size() ? FText[I] : '\0'; }

  const std::string& FText;
  std::size_t FPos = 0;
  int FLine = 1;
  TToken FCurrent;
};
