// TCellSource: what a program implements to show data that lives elsewhere
// (a Qt model, a database table, a file far larger than memory) in the grid
// without copying it in. The grid reads the texts it shows, hands the
// user's edits over as writes the source may refuse, and asks for rows to
// be inserted, removed and brought back; the source tells the grid of the
// changes nobody asked it for.
//
//   class TOrders : public TCellSource {
//   public:
//     int RowCount() const override { return int(FRows.size()); }
//     int ColumnCount() const override { return 2; }
//     const std::string& Text(int Col, int Row) override { return FRows[Row][Col]; }
//     ...
//   };
//   TOrders Orders;
//   Grid->SetSource(&Orders);  // the program keeps the source; SetSource(nullptr) before it goes
//
// Cells are (Col, Row), as the grid counts them; texts are UTF-8 byte
// strings. Everything runs on the one GUI thread. The grid calls a source
// only for columns 0 .. ColumnCount() - 1 and rows 0 .. RowCount() - 1.
//
// What the grid does on a source (its README has the whole list): the
// user's rules run first (ReadOnly, a column's ReadOnly, OnCellChanging and
// OnCellChange), then the source accepts or refuses the write; a refused
// write leaves the cell as the source has it and raises OnSourceError. The
// grid's columns follow the source's count and keep their own settings
// (widths, fonts, alignment); titles the source names replace theirs.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a call that may fail achieved: Ok, or not with a message for the user
// (UTF-8). Row: where the row InsertRow or RestoreRow put in stands (-1:
// where it was asked to, or where the record says it stood).
struct TSourceResult {
  bool Ok = true;
  std::string Message;
  int Row = -1;

  static TSourceResult Done(int Row = -1) { return {true, {}, Row}; }
  static TSourceResult Refused(std::string Message) { return {false, std::move(Message), -1}; }
  explicit operator bool() const { return Ok; }
};

// A column to put the rows in order by, and its direction (SortRows).
struct TSourceSortKey {
  int Col = -1;
  bool Ascending = true;
};

// A row that RemoveRow took out, as the source keeps it: whatever it needs
// to bring the row back whole (its stored values, its key). The grid keeps it
// in the undo history and hands it back, to the source that made it only,
// when the user takes the removal back.
class TRemovedRow {
public:
  virtual ~TRemovedRow() = default;
  // What it holds in memory, for the history's limit.
  virtual std::size_t Bytes() const { return sizeof(*this); }
};

// What a source tells the grid showing it: changes the grid did not ask for
// (made by another view of the same data, by the program, by another user
// of a database, by a sort or a filter). A source may also tell of the
// changes the grid's own calls make, or leave them out: the grid knows what
// it asked for. Each notice comes once the source is whole again, with its
// counts already the new ones, and the grid may call back into it at once.
// Notices must not throw; the grid catches what its handlers raise.
class TCellSourceListener {
public:
  // The texts of the cells from (FirstCol, FirstRow) to (LastCol, LastRow) changed.
  virtual void CellsChanged(int FirstCol, int FirstRow, int LastCol, int LastRow) = 0;
  // Count rows now stand at Row (Row the old row count: appended), the rows
  // from Row on one lower each.
  virtual void RowsInserted(int Row, int Count) = 0;
  // The Count rows from Row are gone, the later ones moved up.
  virtual void RowsRemoved(int Row, int Count) = 0;
  // The Count rows from Row now stand before the row that stood at To (To
  // counts the rows as they were, outside Row .. Row + Count, as Qt's
  // rowsMoved does; To = the row count moves them to the end).
  virtual void RowsMoved(int Row, int Count, int To) = 0;
  // The rows are about to be put in another order (sorted, filtered): the
  // grid names the rows it follows (its current cell's, the ends of its
  // selection, its editor's), and once they are rearranged the source tells
  // where each of them went, in the same order (-1: gone). A source that
  // cannot tell says Reset instead.
  virtual std::vector<int> RowsToFollow() = 0;
  virtual void RowsRearranged(const std::vector<int>& NewRows) = 0;
  // Columns came, went or moved, counted as the rows are; the grid's columns
  // follow with their settings.
  virtual void ColumnsInserted(int Col, int Count) = 0;
  virtual void ColumnsRemoved(int Col, int Count) = 0;
  virtual void ColumnsMoved(int Col, int Count, int To) = 0;
  // The titles of columns FirstCol to LastCol changed (ColumnTitle).
  virtual void TitlesChanged(int FirstCol, int LastCol) = 0;
  // Anything may have changed: the counts, the titles and every text are
  // read afresh.
  virtual void Reset() = 0;
  // Something failed that no call of the grid's is waiting for (a read in
  // the background, a connection that dropped): the grid raises OnSourceError.
  virtual void Error(const std::string& Message) = 0;
  // The source is being destroyed: the grid goes back to its own cells and
  // calls it no more.
  virtual void SourceGone() = 0;

protected:
  ~TCellSourceListener() = default;
};

