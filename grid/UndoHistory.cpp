// The undo history's two sides, the action being recorded, and the limits
// in actions and in memory.
#include "UndoHistory.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ScopedChange.h"

namespace {
std::uint64_t CellKey(int Col, int Row) { return std::uint64_t(std::uint32_t(Col)) << 32 | std::uint32_t(Row); }
int RowOf(std::uint64_t Key) { return int(std::uint32_t(Key)); }
int ColOf(std::uint64_t Key) { return int(std::uint32_t(Key >> 32)); }
}  // namespace

void TUndoHistory::SetLimit(int Value) {
  FLimit = std::max(0, Value);
  if (FLimit == 0)
    Clear();
  else
    Trim();
  Settle();
}

void TUndoHistory::Begin(const TUndoPlace& Place, TUndoMerge Merge) {
  if (FDepth++ > 0) return;
  FAborted = false;
  const bool Join = Merge.Kind != TUndoMerge::Alone && FMergeOpen && Merge == FMerge && !FUndo.empty();
  FMerge = Merge;
  FMergeOpen = false;
  FJoined = Join;
  FOpen = Join ? Take(FUndo) : TUndoEntry();
  if (!Join) FOpen.Place = Place;
  Settle();
}

// An action that joined the last entry puts it back; a new one that changed
// something goes on top and the redo side is forgotten (what it would redo
// no longer follows). What a replay recorded goes onto the other side, even
// when it changed nothing (the program wrote every cell since): each undo
// stays one redo, so the keys step through the user's actions in turn.
void TUndoHistory::End() {
  if (FDepth == 0 || --FDepth > 0) return;
  const TAtScopeEnd Settled([this] { Settle(); });
  const bool Replay = std::exchange(FReplaying, false);
  TUndoEntry Entry = std::exchange(FOpen, {});
  if (FAborted || FLimit <= 0) return;
  Entry.ReleaseSpareRoom();
  if (Replay) {
    Push(FToRedo ? FRedo : FUndo, std::move(Entry));
    return;
  }
  if (Entry.Empty()) return;
  if (!FJoined) {
    for (const TUndoEntry& E : FRedo) FBytes -= E.Bytes();
    FRedo.clear();
  }
  Push(FUndo, std::move(Entry));
  FMergeOpen = FMerge.Kind != TUndoMerge::Alone;
}

void TUndoHistory::Clear() {
  FUndo.clear();
  FRedo.clear();
  FBytes = 0;
  FOpen = {};
  FAborted = FDepth > 0;
  FReplaying = false;
  FMergeOpen = false;
  FProgramWrites.clear();
  ++FClears;
  Settle();
}

void TUndoHistory::NoteProgramWrite(int Column, int Row) {
  FProgramWrites[CellKey(Column, Row)] = ++FClock;
  if (FProgramWrites.size() <= FProgramWritesLimit) return;
  ForgetStaleProgramWrites();
  if (FProgramWrites.size() > FProgramWritesLimit) Clear();
}

bool TUndoHistory::ProgramWroteSince(int Column, int Row, std::uint64_t Stamp) const {
  const auto Found = FProgramWrites.find(CellKey(Column, Row));
  return Found != FProgramWrites.end() && Found->second > Stamp;
}

void TUndoHistory::RowsMoved(int Row, int Delta) {
  if (FProgramWrites.empty()) return;
  std::unordered_map<std::uint64_t, std::uint64_t> Moved;
  for (const auto& [Key, When] : FProgramWrites) {
    const int R = RowOf(Key);
    if (R < Row)
      Moved.emplace(Key, When);
    else if (Delta > 0)
      Moved.emplace(CellKey(ColOf(Key), R + 1), When);
    else if (R > Row)
      Moved.emplace(CellKey(ColOf(Key), R - 1), When);  // the deleted row's cells are gone
  }
  FProgramWrites = std::move(Moved);
}

void TUndoHistory::RowsReordered(const std::vector<int>& Positions) {
  if (FProgramWrites.empty()) return;
  std::unordered_map<std::uint64_t, std::uint64_t> Moved;
  Moved.reserve(FProgramWrites.size());
  for (const auto& [Key, When] : FProgramWrites) {
    const int R = RowOf(Key);
    Moved.emplace(R >= 0 && std::size_t(R) < Positions.size() ? CellKey(ColOf(Key), Positions[std::size_t(R)]) : Key, When);
  }
  FProgramWrites = std::move(Moved);
}

void TUndoHistory::RecordProgramWrite(int Column, int Row) {
  if (!Recording() || FProgramWrites.empty()) return;
  const auto Found = FProgramWrites.find(CellKey(Column, Row));
  if (Found != FProgramWrites.end()) FOpen.AddProgramWrite(Column, Row, Found->second);
}

void TUndoHistory::RestoreProgramWrite(int Column, int Row, std::uint64_t When) {
  std::uint64_t& Mark = FProgramWrites[CellKey(Column, Row)];
  Mark = std::max(Mark, When);
}

// A write older than every entry outranks none of them.
void TUndoHistory::ForgetStaleProgramWrites() {
  if (FUndo.empty() && FRedo.empty()) {
    FProgramWrites.clear();
    return;
  }
  std::uint64_t Oldest = UINT64_MAX;
  if (!FUndo.empty()) Oldest = FUndo.front().Stamp;
  if (!FRedo.empty()) Oldest = std::min(Oldest, FRedo.front().Stamp);
  std::erase_if(FProgramWrites, [Oldest](const auto& Write) { return Write.second < Oldest; });
}

void TUndoHistory::BeginReplay(const TUndoPlace& Place, bool ToRedo) {
  FMergeOpen = false;
  Begin(Place);
  FReplaying = true;
  FToRedo = ToRedo;
}

void TUndoHistory::EndReplay() { End(); }

TUndoEntry TUndoHistory::Take(std::deque<TUndoEntry>& Side) {
  if (Side.empty()) return {};
  TUndoEntry E = std::move(Side.back());
  Side.pop_back();
  FBytes -= E.Bytes();
  return E;
}

void TUndoHistory::Push(std::deque<TUndoEntry>& Side, TUndoEntry Entry) {
  FBytes += Entry.Bytes();
  Entry.Stamp = ++FClock;
  Side.push_back(std::move(Entry));
  Trim();
}

// The oldest actions go first, by count and then by memory; of the redo
// side the farthest go, once no older undo is left to drop.
void TUndoHistory::Trim() {
  auto DropOldest = [this](std::deque<TUndoEntry>& Side) {
    FBytes -= Side.front().Bytes();
    Side.pop_front();
  };
  while (FUndo.size() > std::size_t(FLimit)) DropOldest(FUndo);
  while (FRedo.size() > std::size_t(FLimit)) DropOldest(FRedo);
  while (FBytes > FMemoryLimit && FUndo.size() > 1) DropOldest(FUndo);
  while (FBytes > FMemoryLimit && FRedo.size() > 1) DropOldest(FRedo);  // the latest of each side stays
}
