// Prefix sums of the visible column widths and the visible columns'
// numbering, both rebuilt lazily.
#include "ColumnPositions.h"

#include <algorithm>

#include "IntRange.h"

void TColumnPositions::Rebuild() const {
  const int N = FSource ? FSource->ColumnCount() : 0;
  FLeft.assign(std::size_t(N) + 1, 0);
  FRunningMax.assign(std::size_t(N) + 1, 0);
  FExtents.resize(std::size_t(N));
  TWide X = 0;
  TWide Max = 0;
  FMonotonic = true;
  FNegative = 0;
  for (int I = 0; I < N; ++I) {
    FLeft[std::size_t(I)] = X;
    Max = std::max(Max, X);
    FRunningMax[std::size_t(I)] = Max;
    const TColumnExtent E = FSource->ColumnExtent(I);
    FExtents[std::size_t(I)] = E;
    if (!E.Visible) continue;
    X += E.Width;
    if (E.Width < 0) {
      FMonotonic = false;
      ++FNegative;
    }
  }
  FLeft[std::size_t(N)] = X;
  FRunningMax[std::size_t(N)] = std::max(Max, X);
  FStale = false;
  FTotal = X;
  FTotalValid = true;
}

void TColumnPositions::WidthChanged(bool Visible, int OldWidth, int NewWidth) {
  if (!Visible) return;  // a hidden column moves no edge
  FStale = true;
  if (!FTotalValid) return;
  FTotal += TWide(NewWidth) - OldWidth;
  FNegative += (NewWidth < 0) - (OldWidth < 0);
}

int TColumnPositions::Count() const { return FSource ? FSource->ColumnCount() : 0; }

bool TColumnPositions::Visible(int Index) const {
  return FSource && Index >= 0 && Index < FSource->ColumnCount() && FSource->ColumnExtent(Index).Visible;
}

// Read from the column each time: it is a plain flag that reports no change.
bool TColumnPositions::CanResize(int Index) const {
  return FSource && Index >= 0 && Index < FSource->ColumnCount() && FSource->ColumnExtent(Index).CanResize;
}

TWide TColumnPositions::WideLeft(int Index) const {
  if (Index <= 0) return 0;
  if (FTotalValid && Index >= Count()) return FTotal;
  Fresh();
  const int N = int(FLeft.size()) - 1;
  return FLeft[std::size_t(std::min(Index, N))];
}

int TColumnPositions::Left(int Index) const { return Saturate(WideLeft(Index)); }

bool TColumnPositions::Monotonic() const {
  if (FTotalValid) return FNegative == 0;
  Fresh();
  return FMonotonic;
}

// Widths can be negative (the fitting pass has no lower bound), so the left
// edges need not grow; their running maximum does, and the first index whose
// running maximum reaches X is also the first whose own left edge does.
int TColumnPositions::FirstLeftAtOrAfter(TWide X, int Limit) const {
  Fresh();
  const int N = int(FLeft.size()) - 1;
  Limit = std::clamp(Limit, 0, N + 1);
  auto End = FRunningMax.begin() + Limit;
  auto It = std::lower_bound(FRunningMax.begin(), End, X);
  return int(It - FRunningMax.begin());
}

void TColumnPositions::RebuildNumbering() const {
  const int N = FSource ? FSource->ColumnCount() : 0;
  FVisibleBefore.resize(std::size_t(N) + 1);
  FVisibleColumns.clear();
  for (int I = 0; I < N; ++I) {
    FVisibleBefore[std::size_t(I)] = int(FVisibleColumns.size());
    if (FSource->ColumnExtent(I).Visible) FVisibleColumns.push_back(I);
  }
  FVisibleBefore[std::size_t(N)] = int(FVisibleColumns.size());
  FNumberingStale = false;
}

int TColumnPositions::VisibleCount() const {
  FreshNumbering();
  return int(FVisibleColumns.size());
}

int TColumnPositions::VisibleBefore(int Index) const {
  FreshNumbering();
  const int N = int(FVisibleBefore.size()) - 1;
  return FVisibleBefore[std::size_t(std::clamp(Index, 0, N))];
}

int TColumnPositions::ColumnOfVisibleNumber(int N) const {
  FreshNumbering();
  return N >= 0 && N < int(FVisibleColumns.size()) ? FVisibleColumns[std::size_t(N)] : -1;
}
