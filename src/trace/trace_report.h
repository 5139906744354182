// What the trace command prints: a few lines for people, or one JSON object.
#pragma once

#include <string>

#include "trace_result.h"
#include "trajectory.h"

/// A few lines: the inputs, how the run ended, the final state, E and L at
/// the start and the end with their changes, the pixels.
std::string TraceSummary(const TSimInput& input, const TTraceResult& result);
/// {"input": {B, U, Vo, Angle}, "passes", "outcome", "final": {X, Y, Vx, Vy,
/// Ax, Ay, R}, "conserved": {"E": {"start", "final", "relative_change"}, "L":
/// {"start", "final", "change"}}, "last_pixel": [column, row] or null,
/// "distinct_pixels"}
std::string TraceJson(const TSimInput& input, const TTraceResult& result);
