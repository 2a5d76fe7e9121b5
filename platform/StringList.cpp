// TStringList's storage: chunks of stored lines and runs of empty lines that
// take no memory. Every operation finds its chunk by binary search and moves
// at most one chunk's lines, plus the start indices of the chunks after it.
#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

#include "Classes.h"

namespace {

// A line written into a run of empty lines joins the stored chunk next to it
// when fewer than this many empty lines lie between (they become stored empty
// strings); a chunk of its own would cost about as much as those lines.
constexpr int JoinDistance = 4;

const std::string& EmptyLine() {
  static const std::string Empty;
  return Empty;
}

// Room for Extra more lines; capacity grows by doubling up to a full chunk, so
// a filled chunk costs one string per line.
void MakeRoom(std::vector<std::string>& Lines, std::size_t Extra) {
  const std::size_t Needed = Lines.size() + Extra;
  if (Needed <= Lines.capacity()) return;
  Lines.reserve(std::max(Needed, std::min<std::size_t>(TStringList::ChunkLines, 2 * Lines.capacity())));
}

}  // namespace

// The chunk after the last one found is the next walk's; a jump searches.
std::size_t TStringList::FindChunk(int Index) const {
  auto Holds = [&](std::size_t I) {
    return I < FChunks.size() && FChunks[I].Start <= Index && Index - FChunks[I].Start < FChunks[I].Count;
  };
  if (Holds(FLastChunk + 1)) return ++FLastChunk;
  const auto After = std::upper_bound(FChunks.begin(), FChunks.end(), Index,
                                      [](int I, const TChunk& C) { return I < C.Start; });
  FLastChunk = std::size_t(After - FChunks.begin()) - 1;
  return FLastChunk;
}

void TStringList::ShiftStarts(std::size_t FromChunk, int By) {
  for (std::size_t I = FromChunk; I < FChunks.size(); ++I) FChunks[I].Start += By;
}

const std::string& TStringList::Get(int Index) const {
  CheckIndex(Index);
  const TChunk& C = FChunks[ChunkOf(Index)];
  return C.Stored() ? C.Lines[std::size_t(Index - C.Start)] : EmptyLine();
}

void TStringList::Put(int Index, const std::string& S) {
  CheckIndex(Index);
  const std::size_t I = ChunkOf(Index);
  TChunk& C = FChunks[I];
  if (C.Stored()) {
    C.Lines[std::size_t(Index - C.Start)] = S;
  } else if (!S.empty()) {
    std::string Value = S;  // S may be one of our lines, which storing may move
    StoreLine(I, Index) = std::move(Value);
  }
  Changed();
}

bool TStringList::ReplaceFound(int Index, const std::string& S, std::string* Replaced) {
  CheckIndex(Index);
  const std::size_t I = ChunkOf(Index);
  TChunk& C = FChunks[I];
  if (C.Stored()) return ReplaceLine(C.Lines[std::size_t(Index - C.Start)], S, Replaced);
  if (S.empty()) return false;
  if (Replaced) Replaced->clear();
  std::string Value = S;  // S may be one of our lines, which storing may move
  StoreLine(I, Index) = std::move(Value);
  Changed();
  return true;
}

void TStringList::AppendGrowing(const std::string& S) {
  if (S.empty() || FChunks.empty() || !FChunks.back().Stored() || FChunks.back().Count == ChunkLines) {
    Insert(FCount, S);
    return;
  }
  TChunk& Last = FChunks.back();
  Last.Lines.push_back(S);
  ++Last.Count;
  ++FCount;
  Changed();
}

int TStringList::NextStoredLine(int From) const {
  if (From < 0) From = 0;
  if (From >= FCount) return FCount;
  for (std::size_t I = ChunkOf(From); I < FChunks.size(); ++I)
    if (FChunks[I].Stored()) return std::max(From, FChunks[I].Start);
  return FCount;
}

int TStringList::PrevStoredLine(int From) const {
  if (From >= FCount) From = FCount - 1;
  if (From < 0) return -1;
  for (std::size_t I = ChunkOf(From) + 1; I-- > 0;)
    if (FChunks[I].Stored()) return std::min(From, FChunks[I].Start + FChunks[I].Count - 1);
  return -1;
}

void TStringList::Insert(int Index, const std::string& S) {
  if (Index < 0 || Index > FCount) ListIndexError(Index);
  if (FCount == INT_MAX) throw EListError("List capacity (" + std::to_string(INT_MAX) + ") exceeded");
  std::string Value = S;
  InsertEmptyLine(Index);
  if (!Value.empty()) {
    const std::size_t I = ChunkOf(Index);
    TChunk& C = FChunks[I];
    std::string& Line = C.Stored() ? C.Lines[std::size_t(Index - C.Start)] : StoreLine(I, Index);
    Line = std::move(Value);
  }
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  const std::size_t I = ChunkOf(Index);
  TChunk& C = FChunks[I];
  if (C.Stored()) C.Lines.erase(C.Lines.begin() + (Index - C.Start));
  --C.Count;
  --FCount;
  ShiftStarts(I + 1, -1);
  if (C.Count == 0) RemoveChunk(I);
  Changed();
}

