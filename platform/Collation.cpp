// The collator over Qt's QCollator for comparing texts, and over the ICU
// collator QCollator itself is built on for sort keys: QCollatorSortKey keeps
// its bytes to itself, and comparing those objects costs a call and two
// indirections each, which sorting a million rows cannot afford. The ICU
// collator is set up as QCollator sets up its own, so both give one order.
#include "Collation.h"

#include <QCollator>
#include <QString>

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "LocaleNamed.h"

namespace {

QString FromUtf8(std::string_view Utf8) { return QString::fromUtf8(Utf8.data(), qsizetype(Utf8.size())); }

// The ICU collator for the locale with QCollator's default settings; null
// for the C locale, which QCollator orders by UTF-16 code units, and where
// ICU has no collator to give (QCollator then compares code units too).
UCollator* OpenIcuCollator(const QLocale& Locale) {
  if (Locale.language() == QLocale::C) return nullptr;
  UErrorCode Status = U_ZERO_ERROR;
  char Id[ULOC_FULLNAME_CAPACITY];
  uloc_forLanguageTag(Locale.bcp47Name().toUtf8().constData(), Id, sizeof Id, nullptr, &Status);
  if (U_FAILURE(Status)) return nullptr;
  UCollator* Collator = ucol_open(Id, &Status);
  if (U_FAILURE(Status)) return nullptr;
  ucol_setAttribute(Collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &Status);
  ucol_setAttribute(Collator, UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &Status);
  ucol_setAttribute(Collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &Status);
  ucol_setAttribute(Collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &Status);
  return Collator;
}

void AppendCodeUnits(const QString& Text, qsizetype Length, std::string& Out) {
  const ushort* Units = Text.utf16();
  Out.reserve(Out.size() + std::size_t(Length) * 2);
  for (qsizetype I = 0; I < Length; ++I) {
    Out += char(Units[I] >> 8);
    Out += char(Units[I] & 0xFF);
  }
}

void AppendIcuSortKey(const UCollator* Collator, const QString& Text, int32_t Length, std::string& Out) {
  const auto* Units = reinterpret_cast<const UChar*>(Text.utf16());
  const std::size_t Start = Out.size();
  auto Room = [&] { return int32_t(std::min<std::size_t>(Out.size() - Start, INT32_MAX)); };
  auto Into = [&] { return reinterpret_cast<uint8_t*>(Out.data() + Start); };
  Out.resize(Start + 16 + std::size_t(Length) * 2);
  int32_t Size = ucol_getSortKey(Collator, Units, Length, Into(), Room());
  if (Size > Room()) {
    Out.resize(Start + std::size_t(Size));
    Size = ucol_getSortKey(Collator, Units, Length, Into(), Room());
  }
  // The key ends in a zero byte that no other byte of it is: left out, a key
  // that begins another still sorts first.
  Out.resize(Start + std::size_t(std::max(Size - 1, 0)));
}

}  // namespace

struct TCollator::TImpl {
  explicit TImpl(const QLocale& Locale)
      : Qt(Locale), Icu(OpenIcuCollator(Locale)), Name(Locale.name().toStdString()) {
    Qt.setNumericMode(false);
  }
  ~TImpl() {
    if (Icu) ucol_close(Icu);
  }
  TImpl(const TImpl&) = delete;
  TImpl& operator=(const TImpl&) = delete;

  QCollator Qt;
  UCollator* Icu;
  std::string Name;
};

TCollator::TCollator(std::string_view LocaleName) : FImpl(std::make_unique<TImpl>(LocaleNamed(LocaleName))) {}
TCollator::TCollator(TCollator&&) noexcept = default;
TCollator& TCollator::operator=(TCollator&&) noexcept = default;
TCollator::~TCollator() = default;

const std::string& TCollator::LocaleName() const { return FImpl->Name; }

int TCollator::Compare(std::string_view A, std::string_view B) const {
  return FImpl->Qt.compare(FromUtf8(A), FromUtf8(B));
}

void TCollator::AppendSortKey(std::string_view Utf8, std::string& Out) const {
  const QString Text = FromUtf8(Utf8);
  const qsizetype Length = std::min<qsizetype>(Text.size(), INT32_MAX);
  if (FImpl->Icu)
    AppendIcuSortKey(FImpl->Icu, Text, int32_t(Length), Out);
  else
    AppendCodeUnits(Text, Length, Out);
}
