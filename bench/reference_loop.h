// The integrator written the plain way, kept as the benchmarks' yardstick.
#pragma once

#include <cstdint>
#include <functional>

#include "trajectory.h"

/// The same set-up and passes as RunTrajectory, written straight from the
/// steps: long double throughout, the divisor formed anew in each of the two
/// acceleration formulas, a std::function for the plot, and the logarithm
/// taken in both formulas of every pass or, with `logOnce`, once per run.
/// Meant for ordinary inputs only (no angle rule, no error check).
TRunResult ReferenceRun(const TSimInput& input, const std::function<void(double, double)>& plot,
                        std::int64_t maxPasses = MaxPasses, bool logOnce = false);
