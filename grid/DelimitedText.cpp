// Delimited text: quoting on the way out, and the reader that tells a quoted
// field from a plain one that merely begins with a quote. Rows and single
// fields are read by the same scan (FieldEnd), whether a row is taken whole,
// passed over, or its fields are taken one at a time.
#include "DelimitedText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

constexpr char Quote = '"';
constexpr std::size_t None = std::string_view::npos;
// In a text that goes on: where a field ends depends on what follows.
constexpr std::size_t Unknown = None - 1;

bool IsLineBreak(char C) { return C == '\r' || C == '\n'; }

void CheckSeparator(char Separator) {
  if (Separator == Quote || IsLineBreak(Separator))
    throw std::invalid_argument("a double quote, CR or LF cannot separate fields");
}

// Where the quoted field that opens at Pos ends (just past its closing
// quote), or None when the text there is not one: no closing quote, or one
// followed by something else than the separator or a line end. A text that
// goes on may close it later, or follow its last quote with anything.
std::size_t QuotedFieldEnd(std::string_view Text, std::size_t Pos, char Separator, bool GoesOn) {
  std::size_t I = Pos + 1;
  for (;;) {
    const std::size_t Q = Text.find(Quote, I);
    if (Q == None) return GoesOn ? Unknown : None;
    const std::size_t After = Q + 1;
    if (After == Text.size()) return GoesOn ? Unknown : After;
    if (Text[After] == Quote) {
      I = After + 1;  // a doubled quote inside
      continue;
    }
    if (Text[After] != Separator && !IsLineBreak(Text[After])) return None;
    return After;
  }
}

inline std::size_t PlainFieldEnd(std::string_view Text, std::size_t Pos, char Separator) {
  while (Pos < Text.size() && Text[Pos] != Separator && !IsLineBreak(Text[Pos])) ++Pos;
  return Pos;
}

struct TFieldEnd {
  std::size_t End;  // just past the field: at a separator, a line end or the end of the text; or Unknown
  bool Quoted;
};

inline TFieldEnd FieldEnd(std::string_view Text, std::size_t Pos, char Separator, bool GoesOn) {
  if (Pos < Text.size() && Text[Pos] == Quote) {
    const std::size_t End = QuotedFieldEnd(Text, Pos, Separator, GoesOn);
    if (End != None) return {End, true};
  }
  const std::size_t End = PlainFieldEnd(Text, Pos, Separator);
  return {GoesOn && End == Text.size() ? Unknown : End, false};
}

// The text of the field from Pos to F.End: a quoted one without its quotes,
// each doubled quote inside made one.
void TakeField(std::string_view Text, std::size_t Pos, TFieldEnd F, std::string& Field) {
  if (!F.Quoted) {
    Field.assign(Text.data() + Pos, F.End - Pos);
    return;
  }
  const std::string_view Inside = Text.substr(Pos + 1, F.End - Pos - 2);
  Field.clear();
  for (std::size_t I = 0;;) {
    const std::size_t Q = Inside.find(Quote, I);
    if (Q == None) {
      Field.append(Inside, I);
      return;
    }
    Field.append(Inside, I, Q + 1 - I);
    I = Q + 2;  // past the second quote of the pair
  }
}

// Where the plain field at Pos ends: the next separator, or the text's end.
// Cells are short: a plain loop answers before a call to memchr would have
// begun; a long field goes on with memchr.
std::size_t PlainEnd(std::string_view Text, std::size_t Pos, char Separator) {
  constexpr std::size_t ShortField = 32;
  const std::size_t Short = std::min(Text.size(), Pos + ShortField);
  for (std::size_t I = Pos; I < Short; ++I)
    if (Text[I] == Separator) return I;
  return Short == Text.size() ? Short : std::min(Text.find(Separator, Short), Text.size());
}

}  // namespace

