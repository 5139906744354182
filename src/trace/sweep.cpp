// The values of a sweep and its runs.
#include "sweep.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "canvas.h"
#include "errors.h"
#include "extended.h"
#include "fp_control.h"
#include "lanes.h"
#include "output_file.h"
#include "parallel.h"
#include "plot.h"
#include "progress.h"
#include "str_to_float.h"
#include "sweep_chunks.h"
#include "sweep_report.h"
#include "sweep_svg.h"
#include "trace_command.h"

namespace {

/// Significant digits a sweep's value is tidied to.
constexpr int TidyDigits = 15;
/// How far, in steps, tidying may move a value.
constexpr double TidyShare = 1e-6;

/// The double nearest `value` rounded to 15 significant digits, so that 0 to
/// 0.1 in 11 values gives 0.03 rather than 0.030000000000000002 (0.1 is not
/// exactly a double); kept only when it moves the value by a negligible part
/// of a step.
double Tidy(double value, double step) {
  char text[40];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, TidyDigits);
  double tidy = value;
  std::from_chars(text, written.ptr, tidy);
  return std::fabs(tidy - value) <= TidyShare * std::fabs(step) ? tidy : value;
}

/// The row of the run of `input` as the reports take it, its drift judged.
TTraceResult Traced(const TSimInput& input, const TLaneResult& lane, const TOptions& options) {
  TTraceResult result;
  result.Run = lane.Run;
  result.Method = options.Method;
  if (!lane.Error.empty()) result.Error = DisplayText(lane.Error);
  else result.Conservation = Conservation(input, lane.Start ? *lane.Start : StartState(input), lane.Run.State);
  if (lane.Error.empty() && lane.Run.Passes > 0) {
    result.Trust = JudgeRun(input, options.Method.Method, result.Conservation, options.MaxPasses);
  }
  return result;
}

/// Appends the row of the run of `input` to `text`, on the thread that ran
/// it; whether the run failed.
bool AppendSweepRow(std::string& text, const TOptions& options, const TSimInput& input, const TLaneResult& lane) {
  const double value = input.*options.Swept->Value;
  const TTraceResult result = Traced(input, lane, options);
  if (options.Json) text += SweepJsonRow(options.Swept->Name, value, result);
  else AppendSweepCsvRow(text, value, result);
  return !result.Error.empty();
}

}  // namespace

double SweepValue(const TSweepRange& range, std::int64_t i) {
  const TModelPrecision precision;  // the values, too, are the same whatever the caller's unit
  if (i == 0) return range.From;
  if (i == range.Steps - 1) return range.To;
  const Extended step = (Extended(range.To) - range.From) / Extended(range.Steps - 1);
  return Tidy(Store(range.From + step * Extended(i)), Store(step));
}

TSweepInputs ConvertSweepInputs(const TOptions& options, const TBox* without) {
  TInputTexts texts = options.Texts;
  texts.*options.Swept->Text = options.Range.From;
  TSweepInputs sweep;
  sweep.Input = ConvertInputs(texts, options.Separator, without);
  sweep.Range = {sweep.Input.*options.Swept->Value, StrToFloat(options.Range.To, options.Separator),
                 options.Range.Steps};
  // One value cannot run from FROM to a different TO; taking FROM would drop TO unseen.
  if (sweep.Range.Steps == 1 && sweep.Range.From != sweep.Range.To) {
    throw EUsageError("a sweep of one value (STEPS 1) needs FROM equal to TO, got '" + options.Range.From + ":" +
                      options.Range.To + ":1'");
  }
  return sweep;
}

int SweepCommand(const TOptions& options, std::ostream& out, std::ostream& err, TPool& pool, std::int64_t svgBudget) {
  const TSweepInputs sweep = ConvertSweepInputs(options);
  std::optional<TOutputFile> png, svgFile;
  if (options.Png) png.emplace(*options.Png, "PNG");
  if (options.Svg) svgFile.emplace(*options.Svg, "SVG");
  // Put in place only once the sweep has succeeded, every run and every row.
  TOutputSet files{png ? &*png : nullptr, svgFile ? &*svgFile : nullptr};
  std::optional<TSweepSvg> svg;
  if (svgFile) svg.emplace(*svgFile, options, sweep);
  // The drawing area only when there is a picture to make.
  std::optional<TCanvas> area;
  if (png) {
    area.emplace(NewDrawingArea());
    DrawElectrodes(*area, Ratio());
  }
  // The paths drawn before a failure are kept under the names no file had.
  auto draw = [&] {
    if (png) WritePng(*area, *png);
    if (svg) svg->End();
  };
  int status = 0;
  try {
    TProgress progress(err, !options.Quiet && StderrIsTerminal());
    TCanvas* const canvas = area ? &*area : nullptr;
    auto rowText = [&](std::string& text, const TSimInput& input, const TLaneResult& lane) {
      return AppendSweepRow(text, options, input, lane);
    };
    status = RunChunkedRows(options, sweep, canvas, svg ? &*svg : nullptr, svgBudget, out, progress, pool, rowText);
  } catch (const Exception&) {
    draw();
    throw;
  }
  draw();
  files.Finish();
  if (status != 0) return status;
  FlushOutput(out);
  files.Commit();
  return 0;
}
