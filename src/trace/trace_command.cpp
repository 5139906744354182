// One run, as the window's Start does it: convert, draw the electrodes, run,
// then write the files and report.
#include <vector>

#include "commands.h"
#include "drawing_area.h"
#include "json.h"
#include "report.h"

namespace {

/// Prints each error's line; the status for them.
int Failed(const std::vector<std::string>& errors, std::ostream& err) {
  for (const std::string& error : errors) err << DisplayText(error) << '\n';
  return errors.empty() ? 0 : 1;
}

void Keep(std::vector<std::string>& errors, std::string error) {
  if (!error.empty()) errors.push_back(std::move(error));
}

}  // namespace

int TraceCommand(const TOptions& options, std::ostream& out, std::ostream& err) {
  const TSimInput input = ConvertInputs(options.Texts, options.Separator);
  if (options.Png) TDrawingArea::CheckPngPath(*options.Png);
  std::optional<TCsvFile> csv;
  if (options.Csv) csv.emplace(*options.Csv);

  TDrawingArea area;
  DrawElectrodes(area.Canvas, Ratio());
  const TTraceResult result = TraceRun(input, options.MaxPasses, area.Canvas, csv ? &*csv : nullptr);

  // What was plotted is written even when an arithmetic error stopped the run.
  std::vector<std::string> errors;
  Keep(errors, result.Error);
  if (csv) Keep(errors, csv->Close());
  if (options.Png) Keep(errors, area.SavePng(*options.Png));
  if (!errors.empty()) return Failed(errors, err);

  out << (options.Json ? TraceJson(input, result) + "\n" : TraceSummary(input, result));
  return 0;
}
