// Where the cutoff lies, as told by the end of one run that passed the
// anode just below it. The planner (cutoff_planner.h) guesses by it once
// such a run is back; the bisection itself never reads it, so it decides
// only which runs go ahead, never the result.
#pragma once

#include <optional>

#include "trajectory.h"

/// Two Bs, in tesla, between which the cutoff lies.
struct TCutoffRange {
  double Low = 0, High = 0;
};

/// The B at which a run would graze the anode, by the conservation laws
/// applied to the energy and canonical angular momentum `run` (at
/// `input`'s B) ended with, once as they are and once with the angular
/// momentum's first-order term of the time step, K Dt (X Vx + Y Vy); the
/// fixed step's cutoff lies between the two. None when the run did not
/// pass the anode, drifted (drift.h) or its end gives no number.
std::optional<TCutoffRange> CutoffFromReachingRun(const TSimInput& input, const TRunResult& run);
