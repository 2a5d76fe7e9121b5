// SqlTableSource: a database table, or a read-only query, as a grid's cells,
// over any QSqlDatabase connection (SQLite, PostgreSQL, ...). Nothing is
// copied up front: rows are read in bands around what is asked, kept in a
// small cache, and written back one cell at a time by primary key.
//
//   QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE");
//   Db.setDatabaseName("orders.sqlite");
//   Db.open();
//   SqlTableSource Orders(Db);
//   if (!Orders.setTable("orders")) showError(Orders.lastError());
//   Orders.prefetch(0, 40);             // the rows about to be painted
//   std::string Name = Orders.text(0, 1);
//   Orders.write(0, 1, "Smith & Sons");  // UPDATE ... SET name = ? WHERE id = ?
//
// Like SmartGridWidget it speaks Qt's order: the row first, then the column.
// Its texts are the grid's: UTF-8 in std::string. The source keeps a handle
// to its connection: free it before removing the connection.
//
// Rows. The row count is known from the moment a table is set (one COUNT),
// so a scroll bar spans the whole table at once. Rows are in key order. Where
// the table has a primary key, a band is read by the key (WHERE key >= ?
// ORDER BY key LIMIT n), which costs the same at row 10 as at row 10,000,000;
// a jump far away (a thumb drag, Ctrl+End) seeks the key of its first row
// from the nearest row whose key is known (a cached band, a rung of a sparse
// ladder of keys that fills in as the source walks, the first row or the last
// one) by OFFSET over the key alone. An SQLite table without a primary key is
// paged by its rowid; any other table without one, and a query, by LIMIT and
// OFFSET, whose cost grows with the row (they are read-only, see below). A row
// count above INT_MAX shows the first INT_MAX rows.
//
// The cache holds a fixed number of bands of rows and at most so many bytes
// of text; the band used longest ago goes first. What the source holds does
// not grow with the table, only with the limits (setCacheLimits) and the size
// of the texts in the rows held.
//
// Texts. Every text is UTF-8. NULL reads as empty; numbers read without
// exponent noise (0.1, 1250000.25; scientific only below 1e-7 and from 1e21
// on); dates, times and timestamps in ISO order (2024-03-01, 13:05:00,
// 2024-03-01 13:05:00.250+02:00); true and false; a binary value as \x and
// its bytes in hex (the first 64, with the whole size after them).
//
// Writes. Only a table with a primary key is written, and of it only the
// columns outside the key that hold no binary values (columnEditable). A
// write is UPDATE table SET column = ? WHERE key = ? with every value bound:
// no SQL is ever made from a text, and identifiers are quoted by the driver.
// An empty text writes NULL into a column that accepts NULL. After a write the
// cell reads what the database stored (a NUMERIC column may store 1.5 as
// 1.50). Rows are appended (insertRow at the end, the database choosing the
// key: INSERT ... DEFAULT VALUES) and removed by key; a removed row comes back
// whole with restoreRow, which is how undo puts it back. A write the source
// refuses (a read-only column, a row outside the table, a text holding a NUL
// character) or the database refuses (a constraint, a lock, a dropped
// connection) returns a Result that is false, with a message, and changes
// nothing.
//
// Transactions. beginTransaction and commit or rollback go around writes
// that belong together (a paste, a fill, a Delete of a range); they nest, and
// only the outermost pair reaches the database. When one write inside fails,
// the whole transaction is rolled back at once, the cells read what they held
// before it (cellsChanged tells which; after more writes than the cache holds
// cells they are read afresh), every further write is refused until its end,
// and commit answers false: nothing is ever half-written. A driver without
// transactions writes each cell on its own (hasTransactions).
//
// Errors. Every failure of the database is also reported by errorOccurred
// with its message; a read that fails again with the same message is not
// reported again until a statement succeeds, so a dead connection does not
// flood the program while its grid repaints. After a failure the source goes
// on answering from its cache (rows it cannot read read as empty) and tries
// again on the next prefetch. A connection the program opens again is used
// as it is: the source prepares its statements anew.
//
// Notices. The signals tell of changes the caller did not make through the
// call it is in: cells restored by a rollback, and everything reset
// (refresh, or a transaction rolled back after rows were inserted or
// removed). A change made to the table from elsewhere is seen after refresh().
// Each is emitted once the source is whole again, so slots may call back
// into it (as Qt has it, a slot throws nothing).
#pragma once

#include <QMetaType>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

