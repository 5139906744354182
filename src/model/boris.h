// The energy-keeping method beside the exact one: the Boris rotation, the
// standard pusher of plasma codes. A pass is a half electric kick, the
// magnetic rotation, which keeps the speed whatever K Dt is, the other half
// kick and the drift with the new velocity. Its energy error stays bounded
// and falls as the step's square, where the exact method's kick lengthens
// the velocity by sqrt(1 + (K Dt)^2) every pass.
#pragma once

#include <atomic>
#include <cstdint>

#include "method.h"
#include "trajectory.h"

/// Runs `input` by the Boris rotation with time step `step`, in double
/// precision, with the exact method's start (StartState) and ends (passed
/// the anode; back inside the cathode radius, R then the marker 2.0; the
/// pass bound). The final state's velocity is brought to the time of its
/// position, so E and L of it are measured as the exact method's are.
/// `plot` receives the position at the start of each pass. Throws EOverflow,
/// EInvalidOp or EZeroDivide where the arithmetic fails. A run whose
/// `cancel` turns true ends soon after as if at the pass bound.
TRunResult RunBoris(const TSimInput& input, double step, TPositionCallback plot, std::int64_t maxPasses = MaxPasses,
                    const std::atomic<bool>* cancel = nullptr);

/// The same run handing `visit` the state each pass starts from, its
/// velocity at the position's time.
TRunResult RunBoris(const TSimInput& input, double step, TStateCallback visit, std::int64_t maxPasses = MaxPasses,
                    const std::atomic<bool>* cancel = nullptr);

/// A run with nothing to draw.
TRunResult RunBoris(const TSimInput& input, double step, std::int64_t maxPasses = MaxPasses);

/// A run of `input` by the chosen method, handing `plot` the positions or
/// `visit` the states.
TRunResult RunByMethod(const TSimInput& input, const TMethodChoice& method, TPositionCallback plot,
                       std::int64_t maxPasses = MaxPasses);
TRunResult RunByMethod(const TSimInput& input, const TMethodChoice& method, TStateCallback visit,
                       std::int64_t maxPasses = MaxPasses);
