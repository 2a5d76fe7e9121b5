// Finding the binaries, making the cluster, starting and stopping it.
#include "PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QVersionNumber>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

namespace {

// The newest of Debian's server versions installed (/usr/lib/postgresql/N/bin).
QString ServerBinaries() {
  QDir Root(QStringLiteral("/usr/lib/postgresql"));
  QString Best;
  QVersionNumber BestVersion;
  for (const QString& Version : Root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString Bin = Root.filePath(Version + QStringLiteral("/bin"));
    const QVersionNumber V = QVersionNumber::fromString(Version);
    // Versions are compared as numbers, so 16 beats 9, where a comparison of texts would put "9"
    // last. A folder without initdb is passed over, and Best.isEmpty() admits the first match even
    // if its name gives no version number.
    if (QFile::exists(Bin + QStringLiteral("/initdb")) && (Best.isEmpty() || V > BestVersion)) {
      Best = Bin;
      BestVersion = V;
    }
  }
  // Empty when no folder has an initdb, which Create reports as its first error.
  return Best;
}

// A loopback port nobody listens on just now.
int FreePort() {
  const int S = socket(AF_INET, SOCK_STREAM, 0);
  if (S < 0) return 0;
  sockaddr_in A{};
  A.sin_family = AF_INET;
  A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t Size = sizeof A;
  int Port = 0;
  // A.sin_port is still zero here, which asks the kernel to choose a free port; getsockname then
  // writes the chosen number back into A. If either call fails, Port stays 0.
  if (bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0 &&
      getsockname(S, reinterpret_cast<sockaddr*>(&A), &Size) == 0)
    Port = ntohs(A.sin_port);
  // The server can bind the port only after this socket has let go of it.
  close(S);
  return Port;
}

// The recursive iterator yields what is inside the folder but not the folder itself, hence the
// separate chown at the end.
bool GiveTo(const QString& Path, const passwd* User) {
  std::error_code Ignored;
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(Path.toStdString(), Ignored))
    if (chown(Entry.path().c_str(), User->pw_uid, User->pw_gid) != 0) return false;
  return chown(Path.toLocal8Bit().constData(), User->pw_uid, User->pw_gid) == 0;
}

}  // namespace

// The server must be down before the members go, because FDir removes the cluster's folder when it
// is destroyed.
TPostgresServer::~TPostgresServer() { Stop(); }

// Runs one server tool to its end and counts only a normal exit with code 0 as success. Otherwise
// Why is replaced by the tool's name, Qt's error and the tool's output. FBin and FDir must be set
// before, as Create does.
bool TPostgresServer::Run(const QString& Tool, const QStringList& Arguments, QString& Why) const {
  QProcess P;
  P.setProcessChannelMode(QProcess::MergedChannels);
  // The postgres user may have no access to the directory the tests were started from.
  P.setWorkingDirectory(FDir->path());
  const QString Program = FBin + QLatin1Char('/') + Tool;
  // The "--" ends runuser's own options, so that -D and the like reach the tool.
  if (FUser.isEmpty())
    P.start(Program, Arguments);
  else
    P.start(QStringLiteral("runuser"),
            QStringList{QStringLiteral("-u"), FUser, QStringLiteral("--"), Program} + Arguments);
  if (!P.waitForStarted(10000) || !P.waitForFinished(60000) || P.exitStatus() != QProcess::NormalExit ||
      P.exitCode() != 0) {
    Why = QStringLiteral("%1 failed (%2): %3").arg(Tool, P.errorString(), QString::fromLocal8Bit(P.readAll()));
    return false;
  }
  return true;
}

bool TPostgresServer::Create(QString& Why) {
  FBin = ServerBinaries();
  if (FBin.isEmpty()) {
    Why = QStringLiteral("no PostgreSQL server under /usr/lib/postgresql (scripts/setup installs it)");
    return false;
  }
  // Under root the server's user must reach the folder: in /tmp, whatever
  // TMPDIR says.
  FDir = geteuid() == 0 ? std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/smartgrid-postgres-XXXXXX"))
                        : std::make_unique<QTemporaryDir>();
  if (!FDir->isValid()) {
    Why = QStringLiteral("no temporary folder: ") + FDir->errorString();
    return false;
  }
  if (geteuid() == 0) {
    const passwd* User = getpwnam("postgres");
    if (!User) {
      Why = QStringLiteral("running as root, and there is no postgres user to run the server as");
      return false;
    }
    // From here on Run goes through runuser. The folder must change hands before initdb, which
    // creates "data" in it as that user.
    FUser = QStringLiteral("postgres");
    if (!GiveTo(FDir->path(), User)) {
      Why = QStringLiteral("cannot give %1 to the postgres user").arg(FDir->path());
      return false;
    }
  }
  // With "trust" no password is asked for, so Configure sets none. The C locale keeps sort order
  // and messages the same on every machine, and --no-sync saves disk flushes that a throwaway
  // cluster does not need.
  return Run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), FDir->filePath(QStringLiteral("data")), QStringLiteral("-U"),
              QStringLiteral("postgres"), QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
              QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
             Why);
}

bool TPostgresServer::Start(QString& Why) {
  // The port may be taken between finding and binding it: a few tries.
  for (int Try = 0; Try < 3; ++Try) {
    FPort = FreePort();
    const QString Options = QStringLiteral(
                                "-c listen_addresses=127.0.0.1 -p %1 -c unix_socket_directories= -c fsync=off "
                                "-c full_page_writes=off -c synchronous_commit=off")
                                .arg(FPort);
    // With -w pg_ctl returns only once the server accepts connections, so after true a test can
    // connect at once.
    if (Run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), FDir->filePath(QStringLiteral("data")), QStringLiteral("-l"),
             FDir->filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
             QStringLiteral("60"), QStringLiteral("-o"), Options, QStringLiteral("start")},
            Why)) {
      FRunning = true;
      return true;
    }
    // Run sets Why anew at each failure, so after three tries it tells of the last one, with the
    // log added.
    QFile Log(FDir->filePath(QStringLiteral("server.log")));
    if (Log.open(QIODevice::ReadOnly)) Why += QStringLiteral("\nserver log:\n") + QString::fromLocal8Bit(Log.readAll());
  }
  return false;
}

void TPostgresServer::Stop() {
  // Lets the destructor follow a test's own Stop, and covers a failed Create, where FDir may still
  // be null.
  if (!FRunning) return;
  QString Ignored;
  // The "fast" mode disconnects clients instead of waiting for them; tests stop the server while
  // their connections are open.
  Run(QStringLiteral("pg_ctl"),
      {QStringLiteral("-D"), FDir->filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("fast"),
       QStringLiteral("-w"), QStringLiteral("stop")},
      Ignored);
  FRunning = false;
}

void TPostgresServer::Configure(QSqlDatabase& Db) const {
  // FPort is chosen again by each Start, so a connection configured before a restart has to be
  // configured and opened again.
  Db.setHostName(QStringLiteral("127.0.0.1"));
  Db.setPort(FPort);
  Db.setUserName(QStringLiteral("postgres"));
  Db.setDatabaseName(QStringLiteral("postgres"));
}
