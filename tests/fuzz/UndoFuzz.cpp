// Fuzz target: the undo history's property (tests/grid/UndoProperty.h), its
// run chosen by the input: random user actions of every kind through real
// events, runs of Ctrl+Z and Ctrl+Y, and program writes between, checked
// after every step against the run's own snapshots of the cells.
#include <cstdint>
#include <memory>
#include <string>

#include "Forms.h"
#include "FuzzSupport.h"
#include "SmartGrid.h"
#include "UndoProperty.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitializeFuzzApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TFuzzInput In(Data, Size);
  auto Grid = std::make_unique<TvxSmartGrid>(nullptr);
  Grid->SetParent(FuzzHostForm());
  Grid->SetBounds(0, 0, 400, 300);
  TUndoProperty Run(*Grid, [&](int N) { return int(In.Pick(std::size_t(N))); });
  const auto Failure = Run.Run(400, [&] { return In.Empty(); });
  FUZZ_CHECK(!Failure, Failure ? *Failure : std::string());
  Grid.reset();
  ProcessPendingEvents();
  return 0;
}
