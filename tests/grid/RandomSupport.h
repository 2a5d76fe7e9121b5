// A reproducible stream of random choices for the grid's property and
// sequence tests: the engine is fully specified by the standard, and every
// choice is taken from it by plain arithmetic, so a seed gives the same
// choices with every compiler and library.
#pragma once

#include <initializer_list>
#include <random>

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
