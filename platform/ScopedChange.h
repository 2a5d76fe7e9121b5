// A value changed for as long as a scope lasts: the constructor stores the
// new value, the destructor puts back the one it found, also when the scope
// is left by an exception. Nested changes of the same value unwind in order.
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
