// SqlCellSource: a database table, or a read-only query, as the grid's data
// source (CellSource.h), over a SqlTableSource it holds. Three lines show a
// table in a grid; the program keeps the source, and frees it (or shows
// another) whenever it likes, the grid going back to its own cells:
//
//   SqlCellSource Orders(QSqlDatabase::database());
//   if (!Orders.table().setTable("orders")) showError(Orders.table().lastError());
//   Table->grid()->SetSource(&Orders);
//
// table() is the database side: setTable, setQuery, refresh, the cache's
// limits, transactions of the program's own. A change the program makes
// through table() itself (a write, a row), like one made elsewhere, shows
// after table().refresh(). What the grid does on it:
//
// - Reading: each paint's rows are read as one band of the table (Prefetch),
//   the texts as SqlTableSource gives them (NULL empty, numbers without
//   exponent noise, ISO dates). Titles are the columns' names.
// - Writing: a cell of a column the table lets be written (not a key, not
//   binary, not a query's) is written as an UPDATE by key; a write the
//   database refuses (a constraint, a lock, a lost connection) is refused
//   with the database's message and leaves the cell as stored. The writes of
//   one user action (a paste, a fill, Delete of a range, an undo) are one
//   transaction: when one of them fails, none is kept.
// - Rows: appended at the end (the database picks the key), removed by key
//   and brought back whole by undo; a row cannot be inserted in the middle,
//   as rows sort by their key.
// - Errors that no call of the grid's waits for (a band a paint could not
//   read: the connection dropped) reach the grid's OnSourceError once the
//   event loop runs again, never inside a paint; the rows read before stay
//   shown, rows that cannot be read show empty and are tried again at the
//   next paint.
// - Idle time: while the event loop has nothing else to do, the source walks
//   the table's keys a stride at a tick (learnKeys), so that a later jump
//   anywhere (a thumb drag) costs as little as a jump near rows already
//   read. It stops for a transaction and after a failure, and goes on at the
//   next paint.
#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <string>

#include "CellSource.h"
#include "SqlTableSource.h"

class SqlCellSource : public QObject, public TCellSource {
  Q_OBJECT

public:
  explicit SqlCellSource(QSqlDatabase db, QObject* parent = nullptr);
  ~SqlCellSource() override;

  SqlTableSource& table() { return FTable; }
  const SqlTableSource& table() const { return FTable; }

  // TCellSource
  int RowCount() const override;
  int ColumnCount() const override;
  std::optional<std::string> ColumnTitle(int Col) const override;
  const std::string& Text(int Col, int Row) override;
  void Prefetch(int FirstRow, int LastRow) override;
  bool CanWrite(int Col, int Row) const override;
  TSourceResult Write(int Col, int Row, const std::string& Text) override;
  TSourceResult BeginWrites() override;
  TSourceResult CommitWrites() override;
  bool CanInsertRow(int Row) const override;
  TSourceResult InsertRow(int Row) override;
  bool CanRemoveRow(int Row) const override;
  TSourceResult RemoveRow(int Row, std::unique_ptr<TRemovedRow>& Removed) override;
  TSourceResult RestoreRow(const TRemovedRow& Removed) override;

private:
  void follow();
  void heardError(const QString& Message);
  void tellLater(const QString& Message);
  void tellQueuedErrors();
  void walkKeys();
  template <class F>
  TSourceResult gridCall(F&& Call);

  SqlTableSource FTable;
  std::string FText;
  // A call of the grid's is under way: the failures the database reports in
  // it are the grid's to hear from the call's answer.
  int FGridCalls = 0;
  QStringList FCallErrors;
  QStringList FQueuedErrors;
  // The walk through the keys in idle time, and whether it has been all
  // the way (until the rows change).
  QTimer FKeyWalk;
  bool FWalking = false;
  bool FWalkFailed = false;
  bool FKeysLearnt = false;
};
