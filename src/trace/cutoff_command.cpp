// The cutoff: bisection on full runs beside the conservation laws' value.
#include "commands.h"
#include "cutoff.h"
#include "json.h"
#include "report.h"

int CutoffCommand(const TOptions& options, std::ostream& out, std::ostream&) {
  // The cutoff is a value of B, so its box is not read.
  const TSimInput input = ConvertInputs(options.Texts, options.Separator, FindBox("B"));
  const TCutoff cutoff = FindCutoff(input, options.MaxPasses);
  const std::optional<double> formula = ConservationCutoff(input);
  out << (options.Json ? CutoffJson(input, cutoff, formula) + "\n" : CutoffSummary(input, cutoff, formula));
  return 0;
}
