// The values of a sweep and its runs.
#include "sweep.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "extended.h"
#include "fp_control.h"
#include "parallel.h"
#include "progress.h"
#include "reports.h"
#include "rows.h"
#include "run.h"
#include "str_to_float.h"
#include "svg_picture.h"
#include "viridis.h"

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

/// A canvas for each thread, drawn as the sweep's own drawing area starts.
std::vector<TCanvas> WorkerCanvases(int jobs) {
  std::vector<TCanvas> canvases;
  for (int i = 0; i < jobs; ++i) {
    canvases.push_back(NewDrawingArea());
    DrawElectrodes(canvases.back(), Ratio());
  }
  return canvases;
}

/// The paths the threads drew, on the drawing area. Path pixels are the only
/// red ones, and each thread's canvas started as the area did, so this is
/// the picture one canvas gets when the runs draw on it one after another.
void MergePaths(const std::vector<TCanvas>& canvases, TCanvas& area) {
  for (const TCanvas& canvas : canvases) {
    for (int y = 0; y < area.Height(); ++y) {
      for (int x = 0; x < area.Width(); ++x) {
        if (canvas.GetPixel(x, y) == PathColor) area.SetPixel(x, y, PathColor);
      }
    }
  }
}

/// The sweep's SVG picture, written into its file path by path in the
/// order of the values, each path in the colour of its value's place in the
/// range; the colour bar goes on top at the end.
class TSweepSvg {
 public:
  TSweepSvg(TOutputFile& file, const TOptions& options, const TSweepRange& range)
      : file_(file), name_(options.Swept->Name), range_(range) {
    Write(DrawingAreaSvgStart(Ratio()));
  }
  void Path(std::int64_t i, const TSvgPath& path) {
    // Evenly spaced values: the index is the value's place, FROM and TO exactly at the ends.
    const double place = range_.Steps > 1 ? double(i) / double(range_.Steps - 1) : 0.0;
    Write(SvgPolyline(path, Viridis(place)));
  }
  void Commit() {
    Write(SvgColourBar(name_, NumberText(range_.From), NumberText(range_.To)) + SvgEnd());
    file_.Commit();
  }

 private:
  void Write(const std::string& text) { file_.Write(text.data(), text.size()); }

  TOutputFile& file_;
  std::string name_;
  TSweepRange range_;
};

/// A run's result and, when the sweep draws an SVG, its path.
struct TSweepRun {
  TTraceResult Result;
  TSvgPath Path;
};

/// The runs on `options.Jobs` threads, a row each written in the order of
/// the values as soon as it and all before it are done; whether any of the
/// runs failed.
bool Runs(const TOptions& options, const TSweepInputs& sweep, TCanvas& area, TSweepSvg* svg, std::ostream& out,
          TProgress& progress) {
  const int jobs = static_cast<int>(std::min<std::int64_t>(options.Jobs, sweep.Range.Steps));
  std::vector<TCanvas> canvases = jobs > 1 ? WorkerCanvases(jobs) : std::vector<TCanvas>{};
  auto run = [&](int worker, std::int64_t i) {
    TSimInput input = sweep.Input;
    input.*options.Swept->Value = SweepValue(sweep.Range, i);
    TSweepRun done;
    done.Result = TraceRun(input, options.MaxPasses, jobs > 1 ? canvases[std::size_t(worker)] : area,
                           {nullptr, svg ? &done.Path : nullptr, nullptr});
    return done;
  };
  const char* name = options.Swept->Name;
  TRows rows(out, options.Json, SweepCsvHeader(name));
  bool failed = false;
  auto take = [&](std::int64_t i, const TSweepRun& done) {
    progress.ClearForOutput();  // a row on the line's terminal goes where the line was
    if (svg) svg->Path(i, done.Path);
    const double value = SweepValue(sweep.Range, i);
    rows.Row(rows.Json() ? SweepJsonRow(name, value, done.Result) : SweepCsvRow(value, done.Result));
    failed = failed || !done.Result.Error.empty();
    return true;
  };
  auto tick = [&](std::int64_t done) { progress.Count("sweep: values", done, sweep.Range.Steps); };
  try {
    RunInOrder(sweep.Range.Steps, jobs, run, take, tick);
  } catch (...) {
    MergePaths(canvases, area);
    throw;
  }
  MergePaths(canvases, area);
  progress.Clear();
  rows.End();
  return failed;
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

int SweepCommand(const TOptions& options, std::ostream& out, std::ostream& err) {
  const TSweepInputs sweep = ConvertSweepInputs(options);
  std::optional<TOutputFile> png, svgFile;
  if (options.Png) png.emplace(*options.Png, "PNG");
  if (options.Svg) svgFile.emplace(*options.Svg, "SVG");
  std::optional<TSweepSvg> svg;
  if (svgFile) svg.emplace(*svgFile, options, sweep.Range);
  TCanvas area = NewDrawingArea();
  DrawElectrodes(area, Ratio());
  auto save = [&] {
    if (png) SavePng(area, *png);
    if (svg) svg->Commit();
  };
  bool failed = false;
  try {
    TProgress progress(err, !options.Quiet && StderrIsTerminal());
    failed = Runs(options, sweep, area, svg ? &*svg : nullptr, out, progress);
  } catch (const Exception&) {
    // The paths drawn before the output failed are kept.
    save();
    throw;
  }
  save();
  return failed ? 1 : 0;
}
