// The ladder of keys: learning rungs apart, finding the nearest, and moving
// them with inserted and removed rows.
#include "KeyLadder.h"

#include <vector>

void TKeyLadder::Learn(qint64 Row, const QVariantList& Key) {
  const qint64 Near = FStride / 2;
  // At the default stride Near is 8192, so a key for row 20000 is dropped when a rung lies
  // anywhere from 11808 to 28192.
  auto It = FRungs.lower_bound(Row - Near);
  if (It != FRungs.end() && It->first <= Row + Near) return;
  FRungs.emplace(Row, Key);
}

std::optional<TRung> TKeyLadder::AtOrBefore(qint64 Row) const {
  auto It = FRungs.upper_bound(Row);
  if (It == FRungs.begin()) return std::nullopt;
  --It;
  return TRung{It->first, It->second};
}

std::optional<TRung> TKeyLadder::After(qint64 Row) const {
  auto It = FRungs.upper_bound(Row);
  if (It == FRungs.end()) return std::nullopt;
  return TRung{It->first, It->second};
}

void TKeyLadder::Shift(qint64 Row, int Rows) {
  // The removed row's own rung goes first, or the loop would carry its key to Row - 1.
  if (Rows < 0) FRungs.erase(Row);
  std::vector<std::pair<qint64, QVariantList>> Moved;
  // Map keys cannot change in place, so rungs are taken out and put back at their new rows.
  for (auto It = FRungs.lower_bound(Row); It != FRungs.end();) {
    Moved.emplace_back(It->first + Rows, std::move(It->second));
    It = FRungs.erase(It);
  }
  for (auto& [R, Key] : Moved) FRungs.emplace(R, std::move(Key));
}
