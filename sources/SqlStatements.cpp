// The text of every statement the source runs.
#include "SqlStatements.h"

namespace {

QString Placeholders(qsizetype N) {
  QStringList Marks;
  for (qsizetype I = 0; I < N; ++I) Marks << QStringLiteral("?");
  return Marks.join(QStringLiteral(", "));
}

}  // namespace

QString TSqlStatements::Select(const QStringList& What) const {
  // Both arguments go in with one arg call, which substitutes in a single pass, so a quoted name
  // that itself holds %2 stays intact.
  return QStringLiteral("SELECT %1 FROM %2").arg(What.join(QStringLiteral(", ")), From);
}

QString TSqlStatements::KeyList(bool Descending) const {
  if (!Descending) return Keys.join(QStringLiteral(", "));
  QStringList Parts;
  // DESC binds to one column only: "a, b DESC" would still sort a upwards, so each key column gets
  // its own.
  for (const QString& K : Keys) Parts << K + QStringLiteral(" DESC");
  return Parts.join(QStringLiteral(", "));
}

// key op ?, or (a, b) op (?, ?) for a key of several columns.
QString TSqlStatements::KeyCompare(const char* Op) const {
  const QString O = QString::fromLatin1(Op);
  if (Keys.size() == 1) return QStringLiteral("%1 %2 ?").arg(Keys.front(), O);
  // A row value compares column by column like ORDER BY a, b: (2, 1) sorts after (1, 5), which a
  // >= ? AND b >= ? would miss.
  return QStringLiteral("(%1) %2 (%3)").arg(KeyList(), O, Placeholders(Keys.size()));
}

QString TSqlStatements::KeyEquals() const {
  QStringList Parts;
  for (const QString& K : Keys) Parts << K + QStringLiteral(" = ?");
  return Parts.join(QStringLiteral(" AND "));
}

QString TSqlStatements::FirstBand() const {
  return Select(Keys + Columns) + QStringLiteral(" ORDER BY %1 LIMIT ?").arg(KeyList());
}

QString TSqlStatements::BandFrom() const {
  // Binds the key's values in the order of Keys, then the limit; >= makes the key's own row the
  // band's first.
  return Select(Keys + Columns) + QStringLiteral(" WHERE %1 ORDER BY %2 LIMIT ?").arg(KeyCompare(">="), KeyList());
}

QString TSqlStatements::BandAt() const { return Select(Columns) + QStringLiteral(" LIMIT ? OFFSET ?"); }

QString TSqlStatements::SeekFromStart() const {
  return Select(Keys) + QStringLiteral(" ORDER BY %1 LIMIT 1 OFFSET ?").arg(KeyList());
}

QString TSqlStatements::SeekForward() const {
  // As >= counts the key's own row, the offset is the plain distance: from row 100 to row 130 it
  // is 30.
  return Select(Keys) + QStringLiteral(" WHERE %1 ORDER BY %2 LIMIT 1 OFFSET ?").arg(KeyCompare(">="), KeyList());
}

QString TSqlStatements::SeekFromEnd() const {
  return Select(Keys) + QStringLiteral(" ORDER BY %1 LIMIT 1 OFFSET ?").arg(KeyList(true));
}

QString TSqlStatements::SeekBackward() const {
  // Here < leaves the key's own row out, so the offset is one less than the distance: from row 100
  // back to row 97 it is 2 (99, 98, 97).
  return Select(Keys) + QStringLiteral(" WHERE %1 ORDER BY %2 LIMIT 1 OFFSET ?").arg(KeyCompare("<"), KeyList(true));
}

QString TSqlStatements::Count() const { return QStringLiteral("SELECT COUNT(*) FROM %1").arg(From); }

QString TSqlStatements::CountAfter() const {
  return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(From, KeyCompare(">"));
}

QString TSqlStatements::ReadCell(int Col) const {
  return Select({Columns[Col]}) + QStringLiteral(" WHERE ") + KeyEquals();
}

QString TSqlStatements::ReadRow() const { return Select(Columns) + QStringLiteral(" WHERE ") + KeyEquals(); }

QString TSqlStatements::Update(int Col) const {
  // The new value is bound first, then the key's values in the order of Keys.
  return QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(From, Columns[Col], KeyEquals());
}

QString TSqlStatements::Delete() const { return QStringLiteral("DELETE FROM %1 WHERE %2").arg(From, KeyEquals()); }

QString TSqlStatements::InsertDefault() const {
  return QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(From, KeyList());
}

QString TSqlStatements::InsertRow() const {
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(From, Columns.join(QStringLiteral(", ")), Placeholders(Columns.size()));
}
