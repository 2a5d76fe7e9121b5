// The cell store over a program's data source: the grid's reads, writes and
// row changes as the source's calls, the source's notices as the store's,
// sorted into what the grid asked for and what happened elsewhere. Counts a
// source tells that do not add up are read afresh, as a reset.
#include "SourceCellStore.h"

#include <algorithm>

#include "Forms.h"
#include "GridDefaults.h"
#include "SmartColumns.h"

namespace {

const std::string EmptyText;

// Whether Count rows (or columns) from First lie among the first Total.
bool Spans(long long First, long long Count, long long Total) {
  return First >= 0 && Count > 0 && First + Count <= Total;
}

}  // namespace

// One of the grid's calls into the source, from here to the end of the scope.
// A call inside a batch keeps the batch's rows, and adds its own.
class TSourceCellStore::TCallScope {
public:
  TCallScope(TSourceCellStore& Store, TCall Kind, int Row) : FStore(Store), FOuter(Store.FCall) {
    TOwnCall& Call = Store.FCall;
    Call.Kind = Kind;
    Call.Row = Row;
    Call.RowTold = false;
    if (FOuter.Kind != TCall::Batch) {
      Call.FirstRow = INT_MAX;
      Call.LastRow = INT_MIN;
    }
    if (Row >= 0) Store.WriteRows(Row);
  }
  ~TCallScope() {
    const TOwnCall Inner = FStore.FCall;
    FStore.FCall = FOuter;
    if (FOuter.Kind == TCall::Batch) {
      FStore.FCall.FirstRow = Inner.FirstRow;
      FStore.FCall.LastRow = Inner.LastRow;
    }
  }
  TCallScope(const TCallScope&) = delete;
  TCallScope& operator=(const TCallScope&) = delete;

private:
  TSourceCellStore& FStore;
  TOwnCall FOuter;
};

TSourceCellStore::TSourceCellStore(TvxSmartColumns& Columns, TSourceNotices& Notices, TCellSource& Source)
    : TCellStore(Notices, 0), FColumns(Columns), FNotices(Notices), FSource(Source) {
  if (Source.Listener() && Source.Listener() != static_cast<TCellSourceListener*>(this))
    throw Exception("The data source is shown by another grid.");
  Source.SetListener(this);
  SetStoredRowCount(SourceRowCount());
  FSourceColumns = SourceColumnCount();
}

// A source that went is not touched again.
TSourceCellStore::~TSourceCellStore() {
  if (!FSourceGone && FSource.Listener() == static_cast<TCellSourceListener*>(this)) FSource.SetListener(nullptr);
}

int TSourceCellStore::SourceRowCount() const { return std::max(0, FSource.RowCount()); }

int TSourceCellStore::SourceColumnCount() const {
  return std::clamp(FSource.ColumnCount(), 0, GridLimits::MaxColumns);
}

bool TSourceCellStore::InGrid(int Col, int Row) const {
  return !FSourceGone && Col >= 0 && Col < FSourceColumns && Col < FColumns.Count() && Row >= 0 && Row < RowCount();
}

// ---------------------------------------------------------------------------
// The columns: the source's count, the grid's settings, the source's titles

void TSourceCellStore::MatchColumns() {
  FSourceColumns = SourceColumnCount();
  ChangeColumns([&] {
    while (FColumns.Count() > FSourceColumns) FColumns.Delete(FColumns.Count() - 1);
    while (FColumns.Count() < FSourceColumns) FColumns.Add();
    TakeTitles(0, FSourceColumns - 1);
  });
}

// Inside one update of the columns, which ends in one change of them all,
// also when a notice throws; the grid hears of a new count inside it.
template <class F>
void TSourceCellStore::ChangeColumns(F&& Change) {
  const int Before = FColumns.Count();
  FColumns.BeginUpdate();
  try {
    Change();
    if (FColumns.Count() != Before) Notices().ColumnCountChanged();
  } catch (...) {
    FColumns.EndUpdate();
    throw;
  }
  FColumns.EndUpdate();
}

