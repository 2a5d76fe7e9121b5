// Bulk edits: clearing the selection, the tab-separated clipboard (copy,
// cut, paste, quoted as spreadsheets quote), the fills (the fill handle's,
// and Enter's fill of a marked text), and undo and redo. Each writes every
// cell once without its own repaint (Updating is set as a scoped change, so
// nested operations restore it), then repaints the cells once, also when an
// event handler throws half-way: the cells written so far must show. The
// range is taken when the operation starts; a handler may change the grid,
// and a cell it took away is skipped. Each is one action of the user's, to
// undo and redo; the history records what its writes replace.
#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "DelimitedText.h"
#include "Forms.h"
#include "IntRange.h"
#include "ScopedChange.h"
#include "SmartGridPrivate.h"

namespace {

// The writes of one action as one batch of the store's, committed however
// the scope ends: what was written stays, as the history holds it. A store
// that could not keep them has taken them back (and told the cells it
// restored): what the history holds of them no longer fits.
class TWriteBatch {
public:
  TWriteBatch(TCellStore& Store, TUndoHistory& History) : FStore(Store), FHistory(History) { Store.BeginWrites(); }
  ~TWriteBatch() {
    if (!FStore.CommitWrites()) FHistory.Clear();
  }
  TWriteBatch(const TWriteBatch&) = delete;
  TWriteBatch& operator=(const TWriteBatch&) = delete;

private:
  TCellStore& FStore;
  TUndoHistory& FHistory;
};

}  // namespace

// The first row from From on where a column of Range (any, or only the
// visible ones) may hold a text; Range.Bottom + 1 when none does. The rows
// passed over hold only empty cells: what reads or clears a range need not
// visit them.
int TvxSmartGridPrivate::NextRowWithText(const TRect& Range, int From, TColumnsWalked Columns) const {
  const int End = Saturate(TWide(Range.Bottom) + 1);
  if (From >= End) return End;
  int Next = End;
  for (int C = Range.Left; C <= Range.Right && C < ColCount(); ++C)
    if (Columns == TColumnsWalked::All || FColumns->Items(C)->Visible())
      Next = std::min(Next, FCells->NextStoredRow(C, From));
  return Next;
}

// A data source cannot tell which rows hold a text, so a range is written
// cell by cell: one of more than GridLimits::MaxRepeatedCells cells (a whole
// table of millions of rows) is not written at all, rather than for hours.
bool TvxSmartGridPrivate::PastSourceWrites(const TRect& Range) const {
  if (!FSource) return false;
  const TWide Cells = (TWide(std::min(Range.Bottom, RowCount() - 1)) - std::max(Range.Top, 0) + 1) *
                      (TWide(std::min(Range.Right, ColCount() - 1)) - std::max(Range.Left, 0) + 1);
  return Cells > GridLimits::MaxRepeatedCells;
}

// Clearing an empty cell changes nothing and raises no event: the walk
// visits only the cells that can hold a text (padding and the rows past a
// column's strings are empty), then pads each list as far as the range
// reaches, as the write of each cell would have (a read-only column refuses
// the writes before they pad).
void TvxSmartGridPrivate::ClearSelection() {
  if (!HasCurrentCell() || PastSourceWrites(FNav.Selection())) return;
  TUndoAction Action(FUndo, Place());
  TAtScopeEnd Repaint([this] { Q.InvalidateCells(); });
  const TWriteBatch Batch(*FCells, FUndo);
  TScopedChange<bool> Bulk(FUpdating, true);
  const TRect S = FNav.Selection();
  for (int C = S.Left; C <= S.Right && C < ColCount(); ++C) {
    const TRect Column = Rect(C, S.Top, C, std::min(S.Bottom, RowCount() - 1));
    for (int R = NextRowWithText(Column, S.Top, TColumnsWalked::All); R <= Column.Bottom && CellExists(C, R);
         R = NextRowWithText(Column, R + 1, TColumnsWalked::All))
      WriteExistingCell(C, R, std::string(), true);
    if (C < ColCount() && Column.Bottom >= S.Top && !FColumns->Items(C)->ReadOnly())
      FCells->PadTo(C, Column.Bottom + 1);
  }
}

