// Tables as delimited text: rows of text fields split by one separator
// character, one line per row. The clipboard's cells use TAB; CSV and TSV
// files use a comma or TAB.
//
// Writing quotes a field that holds the separator, a CR or an LF, or begins
// with a double quote: "..." with every quote inside doubled, as spreadsheet
// programs write them. Every other field is written exactly as it is.
//
// Reading: lines end at CR LF, LF or CR, and a final line break adds no line.
// A field that begins with a double quote and whose closing quote is followed
// by the separator, a line end or the end of the text is a quoted field:
// doubled quotes inside become one, and separators and line breaks inside stay
// in the field. Every other field, an unclosed quote among them, is read
// exactly as it stands, up to the next separator or line end. An empty line is
// a row of one empty field. Bytes are bytes: nothing is decoded or checked.
//
// So reading what was written gives back the same rows, except that a row of
// no fields reads back as one empty field.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

using TDelimitedRow = std::vector<std::string>;

// True when Field must be quoted to read back as one field.
bool DelimitedFieldNeedsQuotes(std::string_view Field, char Separator);
// Appends Field, quoted when it needs to be.
void AppendDelimitedField(std::string& Out, std::string_view Field, char Separator);
// Appends the fields of Row with a separator between each two; no line end.
void AppendDelimitedRow(std::string& Out, const TDelimitedRow& Row, char Separator);
// Whether the field that begins at Pos of Text reads as a quoted field. A
// plain field that begins with a quote (one that never closes) keeps its
// meaning only while no later quote in the text closes it.
bool DelimitedFieldIsQuoted(std::string_view Text, std::size_t Pos, char Separator);
// Every row, each followed by LineEnd.
std::string WriteDelimitedText(const std::vector<TDelimitedRow>& Rows, char Separator,
                               std::string_view LineEnd = "\r\n");

// Whether the text a reader is given ends where it does, or goes on later
// (a block of a file read block by block).
enum class TTextEnd { Here, Later };

// Reads a text row by row, for texts large enough to want a progress report.
// The text must outlive the reader. A separator that is a double quote, a CR
// or an LF cannot separate anything: the constructor raises
// std::invalid_argument for it (the writing functions too).
//
// A text that ends Later gives only the rows whose end it holds: at a row
// that may go on past the text (its last field, a quoted field not closed
// yet, or a CR that a LF may follow), ReadRow and SkipRow give false and
// Position() stays at that row's start. The caller reads on from there in a
// text that holds more; the rows come out as from the whole text.
class TDelimitedReader {
public:
  TDelimitedReader(std::string_view Text, char Separator, TTextEnd End = TTextEnd::Here);

  // The next row into Fields (whose strings it reuses); false, and Fields
  // empty, at the end of the text. Quoted, when given, gets for each field
  // whether it stood in quotes.
  bool ReadRow(TDelimitedRow& Fields, std::vector<bool>* Quoted = nullptr);
  // The next row passed over without taking a field of it: the row's text
  // (its line end left out) and how many fields it holds; false at the end
  // of the text. TDelimitedFields reads such a row's fields later, one by one.
  bool SkipRow(std::string_view& RowText, std::size_t& Fields);
  // Bytes read so far, of Text().size().
  std::size_t Position() const { return FPos; }
  std::string_view Text() const { return FText; }
  // The line end after the row read last: "\r\n", "\n", "\r", or empty when
  // the row ended with the text.
  std::string_view LineEnd() const { return FLineEnd; }

private:
  bool LineEndKnown(std::size_t Pos) const;
  bool RowGoesOn();
  void ReadLineEnd();
  std::size_t NextOf(char C, std::size_t& Cached, std::size_t Pos);

  std::string_view FText;
  char FSeparator;
  bool FGoesOn;
  std::size_t FPos = 0;
  std::string_view FLineEnd;
  // Where SkipRow last found the next CR, LF and quote.
  std::size_t FNextCR = std::string_view::npos;
  std::size_t FNextLF = std::string_view::npos;
  std::size_t FNextQuote = std::string_view::npos;
};

// The fields of one row, as SkipRow gave its text, read one at a time and
// only as far as they are wanted: a row of a million fields of which three
// are taken costs three fields. The text must outlive the reader.
class TDelimitedFields {
public:
  TDelimitedFields(std::string_view RowText, char Separator);

  // The next field into Field; past the row's last field, an empty one.
  void Next(std::string& Field);
  // Back to the row's first field.
  void Restart() { FPos = 0; FDone = false; }

private:
  std::string_view FText;
  char FSeparator;
  std::size_t FPos = 0;
  bool FDone = false;
};

// Every row of Text.
std::vector<TDelimitedRow> ReadDelimitedText(std::string_view Text, char Separator);