void TSourceCellStore::TakeTitles(int FirstCol, int LastCol) {
  for (int C = std::max(0, FirstCol); C <= LastCol && C < FColumns.Count(); ++C)
    if (const std::optional<std::string> Title = FSource.ColumnTitle(C)) FColumns.Items(C)->SetTitle(*Title);
}

// ---------------------------------------------------------------------------
// Texts

const std::string& TSourceCellStore::Text(int Col, int Row) const {
  return InGrid(Col, Row) ? FSource.Text(Col, Row) : EmptyText;
}

bool TSourceCellStore::CanStore(int Col, int Row) const { return InGrid(Col, Row) && FSource.CanWrite(Col, Row); }

// The text the cell held goes to the history; what the cell reads after the
// write is the source's (a database may store 1.5 as 1.50). A write during
// which rows changed elsewhere tells nothing: its row may be another one now.
TStoreResult TSourceCellStore::Store(int Col, int Row, const std::string& Text, std::string* Replaced) {
  if (!InGrid(Col, Row)) return TStoreResult::Refused;
  std::string Before = FSource.Text(Col, Row);
  if (Before == Text) return TStoreResult::Unchanged;
  if (!FSource.CanWrite(Col, Row)) return TStoreResult::Refused;
  const unsigned Shapes = FShapeChanges;
  TSourceResult Result;
  {
    TCallScope Call(*this, TCall::Write, Row);
    Result = FSource.Write(Col, Row, Text);
  }
  if (FSourceGone) return TStoreResult::Unchanged;  // let go of meanwhile: the grid shows other cells now
  if (!Result) {
    Refuse(Col, Row, Result.Message);
    return TStoreResult::Refused;
  }
  if (Shapes != FShapeChanges || !InGrid(Col, Row) || FSource.Text(Col, Row) == Before)
    return TStoreResult::Unchanged;
  if (Replaced) *Replaced = std::move(Before);
  Notices().TextStored(Col, Row);
  return TStoreResult::Stored;
}

// A batch reports its first refusal only: one action, one message.
void TSourceCellStore::Refuse(int Col, int Row, const std::string& Message) {
  if (FSourceGone) return;
  if (FBatchDepth > 0 && std::exchange(FBatchRefusalTold, true)) return;
  SourceNotices().SourceError(Col, Row, Message);
}

void TSourceCellStore::WriteRows(int Row) {
  FCall.FirstRow = std::min(FCall.FirstRow, Row);
  FCall.LastRow = std::max(FCall.LastRow, Row);
}

// ---------------------------------------------------------------------------
// The walk and the bands

int TSourceCellStore::NextStoredRow(int, int From) const {
  From = std::max(From, 0);
  return From < RowCount() ? From : INT_MAX;
}

int TSourceCellStore::PrevStoredRow(int, int From) const { return std::max(std::min(From, RowCount() - 1), -1); }

void TSourceCellStore::Prefetch(int FirstRow, int LastRow) {
  FirstRow = std::max(FirstRow, 0);
  LastRow = std::min(LastRow, RowCount() - 1);
  if (FirstRow <= LastRow && !FSourceGone) FSource.Prefetch(FirstRow, LastRow);
}

// ---------------------------------------------------------------------------
// Rows. The source tells of the row change asked for, or the store finds it
// in the count once the call is back; a source whose count then says
// anything else is read afresh.

bool TSourceCellStore::CanInsertRow(int Row) const {
  return !FSourceGone && Row >= 0 && Row <= RowCount() && RowCount() < INT_MAX && FSource.CanInsertRow(Row);
}

bool TSourceCellStore::InsertRow(int Row) {
  if (!CanInsertRow(Row)) return false;
  const int Before = RowCount();
  const unsigned Shapes = FShapeChanges;
  TSourceResult Result;
  bool Told;
  {
    TCallScope Call(*this, TCall::Insert, Row);
    Result = FSource.InsertRow(Row);
    Told = FCall.RowTold;
  }
  if (FSourceGone) return false;
  if (!Result) {
    Refuse(-1, Row, Result.Message);
    return false;
  }
  return Told || ReadAfreshWith(Shapes, Before + 1) || FinishOwnRowChange(true, Row, Before);
}