// One line per selected row, the visible columns' texts joined by TAB. The
// range's first column starts the line, so when it is hidden every line
// begins with a TAB. A text that a paste would take apart (a TAB or a line
// break in it, or a quote at its start) goes quoted, as spreadsheets write it.
// Rows of empty cells are written without reading them. None when the text
// would pass GridLimits::MaxCopiedText.
std::optional<std::string> TvxSmartGridPrivate::SelectionText() const {
  const TRect S = FNav.Selection();
  std::vector<int> Shown;
  for (int C = S.Left; C <= S.Right; ++C)
    if (FColumns->Items(C)->Visible()) Shown.push_back(C);
  const bool FirstHidden = !FColumns->Items(S.Left)->Visible();
  const std::string EmptyRow = std::string(Shown.size() - (FirstHidden ? 0 : 1), '\t') + "\r\n";
  const TWide Rows = TWide(S.Bottom) - S.Top + 1;
  if (Rows * TWide(EmptyRow.size()) > TWide(GridLimits::MaxCopiedText)) return std::nullopt;
  std::string Text;
  TWide NextBand = S.Top;  // a data source reads the rows band by band
  for (int R = S.Top; R <= S.Bottom; ++R) {
    if (FSource && R >= NextBand) {
      NextBand = TWide(R) + GridLimits::SourceBand;
      FCells->Prefetch(R, int(std::min<TWide>(NextBand - 1, S.Bottom)));
    }
    bool Empty = true;
    for (std::size_t I = 0; I < Shown.size(); ++I) {
      if (I > 0 || FirstHidden) Text += '\t';
      const std::string& Cell = FCells->Text(Shown[I], R);
      Empty = Empty && Cell.empty();
      AppendDelimitedField(Text, Cell, '\t');
    }
    Text += "\r\n";
    if (Text.size() > GridLimits::MaxCopiedText) return std::nullopt;
    if (!Empty) continue;
    // An empty row may begin a run of them: the run is written unread.
    for (const int Next = NextRowWithText(S, R + 1, TColumnsWalked::Visible); R + 1 < Next; ++R) Text += EmptyRow;
  }
  if (Text.size() > GridLimits::MaxCopiedText) return std::nullopt;  // a run of empty rows ended it
  return Text;
}

// Row by row, the visible columns of each. Rows of empty cells are passed
// over, and the lists are then padded as far as the range reaches, as the
// write of each empty cell would have (a read-only column refuses those
// writes before they pad).
void TvxSmartGridPrivate::ClearVisibleSelection() {
  const TRect S = FNav.Selection();
  for (int R = S.Top; R <= S.Bottom; ++R) {
    bool Empty = true;
    for (int C = S.Left; C <= S.Right; ++C)
      if (CellExists(C, R) && FColumns->Items(C)->Visible()) {
        Empty = Empty && FCells->Text(C, R).empty();
        WriteExistingCell(C, R, std::string(), true);
      }
    if (Empty) R = NextRowWithText(S, R + 1, TColumnsWalked::Visible) - 1;
  }
  const int Last = std::min(S.Bottom, RowCount() - 1);
  for (int C = S.Left; C <= S.Right && C < ColCount() && Last >= S.Top; ++C) {
    const TvxSmartColumn* Column = FColumns->Items(C);
    if (Column->Visible() && !Column->ReadOnly()) FCells->PadTo(C, Last + 1);
  }
}

void TvxSmartGrid::CopyToClipboard() {
  if (!D->HasCurrentCell()) return;
  if (const std::optional<std::string> Text = D->SelectionText()) Clipboard()->SetAsText(*Text);
}

// The text is on the clipboard before the first cell is emptied, so a
// handler that throws half-way through loses no text: what was cleared can
// be pasted back. A selection too large to copy is not cut either.
void TvxSmartGrid::CutToClipboard() {
  if (!D->HasCurrentCell()) return;
  const std::optional<std::string> Text = D->SelectionText();
  if (!Text) return;
  TUndoAction Action(D->FUndo, D->Place());
  TAtScopeEnd Repaint([this] { InvalidateCells(); });
  const TWriteBatch Batch(*D->FCells, D->FUndo);
  TScopedChange<bool> Bulk(D->FUpdating, true);
  Clipboard()->SetAsText(*Text);
  D->ClearVisibleSelection();
}

