// One run as the tool sees it: drawn on the drawing area like Start draws it,
// its pixels counted, its positions optionally written as CSV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "canvas.h"
#include "csv_file.h"
#include "plot.h"
#include "trajectory.h"

struct TTraceResult {
  TRunResult Run;          ///< the model's result; only Passes when Error is set
  std::optional<TPixelPos> LastPixel;  ///< of the last plotted position, if any
  std::int64_t DistinctPixels = 0;     ///< distinct path pixels on the drawing area
  std::string Error;       ///< the arithmetic error's display text, empty when none
};

/// Runs `input` with PlotPoint on `canvas` (the electrodes drawn beforehand by
/// the caller) and each position also to `csv` when given. An arithmetic
/// error ends the run and is kept in the result; what was plotted stays.
TTraceResult TraceRun(const TSimInput& input, std::int64_t maxPasses, TCanvas& canvas,
                      TCsvFile* csv = nullptr);

/// "anode", "cathode" or "limit".
const char* OutcomeName(TRunEnd end);
