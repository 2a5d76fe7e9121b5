// The database the table source is measured on: an SQLite file of 10,000,000
// rows of 10 columns (an integer key, texts, numbers and dates), made once
// and kept in the build folder for every later run.
#pragma once

#include <benchmark/benchmark.h>
#include <QSqlDatabase>
#include <QString>

constexpr int BenchTableRows = 10'000'000;
constexpr int BenchTableColumns = 10;

// The file, made first when it is missing (about a minute and 900 MB); an
// empty path, with the reason, when it cannot be made.
QString BenchTableFile(QString& Why);
// The same for a benchmark, skipped with the reason when there is no file.
QString BenchTableFile(benchmark::State& State);

// What the process holds in memory, as the system counts it.
qint64 ResidentBytes();

// A connection of its own to the file, removed with it.
class TBenchConnection {
public:
  explicit TBenchConnection(const QString& File);
  ~TBenchConnection();
  QSqlDatabase Db() const;

private:
  QString FName;
};
