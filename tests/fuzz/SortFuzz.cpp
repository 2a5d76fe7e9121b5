// Fuzz target: the row order of a sort. The input decodes to a locale, up to
// three key columns with their directions, and cells made of the pieces
// numbers are written with (digits, signs, separators of several locales,
// exponents, spaces) or of raw bytes. The order must be a permutation in
// which every two neighbours are in order by a comparison made here cell by
// cell: numbers by exact value, compared digit by digit, before texts by the
// collator, empty cells last, descending reversed, ties in row order. And
// every number read must be in its normal form.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "NumberText.h"
#include "RowOrder.h"

namespace {

const char* const Locales[] = {"en_US", "de_DE", "fr_FR", "en_IN", "es_ES", "sv_SE", "ar_EG", "C"};

const char* const Pieces[] = {
    "0", "1", "5", "9", "00", "123", ",", ".", "e", "E", "-", "+", " ", "\t", "\xE2\x88\x92", "\xC2\xA0",
    "\xE2\x80\xAF", "\xD9\xA1", "\xD9\xAB", "\xD9\xAC", "\xD8\x9C", "a", "\xC3\x84", "\xFF", "\xE2\x82", "9999999999",
};

std::string RandomCell(TFuzzInput& In) {
  const std::uint8_t How = In.Byte();
  if (How % 4 == 0) return In.Bytes(12);
  std::string Cell;
  for (int N = How % 9; N > 0; --N) Cell += In.PickFrom(Pieces);
  return Cell;
}

void CheckNormalForm(const TDecimal& D, const std::string& Text) {
  FUZZ_CHECK((D.Sign == 0) == D.Digits.empty(), Text);
  FUZZ_CHECK(D.Sign != 0 || D.Exponent == 0, Text);
  if (D.Digits.empty()) return;
  FUZZ_CHECK(D.Digits.front() != '0' && D.Digits.back() != '0', Text);
  for (char C : D.Digits) FUZZ_CHECK(C >= '0' && C <= '9', Text);
}

int CompareMagnitudes(const TDecimal& A, const TDecimal& B) {
  if (A.Exponent != B.Exponent) return A.Exponent < B.Exponent ? -1 : 1;
  const int C = A.Digits.compare(B.Digits);
  return (C > 0) - (C < 0);
}

// Ascending order of two cells that are not empty.
int CompareCells(const std::string& A, const std::string& B, const TSortLocale& Locale) {
  const std::optional<TDecimal> X = ReadDecimal(A, Locale.Numbers), Y = ReadDecimal(B, Locale.Numbers);
  if (X) CheckNormalForm(*X, A);
  if (Y) CheckNormalForm(*Y, B);
  if (X.has_value() != Y.has_value()) return X ? -1 : 1;
  if (!X) {
    const int C = Locale.Collator.Compare(A, B);
    return (C > 0) - (C < 0);
  }
  if (X->Sign != Y->Sign) return X->Sign < Y->Sign ? -1 : 1;
  return X->Sign * CompareMagnitudes(*X, *Y);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitializeFuzzApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TFuzzInput In(Data, Size);
  static std::vector<TSortLocale> Sorts(std::begin(Locales), std::end(Locales));
  const TSortLocale& Locale = Sorts[In.Pick(std::size(Locales))];
  const int KeyCount = In.Range(1, 3), Rows = In.Range(0, 40);
  std::vector<std::vector<std::string>> Columns(static_cast<std::size_t>(KeyCount),
                                                std::vector<std::string>(static_cast<std::size_t>(Rows)));
  std::vector<TSortKey> Keys;
  for (auto& Column : Columns) {
    for (std::string& Cell : Column) Cell = RandomCell(In);
    Keys.push_back({[&Column](int Row) { return std::string_view(Column[std::size_t(Row)]); }, In.Bool()});
  }

  const std::vector<int> Order = SortedRowOrder(Rows, Keys, Locale);
  FUZZ_CHECK(Order.size() == std::size_t(Rows) && RowPositions(Order).size() == Order.size(), "not a permutation");
  for (std::size_t I = 1; I < Order.size(); ++I) {
    const std::size_t Before = std::size_t(Order[I - 1]), After = std::size_t(Order[I]);
    int C = 0;
    for (std::size_t K = 0; K < Keys.size() && C == 0; ++K) {
      const std::string& A = Columns[K][Before];
      const std::string& B = Columns[K][After];
      if (A.empty() || B.empty())
        C = A.empty() - B.empty();
      else
        C = Keys[K].Ascending ? CompareCells(A, B, Locale) : CompareCells(B, A, Locale);
    }
    FUZZ_CHECK(C < 0 || (C == 0 && Before < After), "rows " + std::to_string(Before) + " and " +
                                                         std::to_string(After) + " out of order");
  }
  return 0;
}
