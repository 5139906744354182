// What the sweep prints: a row for each value, as CSV under a header or as
// a JSON object of the rows' array (rows.h).
#pragma once

#include <string>

#include "trace_result.h"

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