bool TSourceCellStore::CanRemoveRow(int Row) const {
  return !FSourceGone && Row >= 0 && Row < RowCount() && FSource.CanRemoveRow(Row);
}

bool TSourceCellStore::RemoveRow(int Row, std::unique_ptr<TRemovedRow>* Removed) {
  if (!CanRemoveRow(Row)) return false;
  const int Before = RowCount();
  const unsigned Shapes = FShapeChanges;
  std::unique_ptr<TRemovedRow> Record;
  TSourceResult Result;
  bool Told;
  {
    TCallScope Call(*this, TCall::Remove, Row);
    Result = FSource.RemoveRow(Row, Record);
    Told = FCall.RowTold;
  }
  if (FSourceGone) return false;
  if (!Result) {
    Refuse(-1, Row, Result.Message);
    return false;
  }
  if (!Told && !ReadAfreshWith(Shapes, Before - 1) && !FinishOwnRowChange(false, Row, Before)) return false;
  if (Removed) *Removed = std::move(Record);
  return true;
}

int TSourceCellStore::RestoreRow(const TRemovedRow& Removed, int Row) {
  if (FSourceGone) return -1;
  const int Before = RowCount();
  const unsigned Shapes = FShapeChanges;
  TSourceResult Result;
  bool Told;
  int Landed;
  {
    TCallScope Call(*this, TCall::Restore, -1);
    Result = FSource.RestoreRow(Removed);
    Told = FCall.RowTold;
    Landed = FCall.Row;
  }
  if (FSourceGone) return -1;
  if (!Result) {
    Refuse(-1, Row, Result.Message);
    return -1;
  }
  if (Told) return Landed;
  Landed = Result.Row >= 0 ? Result.Row : Row;
  if (Landed > Before) Landed = Before;
  if (ReadAfreshWith(Shapes, Before + 1)) return Landed;
  return FinishOwnRowChange(true, Landed, Before) ? Landed : -1;
}

// The source read itself afresh during the grid's call (a reset, which the
// grid has answered already) and now has the rows the change leaves: the
// change is made.
bool TSourceCellStore::ReadAfreshWith(unsigned ShapesBefore, long long Rows) const {
  return ShapesBefore != FShapeChanges && RowCount() == Rows;
}

// The source said it made the change and told nothing: its count shows it,
// or the source is read afresh and the change counts as not made.
bool TSourceCellStore::FinishOwnRowChange(bool Inserted, int Row, int CountBefore) {
  if (CountBefore == RowCount() && SourceRowCount() == CountBefore + (Inserted ? 1 : -1)) {
    ApplyOwnRowChange(Inserted, Row);
    return true;
  }
  if (SourceRowCount() != RowCount()) Reset();
  return false;
}

void TSourceCellStore::ApplyOwnRowChange(bool Inserted, int Row) {
  SetStoredRowCount(RowCount() + (Inserted ? 1 : -1));
  if (Inserted)
    Notices().RowsInserted(Row, 1);
  else
    Notices().RowsRemoved(Row, 1);
  Notices().RowCountChanged();
}

// ---------------------------------------------------------------------------
// Batches: the outermost pair is the source's; its commit is still the
// batch's call.

bool TSourceCellStore::CanSortRows() const { return !FSourceGone && FSource.CanSortRows(); }

// The source tells the rows' new places as it rearranges them, as of any
// change made elsewhere; a refusal is told as the source's error.
bool TSourceCellStore::SortRows(const std::vector<TSourceSortKey>& Keys) {
  if (!CanSortRows() || Keys.empty()) return false;
  for (const TSourceSortKey& K : Keys)
    if (K.Col < 0 || K.Col >= std::min(FSourceColumns, FColumns.Count())) return false;
  TSourceResult Result;
  {
    TCallScope Call(*this, TCall::Sort, -1);
    Result = FSource.SortRows(Keys);
  }
  if (FSourceGone) return false;
  if (!Result) Refuse(-1, -1, Result.Message);
  return Result.Ok;
}

