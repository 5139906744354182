// The cutoff of the conservation laws, the cutoff command's result and its
// report; the search on full runs is in cutoff_search.cpp.
#include "cutoff.h"

#include <cmath>

#include "extended.h"
#include "fp_control.h"
#include "reports.h"

std::optional<double> ConservationCutoff(const TSimInput& input) {
  const TModelPrecision precision;
  const Extended r0 = 1 / Extended(Ratio());
  const TVelocity launch = LaunchVelocity(input);
  const Extended vx = launch.Vx, vy = launch.Vy;
  // Energy: v^2 / 2 - U ln r / ln Ratio is conserved, so at r = 1 the speed is
  // sqrt(v0^2 + 2U); the electron cannot get there when that is imaginary.
  const Extended speedSquared = vx * vx + vy * vy + 2 * Extended(input.U);
  if (!(speedSquared >= 0)) return std::nullopt;
  // x Vy - y Vx - K r^2 / 2 is conserved; at the anode, grazing, it is
  // sqrt(...) - K / 2, at the start r0 vy - K r0^2 / 2.
  const Extended Kc = 2 * (std::sqrt(speedSquared) - r0 * vy) / (1 - r0 * r0);
  if (!(Kc > 0)) return std::nullopt;
  return Store(Kc / FieldFactor);
}

TCutoffResult CutoffResultOf(const TSimInput& input, const TCutoff& search, std::optional<double> formula) {
  TCutoffResult result;
  result.Input = input;
  result.Search = search;
  result.FallsBackAtOnce = search.Kind == TCutoffKind::NeverReachesAnode && search.ZeroField == TRunEnd::Cathode &&
                           search.ZeroFieldPasses == 1;
  // Every B the search tries after the first run is positive.
  result.FailedAtZeroField = search.Kind == TCutoffKind::RunFails && search.FailsAt == 0;
  result.Formula = formula;
  if (search.Kind == TCutoffKind::Found) result.Cutoff = search.Stops;
  if (search.Kind != TCutoffKind::NeverReachesAnode && !result.FailedAtZeroField) result.ReachesAt = search.Reaches;
  if (result.Cutoff && formula && *formula != 0) result.Difference = (*result.Cutoff - *formula) / *formula;
  return result;
}

int CutoffCommand(const TOptions& options, std::ostream& out, std::ostream& err, TPool& pool) {
  // The cutoff is a value of B, so its box is not read.
  const TSimInput input = ConvertInputs(options.Texts, options.Separator, FindBox("B"));
  TProgress progress(err, !options.Quiet && StderrIsTerminal());
  const TCutoff cutoff = FindCutoff(input, options.MaxPasses, options.Jobs, pool, &progress);
  progress.Clear();
  const TCutoffResult result = CutoffResultOf(input, cutoff, ConservationCutoff(input));
  out << (options.Json ? CutoffJson(result) + "\n" : CutoffSummary(result));
  return 0;
}
