// The tool's JSON output, each double in the shortest form that reads back
// to the same double.
#pragma once

#include <optional>
#include <string>

#include "cutoff.h"
#include "trace_run.h"

/// {"input": {B, U, Vo, Angle}, "passes", "outcome", "final": {X, Y, Vx, Vy,
/// Ax, Ay, R}, "last_pixel": [column, row] or null, "distinct_pixels"}
std::string TraceJson(const TSimInput& input, const TTraceResult& result);

/// {"input": {U, Vo, Angle}, "result", "cutoff", "reaches_anode_at", "runs",
/// "outcome_at_zero_field", "relative_width", "formula", "relative_difference"};
/// null where there is no number. When a run's arithmetic error stopped the
/// search ("result" "run_fails") also "failing_B", "error" and
/// "does_not_reach_anode_at", and "outcome_at_zero_field" is "error" when that
/// was the run at B = 0.
std::string CutoffJson(const TSimInput& input, const TCutoff& cutoff, std::optional<double> formula);

/// One sweep row {name: value, "outcome", "passes", "R", "flight_time"}, with
/// "outcome" "error" and "error" its text after an arithmetic error.
std::string SweepRowJson(const char* name, double value, const TTraceResult& result);
