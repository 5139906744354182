// A sweep: one run per value, one row each as it finishes, all paths on one
// drawing area. A row whose run failed says so, and the sweep goes on.
#include "commands.h"
#include "drawing_area.h"
#include "json.h"
#include "output.h"
#include "report.h"
#include "sweep.h"

namespace {

/// Rows as CSV under a header, or as the elements of one JSON array.
class TRowWriter {
 public:
  TRowWriter(std::ostream& out, bool json, const char* name) : out_(out), json_(json), name_(name) {
    out_ << (json_ ? "[" : SweepCsvHeader(name_));
  }
  /// Writes the row at once; the output's error, or empty.
  std::string Row(double value, const TTraceResult& result) {
    if (json_) out_ << (first_ ? "\n" : ",\n") << SweepRowJson(name_, value, result);
    else out_ << SweepCsvRow(value, result);
    first_ = false;
    return OutputError(out_);
  }
  std::string End() {
    if (json_) out_ << "\n]\n";
    return OutputError(out_);
  }

 private:
  std::ostream& out_;
  bool json_;
  const char* name_;
  bool first_ = true;
};

/// The runs, one row each as it finishes; whether a run or the output failed,
/// the output's error on `err`. Rows that cannot be written end the sweep:
/// its remaining runs would be lost.
bool Sweep(const TOptions& options, const TSweepInputs& sweep, TCanvas& canvas, std::ostream& out,
           std::ostream& err) {
  TRowWriter rows(out, options.Json, options.Swept->Name);
  bool failed = false;
  std::string outputError;
  for (std::int64_t i = 0; i < sweep.Range.Steps && outputError.empty(); ++i) {
    TSimInput input = sweep.Input;
    input.*options.Swept->Value = SweepValue(sweep.Range, i);
    const TTraceResult result = TraceRun(input, options.MaxPasses, canvas);
    outputError = rows.Row(input.*options.Swept->Value, result);
    failed = failed || !result.Error.empty();
  }
  if (outputError.empty()) outputError = rows.End();
  if (outputError.empty()) return failed;
  err << DisplayText(outputError) << '\n';
  return true;
}

}  // namespace

int SweepCommand(const TOptions& options, std::ostream& out, std::ostream& err) {
  const TSweepInputs sweep = ConvertSweepInputs(options);
  if (options.Png) TDrawingArea::CheckPngPath(*options.Png);
  TDrawingArea area;
  DrawElectrodes(area.Canvas, Ratio());
  const bool failed = Sweep(options, sweep, area.Canvas, out, err);
  if (options.Png) {
    if (const std::string error = area.SavePng(*options.Png); !error.empty()) {
      err << DisplayText(error) << '\n';
      return 1;
    }
  }
  return failed ? 1 : 0;
}
