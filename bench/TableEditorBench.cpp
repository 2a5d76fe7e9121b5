// The table editor opening a CSV file of a million rows (CRLF line ends, every
// field quoted, 3 columns): the time OpenFile takes, next to Python's csv
// module reading the same file, and the resident memory at the peak of the
// open. Peak memory only ever grows in a process, so each open runs in a
// process of its own: this program again, with --open-csv.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "SmartGridWidget.h"
#include "TableEditor.h"

int RunCsvOpen(const char* Path);

namespace {

constexpr int CsvRows = 1'000'000;

// 44 bytes a row, every field short enough to need no memory of its own:
// "00000001","Name 0000001","City 00001-001"
std::string CsvRow(int I) {
  char Row[64];
  const int N =
      std::snprintf(Row, sizeof Row, "\"%08d\",\"Name %07d\",\"City %05d-%03d\"\r\n", I, I, I % 99991, I % 1000);
  return std::string(Row, std::size_t(N));
}

// The file, written once for every measurement that reads it.
const QString& CsvFile() {
  static QTemporaryDir Dir;
  static const QString Path = [] {
    const QString P = Dir.filePath("million.csv");
    std::ofstream Out(P.toStdString(), std::ios::binary);
    for (int I = 0; I < CsvRows; ++I) Out << CsvRow(I);
    return P;
  }();
  return Path;
}

// A figure of /proc/self/status, in bytes.
std::int64_t StatusBytes(const char* Key) {
  std::ifstream In("/proc/self/status");
  std::string Line;
  while (std::getline(In, Line))
    if (Line.rfind(Key, 0) == 0) return std::stoll(Line.substr(Line.find(':') + 1)) * 1024;
  return -1;
}

// Runs Program with Arguments and gives its standard output; empty when it
// did not run or failed.
QByteArray Output(const QString& Program, const QStringList& Arguments) {
  QProcess P;
  P.start(Program, Arguments);
  if (!P.waitForFinished(300'000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0) return {};
  return P.readAllStandardOutput();
}

void CsvOpenEditor(benchmark::State& State) {
  const QString File = CsvFile();
  for (auto _ : State) {
    const QByteArray Out = Output(QCoreApplication::applicationFilePath(), {"--open-csv", File});
    double Seconds = 0, Peak = 0, Before = 0, Rows = 0;
    if (std::sscanf(Out.constData(), "%lf %lf %lf %lf", &Seconds, &Peak, &Before, &Rows) != 4 || Rows != CsvRows) {
      State.SkipWithError("the open did not run to its end");
      return;
    }
    State.SetIterationTime(Seconds);
    State.counters["PeakBytes"] = Peak - Before;
    State.counters["ProgramPeakBytes"] = Peak;
  }
  State.counters["FileBytes"] = double(QFile(File).size());
}

// What Python's csv module takes to read every row of the same file, timed
// inside Python: the interpreter's start is not counted.
void CsvOpenPython(benchmark::State& State) {
  const QString Python = QStandardPaths::findExecutable("python3");
  if (Python.isEmpty()) {
    State.SkipWithError("python3 is not installed");
    return;
  }
  const QString Script =
      "import csv, sys, time\n"
      "start = time.perf_counter()\n"
      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
      "    rows = sum(1 for row in csv.reader(f))\n"
      "print(time.perf_counter() - start, rows)\n";
  const QString File = CsvFile();
  for (auto _ : State) {
    double Seconds = 0, Rows = 0;
    const QByteArray Out = Output(Python, {"-c", Script, File});
    if (std::sscanf(Out.constData(), "%lf %lf", &Seconds, &Rows) != 2 || Rows != CsvRows) {
      State.SkipWithError("python3 did not read the file");
      return;
    }
    State.SetIterationTime(Seconds);
  }
}

BENCHMARK(CsvOpenEditor)->Name("CsvOpen/Editor")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CsvOpenPython)->Name("CsvOpen/PythonCsv")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The child's side: a shown editor opens Path; printed are the seconds the
// open took, the peak resident bytes during it, the resident bytes before it
// and the rows opened.
int RunCsvOpen(const char* Path) {
  TTableEditor Editor;
  Editor.Report = [](const QString& Text) { std::fprintf(stderr, "%s\n", qPrintable(Text)); };
  Editor.show();
  if (!QTest::qWaitForWindowExposed(&Editor)) return 1;
  FinishPainting();
  const std::int64_t Before = StatusBytes("VmRSS");
  // The peak so far is the start's; from here it is the open's.
  std::ofstream("/proc/self/clear_refs") << "5";
  QElapsedTimer Clock;
  Clock.start();
  if (!Editor.OpenFile(QString::fromLocal8Bit(Path))) return 1;
  const double Seconds = double(Clock.nsecsElapsed()) * 1e-9;
  std::printf("%.6f %lld %lld %d\n", Seconds, static_cast<long long>(StatusBytes("VmHWM")),
              static_cast<long long>(Before), Editor.Table()->grid()->RowCount());
  return 0;
}
