// The order of rows sorted by the texts of one column or more, as users read
// them and as spreadsheets sort:
//
// - A text that reads as a number (NumberText.h) sorts by its exact value,
//   "-3" before "2" before "10", and equal values ("5", "5.0", "+5") tie.
// - Every other text sorts by the locale's collation (Collation.h); texts
//   it holds equal tie.
// - Ascending puts the numbers before the texts; descending is its exact
//   reverse, texts from last to first and then numbers from largest to
//   smallest.
// - Empty cells ("" alone: a text of spaces is a text) come last in either
//   direction.
// - A further key orders the rows its earlier keys tie, in its own direction;
//   rows that tie on every key keep the order they had (the sort is stable).
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "Collation.h"
#include "NumberFormat.h"

// The locale texts are read in: its collation and how it writes numbers. An
// empty name is the default locale.
struct TSortLocale {
  explicit TSortLocale(std::string_view LocaleName = {})
      : Collator(LocaleName), Numbers(LocaleNumberFormat(LocaleName)) {}

  TCollator Collator;
  TNumberFormat Numbers;
};

// The text of a row of one column. It is called once for each row, from the
// first row to the last; the view it gives need last only until the next
// call.
using TRowText = std::function<std::string_view(int Row)>;

struct TSortKey {
  TRowText Text;  // none: every row reads as empty, so the key orders nothing
  bool Ascending = true;
};

// The sorted order of rows 0 .. RowCount-1, new to old: Order[NewRow] is the
// row that moves there. No keys leave every row in place; a RowCount of 0 or
// below has no rows. It costs a few bytes a row for each key, plus each text's
// collation key (about twice its length) while its key is ranked.
std::vector<int> SortedRowOrder(int RowCount, std::span<const TSortKey> Keys, const TSortLocale& Locale);

// The inverse of an order, old to new: Position[OldRow] is the row's place in
// the sorted order, for whatever follows its row (the current cell). An Order
// that is not a permutation of 0 .. size-1 (one a program supplied, say) gives
// an empty result.
std::vector<int> RowPositions(std::span<const int> Order);
