// Start-up: a program from its launch to its first painted window, saved as a
// picture: the demo (--screenshot) against a Qt program with one QTableWidget
// on a window of the same size, which does the same. Each repetition starts
// each program once; the repetitions interleave.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <string>
#include <vector>

#include "BenchSupport.h"

extern char** environ;

namespace {

// Runs Program with --screenshot into a fresh file and waits for it to end;
// false when it could not start or failed.
bool RunToFirstPicture(const std::string& Program, const QTemporaryDir& Dir) {
  const std::string Picture = QDir(Dir.path()).filePath(QStringLiteral("first.png")).toStdString();
  std::vector<std::string> Args = {Program, "--screenshot", Picture};
  std::vector<char*> Argv;
  for (std::string& A : Args) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  pid_t Child = 0;
  if (posix_spawn(&Child, Program.c_str(), nullptr, nullptr, Argv.data(), environ) != 0) return false;
  int Status = 0;
  if (waitpid(Child, &Status, 0) != Child) return false;
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0 && QFile::exists(QString::fromStdString(Picture));
}

void StartProgram(benchmark::State& State, const char* Program) {
  if (!Program || !*Program) return State.SkipWithError("the program was not built");
  QTemporaryDir Dir;
  if (!Dir.isValid()) return State.SkipWithError("no temporary folder");
  for (auto _ : State) {
    if (!RunToFirstPicture(Program, Dir)) return State.SkipWithError("the program failed");
  }
}

#ifndef SMARTGRID_DEMO_PROGRAM
#define SMARTGRID_DEMO_PROGRAM ""
#endif

void StartDemo(benchmark::State& State) { StartProgram(State, SMARTGRID_DEMO_PROGRAM); }
void StartQTableWidget(benchmark::State& State) { StartProgram(State, SMARTGRID_STARTUP_ANCHOR); }

BENCHMARK(StartDemo)->Name("Startup/Demo")->Iterations(1)->Repetitions(7)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartQTableWidget)
    ->Name("Startup/QTableWidget")
    ->Iterations(1)
    ->Repetitions(7)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
