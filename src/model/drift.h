// How far to trust a run: the fixed step of the exact method does not keep
// the energy, and where it has moved far the path is the step's, not the
// physics'. The tool's reports, the window's message and the charts' hollow
// markers all judge a run by this one rule.
#pragma once

#include <cmath>

#include "conserved.h"
#include "constants.h"

/// The share of its scale by which E may change over a run before the run
/// counts as drifted. The default run moves 0.074 %; near a tangential
/// launch E grows by tens of per cent and the outcome is then the step's.
inline constexpr double DriftThreshold = 0.01;

/// |K| Dt above which the exact method's magnetic kick is no longer a small
/// rotation: it lengthens the velocity by sqrt(1 + (K Dt)^2) each pass, so a
/// run of one pass moves E by (K Dt)^2 of the kinetic energy's share of the
/// scale, DriftThreshold at K Dt = 0.1 when all the scale is kinetic (U 0;
/// measured 0.0100 there, 0.0050 at U 50, Vo 10). Such a run is drifted from
/// its first pass, whatever its final E says (B above 17.06 T).
inline constexpr double LargeKickBound = 0.1;

/// Whether the exact method's kick K Dt is beyond the small rotation.
inline bool KickTooLarge(double K) { return !(std::fabs(K) * Dt <= LargeKickBound); }

/// Whether the run's energy moved by more than DriftThreshold of its scale.
inline bool IsDrifted(const TConservation& conservation) {
  const double change = conservation.ERelativeChange;
  return !(change >= -DriftThreshold && change <= DriftThreshold);  // NaN counts as drifted
}

/// The same for a run of the exact method, whose kick `K` Dt may also be
/// beyond the small rotation.
inline bool IsDrifted(const TConservation& conservation, double K) {
  return IsDrifted(conservation) || KickTooLarge(K);
}