namespace {

// The clipboard's block of cells: its rows as the delimited reader passes
// them (a quoted field may hold TABs and line breaks), and the widest row's
// number of fields. Only the reading of what a paste writes takes a row's
// fields apart: a row of 200,000 TABs costs no more than its scan.
struct TPastedBlock {
  explicit TPastedBlock(std::string_view Text) {
    TDelimitedReader Reader(Text, '\t');
    std::string_view Row;
    std::size_t Fields = 0;
    while (Reader.SkipRow(Row, Fields)) {
      Rows.push_back(Row);
      Width = std::max(Width, Fields);
    }
  }
  std::vector<std::string_view> Rows;
  std::size_t Width = 1;
};

// One row of the block while a range paste repeats it: its fields taken
// apart once, as far as they are asked for, and kept until the row's last use.
class TRepeatedRow {
public:
  const std::string& Part(std::string_view Row, std::size_t P) {
    if (!FFields) FFields.emplace(Row, '\t');
    while (FParts.size() <= P) FFields->Next(FParts.emplace_back());
    return FParts[P];
  }
  void Release() {
    FFields.reset();
    FParts = {};
  }

private:
  std::optional<TDelimitedFields> FFields;
  std::vector<std::string> FParts;
};

}  // namespace

void TvxSmartGrid::PasteFromClipboard() {
  if (!D->HasCurrentCell() || !Clipboard()->HasText()) return;
  HideCaretAndEditor();
  TUndoAction Action(D->FUndo, D->Place());
  TAtScopeEnd Repaint([this] { InvalidateCells(); });
  const TWriteBatch Batch(*D->FCells, D->FUndo);
  TScopedChange<bool> Bulk(D->FUpdating, true);
  const std::string Text = Clipboard()->AsText();
  D->FUndo.ReserveTexts(Text.size());  // the texts it replaces are mostly about as long
  D->PasteText(Text);
}

// The text's block from the current cell on, or repeated over the selected
// range; only visible columns take its fields.
void TvxSmartGridPrivate::PasteText(const std::string& Text) {
  const TPastedBlock Block(Text);
  const std::size_t Lines = Block.Rows.size();
  if (Lines == 0) return;
  const std::size_t Width = Block.Width;
  const TRect S = FNav.Selection();
  const int Col = FNav.CurCol();
  const int Row = FNav.CurRow();
  auto Writable = [&](int C, int R) { return CellExists(C, R) && FColumns->Items(C)->Visible(); };

  const TWide RangeCells = (TWide(S.Bottom) - S.Top + 1) * (TWide(S.Right) - S.Left + 1);
  if (IsSingleCell(S) || RangeCells > GridLimits::MaxRepeatedCells) {
    // The block from the current cell on; what falls outside the grid is dropped.
    std::string Part;
    for (std::size_t I = 0; I < Lines && TWide(Row) + TWide(I) < RowCount(); ++I) {
      TDelimitedFields Parts(Block.Rows[I], '\t');
      std::size_t P = 0;
      for (int C = Col; C < ColCount() && P < Width; ++C) {
        if (!Writable(C, Row + int(I))) continue;
        Parts.Next(Part);
        WriteExistingCell(C, Row + int(I), Part, true);
        ++P;
      }
    }
  } else {
    // The block repeated across and down the whole range.
    std::vector<TRepeatedRow> Kept(std::size_t(std::min<TWide>(TWide(Lines), TWide(S.Bottom) - S.Top + 1)));
    for (int R = S.Top; R <= S.Bottom; ++R) {
      const std::size_t I = std::size_t(R - S.Top) % Lines;
      std::size_t P = 0;
      for (int C = S.Left; C <= S.Right; ++C) {
        if (!Writable(C, R)) continue;
        WriteExistingCell(C, R, Kept[I].Part(Block.Rows[I], P), true);
        if (++P == Width) P = 0;
      }
      if (TWide(R) + TWide(Lines) > S.Bottom) Kept[I].Release();  // not used again
    }
  }
}

// ---------------------------------------------------------------------------
// Fills

namespace {

// Index into a period of Length starting at Base, for a position that may lie
// before Base: the block repeats in both directions, aligned on itself.
int Periodic(int Position, int Base, int Length) {
  TWide Offset = (TWide(Position) - Base) % Length;
  if (Offset < 0) Offset += Length;
  return Saturate(TWide(Base) + Offset);
}

}  // namespace

