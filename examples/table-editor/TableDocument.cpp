// Reading a table file block by block and row by row, and writing it back
// with every row that did not change exactly as it was.
#include "TableDocument.h"

#include <QByteArrayView>

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
// Large enough that reading costs nothing beside the rows, small beside any
// table worth a progress dialog.
constexpr std::size_t BlockBytes = std::size_t(1) << 20;

// Only S is lowered, so End must be given in lower case: "A.TSV" ends with ".tsv".
bool EndsWith(std::string_view S, std::string_view End) {
  if (S.size() < End.size()) return false;
  for (std::size_t I = 0; I < End.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(S[S.size() - End.size() + I])) != End[I]) return false;
  return true;
}

std::uint64_t FingerprintOf(const TDelimitedRow& Fields, std::size_t Count) {
  TFingerprint F;
  for (std::size_t I = 0; I < Count; ++I) F.Add(Fields[I]);
  return F.Value();
}

}  // namespace

char SeparatorForFileName(std::string_view FileName) {
  return EndsWith(FileName, ".tsv") || EndsWith(FileName, ".tab") ? '\t' : ',';
}

TTableDocument::TTableDocument(char Separator, int Cols, int Rows)
    : FEnded(true), FMarkChecked(true), FReader(std::string_view(), Separator), FSeparator(Separator),
      FWidth(std::max(Cols, 1)), FRows(std::size_t(std::max(Rows, 1)), TRowRecord::New()) {}

TTableDocument::TTableDocument(TReadBytes Read, std::int64_t Size, char Separator)
    : FRead(std::move(Read)), FSize(Size), FReader(std::string_view(), Separator, TTextEnd::Later),
      FSeparator(Separator) {}

TTableDocument::TTableDocument(std::string Bytes, char Separator)
    : FSize(std::int64_t(Bytes.size())), FBuffer(std::move(Bytes)), FEnded(true), FReader(FBuffer, Separator),
      FSeparator(Separator) {
  TakeByteOrderMark();
  FReader = TDelimitedReader(FBuffer, FSeparator);
}

bool TTableDocument::ReadRows(int MaxRows, const TTakeRow& Take) {
  for (int N = 0; N < MaxRows; ++N) {
    if (!NextRow(FFields)) {
      CheckUtf8(FReader.Position());
      ReleaseBuffer();
      if (FRows.empty()) {
        FRows.push_back(TRowRecord::New());  // an empty file: one empty cell, written back as nothing
        FFinalLineEnd = false;
      }
      return false;
    }
    const TLineEnd End = LineEndOf(FReader.LineEnd());
    if (FRows.empty() && End != TLineEnd::None) FLineEnd = End;
    FFinalLineEnd = End != TLineEnd::None;
    FRows.push_back(RecordOf(FFields, FQuoted, End));
    FWidth = int(std::clamp<std::size_t>(FFields.size(), std::size_t(FWidth), INT_MAX));
    Take(int(FRows.size()) - 1, FFields);
  }
  CheckUtf8(FReader.Position());
  return true;
}

// The next whole row, reading on in the file as long as the row may go on.
bool TTableDocument::NextRow(TDelimitedRow& Fields) {
  while (!FReader.ReadRow(Fields, &FQuoted)) {
    if (FEnded) return false;
    ReadMore();
  }
  return true;
}

// The rows read leave the buffer; what is left of it (a row that goes on)
// gets the next block behind it.
void TTableDocument::ReadMore() {
  const std::size_t Used = FReader.Position();
  CheckUtf8(Used);
  FBuffer.erase(0, Used);
  FBufferStart += std::int64_t(Used);
  FUtf8Checked = 0;
  ReadBlock();
  while (!FMarkChecked && FBuffer.size() < Utf8Bom.size() && !FEnded) ReadBlock();
  TakeByteOrderMark();
  FReader = TDelimitedReader(FBuffer, FSeparator, FEnded ? TTextEnd::Here : TTextEnd::Later);
}

