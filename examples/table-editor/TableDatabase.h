// An SQLite file as the table editor opens it: a connection of its own and
// one of its tables as the grid's data source. Nothing is copied: the grid
// reads the rows it shows, and every edit is written to the file at once
// (a paste or a fill as one transaction), so there is nothing to save.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

#include <SmartGrid/SqlCellSource.h>

class TTableDatabase {
public:
  // Whether the file begins as every SQLite database does.
  static bool IsDatabaseFile(const QString& Path);

  // Opens the file; Error() says why when it could not be.
  explicit TTableDatabase(const QString& Path);
  // Closes the connection: whoever shows the source lets it go first.
  ~TTableDatabase();
  TTableDatabase(const TTableDatabase&) = delete;
  TTableDatabase& operator=(const TTableDatabase&) = delete;

  bool IsOpen() const { return FSource != nullptr; }
  const QString& Error() const { return FError; }
  // The file's tables, in name order.
  QStringList Tables() const;
  // Shows Table through Source(); false, with Error(), when it cannot.
  bool SetTable(const QString& Table);
  QString Table() const { return FSource ? FSource->table().tableName() : QString(); }

  SqlCellSource* Source() const { return FSource.get(); }

private:
  QString FConnection;
  QString FError;
  std::unique_ptr<SqlCellSource> FSource;
};