class SqlTableSource : public QObject {
  Q_OBJECT

public:
  // What a call that may fail achieved: true, or false with a message (UTF-8).
  struct Result {
    bool ok = true;
    std::string message;
    // insertRow and restoreRow: the row the new one landed in (where its key
    // sorts); -1 otherwise, and -1 too when where it landed could not be
    // found out (then the source has been reset: tableReset).
    int row = -1;
    explicit operator bool() const { return ok; }
  };

  // A row that removeRow took out, as stored: enough to put it back.
  struct RemovedRow {
    int row = -1;
    QVariantList values;  // every column of the table, in its order
  };

  // How rows are found: by primary key, by SQLite's rowid, or by position.
  enum class Paging { Keyset, RowId, Offset };

  // What the source has asked of the database since a table or query was
  // set: for tests and measurements.
  struct Statistics {
    qint64 bandReads = 0;    // statements that read a band of rows
    qint64 seeks = 0;        // statements that sought the key of a row
    qint64 rowsSkipped = 0;  // rows the seeks and positional reads stepped over
  };

  explicit SqlTableSource(QSqlDatabase db, QObject* parent = nullptr);
  ~SqlTableSource() override;

  // Shows a table, or the rows of a SELECT (read-only), from its first row.
  // A failure (no such table, a query that does not run) leaves the source
  // empty: no rows and no columns.
  Result setTable(const QString& table);
  Result setQuery(const QString& select);
  // Forgets every row read, counts again and emits tableReset: for changes
  // made to the table from elsewhere.
  Result refresh();

  QSqlDatabase database() const;
  QString tableName() const;  // empty for a query
  Paging paging() const;
  bool isReadOnly() const;

  int rowCount() const;
  int columnCount() const;
  // The column's name as the database has it, and its type.
  std::string columnTitle(int column) const;
  QMetaType columnType(int column) const;
  bool isKeyColumn(int column) const;
  bool columnEditable(int column) const;

  // The text of a cell; empty outside the table. A row in the cache costs a
  // look-up; any other reads the band it is in first.
  std::string text(int row, int column);
  // Reads every band of rows FirstRow to LastRow that is not cached (as many
  // as the cache holds), trying again bands whose reading failed.
  void prefetch(int firstRow, int lastRow);
  // For a program's idle time: walks on through the table's keys for at most
  // maxRows rows (about 20 ns a row in SQLite), leaving a rung of the ladder
  // every stride (64 bands), so that a later jump anywhere in the part walked
  // seeks only from a rung nearby. True while rows remain to be walked.
  // Without a key (a query, a table paged by position) there is nothing to
  // learn: false.
  bool learnKeys(qint64 maxRows);

  Result write(int row, int column, const std::string& text);

  bool canInsertRow(int row) const;  // a table with a key, at its end
  Result insertRow(int row);
  bool canRemoveRow(int row) const;  // a table with a key, a row in it
  Result removeRow(int row, RemovedRow* removed = nullptr);
  Result restoreRow(const RemovedRow& removed);

  bool hasTransactions() const;
  bool inTransaction() const;
  Result beginTransaction();
  Result commit();
  Result rollback();

  // At most Bands bands of RowsPerBand rows, and at most Bytes bytes of text
  // (the band just read always stays). Clamped to 1 .. 65536 rows, 1 ..
  // 65536 bands and at least one byte; the cache is emptied. Defaults: 256
  // rows, 64 bands, 32 MB.
  void setCacheLimits(int rowsPerBand, int bands, qint64 bytes);
  int rowsPerBand() const;
  int cacheBands() const;
  qint64 cacheBytes() const;
  // The cached bands (band B holds rows B * rowsPerBand() on), the one used
  // last first; and the bytes of text they hold.
  std::vector<int> cachedBands() const;
  qint64 cachedBytes() const;
  Statistics statistics() const;

  // The message of the last failure, or empty.
  QString lastError() const;

Q_SIGNALS:
  void cellsChanged(int firstRow, int firstColumn, int lastRow, int lastColumn);
  void tableReset();
  void errorOccurred(const QString& message);

private:
  struct Private;
  Result open(const QString& table, const QString& select);
  // A failure of the database: reported, and answered false.
  Result failed(const QString& message);
  // A read's failure, reported unless it repeats the last one.
  void readFailed(const QString& message);
  // A write the database refused, which dooms an open transaction.
  Result writeFailed(const QString& message);
  Result rowAdded(const QVariantList& key);
  void endTransaction();
  void restoreJournal();

  std::unique_ptr<Private> d;
};
