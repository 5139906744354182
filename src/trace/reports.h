// What the tool prints: short lines of text for people, CSV and JSON for
// programs, with the numbers each of them needs.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cutoff.h"
#include "cutoff_curve.h"
#include "number_text.h"
#include "trace_command.h"

/// "anode", "cathode" or "limit".
const char* OutcomeName(TRunEnd end);

/// "passed the anode in pass 9864", and the like for the other ends.
std::string EndingText(const TRunResult& run);

/// Passes x Dt.
double FlightTime(const TTraceResult& result);

/// A few lines: the inputs, how the run ended, the final state, E and L at
/// the start and the end with their changes, the pixels.
std::string TraceSummary(const TSimInput& input, const TTraceResult& result);
/// {"input": {B, U, Vo, Angle}, "passes", "outcome", "final": {X, Y, Vx, Vy,
/// Ax, Ay, R}, "conserved": {"E": {"start", "final", "relative_change"}, "L":
/// {"start", "final", "change"}}, "last_pixel": [column, row] or null,
/// "distinct_pixels"}
std::string TraceJson(const TSimInput& input, const TTraceResult& result);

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

/// "<name>,outcome,passes,R,flight_time,error,E_relative_change,L_change":
/// columns added at the end, so readers that take them by name keep working.
std::string SweepCsvHeader(const char* name);
/// One row under that header; R and the changes empty and the error's text
/// after an arithmetic error.
std::string SweepCsvRow(double value, const TTraceResult& result);
/// The same row appended to `text`, for the threads that lay out many.
void AppendSweepCsvRow(std::string& text, double value, const TTraceResult& result);
/// One row as JSON {name: value, "outcome", "passes", "R", "flight_time",
/// "E_relative_change", "L_change"}, with "outcome" "error", "error" its
/// text and null for R and the changes after an arithmetic error.
std::string SweepJsonRow(const char* name, double value, const TTraceResult& result);

/// "<name>,reaches_anode_at,cutoff,formula,relative_difference,outcome,error,E_relative_change,L_change"
std::string CurveCsvHeader(const char* name);
/// One value of the cutoff curve: the bracket, the law's value and the
/// difference, the outcome ("found", "never": not even at B 0, "always":
/// at every B tried, "error": a run failed, with its text), and the
/// grazing run's changes of E and L; a field empty where there is no number.
std::string CurveCsvRow(const TCurvePoint& point);
/// The same as JSON {name, "reaches_anode_at", "cutoff", "formula",
/// "relative_difference", "outcome", "E_relative_change", "L_change"}, null
/// where there is no number; after a failed run also "error" and "failing_B".
std::string CurveJsonRow(const char* name, const TCurvePoint& point);
