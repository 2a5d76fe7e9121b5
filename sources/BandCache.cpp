// The band cache: look-up with recency, and eviction by count and bytes.
#include "BandCache.h"

namespace {

// A text's share of memory: its characters where they do not fit inside
// the string itself, and the string.
qint64 TextBytes(const std::string& S) {
  const qint64 Heap = S.size() > 15 ? qint64(S.capacity()) + 1 : 0;
  return qint64(sizeof(std::string)) + Heap;
}

qint64 BandBytes(const TBand& B) {
  qint64 N = qint64(sizeof(TBand));
  for (const std::string& S : B.Cells) N += TextBytes(S);
  N += qint64(B.Keys.size() + 1) * qint64(sizeof(QVariantList) + sizeof(QVariant));
  return N;
}

}  // namespace

void TBandCache::SetLimits(int Bands, qint64 Bytes) {
  FMaxBands = Bands;
  FMaxBytes = Bytes;
  Clear();
}

TBand* TBandCache::Find(int Band) {
  auto It = FBands.find(Band);
  if (It == FBands.end()) return nullptr;
  FUse.splice(FUse.begin(), FUse, It->second.Use);
  return &It->second.Rows;
}

const TBand* TBandCache::Peek(int Band) const {
  auto It = FBands.find(Band);
  return It == FBands.end() ? nullptr : &It->second.Rows;
}

TBand& TBandCache::Insert(int Band, TBand&& Rows) {
  if (auto Old = FBands.find(Band); Old != FBands.end()) Erase(Old);
  FUse.push_front(Band);
  TEntry& E = FBands[Band];
  E.Rows = std::move(Rows);
  E.Bytes = BandBytes(E.Rows);
  E.Use = FUse.begin();
  FBytes += E.Bytes;
  Evict();
  return E.Rows;
}

void TBandCache::SetCell(int Band, std::size_t Index, std::string Text) {
  auto It = FBands.find(Band);
  if (It == FBands.end() || Index >= It->second.Rows.Cells.size()) return;
  std::string& Cell = It->second.Rows.Cells[Index];
  const qint64 Change = TextBytes(Text) - TextBytes(Cell);
  Cell = std::move(Text);
  It->second.Bytes += Change;
  FBytes += Change;
}

void TBandCache::DropFrom(int Band) {
  for (auto It = FBands.begin(); It != FBands.end();) {
    auto Next = std::next(It);
    if (It->first >= Band) Erase(It);
    It = Next;
  }
  if (auto Before = FBands.find(Band - 1); Before != FBands.end()) Before->second.Rows.NextKey.clear();
}

void TBandCache::Clear() {
  FBands.clear();
  FUse.clear();
  FBytes = 0;
}

std::vector<int> TBandCache::Recency() const { return {FUse.begin(), FUse.end()}; }

// The band just stored is at the front of the use list: it is never the
// oldest while another remains.
void TBandCache::Evict() {
  while (FBands.size() > 1 && (int(FBands.size()) > FMaxBands || FBytes > FMaxBytes)) Erase(FBands.find(FUse.back()));
}

void TBandCache::Erase(std::unordered_map<int, TEntry>::iterator It) {
  FBytes -= It->second.Bytes;
  FUse.erase(It->second.Use);
  FBands.erase(It);
}
