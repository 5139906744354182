// Bisection for the cutoff on full runs, and the cutoff of the conservation
// laws; the cutoff command prints both.
#include "cutoff.h"

#include <cmath>
#include <limits>

#include "errors.h"
#include "extended.h"
#include "reports.h"

namespace {

/// Guess to start from when the conservation laws give none.
constexpr double FallbackGuess = 0.05;
/// Doublings of the guess before giving up on finding a B that stops the electron.
constexpr int MaxDoublings = 64;
/// Above this B the coefficient K = FieldFactor B overflows a double.
constexpr double LargestField = std::numeric_limits<double>::max() / FieldFactor;

/// Full runs of the model at chosen B, counted.
class TProbe {
 public:
  TProbe(const TSimInput& input, std::int64_t maxPasses) : input_(input), maxPasses_(maxPasses) {}

  TRunResult Run(double B) {
    ++Runs;
    input_.B = B;
    return RunTrajectory(input_, maxPasses_);
  }
  bool ReachesAnode(double B) { return Run(B).End == TRunEnd::Anode; }
  double LastB() const { return input_.B; }
  int Runs = 0;

 private:
  TSimInput input_;
  std::int64_t maxPasses_;
};

double FirstGuess(const TSimInput& input) {
  const std::optional<double> formula = ConservationCutoff(input);
  return formula && std::isfinite(*formula) && *formula > 0 ? *formula : FallbackGuess;
}

/// Fills in the kind and the bracket; a run's arithmetic error propagates.
void Search(TProbe& probe, const TSimInput& input, TCutoff& cutoff) {
  const TRunResult zeroField = probe.Run(0);
  cutoff.ZeroField = zeroField.End;
  cutoff.ZeroFieldPasses = zeroField.Passes;
  if (cutoff.ZeroField != TRunEnd::Anode) {
    cutoff.Kind = TCutoffKind::NeverReachesAnode;
    return;
  }
  // Bracket: B = 0 passes the anode; double the guess until one does not.
  double& reaches = cutoff.Reaches;
  double stops = FirstGuess(input);
  for (int doublings = 0; probe.ReachesAnode(stops); ++doublings) {
    reaches = stops;
    if (doublings == MaxDoublings || stops > LargestField / 2) {
      cutoff.Kind = TCutoffKind::ReachesAnodeAlways;
      return;
    }
    stops *= 2;
  }
  cutoff.Stops = stops;
  cutoff.HasStops = true;
  while (cutoff.Stops - reaches > CutoffRelativeWidth * cutoff.Stops) {
    const double middle = reaches + (cutoff.Stops - reaches) / 2;
    if (middle <= reaches || middle >= cutoff.Stops) break;  // no double left between them
    (probe.ReachesAnode(middle) ? reaches : cutoff.Stops) = middle;
  }
  cutoff.Kind = TCutoffKind::Found;
}

}  // namespace

TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses) {
  TProbe probe(input, maxPasses);
  TCutoff cutoff;
  try {
    Search(probe, input, cutoff);
  } catch (const EMathError& error) {
    cutoff.Kind = TCutoffKind::RunFails;
    cutoff.FailsAt = probe.LastB();
    cutoff.Error = DisplayText(error.Message());
  }
  cutoff.Runs = probe.Runs;
  return cutoff;
}

std::optional<double> ConservationCutoff(const TSimInput& input) {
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

bool FallsBackAtOnce(const TCutoff& cutoff) {
  return cutoff.Kind == TCutoffKind::NeverReachesAnode && cutoff.ZeroField == TRunEnd::Cathode &&
         cutoff.ZeroFieldPasses == 1;
}

bool FailedAtZeroField(const TCutoff& cutoff) {
  // Every B the search tries after the first run is positive.
  return cutoff.Kind == TCutoffKind::RunFails && cutoff.FailsAt == 0;
}

std::optional<double> RelativeDifference(const TCutoff& cutoff, std::optional<double> formula) {
  if (cutoff.Kind != TCutoffKind::Found || !formula || *formula == 0) return std::nullopt;
  return (cutoff.Stops - *formula) / *formula;
}

int CutoffCommand(const TOptions& options, std::ostream& out) {
  // The cutoff is a value of B, so its box is not read.
  const TSimInput input = ConvertInputs(options.Texts, options.Separator, FindBox("B"));
  const TCutoff cutoff = FindCutoff(input, options.MaxPasses);
  const std::optional<double> formula = ConservationCutoff(input);
  out << (options.Json ? CutoffJson(input, cutoff, formula) + "\n" : CutoffSummary(input, cutoff, formula));
  return 0;
}
