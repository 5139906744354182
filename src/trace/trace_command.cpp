// A run with the window's plot, its CSV written as it goes; the trace
// command around one such run.
#include "trace_command.h"

#include <cmath>

#include "boris.h"
#include "captions.h"
#include "errors.h"
#include "fp_errors.h"
#include "number_text.h"
#include "svg_caption.h"
#include "svg_picture.h"
#include "trace_report.h"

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

TTraceResult TraceRun(const TSimInput& input, std::int64_t maxPasses, TCanvas& canvas, TRunSinks sinks,
                      const TMethodChoice& method) {
  TTraceResult result;
  result.Method = method;
  std::int64_t plotted = 0;
  auto plot = [&](double X, double Y) {
    const TPixelPos pixel = PlotPoint(canvas, X, Y);
    result.LastPixel = pixel;
    ++plotted;
    if (sinks.Svg) sinks.Svg->Add(X, Y);
    if (sinks.Progress && plotted % PassesPerProgressCheck == 0) ShowPasses(*sinks.Progress, plotted, X, Y);
    return pixel;
  };
  // The CSV's rows want the velocity too, so its run hands over whole states.
  const double step = TimeStep(method);
  auto visit = [&](const TElectronState& s) {
    const TPixelPos pixel = plot(s.X, s.Y);
    const TConserved c = Conserved(input, s);
    sinks.Csv->Line(plotted, s.X, s.Y, pixel, {double(plotted - 1) * step, s.Vx, s.Vy, c.E, c.L});
  };
  auto position = [&](double X, double Y) { plot(X, Y); };
  try {
    result.Run = sinks.Csv ? RunByMethod(input, method, TStateCallback::From(visit), maxPasses)
                           : RunByMethod(input, method, TPositionCallback::From(position), maxPasses);
    result.Conservation = Conservation(input, result.Run.State);
  } catch (const EMathError& error) {
    result.Run.Passes = plotted;
    result.Error = DisplayText(error.Message());
    return result;
  }
  if (result.Run.Passes > 0) result.Trust = JudgeRun(input, method.Method, result.Conservation, maxPasses);
  return result;
}

void WriteSvg(const TSvgPath& path, const std::vector<std::string>& caption, double lineWidth, TOutputFile& file) {
  const std::string svg = DrawingAreaSvgStart(Ratio(), CaptionBandHeight) + SvgPolyline(path, PathColor, lineWidth) +
                          SvgCaption(DrawingAreaHeight, caption) + SvgEnd();
  file.Write(svg.data(), svg.size());
}

int TraceCommand(const TOptions& options, std::ostream& out, std::ostream& err) {
  const TSimInput input = ConvertInputs(options.Texts, options.Separator);
  // The files are found writable before the run: the PNG, the SVG, the CSV.
  std::optional<TOutputFile> png, svgFile, csvFile;
  if (options.Png) png.emplace(*options.Png, "PNG");
  if (options.Svg) svgFile.emplace(*options.Svg, "SVG");
  if (options.Csv) csvFile.emplace(*options.Csv, "CSV");
  // Put in place only once the command has succeeded.
  TOutputSet files{png ? &*png : nullptr, svgFile ? &*svgFile : nullptr, csvFile ? &*csvFile : nullptr};
  std::optional<TCsvWriter> csv;
  if (csvFile) csv.emplace(*csvFile);
  std::optional<TSvgPath> svg;
  if (svgFile) svg.emplace();

  TCanvas area = NewDrawingArea();
  DrawElectrodes(area, Ratio());
  TProgress progress(err, !options.Quiet && StderrIsTerminal());
  const TRunSinks sinks{csv ? &*csv : nullptr, svg ? &*svg : nullptr, progress.Enabled() ? &progress : nullptr};
  TTraceResult result = TraceRun(input, options.MaxPasses, area, sinks, options.Method);
  progress.Clear();
  // The electrodes are black and clBtnFace, so the red pixels are all the path's.
  result.DistinctPixels = CountPixels(area, PathColor);
  // What was plotted is kept even when an arithmetic error stopped the
  // run, under the names no file had.
  if (csv) csv->End();
  if (png) WritePng(area, *png);
  if (svg) WriteSvg(*svg, TraceCaption(input, result), options.LineWidth, *svgFile);
  // A file that cannot be written is the error, before the run's own and the summary.
  files.Finish();
  if (!result.Error.empty()) throw EMathError(result.Error);

  out << (options.Json ? TraceJson(input, result) + "\n" : TraceSummary(input, result));
  FlushOutput(out);
  files.Commit();
  return 0;
}