// Repeats the source block across the whole selection. Positions count the
// visible columns only, the period every column of the source block; a
// source position that falls outside the visible columns is left unwritten,
// and so is a cell that a handler took away meanwhile. However the writes
// end (an event handler may throw), the drag is over and the cells are
// repainted once.
void TvxSmartGridPrivate::FillFromSource() {
  TUndoAction Action(FUndo, FNav.FillStart());
  TAtScopeEnd End([this] {
    FNav.EndFill();
    Q.InvalidateCells();
  });
  if (PastSourceWrites(FNav.Selection())) return;
  const TWriteBatch Batch(*FCells, FUndo);
  TScopedChange<bool> Bulk(FUpdating, true);
  const TRect Target = FNav.Selection();
  const TRect Source = FNav.FillSource();
  std::vector<int> Cols;
  for (int C = std::max(0, Target.Left); C <= Target.Right && C < ColCount(); ++C)
    if (FColumns->Items(C)->Visible()) Cols.push_back(C);
  const auto SourceAt = std::find(Cols.begin(), Cols.end(), Source.Left);
  const int K = SourceAt == Cols.end() ? 0 : int(SourceAt - Cols.begin());
  const int W = Saturate(std::max<TWide>(1, TWide(Source.Right) - Source.Left + 1));
  const int H = Saturate(std::max<TWide>(1, TWide(Source.Bottom) - Source.Top + 1));
  const int Top = std::max(0, Target.Top);
  const int Bottom = std::min(Target.Bottom, RowCount() - 1);
  for (int P = 0; P < int(Cols.size()); ++P) {
    const int S = Periodic(P, K, W);
    if (S >= int(Cols.size())) continue;
    for (int R = Top; R <= Bottom; ++R) {
      const int T = Periodic(R, Source.Top, H);
      const int From = Cols[std::size_t(S)], To = Cols[std::size_t(P)];
      if (CellExists(From, T) && CellExists(To, R)) WriteExistingCell(To, R, Q.ReadCell(From, T), true);
    }
  }
  FNav.EndTyping();
}

// Enter on a text marked with "*" (down) or ">" (right): the text without
// its mark goes through Cells into the current cell and on down its column,
// or right along its row, to the end of the range, or of the grid for a
// single cell. No read-only test, no events, each cell redrawn at once;
// nothing moves.
void TvxSmartGridPrivate::FillFromCurrentCell(std::string Text, bool Down) {
  FNav.EndTyping();
  Q.HideCaretAndEditor();
  const TWriteBatch Batch(*FCells, FUndo);
  const bool Single = IsSingleCell(FNav.Selection());
  const int Col = FNav.CurCol();
  const int Row = FNav.CurRow();
  if (Down) {
    const int Last = std::min(Single ? RowCount() - 1 : FNav.Selection().Bottom, RowCount() - 1);
    if (TWide(Last) - Row + 1 > GridLimits::MaxRepeatedCells) return;
    for (int R = Row; R <= Last && CellExists(Col, R); ++R) Q.SetCells(Col, R, Text);
  } else {
    const int Last = std::min(Single ? ColCount() - 1 : FNav.Selection().Right, ColCount() - 1);
    for (int C = Col; C <= Last && CellExists(C, Row); ++C) Q.SetCells(C, Row, Text);
  }
}

// ---------------------------------------------------------------------------
// Undo and redo

bool TvxSmartGrid::CanUndo() const { return !D->FReadOnly && D->FUndo.CanUndo(); }
bool TvxSmartGrid::CanRedo() const { return !D->FReadOnly && D->FUndo.CanRedo(); }
const TUndoHistory& TvxSmartGrid::UndoHistory() const { return D->FUndo; }

void TvxSmartGrid::Undo() {
  if (CanUndo()) D->Replay(true);
}

void TvxSmartGrid::Redo() {
  if (CanRedo()) D->Replay(false);
}

// Takes the last action back (Back) or does the last one taken back again:
// its steps replayed from the last to the first, each written as the change
// it takes back was made (a user write as the user writes, so ReadOnly
// columns refuse it and the events see it; a text written through Cells
// through Cells). A cell the program wrote since keeps the program's text.
// What the replay replaces is recorded for the other side. The cells
// repaint once; then the current cell and the selection of the action come
// back, in view. A change of the grid's shape by a handler meanwhile ends
// the replay: nothing the history holds fits any more. A handler that fails
// stops it half-way; the history is forgotten (the rest of the entry would
// not fit what is left), and the current cell settles.
void TvxSmartGridPrivate::Replay(bool Back) {
  Q.HideCaretAndEditor();
  TUndoEntry Entry = Back ? FUndo.TakeUndo() : FUndo.TakeRedo();
  const unsigned Clears = FUndo.Clears();
  FReplayedPositions.clear();
  // A redo's place is the action's start; rows it moved take it with them.
  auto PlaceAfter = [&] {
    return !Back && !FReplayedPositions.empty() ? FollowedPlace(Entry.Place, FReplayedPositions) : Entry.Place;
  };
  try {
    FUndo.BeginReplay(Entry.Place, Back);
    TAtScopeEnd EndReplay([this] { FUndo.EndReplay(); });
    TAtScopeEnd Repaint([this] { Q.InvalidateCells(); });
    const TWriteBatch Batch(*FCells, FUndo);
    TScopedChange<bool> Bulk(FUpdating, true);
    int ColumnHint = 0;
    Entry.VisitBackwards([&](const TUndoStep& Step) {
      if (FUndo.Clears() != Clears) return false;
      ApplyStep(Step, Entry.Stamp, ColumnHint);
      return true;
    });
  } catch (...) {
    FUndo.Clear();
    RestorePlace(PlaceAfter());
    throw;
  }
  RestorePlace(PlaceAfter());
}

