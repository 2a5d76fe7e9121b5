// Left edges of the columns in content pixels, as prefix sums over the
// visible columns' widths, rebuilt on demand after any change of widths,
// visibility or the set of columns. Answers ColumnLeft in O(1) and the
// column under a content x by binary search.
#pragma once

#include <cstdint>
#include <vector>

class TvxSmartColumns;

class TColumnPositions {
public:
  explicit TColumnPositions(const TvxSmartColumns* Columns) : FColumns(Columns) {}

  void Invalidate() { FStale = true; }

  // Content x of the left edge of column Index: the sum of the visible widths
  // of columns 0 .. Index-1; 0 for Index <= 0, the total for Index >= count.
  int Left(int Index) const;

  // The first index i in 0 .. Limit-1 with Left(i) >= X, or Limit when there
  // is none: the step of the hit tests' walk over the columns.
  int FirstLeftAtOrAfter(int X, int Limit) const;

  // True while no visible width is negative, so the left edges never fall.
  bool Monotonic() const;

private:
  void Rebuild() const;

  const TvxSmartColumns* FColumns;
  mutable bool FStale = true;
  mutable bool FMonotonic = true;
  mutable std::vector<std::int64_t> FLeft;        // FLeft[i] = left edge of column i; FLeft[n] = total
  mutable std::vector<std::int64_t> FRunningMax;  // max of FLeft[0..i]: monotonic even with negative widths
};
