// The one table the benchmark prints: for each measurement the grid's figure,
// its contestants' figures, the targets and whether the grid meets them.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Collects the figures of every run (the median of its repetitions) and
// prints the machine and the table at the end; a line on standard error
// marks the progress.
class TTableReporter : public benchmark::BenchmarkReporter {
public:
  bool ReportContext(const Context& Context) override;
  void ReportRuns(const std::vector<Run>& Runs) override;
  void Finalize() override;

  struct TSample {
    double Seconds = 0;  // real time per iteration
    std::map<std::string, double> Counters;
  };

private:
  std::map<std::string, std::vector<TSample>> FSamples;
  std::map<std::string, std::string> FErrors;
  int FCpus = 0;
};
