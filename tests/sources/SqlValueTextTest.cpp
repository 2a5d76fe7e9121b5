// Database values as the texts a user expects, whatever type the driver
// hands them in, and the values bound for the texts written.
#include <QDateTime>
#include <QSqlField>
#include <QTimeZone>

#include <cmath>
#include <limits>

#include "SourceTestSupport.h"
#include "SqlValueText.h"

namespace {

TEST(SqlValueTextTest, EachTypeReadsAsAUserWritesIt) {
  const QDate Day(2024, 3, 1);
  // Some values are there for a trap. 9007199254740993 is 2^53 + 1, which a double cannot hold, so
  // integers must not pass through one. 0.1f must read "0.1", not the longer digits of its value
  // as a double. Large numbers change to an exponent between 1e20 and 1e21, small ones between
  // 1.5e-7 and 2.5e-8. Times show milliseconds only if there are some, and a zone only if it is
  // UTC or an offset.
  struct TCase {
    QVariant Value;
    std::string Text;
  } Cases[] = {
      {QVariant(), ""},
      {QVariant(QMetaType::fromType<int>()), ""},  // NULL as drivers hand it: typed, without a value
      {QVariant::fromValue(QString()), ""},
      {QVariant(qlonglong(9007199254740993LL)), "9007199254740993"},
      {QVariant(std::numeric_limits<qlonglong>::min()), "-9223372036854775808"},
      {QVariant(std::numeric_limits<qulonglong>::max()), "18446744073709551615"},
      {QVariant(0.1), "0.1"},
      {QVariant(0.1 + 0.2), "0.30000000000000004"},
      {QVariant(1250000.25), "1250000.25"},
      {QVariant(-0.0), "-0"},
      {QVariant(1e20), "100000000000000000000"},
      {QVariant(1e21), "1e+21"},
      {QVariant(1.5e-7), "0.00000015"},
      {QVariant(2.5e-8), "2.5e-08"},
      {QVariant(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
      {QVariant(std::nan("")), "NaN"},
      {QVariant(-std::numeric_limits<double>::infinity()), "-Infinity"},
      {QVariant(0.1f), "0.1"},
      {QVariant(true), "true"},
      {QVariant(false), "false"},
      {QVariant(Day), "2024-03-01"},
      {QVariant(QTime(13, 5)), "13:05:00"},
      {QVariant(QTime(13, 5, 7, 250)), "13:05:07.250"},
      {QVariant(QDateTime(Day, QTime(13, 5))), "2024-03-01 13:05:00"},
      {QVariant(QDateTime(Day, QTime(13, 5), Qt::UTC)), "2024-03-01 13:05:00Z"},
      {QVariant(QDateTime(Day, QTime(13, 5, 0, 250), Qt::OffsetFromUTC, 2 * 3600)), "2024-03-01 13:05:00.250+02:00"},
      {QVariant(QDateTime(Day, QTime(13, 5), Qt::OffsetFromUTC, -(9 * 3600 + 30 * 60))), "2024-03-01 13:05:00-09:30"},
      {QVariant(QDateTime()), ""},
      {QVariant(QStringLiteral("Gr\u00fc\u00dfe \U0001F600")),
       "Gr\xc3\xbc\xc3\x9f"
       "e \xf0\x9f\x98\x80"},
      {QVariant(QByteArray::fromHex("00ff10")), "\\x00ff10"},
  };
  for (const TCase& C : Cases) {
    // An invalid QVariant has a null type name, which must not be passed on as a C string.
    SCOPED_TRACE(C.Value.typeName() ? C.Value.typeName() : "invalid");
    EXPECT_EQ(SqlValueText(C.Value), C.Text);
  }
}

TEST(SqlValueTextTest, ALongBinaryValueShowsItsStartAndItsSize) {
  const std::string Text = SqlValueText(QVariant(QByteArray(100, '\x01')));
  std::string Hex;
  // The first 64 of the 100 bytes are shown, two digits each, so 128 digits come before the
  // ellipsis.
  for (int I = 0; I < 64; ++I) Hex += "01";
  EXPECT_EQ(Text, "\\x" + Hex + "\u2026 (100 bytes)");
}

TEST(SqlValueTextTest, AnEmptyTextBindsNullWhereTheColumnAcceptsIt) {
  QSqlField Optional(QStringLiteral("score"), QMetaType::fromType<int>());
  // The copy differs from the original in one thing, the required flag, so a different result
  // below can only come from it.
  QSqlField Required = Optional;
  Required.setRequired(true);
  EXPECT_FALSE(SqlBoundValue("", Optional).isValid()) << "an untyped NULL";
  EXPECT_EQ(SqlBoundValue("", Required), QVariant(QString()));
  // The field is an int, but the text is bound as text: turning it into a number is left to the
  // database.
  EXPECT_EQ(SqlBoundValue("12", Optional), QVariant(QStringLiteral("12")));
  EXPECT_EQ(SqlBoundValue("\xc3\xbc", Required), QVariant(QStringLiteral("\u00fc")));
}

}  // namespace
