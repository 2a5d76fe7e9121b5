// A reproducible stream of random choices for the grid's property and
// sequence tests: the engine is fully specified by the standard, and every
// choice is taken from it by plain arithmetic, so a seed gives the same
// choices with every compiler and library.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

class TRandom {
public:
  explicit TRandom(unsigned Seed) : FEngine(Seed) {}
  int Below(int N) { return N <= 0 ? 0 : int(FEngine() % unsigned(N)); }
  int Between(int Lo, int Hi) { return Lo + Below(Hi - Lo + 1); }
  bool Chance(int Percent) { return Below(100) < Percent; }
  template <class T>
  T Of(std::initializer_list<T> Choices) {
    return *(Choices.begin() + Below(int(Choices.size())));
  }

private:
  std::mt19937 FEngine;
};

// The seeds a random suite runs: the environment variable's list ("1-500",
// "7,9", or both joined by commas), or Default when it is unset.
inline std::vector<unsigned> SeedsToRun(const char* Variable, const char* Default) {
  std::vector<unsigned> Seeds;
  const char* Env = std::getenv(Variable);
  std::stringstream In(Env && *Env ? Env : Default);
  std::string Part;
  while (std::getline(In, Part, ',')) {
    const auto Dash = Part.find('-');
    const unsigned First = unsigned(std::stoul(Part.substr(0, Dash)));
    const unsigned Last = Dash == std::string::npos ? First : unsigned(std::stoul(Part.substr(Dash + 1)));
    for (unsigned S = First; S <= Last; ++S) Seeds.push_back(S);
  }
  return Seeds;
}
