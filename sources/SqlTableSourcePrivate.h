// What a SqlTableSource holds, shared by the files of its concerns: opening
// (SqlTableSource.cpp), reading (SqlReading.cpp) and writing (SqlWriting.cpp).
#pragma once

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <optional>
#include <set>

#include "BandCache.h"
#include "KeyLadder.h"
#include "SqlStatements.h"
#include "SqlTableSource.h"
#include "StatementCache.h"
#include "WriteJournal.h"

// A row whose key is known, or one of the table's two ends, from which a
// seek counts rows by OFFSET.
struct TAnchor {
  enum TKind { Start, End, Keyed };
  TKind Kind = Start;
  qint64 Row = 0;  // Start: 0; End: the row count
  QVariantList Key;
};

struct SqlTableSource::Private {
  explicit Private(QSqlDatabase Db) : Db(Db), Prepared(Db) {}

  QSqlDatabase Db;
  TStatementCache Prepared;

  // What is shown: a table or a query, its columns and how rows are found.
  QString Table;
  QString Query;
  QSqlRecord Record;
  std::vector<int> KeyColumns;  // columns of the primary key
  Paging RowPaging = Paging::Offset;
  TSqlStatements Sql;
  qint64 Rows = 0;  // as counted; rowCount() shows at most INT_MAX

  int BandRows = 256;
  int MaxBands = 64;
  qint64 MaxBytes = 32 << 20;
  TBandCache Cache;
  TKeyLadder Ladder;
  TAnchor Walked;             // how far learnKeys went
  std::set<int> FailedBands;  // not read again before the next prefetch
  Statistics Stats;

  // The open transaction: its depth, whether the database has one, the
  // cells it changed, and, once a write in it failed, why it was rolled back.
  int Depth = 0;
  bool RealTransaction = false;
  bool RowsChanged = false;
  TWriteJournal Journal;
  std::optional<std::string> Doomed;

  QString LastError;
  QString LastReported;  // the read failure reported last, until a success

  // --- SqlTableSource.cpp
  bool IsKeyed() const { return RowPaging == Paging::Keyset; }
  bool Editable() const { return IsKeyed() && Query.isEmpty(); }
  int Columns() const { return Record.count(); }
  int RowCount() const { return int(std::min<qint64>(Rows, INT_MAX)); }
  void Reset();
  // Runs a prepared statement with its values; null (and the error) when
  // preparing or running fails.
  QSqlQuery* Run(const QString& Statement, const QVariantList& Values, QSqlError& Error);
  std::optional<qint64> CountRows(const QString& Statement, const QVariantList& Values, QSqlError& Error);

  bool HasKeys() const { return !Sql.Keys.isEmpty(); }

  // --- SqlReading.cpp
  // The band, read when it is not cached; null when it cannot be read (the
  // error is left empty when an earlier try this round failed already).
  TBand* Band(int Index, QSqlError& Error);
  // The key of a row, sought when no band or rung has it; an empty list when
  // the table has no such row (it shrank behind the source's back).
  std::optional<QVariantList> KeyOfRow(qint64 Row, QSqlError& Error);
  // The key of row Target, counted from the anchor.
  std::optional<QVariantList> Seek(const TAnchor& From, qint64 Target, QSqlError& Error);
};

// The message of a database error: the database's own words where it has some.
QString ErrorMessage(const QSqlError& Error);
