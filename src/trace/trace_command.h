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
#include "csv_file.h"
#include "options.h"
#include "plot.h"
#include "png_file.h"
#include "progress.h"
#include "svg_path.h"
#include "trace_result.h"
#include "trajectory.h"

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