// Eight bytes at a time: whether any is the separator, a CR or an LF. Copying
// a selection asks this of every cell, and hardly any needs quotes.
bool DelimitedFieldNeedsQuotes(std::string_view Field, char Separator) {
  if (!Field.empty() && Field.front() == Quote) return true;
  constexpr std::uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;
  auto HasZeroByte = [](std::uint64_t W) { return ((W - Ones) & ~W & Highs) != 0; };
  const std::uint64_t Sep = Ones * static_cast<unsigned char>(Separator), CR = Ones * '\r', LF = Ones * '\n';
  std::size_t I = 0;
  for (; I + 8 <= Field.size(); I += 8) {
    std::uint64_t W;
    std::memcpy(&W, Field.data() + I, 8);
    if (HasZeroByte(W ^ Sep) || HasZeroByte(W ^ CR) || HasZeroByte(W ^ LF)) return true;
  }
  for (; I < Field.size(); ++I)
    if (Field[I] == Separator || IsLineBreak(Field[I])) return true;
  return false;
}

void AppendDelimitedField(std::string& Out, std::string_view Field, char Separator) {
  CheckSeparator(Separator);
  if (!DelimitedFieldNeedsQuotes(Field, Separator)) {
    Out += Field;
    return;
  }
  Out += Quote;
  for (char C : Field) {
    if (C == Quote) Out += Quote;
    Out += C;
  }
  Out += Quote;
}

void AppendDelimitedRow(std::string& Out, const TDelimitedRow& Row, char Separator) {
  for (std::size_t I = 0; I < Row.size(); ++I) {
    if (I > 0) Out += Separator;
    AppendDelimitedField(Out, Row[I], Separator);
  }
}

bool DelimitedFieldIsQuoted(std::string_view Text, std::size_t Pos, char Separator) {
  return Pos < Text.size() && Text[Pos] == Quote && QuotedFieldEnd(Text, Pos, Separator, false) != None;
}

std::string WriteDelimitedText(const std::vector<TDelimitedRow>& Rows, char Separator, std::string_view LineEnd) {
  CheckSeparator(Separator);
  std::string Out;
  for (const TDelimitedRow& Row : Rows) {
    AppendDelimitedRow(Out, Row, Separator);
    Out += LineEnd;
  }
  return Out;
}

// ---------------------------------------------------------------------------
// TDelimitedReader

TDelimitedReader::TDelimitedReader(std::string_view Text, char Separator, TTextEnd End)
    : FText(Text), FSeparator(Separator), FGoesOn(End == TTextEnd::Later) {
  CheckSeparator(Separator);
}

// The fields go into the strings Fields already holds: a file's rows, read
// one after another into the same row, allocate nothing for their fields
// once the first long ones have been read.
bool TDelimitedReader::ReadRow(TDelimitedRow& Fields, std::vector<bool>* Quoted) {
  FLineEnd = {};
  if (Quoted) Quoted->clear();
  if (FPos >= FText.size()) {
    Fields.clear();
    return false;
  }
  std::size_t Pos = FPos, Count = 0;
  for (;;) {
    const TFieldEnd F = FieldEnd(FText, Pos, FSeparator, FGoesOn);
    if (F.End == Unknown) break;
    if (Count == Fields.size()) Fields.emplace_back();
    TakeField(FText, Pos, F, Fields[Count++]);
    if (Quoted) Quoted->push_back(F.Quoted);
    Pos = F.End;
    // Either kind of field stops at a separator, a line end or the end.
    if (Pos < FText.size() && FText[Pos] == FSeparator) {
      ++Pos;
      continue;
    }
    if (!LineEndKnown(Pos)) break;
    Fields.resize(Count);
    FPos = Pos;
    ReadLineEnd();
    return true;
  }
  Fields.clear();
  if (Quoted) Quoted->clear();
  return RowGoesOn();
}

