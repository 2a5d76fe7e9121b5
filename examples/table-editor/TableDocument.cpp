// Reading a table file row by row, and writing it back with every row that
// did not change exactly as it was.
#include "TableDocument.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>

namespace {

// Reads delimited text in batches and remembers, for each table row, which file row it came from
// (FOrigin, an index into FSpans) or -1 for a row that has none. RowInserted and RowDeleted must
// follow each change of the table's rows, or later rows are compared with the wrong bytes. Write
// builds the new file without changing the document, copying the bytes of rows whose fields are
// still the same; Written then makes that result the base for the next comparison.
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Only S is lowered, so End must be given in lower case: "A.TSV" ends with ".tsv".
bool EndsWith(std::string_view S, std::string_view End) {
  if (S.size() < End.size()) return false;
  for (std::size_t I = 0; I < End.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(S[S.size() - End.size() + I])) != End[I]) return false;
  return true;
}

// Whole rows only: a UTF-8 sequence never holds a line end, so no sequence
// is cut in two.
bool IsUtf8(std::string_view Bytes) {
  QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // decode() returns a proxy; the conversion to QString does the decoding, so hasError() tells
  // nothing before it.
  const QString Decoded = Decoder.decode(QByteArrayView(Bytes.data(), qsizetype(Bytes.size())));
  return !Decoder.hasError();
}

}  // namespace

char SeparatorForFileName(std::string_view FileName) {
  return EndsWith(FileName, ".tsv") || EndsWith(FileName, ".tab") ? '\t' : ',';
}

TTableDocument::TTableDocument(char Separator, int Cols, int Rows)
    : FSeparator(Separator), FOrigin(std::size_t(std::max(Rows, 1)), -1), FWidth(std::max(Cols, 1)),
      FReader(std::string_view(), Separator) {}

TTableDocument::TTableDocument(std::string Bytes, char Separator)
    : FBytes(std::move(Bytes)), FSeparator(Separator), FReader(std::string_view(), Separator) {
  if (std::string_view(FBytes).substr(0, Utf8Bom.size()) == Utf8Bom) {
    FByteOrderMark = true;
    FBodyStart = Utf8Bom.size();
  }
  // Set only now, because the reader's text starts after the mark.
  FReader = TDelimitedReader(std::string_view(FBytes).substr(FBodyStart), Separator);
}

// Returns false only once a read finds no further row. A file of exactly MaxRows rows gives true
// first, then false on the next call, so callers repeat until false.
bool TTableDocument::ReadRows(int MaxRows, const TTakeRow& Take) {
  const std::size_t From = FReader.Position();
  TDelimitedRow Fields;
  bool More = true;
  for (int N = 0; N < MaxRows; ++N) {
    const std::size_t Start = FReader.Position();
    if (!FReader.ReadRow(Fields)) {
      More = false;
      break;
    }
    if (FSpans.empty() && !FReader.LineEnd().empty()) FLineEnd = FReader.LineEnd();
    // Overwritten by each row, so the last row read decides.
    FFinalLineEnd = !FReader.LineEnd().empty();
    // Spans count from the start of FBytes, mark included: after a 3-byte mark, a first row of 5
    // bytes gets {3, 5}.
    FSpans.push_back({FBodyStart + Start, FReader.Position() - Start});
    FOrigin.push_back(int(FSpans.size()) - 1);
    FWidth = std::max(FWidth, int(Fields.size()));
    Take(int(FOrigin.size()) - 1, Fields);
  }
  if (FValidUtf8 && !IsUtf8(FReader.Text().substr(From, FReader.Position() - From))) FValidUtf8 = false;
  if (!More && FOrigin.empty()) {
    FOrigin.push_back(-1);  // an empty file: one empty cell, written back as nothing
    // Keeps Write from adding a line end after this lone row.
    FFinalLineEnd = false;
  }
  return More;
}

