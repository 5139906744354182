// One run as the tool sees it: drawn on the drawing area as Start draws it,
// each plotted position optionally written to a CSV file as the run goes
// (csv_file.h); and the trace command, which is one such run.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "canvas.h"
#include "conserved.h"
#include "csv_file.h"
#include "options.h"
#include "plot.h"
#include "png_file.h"
#include "progress.h"
#include "svg_path.h"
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

/// Where a run's positions go besides the canvas, each when given.
struct TRunSinks {
  TCsvWriter* Csv = nullptr;
  TSvgPath* Svg = nullptr;
  /// Shows the passes done and where the electron is, for a run that may take long.
  TProgress* Progress = nullptr;
};

/// Runs `input` by `method` with PlotPoint on `canvas` and each position
/// also to the sinks, then judges its drift (trust.h). An arithmetic error
/// ends the run and is kept in the result; what was plotted stays.
TTraceResult TraceRun(const TSimInput& input, std::int64_t maxPasses, TCanvas& canvas, TRunSinks sinks = {},
                      const TMethodChoice& method = {});

/// Writes the drawing area with one path in the path's red, `lineWidth`
/// pixels wide, and the caption under it as SVG into `file`, for the caller
/// to commit.
void WriteSvg(const TSvgPath& path, const std::vector<std::string>& caption, double lineWidth, TOutputFile& file);

/// One run, as the window's Start does it: convert, draw the electrodes,
/// run, write the files, report. Throws the errors it meets; returns 0. On a
/// terminal, `err` shows the progress of a long run.
int TraceCommand(const TOptions& options, std::ostream& out, std::ostream& err);
