// The rows a table source holds: bands of consecutive rows, at most so many
// bands and so many bytes of text, the band used longest ago evicted first.
#pragma once

#include <QVariant>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

// Rows Start .. Start + Rows - 1 of the source: their texts row by row and,
// where rows are found by key, each row's key and the key of the row after
// the band (empty at the table's end).
struct TBand {
  int Rows = 0;
  std::vector<std::string> Cells;  // Rows x the source's columns
  std::vector<QVariantList> Keys;
  QVariantList NextKey;
};

class TBandCache {
public:
  void SetLimits(int Bands, qint64 Bytes);

  // The band, marked as used last; null when it is not cached.
  TBand* Find(int Band);
  const TBand* Peek(int Band) const;
  // Stores a band (replacing one of the same index) as used last, then
  // evicts the least recently used beyond the limits, never this one.
  TBand& Insert(int Band, TBand&& Rows);
  // Replaces one cached text, keeping the byte count.
  void SetCell(int Band, std::size_t Index, std::string Text);
  // Rows moved from band Band on: that band and every later one go, and the
  // band before forgets the key of the row after it.
  void DropFrom(int Band);
  void Clear();

  std::vector<int> Recency() const;  // the band used last first
  qint64 Bytes() const { return FBytes; }
  template <class F>
  void ForEach(F&& Visit) const {
    for (const auto& [Index, Entry] : FBands) Visit(Index, Entry.Rows);
  }

private:
  struct TEntry {
    TBand Rows;
    qint64 Bytes = 0;
    std::list<int>::iterator Use;
  };
  void Evict();
  void Erase(std::unordered_map<int, TEntry>::iterator It);

  std::unordered_map<int, TEntry> FBands;
  std::list<int> FUse;  // front: used last
  int FMaxBands = 64;
  qint64 FMaxBytes = 32 << 20;
  qint64 FBytes = 0;
};