class TCellSource {
public:
  TCellSource() = default;
  TCellSource(const TCellSource&) = delete;
  TCellSource& operator=(const TCellSource&) = delete;
  // Tells the grid showing it, which then shows its own cells again.
  virtual ~TCellSource() {
    if (TCellSourceListener* L = std::exchange(FListener, nullptr)) L->SourceGone();
  }

  // --- Shape -----------------------------------------------------------------
  // Both may change, told to the listener; a negative count counts as none,
  // columns beyond the grid's most (100,000) are not shown.
  virtual int RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  // The column's title, when the source names its columns; nullopt leaves
  // the grid's column its own Title.
  virtual std::optional<std::string> ColumnTitle(int /*Col*/) const { return std::nullopt; }

  // --- Reading ---------------------------------------------------------------
  // The cell's text. The reference holds until the source is next called:
  // the grid copies what it keeps. A source that reads in bands keeps the
  // text in a buffer of its own.
  virtual const std::string& Text(int Col, int Row) = 0;
  // The rows FirstRow to LastRow (FirstRow <= LastRow) are about to be read:
  // the rows a paint shows, a band of a copy. A source reads them at once
  // (one query, one band) rather than cell by cell. The grid never asks for
  // the whole table at once.
  virtual void Prefetch(int /*FirstRow*/, int /*LastRow*/) {}

  // --- Writing ---------------------------------------------------------------
  // Whether the cell may be written: asked before the user's handlers are and
  // before the editor opens (false: a read-only column, a query's row).
  virtual bool CanWrite(int /*Col*/, int /*Row*/) const { return false; }
  // Writes the text; the cell reads what the source stored afterwards (a
  // database may store 1.5 as 1.50). Refused: nothing changed, and the
  // message says why.
  virtual TSourceResult Write(int /*Col*/, int /*Row*/, const std::string& /*Text*/) {
    return TSourceResult::Refused("The data cannot be changed here.");
  }
  // Around the writes of one of the user's actions that writes many cells (a
  // paste, a fill, Delete of a range, an undo): a source with transactions
  // keeps them as one. The grid never nests them. CommitWrites refused: the
  // source could not keep them, has taken them all back and tells the cells
  // it restored (CellsChanged, or Reset).
  virtual TSourceResult BeginWrites() { return TSourceResult::Done(); }
  virtual TSourceResult CommitWrites() { return TSourceResult::Done(); }

  // --- Rows ------------------------------------------------------------------
  // A new row before Row, or appended at Row = RowCount(); it stands at Row
  // afterwards, as the source makes it (a database may give it a key and
  // defaults). A source that cannot put a row there answers false, and the
  // user's Insert does nothing.
  virtual bool CanInsertRow(int /*Row*/) const { return false; }
  virtual TSourceResult InsertRow(int /*Row*/) { return TSourceResult::Refused("No rows can be added here."); }
  // Row Row removed, the later rows moving up. Removed, when the source can
  // bring the row back, receives what it needs to (RestoreRow); left empty,
  // the grid's undo inserts an empty row there and writes the row's texts
  // back into it.
  virtual bool CanRemoveRow(int /*Row*/) const { return false; }
  virtual TSourceResult RemoveRow(int /*Row*/, std::unique_ptr<TRemovedRow>& /*Removed*/) {
    return TSourceResult::Refused("No rows can be removed here.");
  }
  // Brings back a row that this source's RemoveRow took out, where it stood
  // (the rows from there moving down), or where the source sorts it: Row of
  // the result says where, -1 meaning where it stood.
  virtual TSourceResult RestoreRow(const TRemovedRow& /*Removed*/) {
    return TSourceResult::Refused("The row cannot be brought back.");
  }

  // --- Order -----------------------------------------------------------------
  // Whether the source can put its rows in order, and doing so by Keys, the
  // first key counting first (each a column 0 .. ColumnCount() - 1, named
  // once). The source rearranges its rows itself and tells the grid as of any
  // rearrangement (RowsToFollow and RowsRearranged, RowsMoved, or Reset);
  // the grid cannot undo it. Refused: the rows stay as they were.
  virtual bool CanSortRows() const { return false; }
  virtual TSourceResult SortRows(const std::vector<TSourceSortKey>& /*Keys*/) {
    return TSourceResult::Refused("The rows cannot be sorted here.");
  }

  // --- The grid showing it ---------------------------------------------------
  // Set by the grid's SetSource: a source is shown by one grid at a time.
  TCellSourceListener* Listener() const { return FListener; }
  void SetListener(TCellSourceListener* Value) { FListener = Value; }

private:
  TCellSourceListener* FListener = nullptr;
};
