// The tool's plain-text output and the figures it derives from a run.
#pragma once

#include <optional>
#include <string>

#include "cutoff.h"
#include "trace_run.h"

/// Passes x Dt.
double FlightTime(const TTraceResult& result);

/// (bisection - formula) / formula, when there are both.
std::optional<double> RelativeDifference(const TCutoff& cutoff, std::optional<double> formula);

/// "found", "never_reaches_anode", "reaches_anode_always" or "run_fails".
const char* CutoffKindName(TCutoffKind kind);

/// Whether the search's first run, at B = 0, ended in an arithmetic error.
bool FailedAtZeroField(const TCutoff& cutoff);

/// A few lines: the inputs, how the run ended, the final state, the pixels.
std::string TraceSummary(const TSimInput& input, const TTraceResult& result);

/// A few lines: the inputs, the cutoff found or why there is none, the formula's.
std::string CutoffSummary(const TSimInput& input, const TCutoff& cutoff, std::optional<double> formula);

/// "<name>,outcome,passes,R,flight_time,error"
std::string SweepCsvHeader(const char* name);
/// One row under that header; R empty and the error's text after an arithmetic error.
std::string SweepCsvRow(double value, const TTraceResult& result);