// At least as many bytes as the buffer holds already: a row that goes on for
// much of the file (a quote that never closes) is read again at each block,
// and so in ever larger blocks rather than once a megabyte.
void TTableDocument::ReadBlock() {
  const std::size_t Want = std::max(BlockBytes, FBuffer.size());
  const std::size_t Had = FBuffer.size();
  FBuffer.resize(Had + Want);
  std::int64_t Got = FRead ? FRead(FBuffer.data() + Had, std::int64_t(Want)) : 0;
  if (Got < 0) FReadFailed = true;
  Got = std::clamp<std::int64_t>(Got, 0, std::int64_t(Want));
  FBuffer.resize(Had + std::size_t(Got));
  if (Got == 0) {
    FEnded = true;
    FRead = nullptr;  // it may look into a file the caller closes once the rows are read
  }
}

// Every row is read: the last block goes.
void TTableDocument::ReleaseBuffer() {
  FBufferStart += std::int64_t(FBuffer.size());
  FBuffer = std::string();
  FUtf8Checked = 0;
  FReader = TDelimitedReader(FBuffer, FSeparator);
}

void TTableDocument::TakeByteOrderMark() {
  if (FMarkChecked) return;
  FMarkChecked = true;
  if (std::string_view(FBuffer).substr(0, Utf8Bom.size()) != Utf8Bom) return;
  FByteOrderMark = true;
  FBuffer.erase(0, Utf8Bom.size());
  FBufferStart += std::int64_t(Utf8Bom.size());
}

// Whole rows only: a UTF-8 sequence never holds a line end, so no sequence
// is cut in two.
void TTableDocument::CheckUtf8(std::size_t Upto) {
  if (FValidUtf8 && Upto > FUtf8Checked)
    FValidUtf8 = QByteArrayView(FBuffer.data() + FUtf8Checked, qsizetype(Upto - FUtf8Checked)).isValidUtf8();
  FUtf8Checked = std::max(FUtf8Checked, Upto);
}

TRowRecord TTableDocument::RecordOf(const TDelimitedRow& Fields, const std::vector<bool>& Quoted, TLineEnd End) const {
  return TRowRecord::Kept(FLayouts.Find(Quoted, End), FingerprintOf(Fields, Fields.size()));
}

double TTableDocument::Progress() const {
  if (FSize <= 0) return 1.0;
  return std::clamp(double(FBufferStart + std::int64_t(FReader.Position())) / double(FSize), 0.0, 1.0);
}

// A row inserted where a row was removed, into a table of the rows that
// removal left, may be that row coming back: the latest such removal is the
// one an undo takes back. The row takes that removal's record along (its own
// removal gives it back), and new rows are kept as well, so that the
// removals kept are those an undo can still take back, in their order.
void TTableDocument::RowInserted(int Row) {
  const int At = std::clamp(Row, 0, RowCount());
  TRowRecord Record = TRowRecord::New();
  for (auto R = FRemoved.rbegin(); R != FRemoved.rend(); ++R)
    if (R->Row == At && R->RowsAfter == RowCount()) {
      Record = R->Record.Returned();
      FRemoved.erase(std::next(R).base());
      break;
    }
  FRows.insert(FRows.begin() + At, Record);
}

void TTableDocument::RowDeleted(int Row) {
  if (Row < 0 || Row >= RowCount()) return;
  const TRowRecord Record = FRows[std::size_t(Row)];
  FRows.erase(FRows.begin() + Row);
  FRemoved.push_back({Row, RowCount(), Record});
}

// A row written as it stood may hold a plain field that begins with a quote
// (one that never closed in the file read): a quote written after it, in a
// row the user changed, could close it now. If one would, the file is
// written again with every such field quoted.
TTableDocument::TWritten TTableDocument::Write(int Cols, int Rows, const TCellText& Cell) const {
  std::vector<std::size_t> OpenQuotes;
  TWritten File = WriteRows(Cols, Rows, Cell, false, OpenQuotes);
  for (std::size_t At : OpenQuotes)
    if (DelimitedFieldIsQuoted(File.Bytes, At, FSeparator)) return WriteRows(Cols, Rows, Cell, true, OpenQuotes);
  return File;
}

