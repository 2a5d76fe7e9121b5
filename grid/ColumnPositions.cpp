// Prefix sums of the visible column widths, rebuilt lazily.
#include "ColumnPositions.h"

#include <algorithm>
#include <climits>

#include "IntRange.h"
#include "SmartColumns.h"

void TColumnPositions::Rebuild() const {
  const int N = FColumns ? FColumns->Count() : 0;
  FLeft.assign(std::size_t(N) + 1, 0);
  FRunningMax.assign(std::size_t(N) + 1, 0);
  std::int64_t X = 0;
  std::int64_t Max = 0;
  FMonotonic = true;
  for (int I = 0; I < N; ++I) {
    FLeft[std::size_t(I)] = X;
    Max = std::max(Max, X);
    FRunningMax[std::size_t(I)] = Max;
    const TvxSmartColumn* C = FColumns->Items(I);
    if (!C->Visible()) continue;
    X += C->Width();
    if (C->Width() < 0) FMonotonic = false;
  }
  FLeft[std::size_t(N)] = X;
  FRunningMax[std::size_t(N)] = std::max(Max, X);
  FStale = false;
}

int TColumnPositions::Left(int Index) const {
  if (Index <= 0) return 0;
  if (FStale) Rebuild();
  const int N = int(FLeft.size()) - 1;
  return Saturate(FLeft[std::size_t(std::min(Index, N))]);
}

bool TColumnPositions::Monotonic() const {
  if (FStale) Rebuild();
  return FMonotonic;
}

// Widths can be negative (the fitting pass has no lower bound), so the left
// edges need not grow; their running maximum does, and the first index whose
// running maximum reaches X is also the first whose own left edge does.
int TColumnPositions::FirstLeftAtOrAfter(int X, int Limit) const {
  if (FStale) Rebuild();
  const int N = int(FLeft.size()) - 1;
  Limit = std::clamp(Limit, 0, N + 1);
  auto End = FRunningMax.begin() + Limit;
  auto It = std::lower_bound(FRunningMax.begin(), End, std::int64_t(X));
  return int(It - FRunningMax.begin());
}
