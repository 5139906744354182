// A run with the window's plot, its CSV written as it goes; the trace
// command around one such run.
#include "trace_command.h"

#include <cmath>

#include "errors.h"
#include "fp_errors.h"
#include "reports.h"

namespace {

/// Passes between looks at the clock for the progress line: about a tenth of a second.
constexpr std::int64_t PassesPerProgressCheck = 1 << 22;

/// "trace: pass 123456789, X 0.2, Y 0, R 0.2" for the position a pass starts from.
void ShowPasses(TProgress& progress, std::int64_t passes, double X, double Y) {
  // Inside the plot's callback: the run's errors are read from the flags afterwards.
  const TFloatingPointGuard guard;
  progress.Text("trace: pass " + std::to_string(passes) + ", X " + NumberText(X) + ", Y " + NumberText(Y) + ", R " +
                NumberText(std::sqrt(X * X + Y * Y)));
}

}  // namespace

TTraceResult TraceRun(const TSimInput& input, std::int64_t maxPasses, TCanvas& canvas, TCsvWriter* csv,
                      TProgress* progress) {
  TTraceResult result;
  std::int64_t plotted = 0;
  auto plot = [&](double X, double Y) {
    const TPixelPos pixel = PlotPoint(canvas, X, Y);
    result.LastPixel = pixel;
    ++plotted;
    if (csv) csv->Line(plotted, X, Y, pixel);
    if (progress && plotted % PassesPerProgressCheck == 0) ShowPasses(*progress, plotted, X, Y);
  };
  try {
    result.Run = RunTrajectory(input, TPositionCallback::From(plot), maxPasses);
  } catch (const EMathError& error) {
    result.Run.Passes = plotted;
    result.Error = DisplayText(error.Message());
  }
  return result;
}

int TraceCommand(const TOptions& options, std::ostream& out, std::ostream& err) {
  const TSimInput input = ConvertInputs(options.Texts, options.Separator);
  // Both files are found writable before the run, the PNG first.
  std::optional<TOutputFile> png, csvFile;
  if (options.Png) png.emplace(*options.Png, "PNG");
  if (options.Csv) csvFile.emplace(*options.Csv, "CSV");
  std::optional<TCsvWriter> csv;
  if (csvFile) csv.emplace(*csvFile);

  TCanvas area = NewDrawingArea();
  DrawElectrodes(area, Ratio());
  TProgress progress(err, !options.Quiet && StderrIsTerminal());
  TTraceResult result =
      TraceRun(input, options.MaxPasses, area, csv ? &*csv : nullptr, progress.Enabled() ? &progress : nullptr);
  progress.Clear();
  // The electrodes are black and clBtnFace, so the red pixels are all the path's.
  result.DistinctPixels = CountPixels(area, PathColor);
  // What was plotted is kept even when an arithmetic error stopped the run.
  if (csv) csv->Commit();
  if (png) SavePng(area, *png);
  if (!result.Error.empty()) throw EMathError(result.Error);

  out << (options.Json ? TraceJson(input, result) + "\n" : TraceSummary(input, result));
  return 0;
}
