// A CSV or TSV file as the table editor reads and writes it.
//
// Reading: fields and quotes as DelimitedText.h reads them (TAB for .tsv
// and .tab files, a comma for every other name). A UTF-8 byte order mark is
// set aside and written back. Bytes that are not UTF-8 stay as they are (the
// grid shows them as U+FFFD) and ValidUtf8() says so. Rows may differ in
// length: the table is as wide as the widest row, and the others end in empty
// cells. A file of 0 bytes is one empty cell.
//
// Writing keeps what was there: a row whose cells are still what was read is
// written back byte for byte, its line end and quoting included; a changed or
// new row is written with quotes where a field needs them, with as many
// fields as it had (and more if cells further right were filled), and with
// its own line end (new rows: the first line's, LF for a file without one).
// Every row but the last ends with a line end; the last does when the file's
// last line did. So a file saved without changes is the same bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <SmartGrid/DelimitedText.h>

// TAB for names ending in .tsv or .tab (any case), else a comma.
char SeparatorForFileName(std::string_view FileName);

class TTableDocument {
public:
  // A new, empty table: Rows rows of Cols empty fields, LF line ends.
  TTableDocument(char Separator, int Cols, int Rows);
  // A table read from a file's bytes; ReadRows then reads its rows.
  TTableDocument(std::string Bytes, char Separator);
  // The reader looks into the bytes the document holds: it stays in place.
  TTableDocument(const TTableDocument&) = delete;
  TTableDocument& operator=(const TTableDocument&) = delete;

  // Reads up to MaxRows more rows, handing each to Take with its index;
  // false once every row has been read.
  using TTakeRow = std::function<void(int Row, TDelimitedRow& Fields)>;
  bool ReadRows(int MaxRows, const TTakeRow& Take);
  // How much of the file has been read, 0 to 1.
  double Progress() const;

  char Separator() const { return FSeparator; }
  bool ValidUtf8() const { return FValidUtf8; }
  bool ByteOrderMark() const { return FByteOrderMark; }
  // The rows of the table as shown: at least one, also for an empty file.
  int RowCount() const { return int(FOrigin.size()); }
  // The fields of the widest row read so far (at least 1).
  int Width() const { return FWidth; }

  // The table's rows changed as the user inserted or removed one.
  void RowInserted(int Row);
  void RowDeleted(int Row);

  // Where each row lies in a file's bytes, its line end included.
  struct TSpan {
    std::size_t Start, Length;
  };
  struct TWritten {
    std::string Bytes;
    std::vector<TSpan> Rows;
  };
  // The file's new bytes, from the table's cells as they are now:
  // Cell(Col, Row) for 0 <= Col < Cols, 0 <= Row < Rows. Rows the document
  // was not told of count as new, rows past Rows as removed.
  using TCellText = std::function<std::string(int Col, int Row)>;
  TWritten Write(int Cols, int Rows, const TCellText& Cell) const;
  // The file now holds what Write gave: later writes compare with that.
  void Written(TWritten File);

private:
  std::string_view RowBytes(const TSpan& S) const { return std::string_view(FBytes).substr(S.Start, S.Length); }
  // Appends the row without its line end, and says which line end it has.
  void WriteRow(std::string& Out, int Row, int Cols, const TCellText& Cell, std::string_view& LineEnd) const;

  std::string FBytes;
  char FSeparator;
  bool FByteOrderMark = false;
  bool FValidUtf8 = true;
  bool FFinalLineEnd = true;
  std::string FLineEnd = "\n";
  std::vector<TSpan> FSpans;  // per row of the file
  std::vector<int> FOrigin;   // per row of the table: its row of the file, or -1 for a new one
  int FWidth = 1;
  std::size_t FBodyStart = 0;  // after the byte order mark
  TDelimitedReader FReader;
};
