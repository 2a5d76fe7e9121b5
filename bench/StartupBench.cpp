// Start-up: a program from its launch to the picture of its first painted
// window written: the demo (--screenshot) against a Qt program with one
// QTableWidget on a window of the same size, which does the same. Each
// repetition starts each program once; the repetitions interleave.
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"

extern char** environ;

namespace {

// Seconds from starting Program with --screenshot until it has written and
// closed the picture, or a negative value when it could not start or failed.
// The program's exit is waited for, and not counted.
double SecondsToFirstPicture(const std::string& Program, const QTemporaryDir& Dir) {
  const std::string Picture = QDir(Dir.path()).filePath(QStringLiteral("first.png")).toStdString();
  std::remove(Picture.c_str());
  const int Watch = inotify_init1(IN_CLOEXEC);
  if (Watch < 0 || inotify_add_watch(Watch, Dir.path().toLocal8Bit().constData(), IN_CLOSE_WRITE) < 0) return -1;
  std::vector<std::string> Args = {Program, "--screenshot", Picture};
  std::vector<char*> Argv;
  for (std::string& A : Args) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  const auto Start = std::chrono::steady_clock::now();
  pid_t Child = 0;
  if (posix_spawn(&Child, Program.c_str(), nullptr, nullptr, Argv.data(), environ) != 0) {
    close(Watch);
    return -1;
  }
  double Seconds = -1;
  pollfd Ready{Watch, POLLIN, 0};
  alignas(inotify_event) char Events[4096];
  while (Seconds < 0 && poll(&Ready, 1, 20000) == 1 && read(Watch, Events, sizeof Events) > 0)
    Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  close(Watch);
  int Status = 0;
  if (waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) return -1;
  return QFile::exists(QString::fromStdString(Picture)) ? Seconds : -1;
}

void StartProgram(benchmark::State& State, const char* Program) {
  if (!Program || !*Program) return State.SkipWithError("the program was not built");
  QTemporaryDir Dir;
  if (!Dir.isValid()) return State.SkipWithError("no temporary folder");
  for (auto _ : State) {
    const double Seconds = SecondsToFirstPicture(Program, Dir);
    if (Seconds < 0) return State.SkipWithError("the program failed");
    State.SetIterationTime(Seconds);
  }
}

#ifndef SMARTGRID_DEMO_PROGRAM
#define SMARTGRID_DEMO_PROGRAM ""
#endif

void StartDemo(benchmark::State& State) { StartProgram(State, SMARTGRID_DEMO_PROGRAM); }
void StartQTableWidget(benchmark::State& State) { StartProgram(State, SMARTGRID_STARTUP_ANCHOR); }

BENCHMARK(StartDemo)->Name("Startup/Demo")->Iterations(1)->Repetitions(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartQTableWidget)
    ->Name("Startup/QTableWidget")
    ->Iterations(1)
    ->Repetitions(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