void TStringList::Clear() {
  if (FCount == 0) return;
  FChunks.clear();
  FCount = 0;
  Changed();
}

void TStringList::PadTo(int NewCount) {
  if (NewCount <= FCount) return;
  PadLines(NewCount);
  Changed();
}

void TStringList::PadLines(int NewCount) {
  if (NewCount <= FCount) return;
  const int Added = NewCount - FCount;
  if (!FChunks.empty() && !FChunks.back().Stored())
    FChunks.back().Count += Added;
  else
    FChunks.push_back(TChunk{FCount, Added, {}});
  FCount = NewCount;
}

// One line at the end, of Coming more: a new stored chunk has room for as
// many of them as it can hold.
void TStringList::AppendLine(const std::string& S, int Coming) {
  if (S.empty()) {
    PadLines(FCount + 1);
    return;
  }
  if (FChunks.empty() || !FChunks.back().Stored() || FChunks.back().Count == ChunkLines) {
    FChunks.push_back(TChunk{FCount, 0, {}});
    FChunks.back().Lines.reserve(std::size_t(std::min(Coming, ChunkLines)));
  }
  TChunk& Last = FChunks.back();
  Last.Lines.push_back(S);
  ++Last.Count;
  ++FCount;
}

void TStringList::Assign(const TPersistent* Source) {
  const auto* Other = dynamic_cast<const TStringList*>(Source);
  if (!Other) {
    TStrings::Assign(Source);
    return;
  }
  if (Other == this) return;
  const bool Changes = FCount > 0 || Other->FCount > 0;
  std::vector<TChunk> Copy = Other->FChunks;
  FChunks.swap(Copy);
  FCount = Other->FCount;
  if (Changes) Changed();
}

// Line Index lies in the empty chunk I; it gets storage, in the stored chunk
// before or after when that is near and has room, else in a chunk of its own
// between what is left of the empty run. Returns the (empty) stored line.
std::string& TStringList::StoreLine(std::size_t I, int Index) {
  TChunk& Empty = FChunks[I];
  const int Before = Index - Empty.Start;
  const int After = Empty.Start + Empty.Count - 1 - Index;
  if (I > 0 && Before < JoinDistance && FChunks[I - 1].Count + Before + 1 <= ChunkLines) {
    TChunk& Prev = FChunks[I - 1];
    const int Take = Before + 1;
    MakeRoom(Prev.Lines, std::size_t(Take));
    Prev.Lines.resize(Prev.Lines.size() + std::size_t(Take));
    Prev.Count += Take;
    Empty.Start += Take;
    Empty.Count -= Take;
    if (Empty.Count == 0) FChunks.erase(FChunks.begin() + std::ptrdiff_t(I));
    return FChunks[I - 1].Lines.back();
  }
  if (I + 1 < FChunks.size() && After < JoinDistance && FChunks[I + 1].Count + After + 1 <= ChunkLines) {
    TChunk& Next = FChunks[I + 1];
    const int Take = After + 1;
    MakeRoom(Next.Lines, std::size_t(Take));
    Next.Lines.insert(Next.Lines.begin(), std::size_t(Take), std::string());
    Next.Start -= Take;
    Next.Count += Take;
    Empty.Count -= Take;
    if (Empty.Count > 0) return FChunks[I + 1].Lines.front();
    FChunks.erase(FChunks.begin() + std::ptrdiff_t(I));
    return FChunks[I].Lines.front();
  }
  TChunk Line{Index, 1, std::vector<std::string>(1)};
  std::size_t At = I;
  if (Before > 0) {
    Empty.Count = Before;
    At = I + 1;
    FChunks.insert(FChunks.begin() + std::ptrdiff_t(At), std::move(Line));
  } else {
    Empty = std::move(Line);
  }
  if (After > 0) FChunks.insert(FChunks.begin() + std::ptrdiff_t(At + 1), TChunk{Index + 1, After, {}});
  return FChunks[At].Lines.front();
}

