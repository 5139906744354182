// Where the cutoff lies, as told by the end of one run that passed the
// anode just below it. The planner (cutoff_planner.h) guesses by it once
// such a run is back; the bisection itself never reads it, so it decides
// only which runs go ahead, never the result.
#pragma once

#include <optional>
#include <utility>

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

/// The range from the two highest Bs whose runs passed the anode: where
/// the fixed step's cutoff lies between each run's two estimates, at a
/// fraction of the way that changes slowly with B, the two runs together
/// tell that fraction and so a point far nearer the cutoff than either
/// range. The planner's searches (cutoff_search.cpp) keep one per search
/// and hand it every run that passed the anode, in any order.
class TCutoffEstimator {
 public:
  explicit TCutoffEstimator(const TSimInput& input) : input_(input) {}

  /// The range told by the highest runs seen so far, `run` at `B` among
  /// them; none when no run seen gives one.
  std::optional<TCutoffRange> Tell(double B, const TRunResult& run);

 private:
  TSimInput input_;  ///< B unused
  std::optional<std::pair<double, TCutoffRange>> highest_, second_;
};
