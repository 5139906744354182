// The integrator written the plain way, kept as the benchmarks' yardstick.
#pragma once

#include <cstdint>
#include <functional>

#include "trajectory.h"

/// The same set-up and passes as RunTrajectory, written straight from the
/// steps: long double throughout, the logarithm and the divisor formed anew
/// in each of the two acceleration formulas, a std::function for the plot.
/// Meant for ordinary inputs only (no angle rule, no error check).
TRunResult ReferenceRun(const TSimInput& input, const std::function<void(double, double)>& plot,
                        std::int64_t maxPasses = MaxPasses);

/// The same loop with the logarithm taken once per run.
TRunResult ReferenceRunLogOnce(const TSimInput& input,
                               const std::function<void(double, double)>& plot,
                               std::int64_t maxPasses = MaxPasses);
