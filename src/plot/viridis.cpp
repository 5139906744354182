// The colour map between its stops.
#include "viridis.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double share) {
  // The bytes promote to int, so a falling channel gives a negative difference.
  return static_cast<std::uint8_t>(std::lround(a + (b - a) * share));
}

}  // namespace

TColor Viridis(double t) {
  // clamp would let a NaN through to the integer conversion below.
  const double at = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0) * double(ViridisStops.size() - 1);
  // At t = 1 the position is 8, held to stop 7 with share 1, so below + 1 stays in the array.
  const std::size_t below = std::min(std::size_t(at), ViridisStops.size() - 2);
  const double share = at - double(below);
  const TColor a = ViridisStops[below], b = ViridisStops[below + 1];
  return RGB(Mix(GetRValue(a), GetRValue(b), share), Mix(GetGValue(a), GetGValue(b), share),
             Mix(GetBValue(a), GetBValue(b), share));
}
