// Benchmark entry point: one QApplication on the offscreen platform, the
// fonts the tests use, and the table of figures at the end (--benchmark_out
// still writes the raw results).
#include <QApplication>
#include <benchmark/benchmark.h>

#include "BenchTable.h"
#include "SmartGrid.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/dejavu");
  QApplication App(argc, argv);
  RegisterSmartGridClasses();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TTableReporter Table;
  benchmark::RunSpecifiedBenchmarks(&Table);
  benchmark::Shutdown();
  return 0;
}
