// The cell store over a program's data source (CellSource.h): the grid reads
// and writes through the TCellStore interface as it does its own store, and
// this store turns that into the source's calls, and the source's notices
// into the store's. It keeps the row count the grid knows, the grid's columns
// matched to the source's (their settings stay the grid's), and tells the
// grid apart what it asked for from what happened elsewhere.
//
// The grid's own calls: a write, a row inserted, removed or brought back,
// and a batch of writes up to its commit. What the source tells during one of
// them about the rows the call writes is that call's doing (a Qt model reads
// back the row it stored): those cells repaint, and count as nothing else.
// Everything else it tells is a change from elsewhere.
#pragma once

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "CellSource.h"
#include "CellStore.h"

// What a store over a source tells the grid beyond the own store's notices.
class TSourceNotices : public TCellStoreNotices {
public:
  // The cells from (FirstCol, FirstRow) to (LastCol, LastRow), inside the
  // grid, changed elsewhere: as a program's writes of them.
  virtual void CellsChangedElsewhere(int FirstCol, int FirstRow, int LastCol, int LastRow) = 0;
  // The cells show something new that is no change of anyone's (a source
  // reading back what the grid's write stored): they repaint.
  virtual void CellsToRepaint(int FirstCol, int FirstRow, int LastCol, int LastRow) = 0;
  // Rows inserted, removed or moved elsewhere, as TCellSourceListener counts
  // them; RowCount() is the new count already.
  virtual void RowsInsertedElsewhere(int Row, int Count) = 0;
  virtual void RowsRemovedElsewhere(int Row, int Count) = 0;
  virtual void RowsMovedElsewhere(int Row, int Count, int To) = 0;
  // The source rearranges its rows: the rows the grid follows, then where
  // each went (-1: gone).
  virtual std::vector<int> RowsToFollow() = 0;
  virtual void RowsRearranged(const std::vector<int>& Followed, const std::vector<int>& NewRows) = 0;
  // A store over a source never reorders its rows (they come in the source's
  // order; RowsRearranged tells a change of it): nothing to hear.
  void RowsReordered(const std::vector<int>&) override {}
  // Anything may have changed; the counts and the columns are the source's again.
  virtual void StoreReset() = 0;
  // The source refused a write of (Col, Row), or failed ((-1, -1): nothing
  // the grid asked for).
  virtual void SourceError(int Col, int Row, const std::string& Message) = 0;
  // The source is being destroyed: the store must go, and ask it nothing more.
  virtual void SourceGone() = 0;

protected:
  ~TSourceNotices() = default;
};

class TSourceCellStore final : public TCellStore, private TCellSourceListener {
public:
  // Listens to Source from here on; a source another grid shows raises an
  // Exception. MatchColumns gives the grid's columns the source's count
  // and titles, once the grid reads through this store.
  TSourceCellStore(TvxSmartColumns& Columns, TSourceNotices& Notices, TCellSource& Source);
  ~TSourceCellStore() override;

  TCellSource& Source() const { return FSource; }
  void MatchColumns();
  // One of the grid's calls into the source is under way (a batch included):
  // the grid cannot free the store now, and lets go of it by Detach instead,
  // after which it asks and tells nothing.
  bool Busy() const { return FCall.Kind != TCall::None || FBatchDepth > 0; }
  void Detach();

  // The counts are the source's.
  bool SetRowCount(int) override { return false; }
  bool SetColumnCount(int) override { return false; }

  const std::string& Text(int Col, int Row) const override;
  TStoreResult Store(int Col, int Row, const std::string& Text, std::string* Replaced = nullptr) override;
  bool CanStore(int Col, int Row) const override;
  void PadTo(int, int) override {}

  // A source cannot tell which rows hold a text: every row may.
  int NextStoredRow(int Col, int From) const override;
  int PrevStoredRow(int Col, int From) const override;
  void Prefetch(int FirstRow, int LastRow) override;

  bool CanInsertRow(int Row) const override;
  bool InsertRow(int Row) override;
  bool CanRemoveRow(int Row) const override;
  bool RemoveRow(int Row, std::unique_ptr<TRemovedRow>* Removed = nullptr) override;
  int RestoreRow(const TRemovedRow& Removed, int Row) override;
  // A source keeps its rows in its own order: the grid does not move them.
  bool CanReorderRows() const override { return false; }
  bool ReorderRows(const std::vector<int>&) override { return false; }
  // The source sorts them, when it can, and tells where they went.
  bool CanSortRows() const override;
  bool SortRows(const std::vector<TSourceSortKey>& Keys) override;

  void BeginWrites() override;
  bool CommitWrites() override;

private:
  // The grid's call under way, and the rows it writes (FirstRow > LastRow: none).
  enum class TCall { None, Write, Insert, Remove, Restore, Sort, Batch };
  struct TOwnCall {
    TCall Kind = TCall::None;
    int Row = -1;          // Insert and Remove: the row asked for; Restore: where the row landed
    bool RowTold = false;  // the source told of the row change asked for
    int FirstRow = INT_MAX;
    int LastRow = INT_MIN;
  };
  class TCallScope;

  bool InGrid(int Col, int Row) const;
  int SourceRowCount() const;
  int SourceColumnCount() const;
  bool CountIs(long long Expected) const;
  template <class F>
  void ChangeColumns(F&& Change);
  void TakeTitles(int FirstCol, int LastCol);
  void Refuse(int Col, int Row, const std::string& Message);
  void WriteRows(int Row);
  bool ReadAfreshWith(unsigned ShapesBefore, long long Rows) const;
  bool FinishOwnRowChange(bool Inserted, int Row, int CountBefore);
  void ApplyOwnRowChange(bool Inserted, int Row);
  template <class F>
  void Heard(F&& Notice);

  // TCellSourceListener
  void CellsChanged(int FirstCol, int FirstRow, int LastCol, int LastRow) override;
  void RowsInserted(int Row, int Count) override;
  void RowsRemoved(int Row, int Count) override;
  void RowsMoved(int Row, int Count, int To) override;
  std::vector<int> RowsToFollow() override;
  void RowsRearranged(const std::vector<int>& NewRows) override;
  void ColumnsInserted(int Col, int Count) override;
  void ColumnsRemoved(int Col, int Count) override;
  void ColumnsMoved(int Col, int Count, int To) override;
  void TitlesChanged(int FirstCol, int LastCol) override;
  void Reset() override;
  void Error(const std::string& Message) override;
  void SourceGone() override;

  TSourceNotices& SourceNotices() const { return FNotices; }

  TvxSmartColumns& FColumns;
  TSourceNotices& FNotices;
  TCellSource& FSource;
  int FSourceColumns = 0;  // the source's columns the grid shows: the source's count, at most the grid's most
  TOwnCall FCall;
  int FBatchDepth = 0;
  bool FBatchRefusalTold = false;  // a batch reports its first refusal only
  unsigned FShapeChanges = 0;      // rows changed elsewhere: a write's cell may be another one now
  std::vector<int> FFollowed;      // the rows the grid follows through a rearrangement
  bool FSourceGone = false;        // the source is being destroyed, or the grid let go: it is asked nothing more
};