// A text goes into its column wherever code has moved it (ColumnHint: where
// the last step's column stood, the place to look first). A row change the
// store refuses (a source that only appends) leaves the rest of the entry
// nothing it fits: the history is forgotten, which ends the replay.
void TvxSmartGridPrivate::ApplyStep(const TUndoStep& Step, std::uint64_t Stamp, int& ColumnHint) {
  auto Changed = [this](bool Done) {
    if (!Done) FUndo.Clear();
    return Done;
  };
  switch (Step.Kind) {
    case TUndoStep::UserText:
    case TUndoStep::CodeText:
      if (!ColumnIs(ColumnHint, Step.Column)) ColumnHint = ColumnIndexOf(Step.Column);
      if (CellExists(ColumnHint, Step.Row) && !FUndo.ProgramWroteSince(Step.Column, Step.Row, Stamp))
        WriteExistingCell(ColumnHint, Step.Row, Step.Text, Step.Kind == TUndoStep::UserText);
      break;
    case TUndoStep::InsertRow:
      if (Changed(ChangeRowsAsUser(Step.Kind, Step.Row))) RaiseRowInserted(Step.Row);
      break;
    case TUndoStep::DeleteRow:
      if (Changed(ChangeRowsAsUser(Step.Kind, Step.Row))) RaiseRowDeleted(Step.Row);
      break;
    case TUndoStep::AppendRow:
      if (Changed(ChangeRowsAsUser(Step.Kind, RowCount()))) RaiseRowInserted(RowCount() - 1);
      break;
    case TUndoStep::DropLastRow:
      if (Changed(ChangeRowsAsUser(Step.Kind, RowCount() - 1))) RaiseRowDeleted(RowCount());
      break;
    case TUndoStep::ProgramWrite: FUndo.RestoreProgramWrite(Step.Column, Step.Row, Step.When); break;
    case TUndoStep::RestoreRow:
      if (const int Row = RestoreRowAsUser(*Step.Removed, Step.Row); Changed(Row >= 0)) RaiseRowInserted(Row);
      break;
    case TUndoStep::ReorderRows: Changed(ReplayReorder(Step.Text)); break;
  }
}

namespace {

// The user's changes of the rows: whether each puts a row in or takes one
// out, at the row given or at the end (an insert at RowCount, a removal of
// the last row), the step that takes it back, and how the program's marks of
// the rows from there on move (a removed row's go with it; an appended row
// moves none).
struct TUserRowChange {
  TUndoStep::TKind Kind;
  bool Inserts;
  bool AtEnd;
  TUndoStep::TKind TakenBackBy;
  int RowsMove;
};

constexpr TUserRowChange UserRowChanges[] = {
    {TUndoStep::InsertRow, true, false, TUndoStep::DeleteRow, 1},
    {TUndoStep::DeleteRow, false, false, TUndoStep::InsertRow, -1},
    {TUndoStep::AppendRow, true, true, TUndoStep::DropLastRow, 0},
    {TUndoStep::DropLastRow, false, true, TUndoStep::AppendRow, -1},
};

const TUserRowChange& UserRowChangeOf(TUndoStep::TKind Kind) {
  for (const TUserRowChange& Change : UserRowChanges)
    if (Change.Kind == Kind) return Change;
  throw std::logic_error("not a change of the rows");
}

}  // namespace