// The new line goes into an empty chunk where one is at hand (the one it
// falls in, or the one ending just before it), else into the stored chunk.
void TStringList::InsertEmptyLine(int Index) {
  if (FChunks.empty()) {
    FChunks.push_back(TChunk{0, 1, {}});
    FCount = 1;
    return;
  }
  std::size_t I = Index == FCount ? FChunks.size() - 1 : ChunkOf(Index);
  if (FChunks[I].Stored() && Index == FChunks[I].Start && I > 0 && !FChunks[I - 1].Stored()) --I;
  TChunk& C = FChunks[I];
  if (!C.Stored()) {
    ++C.Count;
  } else if (Index == FCount) {
    FChunks.push_back(TChunk{Index, 1, {}});
    ++FCount;
    return;
  } else {
    if (C.Count == ChunkLines) {
      SplitChunk(I);
      if (Index >= FChunks[I + 1].Start) ++I;
    }
    TChunk& Target = FChunks[I];
    MakeRoom(Target.Lines, 1);
    Target.Lines.insert(Target.Lines.begin() + (Index - Target.Start), std::string());
    ++Target.Count;
  }
  ShiftStarts(I + 1, 1);
  ++FCount;
}

// A full chunk becomes two halves.
void TStringList::SplitChunk(std::size_t I) {
  TChunk& C = FChunks[I];
  const int Half = C.Count / 2;
  TChunk Upper{C.Start + Half, C.Count - Half, {}};
  Upper.Lines.assign(std::make_move_iterator(C.Lines.begin() + Half), std::make_move_iterator(C.Lines.end()));
  C.Lines.erase(C.Lines.begin() + Half, C.Lines.end());
  C.Count = Half;
  FChunks.insert(FChunks.begin() + std::ptrdiff_t(I + 1), std::move(Upper));
}

// Removes an emptied chunk; empty chunks that become neighbours join.
void TStringList::RemoveChunk(std::size_t I) {
  FChunks.erase(FChunks.begin() + std::ptrdiff_t(I));
  if (I == 0 || I >= FChunks.size()) return;
  TChunk& Prev = FChunks[I - 1];
  if (Prev.Stored() || FChunks[I].Stored()) return;
  Prev.Count += FChunks[I].Count;
  FChunks.erase(FChunks.begin() + std::ptrdiff_t(I));
}

namespace {

// Runs of at least this many empty lines become an empty chunk when a list
// is rebuilt in a new order; shorter ones are stored as empty strings.
constexpr int EmptyRun = 64;

}  // namespace

// The lines to reorder are moved out, chunk by chunk, and the list is rebuilt
// from them in the new order: each text moves once and is never copied.
void TStringList::Reorder(const std::vector<int>& Order) {
  const int N = int(Order.size());
  if (N == 0) return;
  // The first N lines moved out (lines past Count are empty); the chunks from
  // line N on stay, the one that straddles it split there.
  std::vector<std::string> Old(static_cast<std::size_t>(N));
  std::vector<TChunk> Tail;
  for (TChunk& C : FChunks) {
    const int End = C.Start + C.Count;
    if (C.Start >= N) {
      Tail.push_back(std::move(C));
      continue;
    }
    const int Taken = std::min(End, N) - C.Start;
    if (C.Stored())
      std::move(C.Lines.begin(), C.Lines.begin() + Taken, Old.begin() + C.Start);
    if (End > N) {
      TChunk Rest{N, End - N, {}};
      if (C.Stored())
        Rest.Lines.assign(std::make_move_iterator(C.Lines.begin() + Taken), std::make_move_iterator(C.Lines.end()));
      Tail.push_back(std::move(Rest));
    }
  }
  auto New = [&](int I) -> std::string& { return Old[std::size_t(Order[std::size_t(I)])]; };
  // The list grows only as far as the last text moved past its end.
  int Count = std::min(N, FCount);
  for (int I = N; I-- > Count;)
    if (!New(I).empty()) {
      Count = I + 1;
      break;
    }
  // The empty lines from each line on, to tell long runs from short ones.
  std::vector<int> EmptyAhead(std::size_t(Count) + 1, 0);
  for (int I = Count; I-- > 0;) EmptyAhead[std::size_t(I)] = New(I).empty() ? EmptyAhead[std::size_t(I) + 1] + 1 : 0;
  std::vector<TChunk> Chunks;
  for (int I = 0; I < Count;) {
    if (EmptyAhead[std::size_t(I)] >= EmptyRun) {
      Chunks.push_back(TChunk{I, EmptyAhead[std::size_t(I)], {}});
      I += EmptyAhead[std::size_t(I)];
      continue;
    }
    TChunk Stored{I, 0, {}};
    Stored.Lines.reserve(std::size_t(std::min(ChunkLines, Count - I)));
    for (; I < Count && Stored.Count < ChunkLines && EmptyAhead[std::size_t(I)] < EmptyRun; ++I, ++Stored.Count)
      Stored.Lines.push_back(std::move(New(I)));
    Chunks.push_back(std::move(Stored));
  }
  for (TChunk& C : Tail) {
    if (!C.Stored() && !Chunks.empty() && !Chunks.back().Stored())
      Chunks.back().Count += C.Count;
    else
      Chunks.push_back(std::move(C));
  }
  FChunks = std::move(Chunks);
  FCount = std::max(FCount, Count);
  FLastChunk = 0;
  Changed();
}
