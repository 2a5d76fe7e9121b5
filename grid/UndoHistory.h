// The undo history: what each of the user's actions replaced, kept as the
// steps that take it back, so that the action can be undone and then done
// again. It holds the texts the actions replaced and the rows they put in or
// took out, nothing more: emptying a million empty cells records nothing.
//
// It only stores. The grid records into it while an action runs (Begin and
// End around it, Record for each change) and replays an entry step by step
// itself; replaying records again, which gives the entry that takes the
// replay back.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CellSource.h"  // TRemovedRow
#include "GridDefaults.h"
#include "Types.h"

// Where the user was when an action began: the current cell, the selection
// and its moving end. Undo and redo put it back.
struct TUndoPlace {
  int Col = -1;
  int Row = -1;
  int EndCol = -1;
  int EndRow = -1;
  TRect Selection{-1, -1, -1, -1};
};

// One change, as the step that takes it back.
struct TUndoStep {
  enum TKind : unsigned char {
    UserText,     // Text into (Column, Row) as the user writes: ReadOnly columns refuse it, the events see it
    CodeText,     // Text into (Column, Row) as Cells writes (Enter's fill, a row's texts coming back)
    InsertRow,    // an empty row inserted before Row
    DeleteRow,    // row Row deleted
    AppendRow,    // a row appended (RowCount raised)
    DropLastRow,  // the last row dropped (RowCount lowered)
    ProgramWrite,  // the program wrote (Column, Row) at When: the mark comes back with the deleted row
    RestoreRow,    // the row a data source removed from Row brought back whole from its record (Removed)
    ReorderRows,   // the rows put back in an order (a sort's): Text holds the order and the sort keys before
  };
  TKind Kind = UserText;
  int Column = -1;  // the column's ID, which stays with it wherever code moves it
  int Row = -1;
  std::string Text;  // the text the change replaced
  std::uint64_t When = 0;  // ProgramWrite: when the program wrote the cell
  const TRemovedRow* Removed = nullptr;  // RestoreRow: the source's record, held by the entry
};

// Which action changes join: those of one typing into a cell, or of one
// editor session, join while nothing else happens between (a program's
// write of that cell ends them too); every other action stands alone.
struct TUndoMerge {
  enum TKind : unsigned char { Alone, Typing, Editor };
  TKind Kind = Alone;
  int Column = -1;  // the cell written: its column's ID and its row
  int Row = -1;
  int Session = 0;  // Editor: which opening of the editor
  friend bool operator==(const TUndoMerge&, const TUndoMerge&) = default;
};

// An action's steps, packed: 16 bytes a step and the texts back to back
// (a Delete of a few thousand short texts holds little more than them). The
// text steps of a block of cells written row by row, left to right through
// columns whose IDs follow each other (a paste, a deleted row's texts), go
// into one run: 16 bytes for the run and a byte for each cell's text length
// (six for a text of 255 bytes or more).
class TUndoEntry {
public:
  TUndoPlace Place;
  std::uint64_t Stamp = 0;  // when its side took it: a program's later write of a cell outranks its step

