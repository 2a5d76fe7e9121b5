// The cells' texts and the row count, behind the one interface through which
// the grid reads and changes them: the grid never asks where they live. Its
// own store (TColumnCellStore) keeps each column's texts in that column's
// Strings, the published list that descriptions store; a data source (a Qt
// model, a database table read in bands) is another implementation of the
// same interface, whose adapter stands where the grid's own store stands.
//
// What every implementation keeps to:
// - Cells are (Col, Row): Col from 0 to the grid's column count - 1 (the
//   grid's columns are the store's), Row from 0 to RowCount() - 1 for the
//   rows the grid shows. The grid asks only for cells of columns it has; a
//   row outside the rows reads as empty and is not written (the grid's own
//   store also keeps texts past the rows, which show again when the rows
//   grow back).
// - Texts are UTF-8 byte strings, compared byte by byte; a cell never
//   written reads as empty. The store knows nothing of painting, the caret,
//   events or undo: the grid's editing layer (CellEdits.cpp) applies the
//   user's rules before it asks the store to write.
// - Every change the store makes, whichever call made it, is told to its
//   notices after the fact, once the store is whole again (the grid may read
//   it back at once). A source that learns of changes made elsewhere tells
//   them the same way.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TvxSmartColumns;
class TRemovedRow;
struct TSourceSortKey;

// The texts a bulk write puts into one column, from its first row down
// (Count rows): a run of texts, or one part of each row of a block, where a
// row too short to have it leaves its cell as it is (At gives null).
struct TColumnTexts {
  const std::string* Texts = nullptr;            // Count texts; or null, and then:
  const std::vector<std::string>* Rows = nullptr;  // Count rows, whose part Part is the column's
  std::size_t Part = 0;
  int Count = 0;
  const std::string* At(int I) const {
    if (Texts) return Texts + I;
    const std::vector<std::string>& Row = Rows[I];
    return Part < Row.size() ? &Row[Part] : nullptr;
  }
};

// What a cell store tells the grid above it.
class TCellStoreNotices {
public:
  // A write changed the cell's text.
  virtual void TextStored(int Col, int Row) = 0;
  // A bulk write (StoreTexts) wrote the Count rows from Row of column Col,
  // of which some changed: told once for them all, after the last.
  virtual void TextsStored(int Col, int Row, int Count) {
    for (int I = 0; I < Count; ++I) TextStored(Col, Row + I);
  }
  // Count empty rows now stand at Row (at the old RowCount: after the last
  // row), the rows from Row on moved down; RowCountChanged follows.
  virtual void RowsInserted(int Row, int Count) = 0;
  // Count rows from Row were removed, the later rows moved up;
  // RowCountChanged follows.
  virtual void RowsRemoved(int Row, int Count) = 0;
  virtual void RowCountChanged() = 0;
  // The first Order.size() rows were put in a new order: row N holds what
  // row Order[N] held; the row count stays.
  virtual void RowsReordered(const std::vector<int>& Order) = 0;
  // The number of columns changed (in the grid's own store, inside the
  // columns' update that adds or removes them).
  virtual void ColumnCountChanged() = 0;

protected:
  ~TCellStoreNotices() = default;
};

// What a write did.
enum class TStoreResult : unsigned char {
  Unchanged,  // the cell held the text already: nothing happened, nothing is told
  Stored,     // the text replaced another; TextStored was told
  Refused,    // the store may not write the cell (a read-only source column, a failed database write)
};

class TCellStore {
public:
  virtual ~TCellStore() = default;
  TCellStore(const TCellStore&) = delete;
  TCellStore& operator=(const TCellStore&) = delete;

  // --- Counts ---------------------------------------------------------------
  // The rows the grid shows: any int the program set, a negative one
  // counting as none. Not virtual, as the grid reads it at every step: each
  // store keeps it up to date (SetStoredRowCount) before it tells of a change.
  int RowCount() const { return FRowCount; }
  // The program's row or column count: true when the store took it and
  // told its notice; false when the count is Value already or the store
  // refuses (a source, whose counts are its table's), and nothing changed.
  virtual bool SetRowCount(int Value) = 0;
  virtual bool SetColumnCount(int Value) = 0;

  // --- Texts ----------------------------------------------------------------
  // The cell's text. The reference holds until the store is next called, so
  // a caller copies what it keeps (the grid's own store hands out its line,
  // a source a buffer of its own).
  virtual const std::string& Text(int Col, int Row) const = 0;
  // Writes Text into the cell, Row from 0 to RowCount() - 1; a change is
  // told (TextStored) before the call returns. When Replaced is given and the
  // cell changed, the text it held is in *Replaced by the time TextStored is
  // told (for the undo history; the store may leave the room its own text
  // had there in exchange, so that a write allocates nothing more).
  virtual TStoreResult Store(int Col, int Row, const std::string& Text, std::string* Replaced = nullptr) = 0;
  // Texts.At(I) into row Row + I of column Col, for every I where it is not
  // null, as a program's load of its data: the texts and the padding the
  // writes of Store would leave. Rows from Row to Row + Texts.Count - 1 lie
  // in 0 .. RowCount() - 1, and the last text is not null (the caller tests
  // both). A store that can writes them at once and tells TextsStored once;
  // the others (this default) write each through Store, which tells it.
  virtual void StoreTexts(int Col, int Row, const TColumnTexts& Texts) {
    for (int I = 0; I < Texts.Count; ++I)
      if (const std::string* Text = Texts.At(I)) Store(Col, Row + I, *Text);
  }
  // Whether a write of the cell could succeed, asked before the user's
  // handlers are: a source's read-only column, a row it cannot write.
  virtual bool CanStore(int Col, int Row) const = 0;
  // The grid's own store keeps a column's texts as a list as long as the
  // rows written into it, which descriptions store: a write reaches Rows
  // even when it is then refused or vetoed, and a cleared range pads the
  // lists as far as it reaches. Stores without such lists do nothing.
  virtual void PadTo(int Col, int Rows) = 0;

