// What the cutoff curve prints: a row for each value, as CSV under a header
// or as a JSON object of the rows' array (rows.h).
#pragma once

#include <string>

#include "cutoff_curve.h"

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
