// Delimited text: quoting on the way out, and the reader that tells a quoted
// field from a plain one that merely begins with a quote.
#include "DelimitedText.h"

#include <stdexcept>

namespace {

constexpr char Quote = '"';

bool IsLineBreak(char C) { return C == '\r' || C == '\n'; }

void CheckSeparator(char Separator) {
  if (Separator == Quote || IsLineBreak(Separator))
    throw std::invalid_argument("a double quote, CR or LF cannot separate fields");
}

}  // namespace

bool DelimitedFieldNeedsQuotes(std::string_view Field, char Separator) {
  if (!Field.empty() && Field.front() == Quote) return true;
  for (char C : Field)
    if (C == Separator || IsLineBreak(C)) return true;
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

std::string WriteDelimitedText(const std::vector<TDelimitedRow>& Rows, char Separator, std::string_view LineEnd) {
  CheckSeparator(Separator);
  std::string Out;
  for (const TDelimitedRow& Row : Rows) {
    AppendDelimitedRow(Out, Row, Separator);
    Out += LineEnd;
  }
  return Out;
}

TDelimitedReader::TDelimitedReader(std::string_view Text, char Separator) : FText(Text), FSeparator(Separator) {
  CheckSeparator(Separator);
}

bool TDelimitedReader::ReadRow(TDelimitedRow& Fields) {
  Fields.clear();
  FLineEnd = {};
  if (FPos >= FText.size()) return false;
  for (;;) {
    std::string& Field = Fields.emplace_back();
    const bool Quoted = FPos < FText.size() && FText[FPos] == Quote && ReadQuotedField(Field);
    if (!Quoted) ReadPlainField(Field);
    // Either kind of field stops at a separator, a line end or the end.
    if (FPos < FText.size() && FText[FPos] == FSeparator) {
      ++FPos;
      continue;
    }
    ReadLineEnd();
    return true;
  }
}

// Reads the quoted field that opens at FPos, or leaves FPos where it is and
// returns false when the text there is not one (no closing quote, or one
// followed by something else than a separator or a line end).
bool TDelimitedReader::ReadQuotedField(std::string& Field) {
  Field.clear();
  std::size_t I = FPos + 1;
  for (;;) {
    const std::size_t Q = FText.find(Quote, I);
    if (Q == std::string_view::npos) return false;
    Field.append(FText, I, Q - I);
    const std::size_t After = Q + 1;
    if (After < FText.size() && FText[After] == Quote) {
      Field += Quote;
      I = After + 1;
      continue;
    }
    if (After < FText.size() && FText[After] != FSeparator && !IsLineBreak(FText[After])) return false;
    FPos = After;
    return true;
  }
}

void TDelimitedReader::ReadPlainField(std::string& Field) {
  std::size_t End = FPos;
  while (End < FText.size() && FText[End] != FSeparator && !IsLineBreak(FText[End])) ++End;
  Field.assign(FText, FPos, End - FPos);
  FPos = End;
}

void TDelimitedReader::ReadLineEnd() {
  const std::size_t Start = FPos;
  if (FPos < FText.size() && FText[FPos] == '\r') ++FPos;
  if (FPos < FText.size() && FText[FPos] == '\n') ++FPos;
  FLineEnd = FText.substr(Start, FPos - Start);
}

std::vector<TDelimitedRow> ReadDelimitedText(std::string_view Text, char Separator) {
  std::vector<TDelimitedRow> Rows;
  TDelimitedReader Reader(Text, Separator);
  TDelimitedRow Row;
  while (Reader.ReadRow(Row)) Rows.push_back(std::move(Row));
  return Rows;
}
