// Platform-internal: a control's bounds are any int each, so their sums and
// differences are computed in 64 bits and brought back into the int range.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

inline int Bounded(std::int64_t V) { return int(std::clamp<std::int64_t>(V, INT_MIN, INT_MAX)); }