  bool Empty() const { return FSteps.empty(); }
  void Add(TUndoStep::TKind Kind, int Column, int Row, std::string_view Text) {
    if (!Extends(Kind, Column, Row, Text.size()))
      FSteps.push_back({Column, Row, std::uint64_t(Text.size()) | std::uint64_t(Kind) << KindShift});
    FTexts += Text;
  }
  // A ProgramWrite step keeps its time where the others keep their text's length.
  void AddProgramWrite(int Column, int Row, std::uint64_t When) {
    FSteps.push_back({Column, Row, (When & ValueMask) | std::uint64_t(TUndoStep::ProgramWrite) << KindShift});
  }
  // A RestoreRow step; the entry keeps the record.
  void AddRestore(int Row, std::unique_ptr<TRemovedRow> Removed) {
    FRecordBytes += Removed->Bytes();
    FSteps.push_back({int(FRemoved.size()), Row, std::uint64_t(TUndoStep::RestoreRow) << KindShift});
    FRemoved.push_back(std::move(Removed));
  }
  // The last step's kind, column and row (the entry must not be empty).
  bool LastIs(TUndoStep::TKind Kind, int Column, int Row) const {
    const TPacked& Last = FSteps.back();
    if (KindOf(Last) != Kind) return false;
    if (!IsRun(Last)) return Last.Column == Column && Last.Row == Row;
    const TCell Cell = RunCell(Last, RunCount(Last) - 1);
    return Cell.Column == Column && Cell.Row == Row;
  }
  // Room for Bytes more of texts at once: an action that knows how much it
  // may replace (a paste, about its clipboard's size) grows the buffer once.
  void ReserveTexts(std::size_t Bytes) { FTexts.reserve(FTexts.size() + Bytes); }
  // The room reserved and not taken given back (the texts copied once).
  void ReleaseSpareRoom() {
    if (FTexts.capacity() - FTexts.size() > 64) FTexts.shrink_to_fit();
  }
  // Each step with its text, from the last to the first, while Visit gives true.
  template <class F>
  void VisitBackwards(F&& Visit) const;
  // What the entry takes in memory.
  std::size_t Bytes() const {
    return FSteps.size() * sizeof(TPacked) + FLengths.size() + FTexts.capacity() + FRecordBytes;
  }

private:
  struct TPacked {
    int Column;
    int Row;
    // A step: the text's length (a ProgramWrite's time), the kind in the top
    // byte. A run: its first cell in Column and Row, its cells' count and its
    // width (0 while the first row is open), RunFlag beside the kind.
    std::uint64_t LengthAndKind;
  };
  struct TCell {
    int Column, Row;
  };
  static constexpr int KindShift = 56;
  static constexpr std::uint64_t ValueMask = (std::uint64_t(1) << KindShift) - 1;
  static constexpr std::uint64_t RunFlag = std::uint64_t(0x80) << KindShift;
  static constexpr int WidthShift = 28;
  static constexpr std::uint64_t CountMask = (std::uint64_t(1) << WidthShift) - 1;  // of a run's count and width
  static TUndoStep::TKind KindOf(const TPacked& P) { return TUndoStep::TKind((P.LengthAndKind >> KindShift) & 0x7f); }
  static bool IsRun(const TPacked& P) { return (P.LengthAndKind & RunFlag) != 0; }
  static std::uint64_t RunCount(const TPacked& P) { return P.LengthAndKind & CountMask; }
  static std::uint64_t RunWidth(const TPacked& P) { return (P.LengthAndKind >> WidthShift) & CountMask; }
  // Cell K of a run: row by row, Width cells a row.
  static TCell RunCell(const TPacked& Run, std::uint64_t K) {
    const std::uint64_t Width = RunWidth(Run);
    if (Width == 0) return {int(Run.Column + std::int64_t(K)), Run.Row};
    return {int(Run.Column + std::int64_t(K % Width)), int(Run.Row + std::int64_t(K / Width))};
  }
  // Whether the text step (Column, Row) comes next in the last step's block:
  // it then joins the run (a lone step becomes one), its length kept.
  bool Extends(TUndoStep::TKind Kind, int Column, int Row, std::size_t Length) {
    if (FSteps.empty() || Length > UINT32_MAX || (Kind != TUndoStep::UserText && Kind != TUndoStep::CodeText))
      return false;
    TPacked& Last = FSteps.back();
    if (KindOf(Last) != Kind) return false;
    const std::int64_t C = Column, R = Row;
    if (!IsRun(Last)) {
      const bool Right = C == std::int64_t(Last.Column) + 1 && R == Last.Row;
      const bool Down = C == Last.Column && R == std::int64_t(Last.Row) + 1;
      if ((!Right && !Down) || (Last.LengthAndKind & ValueMask) > UINT32_MAX) return false;
      PushLength(Last.LengthAndKind & ValueMask);
      Last.LengthAndKind = RunFlag | std::uint64_t(Kind) << KindShift | (Down ? std::uint64_t(1) << WidthShift : 0) | 1;
    }
    const std::uint64_t Count = RunCount(Last), Width = RunWidth(Last);
    if (Count == CountMask) return false;
    bool Next;
    if (Width == 0) {
      const bool Right = C == std::int64_t(Last.Column) + std::int64_t(Count) && R == Last.Row;
      const bool Wraps = C == Last.Column && R == std::int64_t(Last.Row) + 1;
      Next = Right || Wraps;
      if (Wraps) Last.LengthAndKind |= Count << WidthShift;
    } else {
      const TCell Expected = RunCell(Last, Count);
      Next = std::int64_t(Last.Row) + std::int64_t(Count / Width) <= INT32_MAX && Expected.Column == Column &&
             Expected.Row == Row;
    }
    if (!Next) return false;
    ++Last.LengthAndKind;
    PushLength(Length);
    return true;
  }
  // A run's text length: one byte below LongLength, else LongLength, the
  // four bytes of the length and LongLength again, so that it reads back
  // from its end.
  static constexpr unsigned char LongLength = 255;
  void PushLength(std::uint64_t Length) {
    if (Length < LongLength) {
      FLengths.push_back((unsigned char)Length);
      return;
    }
    FLengths.push_back(LongLength);
    for (int B = 0; B < 4; ++B) FLengths.push_back((unsigned char)(Length >> (8 * B)));
    FLengths.push_back(LongLength);
  }
  // The length that ends at End, which moves to its start.
  std::size_t PopLength(std::size_t& End) const {
    const unsigned char Last = FLengths[--End];
    if (Last != LongLength) return Last;
    std::size_t Length = 0;
    for (int B = 3; B >= 0; --B) Length = Length << 8 | FLengths[--End];
    --End;
    return Length;
  }
  std::deque<TPacked> FSteps;  // in the order they happened, replayed from the last; blocks, never copied as they grow
  std::deque<unsigned char> FLengths;  // the runs' texts' lengths, in the same order
  std::string FTexts;
  std::vector<std::shared_ptr<const TRemovedRow>> FRemoved;  // RestoreRow's records, by the step's Column
  std::size_t FRecordBytes = 0;
};