  // --- The walk over the texts ----------------------------------------------
  // The first row at or after From (below 0: from 0) that may hold a text,
  // or INT_MAX when none does: the rows between hold only empty texts, and a
  // walk over a long, mostly empty column steps over them. A store that
  // cannot tell answers From.
  virtual int NextStoredRow(int Col, int From) const = 0;
  // The same backwards: the last row at or before From that may hold a
  // text, or -1 when none does. A store that cannot tell answers From.
  virtual int PrevStoredRow(int Col, int From) const = 0;
  // The rows from FirstRow to LastRow are about to be read (a paint of the
  // rows in view): a source reads them in one band. The grid's own store
  // holds everything already.
  virtual void Prefetch(int FirstRow, int LastRow) = 0;

  // --- Rows -----------------------------------------------------------------
  // An empty row inserted before Row, or appended at Row = RowCount() (the
  // texts a store keeps past the rows move down with it); the row count
  // grows by one. False, and nothing changes, when the store cannot: a full
  // store (RowCount() = INT_MAX), a row outside 0 .. RowCount(), a source
  // that only appends.
  virtual bool CanInsertRow(int Row) const = 0;
  virtual bool InsertRow(int Row) = 0;
  // Row Row removed, the later rows moving up; the row count shrinks by one.
  // False, and nothing changes, when the store cannot. When Removed is given,
  // a store that can bring the row back whole (a source's record of it) puts
  // there what RestoreRow needs; one that cannot leaves it empty.
  virtual bool CanRemoveRow(int Row) const = 0;
  virtual bool RemoveRow(int Row, std::unique_ptr<TRemovedRow>* Removed = nullptr) = 0;
  // Brings back the row RemoveRow handed over, which stood at Row then: the
  // row it stands at now (the rows from there moved down), or -1 when the
  // store cannot.
  virtual int RestoreRow(const TRemovedRow& Removed, int Row) = 0;
  // The first Order.size() rows (at most RowCount()) put in a new order,
  // every column's row N taking what row Order[N] held (a sort), and told
  // (RowsReordered); Order is a permutation of 0 .. Order.size()-1, which the
  // caller has checked. False, and nothing changes, when the store cannot (a
  // source, whose rows come in its own order).
  virtual bool CanReorderRows() const = 0;
  virtual bool ReorderRows(const std::vector<int>& Order) = 0;
  // A store that cannot reorder its rows may sort them where they live (a
  // source): the rows move as the store tells of a rearrangement made
  // elsewhere. False, and nothing changes, when it cannot.
  virtual bool CanSortRows() const { return false; }
  virtual bool SortRows(const std::vector<TSourceSortKey>& /*Keys*/) { return false; }

  // --- Writes that belong together --------------------------------------------
  // Around the writes of one multi-cell action (a paste, a fill, a Delete of
  // a range, an undo); pairs nest, the outermost counts. A source writes
  // them as one transaction; CommitWrites false says it could not keep them
  // (it has taken them back and told the cells it restored). The grid commits
  // every batch it begins, also one a handler broke off by throwing: what
  // was written stays, as the undo history holds it. The grid's own store
  // writes at once and has nothing to do.
  virtual void BeginWrites() = 0;
  virtual bool CommitWrites() = 0;

protected:
  TCellStore(TCellStoreNotices& Notices, int RowCount) : FNotices(Notices), FRowCount(RowCount) {}
  TCellStoreNotices& Notices() const { return FNotices; }
  void SetStoredRowCount(int Value) { FRowCount = Value; }

private:
  TCellStoreNotices& FNotices;
  int FRowCount;
};

// The grid's own store: the texts in the columns' Strings (one line per row,
// empty lines padding a list up to a row written far down), the row count a
// field of its own. The lists may hold texts past the rows; a row inserted
// into a list that holds a line at the int range's last index drops that
// line, which no row could show again.
class TColumnCellStore final : public TCellStore {
public:
  TColumnCellStore(TvxSmartColumns& Columns, TCellStoreNotices& Notices, int RowCount);

  bool SetRowCount(int Value) override;
  // At most GridLimits::MaxColumns columns; below 0, none. New columns are built as the
  // collection builds them (the grid's DefColWidth, Color and Font).
  bool SetColumnCount(int Value) override;

  const std::string& Text(int Col, int Row) const override;
  TStoreResult Store(int Col, int Row, const std::string& Text, std::string* Replaced = nullptr) override;
  // Chunk by chunk into the column's list; TextsStored once when any changed.
  void StoreTexts(int Col, int Row, const TColumnTexts& Texts) override;
  bool CanStore(int, int) const override { return true; }
  void PadTo(int Col, int Rows) override;

  int NextStoredRow(int Col, int From) const override;
  int PrevStoredRow(int Col, int From) const override;
  void Prefetch(int, int) override {}

  bool CanInsertRow(int Row) const override;
  bool InsertRow(int Row) override;
  bool CanRemoveRow(int Row) const override;
  bool RemoveRow(int Row, std::unique_ptr<TRemovedRow>* Removed = nullptr) override;
  int RestoreRow(const TRemovedRow&, int) override { return -1; }
  // Every column's list, hidden and read-only ones too; a list grows only as
  // far as a text moved past its end needs.
  bool CanReorderRows() const override { return true; }
  bool ReorderRows(const std::vector<int>& Order) override;

  void BeginWrites() override {}
  bool CommitWrites() override { return true; }

private:
  TvxSmartColumns& FColumns;
};
