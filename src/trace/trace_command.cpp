// A run with the window's plot, its CSV written as it goes; the trace
// command around one such run.
#include "trace_command.h"

#include <cmath>

#include "captions.h"
#include "errors.h"
#include "fp_errors.h"
#include "reports.h"
#include "svg_caption.h"
#include "svg_picture.h"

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

TTraceResult TraceRun(const TSimInput& input, std::int64_t maxPasses, TCanvas& canvas, TRunSinks sinks) {
  TTraceResult result;
  std::int64_t plotted = 0;
  auto plot = [&](double X, double Y) {
    const TPixelPos pixel = PlotPoint(canvas, X, Y);
    result.LastPixel = pixel;
    ++plotted;
    if (sinks.Csv) sinks.Csv->Line(plotted, X, Y, pixel);
    if (sinks.Svg) sinks.Svg->Add(X, Y);
    if (sinks.Progress && plotted % PassesPerProgressCheck == 0) ShowPasses(*sinks.Progress, plotted, X, Y);
  };
  try {
    result.Run = RunTrajectory(input, TPositionCallback::From(plot), maxPasses);
    result.Conservation = Conservation(input, result.Run.State);
  } catch (const EMathError& error) {
    result.Run.Passes = plotted;
    result.Error = DisplayText(error.Message());
  }
  return result;
}

void SaveSvg(const TSvgPath& path, const std::vector<std::string>& caption, double lineWidth, TOutputFile& file) {
  const std::string svg = DrawingAreaSvgStart(Ratio(), CaptionBandHeight) + SvgPolyline(path, PathColor, lineWidth) +
                          SvgCaption(DrawingAreaHeight, caption) + SvgEnd();
  file.Write(svg.data(), svg.size());
  file.Commit();
}

int TraceCommand(const TOptions& options, std::ostream& out, std::ostream& err) {
  const TSimInput input = ConvertInputs(options.Texts, options.Separator);
  // The files are found writable before the run: the PNG, the SVG, the CSV.
  std::optional<TOutputFile> png, svgFile, csvFile;
  if (options.Png) png.emplace(*options.Png, "PNG");
  if (options.Svg) svgFile.emplace(*options.Svg, "SVG");
  if (options.Csv) csvFile.emplace(*options.Csv, "CSV");
  std::optional<TCsvWriter> csv;
  if (csvFile) csv.emplace(*csvFile);
  std::optional<TSvgPath> svg;
  if (svgFile) svg.emplace();

  TCanvas area = NewDrawingArea();
  DrawElectrodes(area, Ratio());
  TProgress progress(err, !options.Quiet && StderrIsTerminal());
  const TRunSinks sinks{csv ? &*csv : nullptr, svg ? &*svg : nullptr, progress.Enabled() ? &progress : nullptr};
  TTraceResult result = TraceRun(input, options.MaxPasses, area, sinks);
  progress.Clear();
  // The electrodes are black and clBtnFace, so the red pixels are all the path's.
  result.DistinctPixels = CountPixels(area, PathColor);
  // What was plotted is kept even when an arithmetic error stopped the run.
  if (csv) csv->Commit();
  if (png) SavePng(area, *png);
  if (svg) SaveSvg(*svg, TraceCaption(input, result), options.LineWidth, *svgFile);
  if (!result.Error.empty()) throw EMathError(result.Error);

  out << (options.Json ? TraceJson(input, result) + "\n" : TraceSummary(input, result));
  return 0;
}
