// What one run of the tool found: the model's result, the path's pixels,
// the conserved quantities and whether to trust it. The trace and the sweep
// make it; their reports read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "conserved.h"
#include "method.h"
#include "plot.h"
#include "trajectory.h"
#include "trust.h"

struct TTraceResult {
  TRunResult Run;                      ///< the model's result; only Passes when Error is set
  std::optional<TPixelPos> LastPixel;  ///< of the last plotted position, if any
  std::int64_t DistinctPixels = 0;     ///< distinct path pixels on the drawing area
  TConservation Conservation;          ///< E and L from the start to the final state, unless Error is set
  std::string Error;                   ///< the arithmetic error's display text, empty when none
  TMethodChoice Method;                ///< the integrator the run used
  TTrust Trust;                        ///< whether it drifted, and then the energy-keeping run
};

/// Passes x the run's time step.
inline double FlightTime(const TTraceResult& result) { return double(result.Run.Passes) * TimeStep(result.Method); }
