// A CSV or TSV file as the table editor reads and writes it.
//
// Reading: fields and quotes as DelimitedText.h reads them (TAB for .tsv
// and .tab files, a comma for every other name), block by block: the file's
// bytes are never all in memory at once. A UTF-8 byte order mark is set
// aside and written back. Bytes that are not UTF-8 stay as they are (the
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
//
// A removed row that comes back (an undo) is written back byte for byte as
// well. The grid tells an undo's insert as it tells the user's, so the
// document keeps what each removed row was, in the order removed: a row
// inserted where one was removed, into a table of the size that removal
// left, takes the latest such record, and is that row again while its cells
// are what the row held. Otherwise it is a new row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <SmartGrid/DelimitedText.h>

#include "RowRecords.h"

// TAB for names ending in .tsv or .tab (any case), else a comma.
char SeparatorForFileName(std::string_view FileName);

class TTableDocument {
public:
  // Puts up to Max bytes of the file at Into and gives how many: 0 at its
  // end, -1 when reading failed.
  using TReadBytes = std::function<std::int64_t(char* Into, std::int64_t Max)>;

  // A new, empty table: Rows rows of Cols empty fields, LF line ends.
  TTableDocument(char Separator, int Cols, int Rows);
  // A table read from a file as Read hands its bytes over, Size of them in
  // all (for the progress); ReadRows then reads its rows. Read is not called
  // once it gave the end.
  TTableDocument(TReadBytes Read, std::int64_t Size, char Separator);
  // A table read from bytes at hand.
  TTableDocument(std::string Bytes, char Separator);
  // The reader looks into the bytes the document holds: it stays in place.
  TTableDocument(const TTableDocument&) = delete;
  TTableDocument& operator=(const TTableDocument&) = delete;

  // Reads up to MaxRows more rows, handing each to Take with its index;
  // false once every row has been read (or reading failed).
  using TTakeRow = std::function<void(int Row, TDelimitedRow& Fields)>;
  bool ReadRows(int MaxRows, const TTakeRow& Take);
  // How much of the file has been read, 0 to 1.
  double Progress() const;
  // The file could not be read to its end: the rows read are all there is.
  bool ReadFailed() const { return FReadFailed; }

  char Separator() const { return FSeparator; }
  bool ValidUtf8() const { return FValidUtf8; }
  bool ByteOrderMark() const { return FByteOrderMark; }
  // The rows of the table as shown: at least one once read, also for an empty file.
  int RowCount() const { return int(FRows.size()); }
  // The fields of the widest row read so far (at least 1).
  int Width() const { return FWidth; }

  // The table's rows changed as the user (or an undo) inserted or removed one.
  void RowInserted(int Row);
  void RowDeleted(int Row);

  struct TWritten {
    std::string Bytes;
    std::deque<TRowRecord> Rows;  // what each row written is
  };
  // The file's new bytes, from the table's cells as they are now:
  // Cell(Col, Row) for 0 <= Col < Cols, 0 <= Row < Rows. Rows the document
  // was not told of count as new, rows past Rows as removed.
  using TCellText = std::function<std::string(int Col, int Row)>;
  TWritten Write(int Cols, int Rows, const TCellText& Cell) const;
  // The file now holds what Write gave: later writes compare with that.
  void Written(TWritten File);

private:
  struct TRemovedRow {
    int Row;        // where it stood
    int RowsAfter;  // the table's rows once it had gone
    TRowRecord Record;
  };

  bool NextRow(TDelimitedRow& Fields);
  void ReadMore();
  void ReadBlock();
  void ReleaseBuffer();
  void TakeByteOrderMark();
  void CheckUtf8(std::size_t Upto);
  TRowRecord RecordOf(const TDelimitedRow& Fields, const std::vector<bool>& Quoted, TLineEnd End) const;
  TWritten WriteRows(int Cols, int Rows, const TCellText& Cell, bool QuoteOpenQuotes,
                     std::vector<std::size_t>& OpenQuotes) const;
  bool LayOut(const TRowRecord& Was, TDelimitedRow& Cells, std::vector<bool>& Quoted, TLineEnd& End) const;

  // Reading: the part of the file not read yet is FBuffer (a row that goes
  // on past the last block, and the next block), from FBufferStart on.
  TReadBytes FRead;
  std::int64_t FSize = 0;
  std::int64_t FBufferStart = 0;
  std::string FBuffer;
  bool FEnded = false;
  bool FReadFailed = false;
  bool FMarkChecked = false;
  std::size_t FUtf8Checked = 0;  // in FBuffer
  TDelimitedReader FReader;
  TDelimitedRow FFields;
  std::vector<bool> FQuoted;

  char FSeparator;
  bool FByteOrderMark = false;
  bool FValidUtf8 = true;
  bool FFinalLineEnd = true;
  TLineEnd FLineEnd = TLineEnd::LF;
  int FWidth = 1;
  mutable TRowLayouts FLayouts;  // a write adds the layouts of the rows it writes anew
  std::deque<TRowRecord> FRows;  // per row of the table
  std::vector<TRemovedRow> FRemoved;
};
