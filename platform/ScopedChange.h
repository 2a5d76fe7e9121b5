// Changes that last as long as a scope: TScopedChange stores a new value and
// puts back the one it found; TAtScopeEnd runs a step when the scope ends
// (the other half of a begin/end pair). Both also when the scope is left by
// an exception; nested changes of the same value unwind in order.
#pragma once

#include <utility>

template <class T>
class TScopedChange {
public:
  TScopedChange(T& Target, T Value) : FTarget(Target), FSaved(std::exchange(Target, std::move(Value))) {}
  ~TScopedChange() { FTarget = std::move(FSaved); }
  TScopedChange(const TScopedChange&) = delete;
  TScopedChange& operator=(const TScopedChange&) = delete;

private:
  T& FTarget;
  T FSaved;
};

template <class F>
class TAtScopeEnd {
public:
  explicit TAtScopeEnd(F Step) : FStep(std::move(Step)) {}
  ~TAtScopeEnd() { FStep(); }
  TAtScopeEnd(const TAtScopeEnd&) = delete;
  TAtScopeEnd& operator=(const TAtScopeEnd&) = delete;

private:
  F FStep;
};