double TTableDocument::Progress() const {
  const std::size_t Size = FReader.Text().size();
  return Size == 0 ? 1.0 : double(FReader.Position()) / double(Size);
}

void TTableDocument::RowInserted(int Row) {
  // A position past the end appends.
  FOrigin.insert(FOrigin.begin() + std::clamp<std::ptrdiff_t>(Row, 0, std::ptrdiff_t(FOrigin.size())), -1);
}

void TTableDocument::RowDeleted(int Row) {
  if (Row >= 0 && Row < int(FOrigin.size())) FOrigin.erase(FOrigin.begin() + Row);
}

TTableDocument::TWritten TTableDocument::Write(int Cols, int Rows, const TCellText& Cell) const {
  TWritten File;
  std::string& Out = File.Bytes;
  if (FByteOrderMark) Out += Utf8Bom;
  for (int R = 0; R < Rows; ++R) {
    const std::size_t Start = Out.size();
    std::string_view LineEnd;
    WriteRow(Out, R, Cols, Cell, LineEnd);
    // A former last row without a line end takes FLineEnd once another row follows it. The new
    // last row gets one only if FFinalLineEnd is set.
    if (R < Rows - 1 || FFinalLineEnd) Out += LineEnd.empty() ? std::string_view(FLineEnd) : LineEnd;
    File.Rows.push_back({Start, Out.size() - Start});
  }
  return File;
}

// The file's conventions (separator, mark, line ends, the last line's end)
// stay; every row of the table is now the row written for it.
void TTableDocument::Written(TWritten File) {
  FBytes = std::move(File.Bytes);
  FSpans = std::move(File.Rows);
  FOrigin.resize(FSpans.size());
  for (std::size_t R = 0; R < FOrigin.size(); ++R) FOrigin[R] = int(R);
  if (FOrigin.empty()) FOrigin.push_back(-1);
  // An empty view at the end: everything counts as read, and Progress gives 1.0.
  FReader = TDelimitedReader(std::string_view(FBytes).substr(FBytes.size()), FSeparator);
}

void TTableDocument::WriteRow(std::string& Out, int Row, int Cols, const TCellText& Cell,
                              std::string_view& LineEnd) const {
  TDelimitedRow Cells(std::size_t(std::max(Cols, 0)));
  for (int C = 0; C < Cols; ++C) Cells[std::size_t(C)] = Cell(C, Row);
  std::size_t Width = std::size_t(std::max(Cols, 0));

  const int Origin = Row < int(FOrigin.size()) ? FOrigin[std::size_t(Row)] : -1;
  if (Origin >= 0) {
    const std::string_view Bytes = RowBytes(FSpans[std::size_t(Origin)]);
    TDelimitedReader Reader(Bytes, FSeparator);
    TDelimitedRow Was;
    Reader.ReadRow(Was);
    LineEnd = Reader.LineEnd();
    // Makes Cells at least as long as Was, which both comparisons below rely on.
    Cells.resize(std::max(Cells.size(), Was.size()));
    // Fields are compared, not bytes, and extra columns count as unchanged while empty: "a,b" in a
    // table of four columns is still copied as "a,b".
    const bool Unchanged = std::equal(Was.begin(), Was.end(), Cells.begin()) &&
                           std::all_of(Cells.begin() + std::ptrdiff_t(Was.size()), Cells.end(),
                                       [](const std::string& S) { return S.empty(); });
    if (Unchanged) {
      // The line end is left out because Write adds it.
      Out += Bytes.substr(0, Bytes.size() - LineEnd.size());
      return;
    }
    Width = Was.size();
  }
  // A changed row keeps at least its old number of fields and grows only to its last filled cell:
  // "a,b" edited to a, x in four columns gives two fields, but text in the fourth gives four. A
  // new row has Cols fields.
  std::size_t Filled = Cells.size();
  while (Filled > 0 && Cells[Filled - 1].empty()) --Filled;
  Cells.resize(std::max(Width, Filled));
  AppendDelimitedRow(Out, Cells, FSeparator);
}