TTableDocument::TWritten TTableDocument::WriteRows(int Cols, int Rows, const TCellText& Cell, bool QuoteOpenQuotes,
                                                   std::vector<std::size_t>& OpenQuotes) const {
  TWritten File;
  std::string& Out = File.Bytes;
  if (FByteOrderMark) Out += Utf8Bom;
  TDelimitedRow Cells;
  std::vector<bool> Quoted;
  TLineEnd Before = TLineEnd::None;  // the line end of the row before
  for (int R = 0; R < Rows; ++R) {
    Cells.resize(std::size_t(std::max(Cols, 0)));
    for (int C = 0; C < Cols; ++C) Cells[std::size_t(C)] = Cell(C, R);
    const TRowRecord Was = R < RowCount() ? FRows[std::size_t(R)] : TRowRecord::New();
    TLineEnd End = TLineEnd::None;
    const bool AsItStood = LayOut(Was, Cells, Quoted, End);
    const bool Ends = R < Rows - 1 || FFinalLineEnd;
    const TLineEnd Written = !Ends ? TLineEnd::None : End == TLineEnd::None ? FLineEnd : End;
    // An empty line after a CR would read as the LF of a CR LF: the row would be gone.
    bool Requoted = Before == TLineEnd::CR && Written == TLineEnd::LF && Cells.size() == 1 && Cells[0].empty();
    if (Requoted) Quoted[0] = true;
    Before = Written;
    for (std::size_t I = 0; I < Cells.size(); ++I) {
      if (I > 0) Out += FSeparator;
      if (!Quoted[I] && !Cells[I].empty() && Cells[I].front() == '"') {
        if (QuoteOpenQuotes)
          Quoted[I] = Requoted = true;
        else
          OpenQuotes.push_back(Out.size());
      }
      AppendFieldAs(Out, Cells[I], Quoted[I]);
    }
    Out += LineEndText(Written);
    File.Rows.push_back(AsItStood && !Requoted && Written == End ? TRowRecord::Kept(Was.Layout(), Was.Fingerprint())
                                                                 : RecordOf(Cells, Quoted, Written));
  }
  return File;
}

// The file's conventions (separator, mark, line ends, the last line's end)
// stay; every row of the table is now the row written for it.
void TTableDocument::Written(TWritten File) {
  FRows = std::move(File.Rows);
  if (FRows.empty()) FRows.push_back(TRowRecord::New());
}

// How the row is to be written: a row whose cells are what it held as it
// was, any other row anew. Cells ends up as the fields to write, Quoted as
// whether each goes in quotes, End as the row's own line end (None for a new
// row, and for a last row that had none). True for a row laid out as it was.
bool TTableDocument::LayOut(const TRowRecord& Was, TDelimitedRow& Cells, std::vector<bool>& Quoted,
                            TLineEnd& End) const {
  std::size_t Width = Cells.size();
  if (!Was.IsNew()) {
    const std::uint32_t Layout = Was.Layout();
    const std::size_t Fields = FLayouts.Fields(Layout);
    Cells.resize(std::max(Cells.size(), Fields));
    const bool Unchanged = FingerprintOf(Cells, Fields) == Was.Fingerprint() &&
                           std::all_of(Cells.begin() + std::ptrdiff_t(Fields), Cells.end(),
                                       [](const std::string& S) { return S.empty(); });
    if (Unchanged) {
      Cells.resize(Fields);
      Quoted.resize(Fields);
      for (std::size_t I = 0; I < Fields; ++I) Quoted[I] = FLayouts.Quoted(Layout, I);
      End = FLayouts.End(Layout);
      return true;
    }
    if (!Was.IsReturned()) {
      Width = Fields;
      End = FLayouts.End(Layout);
    }
  }
  std::size_t Filled = Cells.size();
  while (Filled > 0 && Cells[Filled - 1].empty()) --Filled;
  Cells.resize(std::max(Width, Filled));
  Quoted.resize(Cells.size());
  for (std::size_t I = 0; I < Cells.size(); ++I) Quoted[I] = DelimitedFieldNeedsQuotes(Cells[I], FSeparator);
  return false;
}
