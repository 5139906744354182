// How far to trust a run: the fixed step of the exact method does not keep
// the energy, and where it has moved far the path is the step's, not the
// physics'. The tool's reports, the window's message and the charts' hollow
// markers all judge a run by this one rule.
#pragma once

#include "conserved.h"

/// The share of its scale by which E may change over a run before the run
/// counts as drifted. The default run moves 0.074 %; near a tangential
/// launch E grows by tens of per cent and the outcome is then the step's.
inline constexpr double DriftThreshold = 0.01;

/// Whether the run's energy moved by more than DriftThreshold of its scale.
inline bool IsDrifted(const TConservation& conservation) {
  const double change = conservation.ERelativeChange;
  return !(change >= -DriftThreshold && change <= DriftThreshold);  // NaN counts as drifted
}
