// Geometry is computed in 64 bits wherever sums and products of pixel values
// can leave the int range (huge row counts, runaway widths, scroll positions
// near the int range's end), then brought back, saturating.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Types.h"

using TWide = std::int64_t;

// V limited to the int range.
inline int Saturate(TWide V) { return int(std::clamp<TWide>(V, INT_MIN, INT_MAX)); }

inline TRect SaturatedRect(TWide Left, TWide Top, TWide Right, TWide Bottom) {
  return Rect(Saturate(Left), Saturate(Top), Saturate(Right), Saturate(Bottom));
}

// R moved by (DX, DY), each side limited to the int range.
inline TRect OffsetRect(const TRect& R, TWide DX, TWide DY) {
  return SaturatedRect(R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY);
}

// R grown by D on every side, limited to the int range.
inline TRect InflatedRect(const TRect& R, TWide D) { return SaturatedRect(R.Left - D, R.Top - D, R.Right + D, R.Bottom + D); }

// R the right way round: Left <= Right and Top <= Bottom.
inline TRect Normalized(const TRect& R) {
  return Rect(std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right), std::max(R.Top, R.Bottom));
}

inline TWide WideWidth(const TRect& R) { return TWide(R.Right) - R.Left; }
inline TWide WideHeight(const TRect& R) { return TWide(R.Bottom) - R.Top; }
