// Values to texts and texts to bound values.
#include "SqlValueText.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <charconv>
#include <cmath>

namespace {

constexpr qsizetype ShownBytes = 64;

// The value keeps its own type down to to_chars: a float 0.1 gives "0.1", while widened to double
// it would give 0.10000000149011612.
template <class Float>
std::string NumberText(Float V) {
  if (std::isnan(V)) return "NaN";
  if (std::isinf(V)) return V > 0 ? "Infinity" : "-Infinity";
  const Float A = std::fabs(V);
  // Zero is tested apart because it lies below 1e-7 and would otherwise come out as "0e+00".
  const auto Format =
      A == 0 || (A >= Float(1e-7) && A < Float(1e21)) ? std::chars_format::fixed : std::chars_format::scientific;
  // The longest fixed text is a sign, "0.", six zeros and 17 digits, 26 characters, so the
  // result's error code is not looked at.
  char Buffer[128];
  const auto R = std::to_chars(Buffer, Buffer + sizeof Buffer, V, Format);
  return std::string(Buffer, R.ptr);
}

std::string Utf8(const QString& S) { return S.toUtf8().toStdString(); }

QString TimeText(const QTime& T) {
  return T.toString(T.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

QString OffsetText(int Seconds) {
  // The sign is read from Seconds, not from the hours, which are 0 for -1800: that gives "-00:30".
  // Seconds short of a whole minute are dropped.
  const int Minutes = std::abs(Seconds) / 60;
  return QStringLiteral("%1%2:%3")
      .arg(Seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
      .arg(Minutes / 60, 2, 10, QLatin1Char('0'))
      .arg(Minutes % 60, 2, 10, QLatin1Char('0'));
}

QString DateTimeText(const QDateTime& D) {
  if (!D.isValid()) return {};
  QString S = D.date().toString(Qt::ISODate) + QLatin1Char(' ') + TimeText(D.time());
  switch (D.timeSpec()) {
    case Qt::LocalTime: break;
    case Qt::UTC: S += QLatin1Char('Z'); break;
    // Fixed offsets and named time zones both end up as the offset in force at that moment.
    default: S += OffsetText(D.offsetFromUtc()); break;
  }
  return S;
}

std::string BytesText(const QByteArray& B) {
  std::string S = "\\x" + B.left(ShownBytes).toHex().toStdString();
  if (B.size() > ShownBytes) S += "\u2026 (" + std::to_string(B.size()) + " bytes)";
  return S;
}

}  // namespace

std::string SqlValueText(const QVariant& Value) {
  // Must come before the switch: a typed NULL would otherwise convert to a default such as "0" or
  // "false".
  if (Value.isNull()) return {};
  switch (Value.metaType().id()) {
    case QMetaType::Double: return NumberText(Value.toDouble());
    case QMetaType::Float: return NumberText(Value.toFloat());
    case QMetaType::Bool: return Value.toBool() ? "true" : "false";
    case QMetaType::QDate: return Utf8(Value.toDate().toString(Qt::ISODate));
    case QMetaType::QTime: return Utf8(TimeText(Value.toTime()));
    case QMetaType::QDateTime: return Utf8(DateTimeText(Value.toDateTime()));
    case QMetaType::QByteArray: return BytesText(Value.toByteArray());
    case QMetaType::QString: return Utf8(Value.toString());
    default: return Utf8(Value.toString());
  }
}

// A column whose required status is unknown counts as accepting NULL.
QVariant SqlBoundValue(const std::string& Text, const QSqlField& Field) {
  // An untyped QVariant is what every driver binds as NULL.
  if (Text.empty() && Field.requiredStatus() != QSqlField::Required) return QVariant();
  return QString::fromUtf8(Text.data(), qsizetype(Text.size()));
}
