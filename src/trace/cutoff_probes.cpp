// The search by runs at chosen B, a bisection's next levels run together.
#include "cutoff_probes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "boris.h"
#include "errors.h"
#include "parallel.h"

namespace {

/// Guess to start from when the conservation laws give none (as the exact search's).
constexpr double FallbackGuess = 0.05;
/// Doublings of the guess before giving up on finding a B that stops the electron.
constexpr int MaxDoublings = 64;
/// Above this B the coefficient K = FieldFactor B overflows a double.
constexpr double LargestField = std::numeric_limits<double>::max() / FieldFactor;
/// Bisection levels run in one round at most: 7 runs, the next three levels'.
constexpr int MaxLevelsARound = 3;

double Middle(double a, double b) { return a + (b - a) / 2; }

bool Narrow(double a, double b) {
  const double top = std::max(std::fabs(a), std::fabs(b)), middle = Middle(a, b);
  return !(std::fabs(b - a) > CutoffRelativeWidth * top) || middle == a || middle == b;
}

/// The Bs of the next `levels` levels of bisecting [a, b], in order of their
/// place: the middle, the quarters, ... as each level would find them.
void Levels(double a, double b, int levels, std::vector<double>& out) {
  if (levels == 0) return;
  const double m = Middle(a, b);
  Levels(a, m, levels - 1, out);
  out.push_back(m);
  Levels(m, b, levels - 1, out);
}

}  // namespace

std::vector<TProbeResult> TProber::Probe(const std::vector<double>& fields) {
  std::vector<TProbeResult> results(fields.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < fields.size() && !Cancelled();) {
      TSimInput input = input_;
      input.B = fields[i];
      try {
        const TRunResult run = method_.Method == TMethod::Boris
                                   ? RunBoris(input, method_.Step, TPositionCallback{}, maxPasses_, cancel_)
                                   : RunByMethod(input, method_, TPositionCallback{}, maxPasses_);
        results[i] = {run.End, run.Passes, {}};
      } catch (const EMathError& error) {
        results[i] = {TRunEnd::Limit, 0, DisplayText(error.Message())};
      }
    }
  };
  const int threads = static_cast<int>(std::min<std::size_t>(std::size_t(std::max(jobs_, 1)), fields.size()));
  TPool::Process().Run(
      threads - 1, [&](int) { work(); }, work, [&] { next = fields.size(); });
  return results;
}

TProber::TBracket TProber::Bisect(double inside, double outside, bool insideReaches) {
  TBracket bracket{inside, outside, false, 0, {}};
  // As many levels as the threads can run at once: 2^levels - 1 runs.
  int levels = 1;
  while (levels < MaxLevelsARound && (1 << (levels + 1)) - 1 <= jobs_) ++levels;
  while (!Narrow(bracket.Inside, bracket.Outside) && !Cancelled()) {
    const double a = std::min(bracket.Inside, bracket.Outside), b = std::max(bracket.Inside, bracket.Outside);
    std::vector<double> fields;
    Levels(a, b, levels, fields);
    const std::vector<TProbeResult> results = Probe(fields);
    // Walk the levels as a plain bisection would, reading the answers it asks for.
    std::size_t from = 0, to = fields.size();
    for (int level = 0; level < levels && !Narrow(bracket.Inside, bracket.Outside); ++level) {
      const std::size_t at = from + (to - from) / 2;
      const TProbeResult& result = results[at];
      Read(1);
      if (!result.Error.empty()) {
        bracket.Failed = true;
        bracket.FailsAt = fields[at];
        bracket.Error = result.Error;
        return bracket;
      }
      const bool asInside = result.Reaches() == insideReaches;
      (asInside ? bracket.Inside : bracket.Outside) = fields[at];
      // The half left is on the side of the end that did not move.
      if ((asInside ? bracket.Outside : bracket.Inside) < fields[at]) to = at;
      else from = at + 1;
    }
  }
  return bracket;
}

namespace {}  // namespace

/// Doubles the guess until a run does not pass the anode, a few doublings a
/// round; into `cutoff` the largest B that passes and the first that does not.
bool Doubling(TProber& prober, double guess, TCutoff& cutoff) {
  int doublings = 0;
  double next = guess;
  while (!prober.Cancelled()) {
    std::vector<double> fields;
    for (int i = 0; i < std::max(prober.Jobs(), 1) && doublings <= MaxDoublings && next <= LargestField; ++i) {
      fields.push_back(next);
      next *= 2;
      ++doublings;
    }
    if (fields.empty()) return false;
    const std::vector<TProbeResult> results = prober.Probe(fields);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      prober.Read(1);
      if (!results[i].Error.empty()) {
        cutoff.Kind = TCutoffKind::RunFails;
        cutoff.FailsAt = fields[i];
        cutoff.Error = results[i].Error;
        return false;
      }
      if (!results[i].Reaches()) {
        cutoff.StoppingB = fields[i];
        cutoff.HasStoppingB = true;
        return true;
      }
      cutoff.ReachingB = fields[i];
    }
  }
  return false;  // cancelled
}

TCutoff FindCutoffByProbes(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                           const std::atomic<bool>* cancel) {
  TProber prober(input, method, maxPasses, jobs, cancel);
  TCutoff cutoff;
  const TProbeResult zero = prober.Probe(0.0);
  cutoff.ZeroField = zero.End;
  cutoff.ZeroFieldPasses = zero.Passes;
  auto done = [&](TCutoffKind kind) {
    if (cutoff.Kind != TCutoffKind::RunFails) cutoff.Kind = kind;
    cutoff.Runs = prober.Runs();
    return cutoff;
  };
  if (!zero.Error.empty()) {
    cutoff.FailsAt = 0;
    cutoff.Error = zero.Error;
    return done(TCutoffKind::RunFails);
  }
  if (!zero.Reaches()) return done(TCutoffKind::NeverReachesAnode);
  const std::optional<double> formula = ConservationCutoff(input);
  const double guess = formula && std::isfinite(*formula) && *formula > 0 ? *formula : FallbackGuess;
  if (!Doubling(prober, guess, cutoff)) return done(TCutoffKind::ReachesAnodeAlways);
  const TProber::TBracket bracket = prober.Bisect(cutoff.ReachingB, cutoff.StoppingB, true);
  cutoff.ReachingB = bracket.Inside;
  cutoff.StoppingB = bracket.Outside;
  if (bracket.Failed) {
    cutoff.Kind = TCutoffKind::RunFails;
    cutoff.FailsAt = bracket.FailsAt;
    cutoff.Error = bracket.Error;
  }
  return done(TCutoffKind::Found);
}
