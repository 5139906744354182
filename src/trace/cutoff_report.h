// What the cutoff command prints: a few lines for people, or one JSON
// object; and the names of a search's result the curve's rows use too.
#pragma once

#include <string>

#include "cutoff.h"

/// A search's kind as the cutoff's JSON names it in "result" ("found",
/// "never_reaches_anode", "reaches_anode_always", "run_fails").
const char* CutoffResultName(TCutoffKind kind);
/// The same as a row of the cutoff curve names it in "outcome" ("found",
/// "never", "always", "error").
const char* CurveOutcomeName(TCutoffKind kind);

/// A few lines: the inputs, the cutoff found or why there is none, the formula's.
std::string CutoffSummary(const TCutoffResult& result);
/// {"input": {U, Vo, Angle}, "result", "cutoff", "reaches_anode_at", "runs",
/// "outcome_at_zero_field", "relative_width", "formula", "relative_difference"};
/// null where there is no number. When a run's arithmetic error stopped the
/// search ("result" "run_fails") also "failing_B", "error" and
/// "does_not_reach_anode_at", and "outcome_at_zero_field" is "error" when that
/// was the run at B = 0.
std::string CutoffJson(const TCutoffResult& result);
