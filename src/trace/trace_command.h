// One run as the tool sees it: drawn on the drawing area as Start draws it,
// each plotted position optionally written to a CSV file as the run goes
// (csv_file.h); and the trace command, which is one such run.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "canvas.h"
#include "csv_file.h"
#include "options.h"
#include "plot.h"
#include "png_file.h"
#include "progress.h"
#include "trajectory.h"

struct TTraceResult {
  TRunResult Run;                      ///< the model's result; only Passes when Error is set
  std::optional<TPixelPos> LastPixel;  ///< of the last plotted position, if any
  std::int64_t DistinctPixels = 0;     ///< distinct path pixels on the drawing area
  std::string Error;                   ///< the arithmetic error's display text, empty when none
};

/// Runs `input` with PlotPoint on `canvas` and each position also to `csv`
/// when given. An arithmetic error ends the run and is kept in the result;
/// what was plotted stays. `progress`, when given, shows the passes done and
/// where the electron is, for a run that may take long.
TTraceResult TraceRun(const TSimInput& input, std::int64_t maxPasses, TCanvas& canvas, TCsvWriter* csv = nullptr,
                      TProgress* progress = nullptr);

/// One run, as the window's Start does it: convert, draw the electrodes,
/// run, write the files, report. Throws the errors it meets; returns 0. On a
/// terminal, `err` shows the progress of a long run.
int TraceCommand(const TOptions& options, std::ostream& out, std::ostream& err);