// A stretch of the row without a quote holds plain fields only: its
// separators are counted at once, up to the line end. A quote opens a quoted
// field only at a field's start.
bool TDelimitedReader::SkipRow(std::string_view& RowText, std::size_t& Fields) {
  FLineEnd = {};
  if (FPos >= FText.size()) return false;
  const std::string_view Text = FText;
  // In locals, since Fields might for all the compiler knows be FPos.
  std::size_t Pos = FPos, Count = 1;
  for (;;) {
    const std::size_t Break = std::min(NextOf('\r', FNextCR, Pos), NextOf('\n', FNextLF, Pos));
    const std::size_t Q = NextOf(Quote, FNextQuote, Pos);
    if (Q >= Break) {
      Count += std::size_t(std::count(Text.begin() + Pos, Text.begin() + Break, FSeparator));
      Pos = Break;
      break;
    }
    Count += std::size_t(std::count(Text.begin() + Pos, Text.begin() + Q, FSeparator));
    const bool FieldStart = Q == Pos || Text[Q - 1] == FSeparator;
    Pos = FieldStart ? FieldEnd(Text, Q, FSeparator, FGoesOn).End : PlainFieldEnd(Text, Q, FSeparator);
    if (Pos == Unknown) return RowGoesOn();
    if (Pos == Text.size() || Text[Pos] != FSeparator) break;
    ++Pos;
    ++Count;
  }
  if (!LineEndKnown(Pos)) return RowGoesOn();
  RowText = Text.substr(FPos, Pos - FPos);
  Fields = Count;
  FPos = Pos;
  ReadLineEnd();
  return true;
}

// The first C at or after Pos (the text's size when there is none). Cached
// holds the last answer, which stays right while Pos has not passed it: the
// rows' searches together read the text once.
std::size_t TDelimitedReader::NextOf(char C, std::size_t& Cached, std::size_t Pos) {
  if (Cached == None || Cached < Pos) {
    Cached = FText.find(C, Pos);
    if (Cached == None) Cached = FText.size();
  }
  return Cached;
}

// Whether the row that stops at Pos (at a line break or the end of the text)
// surely ends there: in a text that goes on, the end of the text and a CR
// as its last byte (the first half of a CR LF, maybe) say nothing yet.
bool TDelimitedReader::LineEndKnown(std::size_t Pos) const {
  if (!FGoesOn) return true;
  return Pos + 1 < FText.size() || (Pos + 1 == FText.size() && FText[Pos] != '\r');
}

// The row goes on past the text: nothing of it is read, and the searches
// SkipRow remembers start again from its start.
bool TDelimitedReader::RowGoesOn() {
  FLineEnd = {};
  FNextCR = FNextLF = FNextQuote = None;
  return false;
}

void TDelimitedReader::ReadLineEnd() {
  const std::size_t Start = FPos;
  if (FPos < FText.size() && FText[FPos] == '\r') ++FPos;
  if (FPos < FText.size() && FText[FPos] == '\n') ++FPos;
  FLineEnd = FText.substr(Start, FPos - Start);
}

// ---------------------------------------------------------------------------
// TDelimitedFields

// A row's text holds no line end outside its quoted fields, so each field
// reads within it as it read within the whole text, and a plain one ends at
// the next separator.
TDelimitedFields::TDelimitedFields(std::string_view RowText, char Separator) : FText(RowText), FSeparator(Separator) {
  CheckSeparator(Separator);
}

void TDelimitedFields::Next(std::string& Field) {
  if (FDone) {
    Field.clear();
    return;
  }
  TFieldEnd F{0, false};
  if (FPos < FText.size() && FText[FPos] == Quote) F = FieldEnd(FText, FPos, FSeparator, false);
  if (!F.Quoted) F.End = PlainEnd(FText, FPos, FSeparator);  // no line end outside quotes
  TakeField(FText, FPos, F, Field);
  FPos = F.End;
  if (FPos < FText.size() && FText[FPos] == FSeparator)
    ++FPos;
  else
    FDone = true;
}

std::vector<TDelimitedRow> ReadDelimitedText(std::string_view Text, char Separator) {
  std::vector<TDelimitedRow> Rows;
  TDelimitedReader Reader(Text, Separator);
  TDelimitedRow Row;
  while (Reader.ReadRow(Row)) Rows.push_back(std::move(Row));
  return Rows;
}
