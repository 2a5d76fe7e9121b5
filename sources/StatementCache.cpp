// Prepared statements and the connection they belong to.
#include "StatementCache.h"

#include <QSqlDriver>

namespace {

// The driver's own connection (sqlite3*, PGconn*), which changes when the
// program opens the connection again.
const void* NativeHandle(const QSqlDatabase& Db) {
  if (!Db.driver() || !Db.isOpen()) return nullptr;
  const QVariant H = Db.driver()->handle();
  if (!H.isValid() || !(H.metaType().flags() & QMetaType::IsPointer)) return nullptr;
  return *static_cast<const void* const*>(H.constData());
}

}  // namespace

void TStatementCache::FollowConnection() {
  const void* Now = NativeHandle(FDb);
  if (Now == FHandle && Now) return;
  FQueries.clear();
  FHandle = Now;
}

QSqlQuery* TStatementCache::Prepared(const QString& Sql, QSqlError& Error, bool& Fresh) {
  if (!FDb.isOpen()) {
    FQueries.clear();
    Error = QSqlError(QStringLiteral("The database connection is not open."), {}, QSqlError::ConnectionError);
    return nullptr;
  }
  FollowConnection();
  auto It = FQueries.find(Sql);
  Fresh = It == FQueries.end();
  if (!Fresh) return &It->second;
  QSqlQuery Q(FDb);
  Q.setForwardOnly(true);
  Q.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!Q.prepare(Sql)) {
    Error = Q.lastError();
    return nullptr;
  }
  return &FQueries.emplace(Sql, std::move(Q)).first->second;
}