// A change of the rows by the user (a row command, an undo or a redo),
// recorded first as what takes it back: once its row is valid nothing stops
// it. A deleted row's texts (a program may have written into a row the user
// put in) are recorded with it, to come back with it. An insert at RowCount
// (the undo of deleting the last row) appends the row. A row appended or
// dropped at the end is an empty row put in or taken out there, not a
// change of the count: the texts kept past the rows stay past them, and
// the appended row is empty.
// Made as the user's change, it leaves the history as it is. False when the
// row gives nothing to change.
bool TvxSmartGridPrivate::ChangeRowsAsUser(TUndoStep::TKind Change, int Row) {
  const TUserRowChange& How = UserRowChangeOf(Change);
  const int At = !How.AtEnd ? Row : How.Inserts ? RowCount() : RowCount() - 1;
  if (!(How.Inserts ? FCells->CanInsertRow(At) : FCells->CanRemoveRow(At))) return false;
  Q.HideCaretAndEditor();  // before anything is recorded: the editor's last text goes first
  if (FSource && Change == TUndoStep::DeleteRow) return RemoveSourceRowAsUser(Row);
  if (!How.Inserts) RecordRowTexts(At);
  FUndo.Record(How.TakenBackBy, -1, At);
  if (How.RowsMove != 0) FUndo.RowsMoved(At, How.RowsMove);
  TScopedChange<bool> ByUser(FUserShapeChange, true);
  const bool Changed = How.Inserts ? FCells->InsertRow(At) : FCells->RemoveRow(At);
  // A store that refused after all (a source's failed write) leaves the
  // recorded steps nothing to take back.
  if (!Changed) FUndo.Clear();
  return Changed;
}

// On a data source the removed row comes back whole from the source's record
// where it gives one (its key, its stored values); where it gives none, as
// an empty row that the row's texts, read before it went, are written into.
bool TvxSmartGridPrivate::RemoveSourceRowAsUser(int Row) {
  std::vector<std::string> Texts;
  if (FUndo.Recording())
    for (int C = 0; C < ColCount(); ++C) Texts.push_back(FCells->Text(C, Row));
  FUndo.RowsMoved(Row, -1);
  std::unique_ptr<TRemovedRow> Removed;
  TScopedChange<bool> ByUser(FUserShapeChange, true);
  if (!FCells->RemoveRow(Row, &Removed)) {
    FUndo.Clear();
    return false;
  }
  if (Removed) {
    FUndo.RecordRestore(Row, std::move(Removed));
    return true;
  }
  for (int C = 0; C < int(Texts.size()) && C < ColCount(); ++C)
    if (!Texts[std::size_t(C)].empty())
      FUndo.Record(TUndoStep::CodeText, FColumns->Items(C)->ID(), Row, Texts[std::size_t(C)]);
  FUndo.Record(TUndoStep::InsertRow, -1, Row);
  return true;
}

// The row a source removed, back from its record: recorded as what removes
// it again. The row where it landed, or -1 when the source could not.
int TvxSmartGridPrivate::RestoreRowAsUser(const TRemovedRow& Removed, int Row) {
  if (!FSource) return -1;
  Q.HideCaretAndEditor();
  TScopedChange<bool> ByUser(FUserShapeChange, true);
  const int Landed = FCells->RestoreRow(Removed, Row);
  if (Landed < 0) return -1;
  FUndo.RowsMoved(Landed, 1);
  FUndo.Record(TUndoStep::DeleteRow, -1, Landed);
  return Landed;
}

// The row's texts as the steps that write them back through Cells, before
// the row goes (only the cells that hold one), and the cells the program
// wrote, which keep the program's text once the row is back.
void TvxSmartGridPrivate::RecordRowTexts(int Row) {
  if (!FUndo.Recording()) return;
  for (int C = 0; C < ColCount(); ++C) {
    const int ID = FColumns->Items(C)->ID();
    if (const std::string& Text = FCells->Text(C, Row); !Text.empty()) FUndo.Record(TUndoStep::CodeText, ID, Row, Text);
    FUndo.RecordProgramWrite(ID, Row);
  }
}

// Where the action was made, kept inside the grid as it is now.
void TvxSmartGridPrivate::RestorePlace(const TUndoPlace& P) {
  if (ColCount() == 0 || RowCount() <= 0) return;
  auto Col = [&](int C) { return std::clamp(C, 0, ColCount() - 1); };
  auto Row = [&](int R) { return std::clamp(R, 0, RowCount() - 1); };
  const TRect& S = P.Selection;
  MoveCurrentCell(Col(P.Col), Row(P.Row), TSelect::Given, Rect(Col(S.Left), Row(S.Top), Col(S.Right), Row(S.Bottom)),
                  Point(Col(P.EndCol), Row(P.EndRow)));
}
