// What an open transaction's writes replaced in the cache, to put back when
// it is rolled back, and the range of cells it wrote. It keeps at most as
// many texts as the cache holds cells: past that it keeps the range alone,
// and a rollback empties the cache rather than restoring it.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

struct TJournalEntry {
  int Row;
  int Col;
  std::string Text;  // the cell's text before the transaction wrote it
};

class TWriteJournal {
public:
  void Start(std::size_t Limit);
  void Record(int Row, int Col, const std::string& Before);
  void Clear() { Start(FLimit); }

  bool Empty() const { return FLastRow < 0; }
  bool Overflowed() const { return FOverflowed; }
  const std::vector<TJournalEntry>& Entries() const { return FEntries; }
  int FirstRow() const { return FFirstRow; }
  int FirstCol() const { return FFirstCol; }
  int LastRow() const { return FLastRow; }
  int LastCol() const { return FLastCol; }

private:
  std::vector<TJournalEntry> FEntries;
  std::size_t FLimit = 0;
  bool FOverflowed = false;
  int FFirstRow = INT_MAX, FFirstCol = INT_MAX, FLastRow = -1, FLastCol = -1;
};
