// The undo history's property (UndoProperty.h) over random runs of user
// actions, undos, redos and program writes, one grid for each seed. A seed
// gives the same run on every machine; a failure names the seed and lists
// the steps. The fuzz target `undo` runs the same property far longer. To
// look further here:
//   UNDO_PROPERTY_SEEDS=1-500 (or 7,9)  other seeds,
//   UNDO_PROPERTY_STEPS=1000            longer runs,
//   UNDO_PROPERTY_SHRINK=1              a failing run shrunk to the steps it
//                                       needs before it is reported.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "RandomSupport.h"
#include "UndoProperty.h"

namespace {

int StepsToRun() {
  const char* Env = std::getenv("UNDO_PROPERTY_STEPS");
  return Env && *Env ? std::atoi(Env) : 150;
}

class UndoProperty : public GridTest, public ::testing::WithParamInterface<unsigned> {
public:
  // One run on a new grid, its choices taken from Choices as far as they
  // go (then 0) or from the seed, and the ones it made written back with
  // where each step's began.
  std::optional<std::string> RunWith(std::vector<unsigned>& Choices, std::vector<std::size_t>& Steps, bool Replay) {
    delete Grid;
    Grid = new TCountingGrid(Form.get());
    Grid->SetParent(Form.get());
    MakeGrid(0, 400, 300);
    TRandom Random(GetParam());
    std::vector<unsigned> Made;
    std::size_t Next = 0;
    TUndoProperty Run(*Grid, [&](int N) {
      const unsigned C = Replay ? (Next < Choices.size() ? Choices[Next++] : 0) : unsigned(Random.Below(1 << 30));
      Made.push_back(C);
      return int(C % unsigned(N));
    });
    Steps.clear();
    Run.BeforeEachStep = [&] { Steps.push_back(Made.size()); };
    auto Failure = Run.Run(StepsToRun(), [&] { return Replay && Next >= Choices.size(); });
    Choices = std::move(Made);
    return Failure;
  }

  // Leaves out runs of whole steps while the run still fails the same way
  // (the same first words).
  std::string Shrunk(std::vector<unsigned> Choices, std::vector<std::size_t> Steps, std::string Failure) {
    auto Kind = [](const std::string& F) { return F.substr(0, F.find_first_of(":0123456789")); };
    for (std::size_t Block = std::max<std::size_t>(Steps.size() / 2, 1); Block > 0; Block /= 2)
      for (std::size_t First = 0; First + Block <= Steps.size();) {
        const std::size_t From = Steps[First];
        const std::size_t To = First + Block < Steps.size() ? Steps[First + Block] : Choices.size();
        std::vector<unsigned> Fewer(Choices.begin(), Choices.begin() + std::ptrdiff_t(From));
        Fewer.insert(Fewer.end(), Choices.begin() + std::ptrdiff_t(To), Choices.end());
        std::vector<std::size_t> FewerSteps;
        auto Again = RunWith(Fewer, FewerSteps, true);
        if (Again && Kind(*Again) == Kind(Failure)) {
          Choices = std::move(Fewer);
          Steps = std::move(FewerSteps);
          Failure = *Again;
        } else {
          First += 1;
        }
      }
    return Failure;
  }
};

TEST_P(UndoProperty, UndoAndRedoGiveTheSnapshotsTheProgramsWritesKept) {
  std::vector<unsigned> Choices;
  std::vector<std::size_t> Steps;
  auto Failure = RunWith(Choices, Steps, false);
  if (!Failure) return;
  const char* Shrink = std::getenv("UNDO_PROPERTY_SHRINK");
  if (Shrink && *Shrink) Failure = Shrunk(Choices, Steps, *Failure);
  FAIL() << "seed " << GetParam() << ": " << *Failure;
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, UndoProperty, ::testing::ValuesIn(SeedsToRun("UNDO_PROPERTY_SEEDS", "1-16")),
    [](const auto& Info) { return "Seed" + std::to_string(Info.param); });

}  // namespace
