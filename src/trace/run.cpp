// A run with the window's plot, its CSV written as it goes and its picture
// as PNG; the trace command around one such run.
#include "run.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "colors.h"
#include "errors.h"
#include "fp_errors.h"
#include "png_file.h"
#include "reports.h"
#include "svg_picture.h"

namespace {

/// The CSV goes to its file in pieces of about this size.
constexpr std::size_t CsvBufferSize = 1 << 20;
/// Room for one CSV line: three integers of at most 20 characters, two
/// numbers, four commas and the line break.
constexpr std::size_t MaxCsvLine = 3 * 20 + 2 * MaxNumberLength + 5;

char* WriteInteger(char* out, std::int64_t value) { return std::to_chars(out, out + 20, value).ptr; }

/// The path's pixels on a drawing area it alone drew on: the electrodes are
/// black and clBtnFace, so the red ones are all the path's.
std::int64_t PathPixels(const TCanvas& canvas) {
  std::int64_t count = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) count += canvas.GetPixel(x, y) == PathColor;
  return count;
}

/// Passes between looks at the clock for the progress line: about a tenth of a second.
constexpr std::int64_t PassesPerProgressCheck = 1 << 22;

/// "trace: pass 123456789, X 0.2, Y 0, R 0.2" for the position a pass starts from.
void ShowPasses(TProgress& progress, std::int64_t passes, double X, double Y) {
  // Inside the plot's callback: the run's errors are read from the flags afterwards.
  const TFloatingPointGuard guard;
  progress.Text("trace: pass " + std::to_string(passes) + ", X " + NumberText(X) + ", Y " + NumberText(Y) +
                ", R " + NumberText(std::sqrt(X * X + Y * Y)));
}

}  // namespace

TCsvWriter::TCsvWriter(TOutputFile& file) : file_(file) {
  buffer_.reserve(CsvBufferSize + MaxCsvLine);
  buffer_ = "pass,X,Y,column,row\n";
}

void TCsvWriter::Line(std::int64_t pass, double X, double Y, TPixelPos pixel) {
  char line[MaxCsvLine];
  char* end = WriteInteger(line, pass);
  *end++ = ',';
  end = WriteNumber(end, X);
  *end++ = ',';
  end = WriteNumber(end, Y);
  *end++ = ',';
  end = WriteInteger(end, pixel.Column);
  *end++ = ',';
  end = WriteInteger(end, pixel.Row);
  *end++ = '\n';
  buffer_.append(line, end);
  if (buffer_.size() >= CsvBufferSize) Flush();
}

void TCsvWriter::Flush() {
  file_.Write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void TCsvWriter::Commit() {
  Flush();
  file_.Commit();
}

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
    result.Run = RunTrajectory(input, TPlotPoint::From(plot), maxPasses);
    result.Conservation = Conservation(input, result.Run.State);
  } catch (const EMathError& error) {
    result.Run.Passes = plotted;
    result.Error = DisplayText(error.Message());
  }
  return result;
}

void SaveSvg(const TSvgPath& path, TOutputFile& file) {
  const std::string svg = DrawingAreaSvgStart(Ratio()) + SvgPolyline(path, PathColor) + SvgEnd();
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
  result.DistinctPixels = PathPixels(area);
  // What was plotted is kept even when an arithmetic error stopped the run.
  if (csv) csv->Commit();
  if (png) SavePng(area, *png);
  if (svg) SaveSvg(*svg, *svgFile);
  if (!result.Error.empty()) throw EMathError(result.Error);

  out << (options.Json ? TraceJson(input, result) + "\n" : TraceSummary(input, result));
  return 0;
}
