// The journal of a transaction's writes.
#include "WriteJournal.h"

#include <algorithm>

void TWriteJournal::Start(std::size_t Limit) {
  FEntries.clear();
  FEntries.shrink_to_fit();
  FLimit = Limit;
  FOverflowed = false;
  // Inverted bounds let the first Record set all four through min and max; a last row of -1 is
  // also what Empty tests.
  FFirstRow = FFirstCol = INT_MAX;
  FLastRow = FLastCol = -1;
}

void TWriteJournal::Record(int Row, int Col, const std::string& Before) {
  FFirstRow = std::min(FFirstRow, Row);
  FFirstCol = std::min(FFirstCol, Col);
  FLastRow = std::max(FLastRow, Row);
  FLastCol = std::max(FLastCol, Col);
  if (FOverflowed) return;
  if (FEntries.size() < FLimit) {
    // A cell written twice gets two entries, so restoring must run backwards to end on the oldest
    // text.
    FEntries.push_back({Row, Col, Before});
    return;
  }
  FOverflowed = true;
  FEntries.clear();
  FEntries.shrink_to_fit();
}
