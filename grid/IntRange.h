// Geometry is computed in 64 bits where products and sums of pixel values can
// leave the int range (huge row counts, runaway widths), then brought back.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

// V limited to the int range.
inline int Saturate(std::int64_t V) { return int(std::clamp<std::int64_t>(V, INT_MIN, INT_MAX)); }
