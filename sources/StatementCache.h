// The prepared statements of a table source, one per statement text, kept
// while the connection stays the same: a connection the program closed and
// opened again, or a failure (which may have been the connection dropping),
// has them prepared anew.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <map>

class TStatementCache {
public:
  explicit TStatementCache(QSqlDatabase Db) : FDb(std::move(Db)) {}

  // The statement prepared, ready for its values; null, with Error, when it
  // cannot be. Fresh tells whether it was prepared just now. Numbers of
  // arbitrary precision come as their exact text.
  QSqlQuery* Prepared(const QString& Sql, QSqlError& Error, bool& Fresh);
  void Forget() { FQueries.clear(); }

private:
  void FollowConnection();

  QSqlDatabase FDb;
  const void* FHandle = nullptr;
  std::map<QString, QSqlQuery> FQueries;
};