void TSourceCellStore::BeginWrites() {
  if (FSourceGone || FBatchDepth++ > 0) return;
  FCall = {TCall::Batch};
  FBatchRefusalTold = false;
  if (TSourceResult Result = FSource.BeginWrites(); !Result) Refuse(-1, -1, Result.Message);
}

bool TSourceCellStore::CommitWrites() {
  if (FSourceGone || FBatchDepth == 0 || --FBatchDepth > 0) return true;
  TSourceResult Result = FSource.CommitWrites();
  FCall = {};
  if (Result) return true;
  SourceNotices().SourceError(-1, -1, Result.Message);
  return false;
}

// ---------------------------------------------------------------------------
// The source's notices. Each reaches the grid whole; whatever its handlers
// raise is reported here, as nothing may be thrown back into the source.

template <class F>
void TSourceCellStore::Heard(F&& Notice) {
  try {
    Notice();
  } catch (...) {
    Application->HandleException(nullptr);
  }
}

void TSourceCellStore::CellsChanged(int FirstCol, int FirstRow, int LastCol, int LastRow) {
  Heard([&] {
    FirstCol = std::max(FirstCol, 0);
    FirstRow = std::max(FirstRow, 0);
    LastCol = std::min({LastCol, FSourceColumns - 1, FColumns.Count() - 1});
    LastRow = std::min(LastRow, RowCount() - 1);
    if (FirstCol > LastCol || FirstRow > LastRow) return;
    // The rows the grid's call writes are its own doing; above and below them, elsewhere.
    const bool InCall = FCall.Kind != TCall::None && FCall.FirstRow <= FCall.LastRow;
    const int OwnFirst = InCall ? std::max(FirstRow, FCall.FirstRow) : INT_MAX;
    const int OwnLast = InCall ? std::min(LastRow, FCall.LastRow) : INT_MIN;
    if (OwnFirst > OwnLast) {
      SourceNotices().CellsChangedElsewhere(FirstCol, FirstRow, LastCol, LastRow);
      return;
    }
    if (FirstRow < OwnFirst) SourceNotices().CellsChangedElsewhere(FirstCol, FirstRow, LastCol, OwnFirst - 1);
    SourceNotices().CellsToRepaint(FirstCol, OwnFirst, LastCol, OwnLast);
    if (OwnLast < LastRow) SourceNotices().CellsChangedElsewhere(FirstCol, OwnLast + 1, LastCol, LastRow);
  });
}

// Whether the source counts the rows a notice says it now has.
bool TSourceCellStore::CountIs(long long Expected) const { return SourceRowCount() == Expected; }

void TSourceCellStore::RowsInserted(int Row, int Count) {
  Heard([&] {
    if (Row < 0 || Row > RowCount() || Count <= 0 || !CountIs((long long)RowCount() + Count)) return Reset();
    const bool Asked = FCall.Kind == TCall::Insert && Row == FCall.Row;
    if (Count == 1 && !FCall.RowTold && (Asked || FCall.Kind == TCall::Restore)) {
      FCall.RowTold = true;
      FCall.Row = Row;
      WriteRows(Row);
      return ApplyOwnRowChange(true, Row);
    }
    SetStoredRowCount(RowCount() + Count);
    ++FShapeChanges;
    SourceNotices().RowsInsertedElsewhere(Row, Count);
  });
}

void TSourceCellStore::RowsRemoved(int Row, int Count) {
  Heard([&] {
    if (!Spans(Row, Count, RowCount()) || !CountIs((long long)RowCount() - Count)) return Reset();
    if (Count == 1 && !FCall.RowTold && FCall.Kind == TCall::Remove && Row == FCall.Row) {
      FCall.RowTold = true;
      return ApplyOwnRowChange(false, Row);
    }
    SetStoredRowCount(RowCount() - Count);
    ++FShapeChanges;
    SourceNotices().RowsRemovedElsewhere(Row, Count);
  });
}