template <class F>
void TUndoEntry::VisitBackwards(F&& Visit) const {
  std::size_t End = FTexts.size();
  std::size_t Lengths = FLengths.size();
  TUndoStep Step;
  auto Give = [&](std::size_t Length) {
    Step.Text.assign(FTexts, End - Length, Length);
    End -= Length;
    return Visit(static_cast<const TUndoStep&>(Step));
  };
  for (auto P = FSteps.rbegin(); P != FSteps.rend(); ++P) {
    Step.Kind = KindOf(*P);
    Step.When = 0;
    Step.Removed = nullptr;
    if (IsRun(*P)) {
      for (std::uint64_t K = RunCount(*P); K-- > 0;) {
        const TCell Cell = RunCell(*P, K);
        Step.Column = Cell.Column;
        Step.Row = Cell.Row;
        if (!Give(PopLength(Lengths))) return;
      }
      continue;
    }
    Step.Column = P->Column;
    Step.Row = P->Row;
    const bool Timed = Step.Kind == TUndoStep::ProgramWrite;
    Step.When = Timed ? P->LengthAndKind & ValueMask : 0;
    Step.Removed = Step.Kind == TUndoStep::RestoreRow ? FRemoved[std::size_t(P->Column)].get() : nullptr;
    if (!Give(Timed ? 0 : std::size_t(P->LengthAndKind & ValueMask))) return;
  }
}

class TUndoHistory {
public:
  // MemoryLimit: the bytes of texts the history may hold over all its
  // entries (the oldest go first, the latest action always stays undoable);
  // ProgramWritesLimit: the cells a program may write outside the user's
  // actions while there is something to undo, past which the history is
  // forgotten. The grid passes its GridLimits.
  explicit TUndoHistory(int Limit, std::size_t MemoryLimit = GridLimits::UndoMemory,
                        std::size_t ProgramWritesLimit = GridLimits::UndoProgramWrites)
      : FLimit(std::max(0, Limit)), FMemoryLimit(MemoryLimit), FProgramWritesLimit(ProgramWritesLimit) {}

  // At most Limit actions are kept; 0 keeps none and records nothing (a
  // negative limit is taken as 0).
  int Limit() const { return FLimit; }
  void SetLimit(int Value);

  // An action from Begin to End; nested pairs are part of the outermost.
  // Changes recorded between join the action; an action that changed
  // nothing leaves nothing, and one that did makes the redo side empty.
  void Begin(const TUndoPlace& Place, TUndoMerge Merge = {});
  void End();
  bool Recording() const { return FDepth > 0 && !FAborted && FLimit > 0; }
  // Nothing for a write to record or note: no action being recorded,
  // nothing to undo or redo, no typing to end. One flag, kept by every change of these,
  // which a program's write of its cells tests first.
  bool Quiet() const { return FQuiet; }
  // A change's step. A cell written again in a row keeps its first step:
  // what it held before the action is what undo puts back.
  void Record(TUndoStep::TKind Kind, int Column, int Row, std::string_view Text = {}) {
    if (!Recording()) return;
    const bool Writes = Kind == TUndoStep::UserText || Kind == TUndoStep::CodeText;
    if (Writes && !FOpen.Empty() && FOpen.LastIs(Kind, Column, Row)) return;
    FOpen.Add(Kind, Column, Row, Text);
  }
  // A row a data source removed, to come back whole from the source's record.
  void RecordRestore(int Row, std::unique_ptr<TRemovedRow> Removed) {
    if (Recording() && Removed) FOpen.AddRestore(Row, std::move(Removed));
  }
  // The action under way may replace about Bytes of texts: its buffer grows
  // once (what it does not take is given back at its end).
  void ReserveTexts(std::size_t Bytes) {
    if (Recording()) FOpen.ReserveTexts(Bytes);
  }
  // The next typing or editor session starts an action of its own.
  void EndMerging() {
    FMergeOpen = false;
    Settle();
  }
  // The cells changed behind the grid's back (a column's Strings written or
  // assigned by code): the history cannot tell what such an edit replaced,
  // so it forgets everything, an action or a replay under way too.
  void CellsEditedOutside() {
    if (FDepth > 0 || !FUndo.empty() || !FRedo.empty()) Clear();
  }
  // Everything forgotten, an action under way too: the grid's shape changed.
  void Clear();
  // Changes with every Clear.
  unsigned Clears() const { return FClears; }

