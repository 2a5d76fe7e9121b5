// Left edges of the columns in content pixels, as prefix sums over the
// visible columns' widths, rebuilt on demand after any change of widths,
// visibility or the set of columns. Answers ColumnLeft in O(1) and the
// column under a content x by binary search. Beside them the visible
// columns' own numbering (what assistive technology counts, hidden columns
// left out), rebuilt on demand after a change of visibility or of the set of
// columns, but not of widths; each lookup is O(1). It reads the columns
// through a small source, so that geometry can be worked out without a grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What the positions need of one column.
struct TColumnExtent {
  int Width = 0;
  bool Visible = true;
  bool CanResize = true;  // a plain flag: read afresh, never kept
};

class TColumnSource {
public:
  virtual int ColumnCount() const = 0;
  virtual TColumnExtent ColumnExtent(int Index) const = 0;

protected:
  ~TColumnSource() = default;
};

class TColumnPositions {
public:
  explicit TColumnPositions(const TColumnSource* Source) : FSource(Source) {}

  // Anything changed: everything is worked out again when next asked.
  void Invalidate() {
    FStale = true;
    FTotalValid = false;
    FNumberingStale = true;
  }
  // One column's width changed: the left edges are worked out again when
  // next asked, but the total follows at once, so that a layout after each
  // of many width changes costs nothing per column.
  void WidthChanged(bool Visible, int OldWidth, int NewWidth);

  int Count() const;
  bool Visible(int Index) const;
  bool CanResize(int Index) const;

  // Content x of the left edge of column Index: the sum of the visible widths
  // of columns 0 .. Index-1; 0 for Index <= 0, the total for Index >= count.
  // Left saturates to the int range; WideLeft does not.
  int Left(int Index) const;
  std::int64_t WideLeft(int Index) const;

  // The first index i in 0 .. Limit-1 with Left(i) >= X, or Limit when there
  // is none: the step of the hit tests' walk over the columns.
  int FirstLeftAtOrAfter(std::int64_t X, int Limit) const;

  // True while no visible width is negative, so the left edges never fall.
  bool Monotonic() const;

  // The visible columns numbered 0 .. VisibleCount()-1 in their order.
  int VisibleCount() const;
  // The number of column Index among the visible ones; -1 when it is hidden
  // or out of range. Inline: asked for every cell written while assistive
  // technology listens.
  int VisibleNumberOf(int Index) const {
    FreshNumbering();
    if (Index < 0 || std::size_t(Index) + 1 >= FVisibleBefore.size()) return -1;
    const int Before = FVisibleBefore[std::size_t(Index)];
    return FVisibleBefore[std::size_t(Index) + 1] > Before ? Before : -1;  // visible when the count steps up past it
  }
  // The column whose visible number is N; -1 when there is none.
  int ColumnOfVisibleNumber(int N) const;
  // How many of columns 0 .. Index-1 are visible: 0 for Index <= 0,
  // VisibleCount() for Index >= count.
  int VisibleBefore(int Index) const;

private:
  void Rebuild() const;
  void Fresh() const {
    if (FStale) Rebuild();
  }
  void RebuildNumbering() const;
  void FreshNumbering() const {
    if (FNumberingStale) RebuildNumbering();
  }

  const TColumnSource* FSource;
  mutable bool FStale = true;
  mutable bool FMonotonic = true;
  mutable std::vector<std::int64_t> FLeft;        // FLeft[i] = left edge of column i; FLeft[n] = total
  mutable std::vector<std::int64_t> FRunningMax;  // max of FLeft[0..i]: monotonic even with negative widths
  mutable std::vector<TColumnExtent> FExtents;
  mutable bool FTotalValid = false;
  mutable std::int64_t FTotal = 0;     // the visible widths' sum
  mutable int FNegative = 0;           // visible columns of negative width
  mutable bool FNumberingStale = true;
  mutable std::vector<int> FVisibleBefore;   // FVisibleBefore[i] = visible columns among 0 .. i-1; [n] = all
  mutable std::vector<int> FVisibleColumns;  // the visible columns' indexes, ascending
};
