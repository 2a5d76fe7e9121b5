// The cells as the program and the user change them, above the cell store:
// the counts, the reads with their range tests, the write with the user's
// rules (read-only columns, OnCellChanging and OnCellChange, handlers that
// change the grid meanwhile), what each write leaves in the undo history,
// and rows inserted and deleted. The texts and the row count are the
// store's (CellStore.h); what its changes repaint is Painting.cpp's, what
// they do to the current cell Navigation.cpp's.
#include <algorithm>
#include <climits>

#include "IntRange.h"
#include "ScopedChange.h"
#include "SmartGridPrivate.h"

namespace {

const char* const CellIndexError = "Cell Index out of bound.";

}  // namespace

// ---------------------------------------------------------------------------
// Counts

void TvxSmartGrid::SetColCount(int Value) {
  if (D->FCells->SetColumnCount(Value)) NotifyColRowChanged();
}

void TvxSmartGrid::SetRowCount(int Value) { D->FCells->SetRowCount(Value); }

void TvxSmartGrid::SetColumns(const TvxSmartColumns* Value) {
  if (Value) D->FColumns->Assign(Value);
}

// ---------------------------------------------------------------------------
// Reads

// Only the upper bounds are tested here (in 64 bits: the row count may be
// any int); a negative index meets the list's own check.
bool TvxSmartGridPrivate::BeyondLastCell(int ACol, int ARow) const {
  return ACol > ColCount() - 1 || TWide(ARow) > TWide(RowCount()) - 1;
}

// Whether the column at Index is the one with the collection's ID.
bool TvxSmartGridPrivate::ColumnIs(int Index, int ID) const {
  return Index >= 0 && Index < ColCount() && FColumns->Items(Index)->ID() == ID;
}

// Where the column with the collection's ID stands now; -1 once it is gone.
int TvxSmartGridPrivate::ColumnIndexOf(int ID) const {
  for (int C = 0; C < ColCount(); ++C)
    if (FColumns->Items(C)->ID() == ID) return C;
  return -1;
}

// A column that does not exist, and a negative row, raise the list's index
// error, as the column's list of texts would.
std::string TvxSmartGrid::ReadCell(int ACol, int ARow) const {
  D->FColumns->Items(ACol);
  if (ARow < 0) ListIndexError(ARow);
  return D->FCells->Text(ACol, ARow);
}

std::string TvxSmartGrid::Cells(int ACol, int ARow) const {
  if (D->BeyondLastCell(ACol, ARow)) throw Exception(CellIndexError);
  return ReadCell(ACol, ARow);
}

// ---------------------------------------------------------------------------
// The write

// A program's write of a cell inside the grid goes straight to the store;
// the rest meets WriteCell's tests and errors.
void TvxSmartGrid::SetCells(int ACol, int ARow, const std::string& Value) {
  if (D->InsideCells(ACol, ARow))
    D->StoreRecorded(ACol, ARow, Value, false);
  else
    WriteCell(ACol, ARow, Value, false);
}

void TvxSmartGrid::WriteCell(int ACol, int ARow, const std::string& Value, bool ByUser) {
  if (D->ColCount() == 0 || D->RowCount() <= 0) return;
  if (ByUser && D->FColumns->Items(ACol)->ReadOnly()) return;
  if (D->BeyondLastCell(ACol, ARow)) throw Exception(CellIndexError);
  if (ARow < 0) {
    D->FColumns->Items(ACol);  // a column that does not exist fails first
    ListIndexError(ARow);
  }
  D->WriteExistingCell(ACol, ARow, Value, ByUser);
}

// The write of a cell the caller has found in the grid (the bulk edits test
// each cell before they write it): WriteCell without its range tests.
void TvxSmartGridPrivate::WriteExistingCell(int ACol, int ARow, const std::string& Value, bool ByUser) {
  if (ByUser && FColumns->Items(ACol)->ReadOnly()) return;
  if (ByUser && (Q.OnCellChanging || Q.OnCellChange)) {
    WriteAsked(ACol, ARow, Value);
    return;
  }
  // No handler to ask: the store pads, compares and stores in one step.
  if (StoreRecorded(ACol, ARow, Value, ByUser) && ByUser) Tell([&](TGridListener& L) { L.CellEdited(ACol, ARow); });
}

// The user's write that the handlers are asked about. The column's list
// grows up to the row written first; the padding stays even if the write is
// then refused. Each handler may change the grid: the write goes on only
// while its cell still exists, in the same column.
void TvxSmartGridPrivate::WriteAsked(int ACol, int ARow, const std::string& Value) {
  FCells->PadTo(ACol, ARow + 1);
  if (FCells->Text(ACol, ARow) == Value || !FCells->CanStore(ACol, ARow)) return;
  std::string NewStr = Value;
  const int ColumnID = FColumns->Items(ACol)->ID();
  auto StillThere = [&] { return ColumnIs(ACol, ColumnID) && ARow < RowCount(); };
  bool CanChange = true;
  Raise(Q.OnCellChanging, ACol, ARow, CanChange);
  if (!CanChange || !StillThere()) return;
  Raise(Q.OnCellChange, ACol, ARow, NewStr);
  if (!StillThere()) return;
  StoreRecorded(ACol, ARow, NewStr, true);
  Tell([&](TGridListener& L) { L.CellEdited(ACol, ARow); });
}