  // Nothing is replayed while an action or a replay is under way (a handler
  // asking for an undo).
  bool CanUndo() const { return !FUndo.empty() && FDepth == 0; }
  bool CanRedo() const { return !FRedo.empty() && FDepth == 0; }
  // Replaying: the entry comes off its side, and what its replay records
  // between BeginReplay and EndReplay goes onto the other side.
  TUndoEntry TakeUndo() { return TakeSettled(FUndo); }
  TUndoEntry TakeRedo() { return TakeSettled(FRedo); }
  void BeginReplay(const TUndoPlace& Place, bool ToRedo);
  void EndReplay();

  // A program's write of a cell outside the user's actions. An undo or redo
  // of what came before leaves that cell as the program wrote it: the text
  // the history holds for it is no longer the one to put back. Typing on
  // into that cell is a new action, whose undo gives the program's text.
  // Column is the column's ID. With nothing to undo or redo there is nothing
  // to note (a program filling its cells pays nothing for it).
  void ProgramWrote(int Column, int Row) {
    if (FQuiet) return;
    if (FMergeOpen && FMerge.Column == Column && FMerge.Row == Row) EndMerging();
    if (!FUndo.empty() || !FRedo.empty()) NoteProgramWrite(Column, Row);
  }
  bool ProgramWroteSince(int Column, int Row, std::uint64_t Stamp) const;
  // The user's change of the rows moves the cells the program wrote with
  // them: an empty row inserted at Row (Delta 1), or row Row deleted (-1),
  // whose marks go with it (RecordProgramWrite keeps them for its return).
  void RowsMoved(int Row, int Delta);
  // A cell about to go with its row: what the program wrote into it is
  // recorded, so that the mark comes back with the row (RestoreProgramWrite).
  void RecordProgramWrite(int Column, int Row);
  // The first Positions.size() rows were put in a new order (a sort, or its
  // undo): the cells the program wrote go with their rows, row R to
  // Positions[R].
  void RowsReordered(const std::vector<int>& Positions);
  void RestoreProgramWrite(int Column, int Row, std::uint64_t When);

  std::size_t Bytes() const { return FBytes; }
  std::size_t MemoryLimit() const { return FMemoryLimit; }
  std::size_t ProgramWritesLimit() const { return FProgramWritesLimit; }
  // The entries on each side, for a look at the history from outside.
  std::size_t UndoCount() const { return FUndo.size(); }
  std::size_t RedoCount() const { return FRedo.size(); }

private:
  void Settle() { FQuiet = !Recording() && !FMergeOpen && FUndo.empty() && FRedo.empty(); }
  void NoteProgramWrite(int Column, int Row);
  TUndoEntry TakeSettled(std::deque<TUndoEntry>& Side) {
    TUndoEntry Entry = Take(Side);
    Settle();
    return Entry;
  }
  TUndoEntry Take(std::deque<TUndoEntry>& Side);
  void Push(std::deque<TUndoEntry>& Side, TUndoEntry Entry);
  void Trim();
  void ForgetStaleProgramWrites();

  std::deque<TUndoEntry> FUndo;  // oldest first
  std::deque<TUndoEntry> FRedo;  // the next to redo last
  std::size_t FBytes = 0;
  int FLimit = 0;
  std::size_t FMemoryLimit;
  std::size_t FProgramWritesLimit;
  unsigned FClears = 0;
  std::uint64_t FClock = 0;  // stamps the entries and the program's writes in the order they came
  std::unordered_map<std::uint64_t, std::uint64_t> FProgramWrites;  // cell (column ID, row) -> when

  // The action being recorded: a new entry, or the last undo entry it joins.
  int FDepth = 0;
  bool FAborted = false;
  TUndoEntry FOpen;
  bool FJoined = false;
  TUndoMerge FMerge;
  bool FMergeOpen = false;
  bool FReplaying = false;
  bool FToRedo = false;
  bool FQuiet = true;
};

// An action of the user from here to the end of the scope, however the
// scope is left (a handler may throw: what was done so far is recorded).
class TUndoAction {
public:
  TUndoAction(TUndoHistory& History, const TUndoPlace& Place, TUndoMerge Merge = {}) : FHistory(History) {
    History.Begin(Place, Merge);
  }
  ~TUndoAction() { FHistory.End(); }
  TUndoAction(const TUndoAction&) = delete;
  TUndoAction& operator=(const TUndoAction&) = delete;

private:
  TUndoHistory& FHistory;
};
