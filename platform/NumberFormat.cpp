// The number format read from QLocale. Qt does not publish a locale's group
// sizes, so they are read off numbers the locale writes.
#include "NumberFormat.h"

#include <QString>
#include <QStringList>

#include <algorithm>

#include "LocaleNamed.h"

namespace {

// The groups of a number as the locale writes it with separators, the C
// locale's included (which omits them by default).
QStringList GroupsOf(QLocale Locale, qint64 Number) {
  Locale.setNumberOptions(QLocale::DefaultNumberOptions);
  return Locale.toString(Number).split(Locale.groupSeparator());
}

// Group sizes from the number with most groups, then the first group of the
// shortest number that a group of one digit could begin.
void ReadGroupSizes(const QLocale& Locale, TNumberFormat& F) {
  F.GroupSize = F.HigherGroupSize = F.LongestFirstGroup = 0;
  const QString Digits = QStringLiteral("1234567890123456789");
  const QStringList Groups = GroupsOf(Locale, Digits.toLongLong());
  if (Locale.groupSeparator().isEmpty() || Groups.size() < 3) return;
  F.GroupSize = int(Groups[Groups.size() - 1].size());
  F.HigherGroupSize = int(Groups[Groups.size() - 2].size());
  const qint64 Number = Digits.left(std::min(F.GroupSize + F.HigherGroupSize + 1, 19)).toLongLong();
  F.LongestFirstGroup = std::max(F.HigherGroupSize, int(GroupsOf(Locale, Number).front().size()));
}

char32_t FirstCodePoint(const QString& S) { return S.isEmpty() ? U'0' : char32_t(S.toUcs4().front()); }

}  // namespace

TNumberFormat LocaleNumberFormat(std::string_view LocaleName) {
  const QLocale Locale = LocaleNamed(LocaleName);
  TNumberFormat F;
  F.LocaleName = Locale.name().toStdString();
  F.DecimalPoint = Locale.decimalPoint().toStdString();
  F.GroupSeparator = Locale.groupSeparator().toStdString();
  F.MinusSign = Locale.negativeSign().toStdString();
  F.PlusSign = Locale.positiveSign().toStdString();
  ReadGroupSizes(Locale, F);
  F.ZeroDigit = FirstCodePoint(Locale.zeroDigit());
  return F;
}
