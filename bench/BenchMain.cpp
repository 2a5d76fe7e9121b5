// Benchmark entry point: one QApplication on the offscreen platform, the
// fonts the tests use, and the table of figures at the end (--benchmark_out
// still writes the raw results). With --open-csv FILE it is the process of
// one measured open of the table editor instead.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchTable.h"
#include "SmartGrid.h"

#ifdef SMARTGRID_BENCH_TABLE_EDITOR
int RunCsvOpen(const char* Path);  // TableEditorBench.cpp
#endif

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/dejavu");
  QApplication App(argc, argv);
  RegisterSmartGridClasses();
#ifdef SMARTGRID_BENCH_TABLE_EDITOR
  // A measurement's own process (see TableEditorBench.cpp).
  if (argc == 3 && std::strcmp(argv[1], "--open-csv") == 0) return RunCsvOpen(argv[2]);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TTableReporter Table;
  benchmark::RunSpecifiedBenchmarks(&Table);
  benchmark::Shutdown();
  return 0;
}
