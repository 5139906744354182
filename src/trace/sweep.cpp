// The values of a sweep and its runs.
#include "sweep.h"

#include <charconv>
#include <cmath>

#include "extended.h"
#include "reports.h"
#include "run.h"
#include "str_to_float.h"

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

/// Rows as CSV under a header, or as the elements of one JSON array, each
/// written out at once.
class TRows {
 public:
  TRows(std::ostream& out, bool json, const char* name) : out_(out), json_(json), name_(name) {
    out_ << (json_ ? "[" : SweepCsvHeader(name_));
  }
  void Row(double value, const TTraceResult& result) {
    if (json_) out_ << (first_ ? "\n" : ",\n") << SweepJsonRow(name_, value, result);
    else out_ << SweepCsvRow(value, result);
    first_ = false;
    FlushOutput(out_);
  }
  void End() {
    if (json_) out_ << "\n]\n";
    FlushOutput(out_);
  }

 private:
  std::ostream& out_;
  bool json_;
  const char* name_;
  bool first_ = true;
};

/// The runs, a row each; whether any of them failed.
bool Runs(const TOptions& options, const TSweepInputs& sweep, TCanvas& canvas, std::ostream& out) {
  TRows rows(out, options.Json, options.Swept->Name);
  bool failed = false;
  for (std::int64_t i = 0; i < sweep.Range.Steps; ++i) {
    TSimInput input = sweep.Input;
    input.*options.Swept->Value = SweepValue(sweep.Range, i);
    const TTraceResult result = TraceRun(input, options.MaxPasses, canvas);
    rows.Row(input.*options.Swept->Value, result);
    failed = failed || !result.Error.empty();
  }
  rows.End();
  return failed;
}

}  // namespace

double SweepValue(const TSweepRange& range, std::int64_t i) {
  if (i == 0) return range.From;
  if (i == range.Steps - 1) return range.To;
  const Extended step = (Extended(range.To) - range.From) / Extended(range.Steps - 1);
  return Tidy(Store(range.From + step * Extended(i)), Store(step));
}

TSweepInputs ConvertSweepInputs(const TOptions& options) {
  TInputTexts texts = options.Texts;
  texts.*options.Swept->Text = options.Range.From;
  TSweepInputs sweep;
  sweep.Input = ConvertInputs(texts, options.Separator);
  sweep.Range = {sweep.Input.*options.Swept->Value, StrToFloat(options.Range.To, options.Separator),
                 options.Range.Steps};
  // One value cannot run from FROM to a different TO; taking FROM would drop TO unseen.
  if (sweep.Range.Steps == 1 && sweep.Range.From != sweep.Range.To) {
    throw EUsageError("a sweep of one value (STEPS 1) needs FROM equal to TO, got '" + options.Range.From + ":" +
                      options.Range.To + ":1'");
  }
  return sweep;
}

int SweepCommand(const TOptions& options, std::ostream& out) {
  const TSweepInputs sweep = ConvertSweepInputs(options);
  std::optional<TOutputFile> png;
  if (options.Png) png.emplace(*options.Png, "PNG");
  TCanvas area = NewDrawingArea();
  DrawElectrodes(area, Ratio());
  bool failed = false;
  try {
    failed = Runs(options, sweep, area, out);
  } catch (const Exception&) {
    // The paths drawn before the output failed are kept.
    if (png) SavePng(area, *png);
    throw;
  }
  if (png) SavePng(area, *png);
  return failed ? 1 : 0;
}
