// Sorting rows: each key column's cells become byte strings whose order is
// the order users read the texts in (numbers before texts, by exact value and
// by collation key), those strings are ranked, and the rows are sorted by
// their ranks, key by key from the last key to the first. Each of those sorts
// is a stable counting sort, so ties keep the order the later keys gave them,
// and the rows that tie on every key keep their own.
#include "RowOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>

#include "NumberText.h"

namespace {

// The first byte of a cell's key: the kind of cell, in ascending order.
enum : unsigned char { NegativeTag = 1, ZeroTag = 2, PositiveTag = 3, TextTag = 4 };

void AppendBigEndian(std::uint32_t V, std::string& Out) {
  for (int Shift = 24; Shift >= 0; Shift -= 8) Out += char((V >> Shift) & 0xFF);
}

// Bytes in the order of the numbers' values. A positive number is its
// exponent, then its digits: a longer fraction that begins with another's
// digits is larger. A negative number is the same with every byte reversed
// in order, and a byte after the digits above any digit, so that there the
// longer fraction is smaller.
void AppendNumberKey(const TDecimal& N, std::string& Out) {
  if (N.Sign == 0) {
    Out += char(ZeroTag);
    return;
  }
  const bool Negative = N.Sign < 0;
  const std::uint32_t Exponent = std::uint32_t(N.Exponent) ^ 0x80000000u;  // int32 order as unsigned
  Out += char(Negative ? NegativeTag : PositiveTag);
  AppendBigEndian(Negative ? ~Exponent : Exponent, Out);
  if (!Negative) {
    Out += N.Digits;
    return;
  }
  for (char D : N.Digits) Out += char('9' - (D - '0'));
  Out += char('9' + 1);
}

// One cell's key in the column's key bytes, with its first eight bytes as a
// number for quick comparisons.
struct TKeyRef {
  std::uint64_t Head;
  std::size_t Offset;
  std::size_t Length;
  int Row;
};

std::uint64_t HeadOf(const char* Key, std::size_t Length) {
  std::uint64_t Head = 0;
  for (std::size_t I = 0; I < 8; ++I) Head = (Head << 8) | (I < Length ? static_cast<unsigned char>(Key[I]) : 0u);
  return Head;
}

// Byte order of two keys: equal heads with one key within its head mean the
// shorter key begins the longer one (the head is padded with zeros).
int CompareKeys(const TKeyRef& A, const TKeyRef& B, const char* Bytes) {
  if (A.Head != B.Head) return A.Head < B.Head ? -1 : 1;
  if (A.Length > 8 && B.Length > 8) {
    if (const int C = std::memcmp(Bytes + A.Offset + 8, Bytes + B.Offset + 8, std::min(A.Length, B.Length) - 8))
      return C;
  }
  return A.Length < B.Length ? -1 : (A.Length > B.Length ? 1 : 0);
}

// The keys of a column's cells that are not empty, all in one string.
struct TColumnKeys {
  std::string Bytes;
  std::vector<TKeyRef> Cells;
};

TColumnKeys ReadColumnKeys(int RowCount, const TRowText& Text, const TSortLocale& Locale) {
  TColumnKeys Keys;
  if (!Text) return Keys;
  TDecimal Number;
  for (int Row = 0; Row < RowCount; ++Row) {
    const std::string_view Cell = Text(Row);
    if (Cell.empty()) continue;
    const std::size_t Offset = Keys.Bytes.size();
    if (ReadDecimal(Cell, Locale.Numbers, Number)) {
      AppendNumberKey(Number, Keys.Bytes);
    } else {
      Keys.Bytes += char(TextTag);
      Locale.Collator.AppendSortKey(Cell, Keys.Bytes);
    }
    Keys.Cells.push_back(TKeyRef{0, Offset, Keys.Bytes.size() - Offset, Row});
  }
  for (TKeyRef& K : Keys.Cells) K.Head = HeadOf(Keys.Bytes.data() + K.Offset, K.Length);
  return Keys;
}

// Each row's rank in the key's direction: 0 for the first of the cells that
// are not empty, one more for each further distinct key, and Distinct (one
// past the last) for every empty cell.
struct TRanks {
  std::vector<std::uint32_t> OfRow;
  std::uint32_t Distinct = 0;
};

TRanks RankColumn(int RowCount, const TSortKey& Key, const TSortLocale& Locale) {
  TColumnKeys Keys = ReadColumnKeys(RowCount, Key.Text, Locale);
  const char* Bytes = Keys.Bytes.data();
  std::sort(Keys.Cells.begin(), Keys.Cells.end(),
            [Bytes](const TKeyRef& A, const TKeyRef& B) { return CompareKeys(A, B, Bytes) < 0; });
  constexpr std::uint32_t Unranked = UINT32_MAX;
  TRanks Ranks{std::vector<std::uint32_t>(std::size_t(RowCount), Unranked), 0};
  for (std::size_t I = 0; I < Keys.Cells.size(); ++I) {
    if (I > 0 && CompareKeys(Keys.Cells[I - 1], Keys.Cells[I], Bytes) != 0) ++Ranks.Distinct;
    Ranks.OfRow[std::size_t(Keys.Cells[I].Row)] = Ranks.Distinct;
  }
  if (!Keys.Cells.empty()) ++Ranks.Distinct;
  for (std::uint32_t& R : Ranks.OfRow) {
    if (R == Unranked)
      R = Ranks.Distinct;
    else if (!Key.Ascending)
      R = Ranks.Distinct - 1 - R;
  }
  return Ranks;
}

// Order sorted by the rows' ranks, rows of equal rank in the order they had.
void StableSortByRank(std::vector<int>& Order, const TRanks& Ranks) {
  std::vector<std::size_t> Start(std::size_t(Ranks.Distinct) + 2, 0);
  for (int Row : Order) ++Start[Ranks.OfRow[std::size_t(Row)] + 1];
  std::partial_sum(Start.begin(), Start.end(), Start.begin());
  std::vector<int> Sorted(Order.size());
  for (int Row : Order) Sorted[Start[Ranks.OfRow[std::size_t(Row)]]++] = Row;
  Order.swap(Sorted);
}

}  // namespace

std::vector<int> SortedRowOrder(int RowCount, std::span<const TSortKey> Keys, const TSortLocale& Locale) {
  std::vector<int> Order(std::size_t(std::max(RowCount, 0)));
  std::iota(Order.begin(), Order.end(), 0);
  for (auto Key = Keys.rbegin(); Key != Keys.rend() && !Order.empty(); ++Key)
    StableSortByRank(Order, RankColumn(RowCount, *Key, Locale));
  return Order;
}

std::vector<int> RowPositions(std::span<const int> Order) {
  std::vector<int> Position(Order.size(), -1);
  for (std::size_t New = 0; New < Order.size(); ++New) {
    const int Old = Order[New];
    if (Old < 0 || std::size_t(Old) >= Order.size() || Position[std::size_t(Old)] >= 0) return {};
    Position[std::size_t(Old)] = int(New);
  }
  return Position;
}