void TSourceCellStore::RowsMoved(int Row, int Count, int To) {
  Heard([&] {
    if (!Spans(Row, Count, RowCount()) || To < 0 || To > RowCount() || !CountIs(RowCount())) return Reset();
    if (To >= Row && To <= Row + Count) return;  // they stay where they are
    ++FShapeChanges;
    SourceNotices().RowsMovedElsewhere(Row, Count, To);
  });
}

std::vector<int> TSourceCellStore::RowsToFollow() {
  FFollowed.clear();
  Heard([&] { FFollowed = SourceNotices().RowsToFollow(); });
  return FFollowed;
}

// The rows may be fewer or more now (a filter changed with the order).
void TSourceCellStore::RowsRearranged(const std::vector<int>& NewRows) {
  Heard([&] {
    const std::vector<int> Followed = std::exchange(FFollowed, {});
    const int Rows = SourceRowCount();
    const bool Valid = NewRows.size() == Followed.size() &&
                       std::all_of(NewRows.begin(), NewRows.end(), [Rows](int R) { return R >= -1 && R < Rows; });
    if (!Valid) return Reset();
    SetStoredRowCount(Rows);
    ++FShapeChanges;
    SourceNotices().RowsRearranged(Followed, NewRows);
  });
}

void TSourceCellStore::ColumnsInserted(int Col, int Count) {
  Heard([&] {
    const int Cols = SourceColumnCount();
    if (Col < 0 || Col > FColumns.Count() || Count <= 0 || (long long)FColumns.Count() + Count != Cols)
      return MatchColumns();
    FSourceColumns = Cols;
    ChangeColumns([&] {
      for (int I = 0; I < Count; ++I) FColumns.Add()->SetIndex(Col + I);
      TakeTitles(Col, Col + Count - 1);
    });
  });
}

void TSourceCellStore::ColumnsRemoved(int Col, int Count) {
  Heard([&] {
    const int Cols = SourceColumnCount();
    if (!Spans(Col, Count, FColumns.Count()) || (long long)FColumns.Count() - Count != Cols) return MatchColumns();
    FSourceColumns = Cols;
    ChangeColumns([&] {
      for (int I = 0; I < Count; ++I) FColumns.Delete(Col);
    });
  });
}

// Each moved column takes its settings along.
void TSourceCellStore::ColumnsMoved(int Col, int Count, int To) {
  Heard([&] {
    const int Cols = FColumns.Count();
    if (!Spans(Col, Count, Cols) || To < 0 || To > Cols || SourceColumnCount() != Cols) return MatchColumns();
    if (To >= Col && To <= Col + Count) return;
    ChangeColumns([&] {
      for (int I = 0; I < Count; ++I) {
        if (To > Col)
          FColumns.Items(Col)->SetIndex(To - 1);
        else
          FColumns.Items(Col + I)->SetIndex(To + I);
      }
    });
  });
}

void TSourceCellStore::TitlesChanged(int FirstCol, int LastCol) {
  Heard([&] { ChangeColumns([&] { TakeTitles(FirstCol, LastCol); }); });
}

void TSourceCellStore::Reset() {
  Heard([&] {
    SetStoredRowCount(SourceRowCount());
    ++FShapeChanges;
    MatchColumns();
    SourceNotices().StoreReset();
  });
}

void TSourceCellStore::Error(const std::string& Message) {
  Heard([&] { SourceNotices().SourceError(-1, -1, Message); });
}

// The grid lets go of this store while one of its calls runs (a handler
// set another source): an open batch is committed, and the source is asked
// nothing more, nor is anything told of it.
void TSourceCellStore::Detach() {
  if (FSourceGone) return;
  if (FBatchDepth > 0) FSource.CommitWrites();
  FBatchDepth = 0;
  if (FSource.Listener() == static_cast<TCellSourceListener*>(this)) FSource.SetListener(nullptr);
  FSourceGone = true;
}

// The grid frees this store in its answer (or keeps it, let go of, while a
// call of its runs): nothing of it is touched after.
void TSourceCellStore::SourceGone() {
  FSourceGone = true;
  Heard([&] { SourceNotices().SourceGone(); });
}
