// The order of texts in a locale's collation: case and accents as the
// locale's default collation weighs them, digits as characters (no numeric
// mode), punctuation and spaces counted, not skipped.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class TCollator {
public:
  // An empty name is the default locale; see LocaleNumberFormat for names.
  explicit TCollator(std::string_view LocaleName = {});
  TCollator(TCollator&&) noexcept;
  TCollator& operator=(TCollator&&) noexcept;
  ~TCollator();

  // The locale's name as Qt gives it ("de_DE"; "C" for the C locale).
  const std::string& LocaleName() const;

  // Negative, zero or positive as A sorts before, with or after B. Texts are
  // UTF-8; a byte that is not is read as U+FFFD, so texts that differ only in
  // such bytes compare equal. The C locale compares UTF-16 code units.
  int Compare(std::string_view A, std::string_view B) const;

  // Appends the text's sort key to Out: bytes that compare (as unsigned bytes,
  // a shorter key that is the other's beginning first) as Compare compares the
  // texts. A text longer than 2^31-1 UTF-16 code units is keyed by its first
  // 2^31-1.
  void AppendSortKey(std::string_view Utf8, std::string& Out) const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};
