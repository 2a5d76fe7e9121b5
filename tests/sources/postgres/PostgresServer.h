// A PostgreSQL server of the tests' own: Debian's binaries, a cluster made
// by initdb in a temporary folder, started by pg_ctl on a free loopback port
// (no socket file) and stopped and removed again. The server refuses to run
// as root, so under root (as in CI) it runs as the postgres user, which owns
// the folder.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TPostgresServer {
public:
  TPostgresServer() = default;
  ~TPostgresServer();

  // Makes the cluster and starts it; false, with the reason, when it cannot.
  bool Create(QString& Why);
  bool Start(QString& Why);
  void Stop();
  int Port() const { return FPort; }
  // Connection options for Qt's PostgreSQL driver: the server's superuser.
  void Configure(QSqlDatabase& Db) const;

private:
  bool Run(const QString& Tool, const QStringList& Arguments, QString& Why) const;

  std::unique_ptr<QTemporaryDir> FDir;
  QString FBin;
  QString FUser;  // empty: the server runs as whoever runs the tests
  int FPort = 0;
  bool FRunning = false;
};