// Stores a text; while a user action is under way, the text it replaces
// comes back through one buffer (whose room the line takes in exchange for
// its own, so the write allocates nothing more) for the history.
bool TvxSmartGridPrivate::StoreRecorded(int ACol, int ARow, const std::string& Value, bool ByUser) {
  FUserWrite = ByUser;
  return FCells->Store(ACol, ARow, Value, FUndo.Recording() ? &FReplacedText : nullptr) == TStoreResult::Stored;
}

// The store's notice of a stored text. The history hears of it before
// anything else can run (the redraw may raise a handler that writes or
// throws): while a user action is under way, the text it replaced; outside
// one, the mark that the program wrote the cell, which an undo must not
// overwrite. Then it shows.
void TvxSmartGridPrivate::TextStored(int Col, int Row) {
  if (!FUndo.Quiet()) TellHistory(Col, Row);
  ShowStoredText(Col, Row);
}

void TvxSmartGridPrivate::TellHistory(int Col, int Row) {
  const int ColumnID = FColumns->Items(Col)->ID();
  if (FUndo.Recording())
    FUndo.Record(FUserWrite ? TUndoStep::UserText : TUndoStep::CodeText, ColumnID, Row, FReplacedText);
  else
    FUndo.ProgramWrote(ColumnID, Row);
}

// ---------------------------------------------------------------------------
// A program's bulk writes

void TvxSmartGrid::SetColumnCells(int ACol, int ARow, const std::vector<std::string>& Texts) {
  D->StoreBlock(ACol, ARow, 1, TWide(Texts.size()), [&Texts](int) {
    TColumnTexts Column;
    Column.Texts = Texts.data();
    Column.Count = int(Texts.size());
    return Column;
  });
}

// Each column takes the rows down to the last one long enough to reach it.
void TvxSmartGrid::SetCellBlock(int ACol, int ARow, const std::vector<std::vector<std::string>>& Rows) {
  std::size_t Width = 0;
  for (const std::vector<std::string>& Row : Rows) Width = std::max(Width, Row.size());
  D->StoreBlock(ACol, ARow, TWide(std::min<std::size_t>(Width, INT_MAX)), TWide(Rows.size()), [&Rows](int C) {
    TColumnTexts Column;
    Column.Rows = Rows.data();
    Column.Part = std::size_t(C);
    int Count = int(Rows.size());
    while (Count > 0 && Rows[std::size_t(Count - 1)].size() <= Column.Part) --Count;
    Column.Count = Count;
    return Column;
  });
}

// Tested once, then column by column: with nothing in the history to mark,
// the store writes a column at once; otherwise each cell is written as
// SetCells writes it. One repaint at the end, also when a handler of the
// strings throws half-way. A handler that takes cells away ends the writes
// at the first column that no longer fits.
void TvxSmartGridPrivate::StoreBlock(int Col, int Row, TWide Width, TWide Height,
                                     const std::function<TColumnTexts(int)>& ColumnTexts) {
  if (Width <= 0 || Height <= 0 || ColCount() == 0 || RowCount() <= 0) return;
  if (Col < 0 || Row < 0 || Col + Width > ColCount() || Row + Height > RowCount()) throw Exception(CellIndexError);
  TAtScopeEnd Repaint([this] { Q.InvalidateCells(); });
  TScopedChange<bool> Bulk(FUpdating, true);
  FCells->BeginWrites();
  TAtScopeEnd Commit([this] {
    if (!FCells->CommitWrites()) FUndo.Clear();
  });
  for (int C = 0; C < Width; ++C) {
    const TColumnTexts Texts = ColumnTexts(C);
    if (Col + C >= ColCount() || Row + TWide(Texts.Count) > RowCount()) break;
    if (FUndo.Quiet()) {
      FCells->StoreTexts(Col + C, Row, Texts);
      continue;
    }
    for (int I = 0; I < Texts.Count && Row + I < RowCount(); ++I)
      if (const std::string* Text = Texts.At(I)) StoreRecorded(Col + C, Row + I, *Text, false);
  }
}

// A column written at once: the history was quiet, unless a handler of the
// strings changed that meanwhile. Then the cells are marked as the
// program's, or, inside an action, which cannot learn what they held, the
// history is forgotten.
void TvxSmartGridPrivate::TextsStored(int Col, int Row, int Count) {
  if (FUndo.Recording()) {
    FUndo.CellsEditedOutside();
  } else if (!FUndo.Quiet()) {
    const int ColumnID = FColumns->Items(Col)->ID();
    for (int I = 0; I < Count; ++I) FUndo.ProgramWrote(ColumnID, Row + I);
  }
  if (!FUpdating) Q.InvalidateCells();
  if (AccessibilityListening()) {
    AnnounceCellChanged(Col, Row);
    AnnounceCellChanged(Col, Row + Count - 1);
  }
}

// ---------------------------------------------------------------------------
// Rows: the editor and the caret end first, whatever the index.

void TvxSmartGrid::InsertRow(int ARow) {
  HideCaretAndEditor();
  // Only before an existing row: the program appends by raising RowCount.
  if (ARow != D->RowCount()) D->FCells->InsertRow(ARow);
}

void TvxSmartGrid::DeleteRow(int ARow) {
  HideCaretAndEditor();
  D->FCells->RemoveRow(ARow);
}
