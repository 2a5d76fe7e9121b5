// The statements of a table source, made of identifiers the driver quoted and
// nothing else: every value they compare, skip by or write is a placeholder.
// They use LIMIT and OFFSET, row values for keys of several columns, and
// INSERT ... RETURNING (SQLite 3.35 on, PostgreSQL, MariaDB 10.5 on).
#pragma once

#include <QString>
#include <QStringList>

struct TSqlStatements {
  QString From;         // the quoted table, or the query as a derived table
  QStringList Keys;     // the quoted key columns (or rowid); empty: by position
  QStringList Columns;  // the quoted columns shown, in their order

  // Rows in order: WHERE key >= ? (or from the first row) ... LIMIT ?; by
  // position: LIMIT ? OFFSET ?. A keyed band selects the key columns first.
  QString FirstBand() const;
  QString BandFrom() const;
  QString BandAt() const;
  // The key of a row: ? rows on from the first row, or from the row of a key;
  // ? rows back from the last row, or from the row before a key.
  QString SeekFromStart() const;
  QString SeekForward() const;
  QString SeekFromEnd() const;
  QString SeekBackward() const;

  QString Count() const;
  QString CountAfter() const;  // rows whose key sorts after ?
  QString ReadCell(int Col) const;
  QString ReadRow() const;
  QString Update(int Col) const;
  QString Delete() const;
  QString InsertDefault() const;  // returns the new row's key
  QString InsertRow() const;      // every column, in its order

private:
  QString Select(const QStringList& What) const;
  QString KeyList(bool Descending = false) const;
  QString KeyCompare(const char* Op) const;
  QString KeyEquals() const;
};
