// The search by runs at chosen B: B = 0, the doublings a round at once, and
// the bisection (cutoff_probes_ahead.cpp).
#include "cutoff_probes.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "boris.h"
#include "boris_lanes.h"
#include "cutoff_bisection.h"
#include "errors.h"
#include "parallel.h"

namespace {

/// Runs a thread of the bisection keeps going at most: two Boris runs take
/// the time of one, and the third lane is for a run the bisection surely
/// wants (cutoff_probes_ahead.cpp).
constexpr int BorisLanesPerThread = 3, ExactLanesPerThread = 2;

}  // namespace

TProbeResult TProber::RunAt(double B, const std::atomic<bool>* stop) const {
  TSimInput input = input_;
  input.B = B;
  try {
    const TRunResult run = method_.Method == TMethod::Boris
                               ? RunBoris(input, method_.Step, TPositionCallback{}, maxPasses_, stop)
                               : RunByMethod(input, method_, TPositionCallback{}, maxPasses_);
    return {run.End, run.Passes, {}};
  } catch (const EMathError& error) {
    return {TRunEnd::Limit, 0, DisplayText(error.Message())};
  }
}

TLaneJob TProber::JobAt(double B, const std::atomic<bool>* stop) const {
  TLaneJob job;
  job.Input = input_;
  job.Input.B = B;
  job.MaxPasses = maxPasses_;
  job.Cancel = stop;
  job.Method = method_;
  return job;
}

TProbeResult TProber::ResultOf(const TLaneResult& result) {
  if (!result.Error.empty()) return {TRunEnd::Limit, 0, DisplayText(result.Error)};
  return {result.Run.End, result.Run.Passes, {}};
}

void TProber::RunInLanes(TLaneFeed& feed) const {
  if (method_.Method == TMethod::Boris) RunBorisLanes(feed, BorisLanesPerThread);
  else RunLanes(feed, ExactLanesPerThread);
}

std::vector<TProbeResult> TProber::Probe(const std::vector<double>& fields) {
  std::vector<TProbeResult> results(fields.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < fields.size() && !Cancelled();)
      results[i] = RunAt(fields[i], cancel_);
  };
  const int threads = static_cast<int>(std::min<std::size_t>(std::size_t(std::max(jobs_, 1)), fields.size()));
  pool_.Run(
      threads - 1, [&](int) { work(); }, work, [&] { next = fields.size(); });
  return results;
}

namespace {

/// What the doubling's answer at B tells: double again, stop there (its run
/// does not pass the anode), or fail; into `cutoff` what it found.
enum class TDoublingStep { Next, Stops, Fails };

TDoublingStep ReadDoubling(TProber& prober, double B, const TProbeResult& result, TCutoff& cutoff) {
  prober.Read(1);
  if (!result.Error.empty()) {
    cutoff.Kind = TCutoffKind::RunFails;
    cutoff.FailsAt = B;
    cutoff.Error = result.Error;
    return TDoublingStep::Fails;
  }
  if (!result.Reaches()) {
    cutoff.StoppingB = B;
    cutoff.HasStoppingB = true;
    return TDoublingStep::Stops;
  }
  cutoff.ReachingB = B;
  return TDoublingStep::Next;
}

}  // namespace

/// Doubles the guess until a run does not pass the anode, a few doublings a
/// round; into `cutoff` the largest B that passes and the first that does not.
bool Doubling(TProber& prober, double guess, TCutoff& cutoff, int doublings) {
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
      const TDoublingStep step = ReadDoubling(prober, fields[i], results[i], cutoff);
      if (step != TDoublingStep::Next) return step == TDoublingStep::Stops;
    }
  }
  return false;  // cancelled
}

namespace {

/// The doubling from `guess`, then the bisection of its bracket into
/// `bracket`, as Doubling and Bisect make them one after the other, but with
/// the doubling's first two runs and the bisection between them at once:
/// near a tangential launch the second run and the bisection's all go to
/// the pass bound, so waiting for the one before the others would cost a
/// whole run's time. False as Doubling says.
bool DoublingThenBisection(TProber& prober, double guess, std::optional<double> formula, TCutoff& cutoff,
                           TProber::TBracket& bracket) {
  std::optional<TProber::TBracket> ahead;
  double next = guess;
  int doublings = 0;
  bool stops = false;
  if (2 * guess <= LargestField) {
    const TProber::TFirstDoubling first = prober.DoubleOnceAndBisect(guess, formula);
    for (const TProbeResult& answer : first.Answers) {
      const TDoublingStep step = ReadDoubling(prober, next, answer, cutoff);
      if (step == TDoublingStep::Fails) return false;
      next *= 2;
      ++doublings;
      stops = step == TDoublingStep::Stops;
      if (stops) break;
    }
    ahead = first.Bracket;
  }
  if (!stops && !Doubling(prober, next, cutoff, doublings)) return false;
  bracket = ahead ? *ahead : prober.Bisect(cutoff.ReachingB, cutoff.StoppingB, true, formula);
  return true;
}

}  // namespace

TCutoff FindCutoffByProbes(const TSimInput& input, const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                           const std::atomic<bool>* cancel, TPool& pool) {
  TProber prober(input, method, maxPasses, jobs, cancel, pool);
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
  const double guess = FirstGuess(input);
  TProber::TBracket bracket{};
  if (!DoublingThenBisection(prober, guess, formula, cutoff, bracket)) return done(TCutoffKind::ReachesAnodeAlways);
  cutoff.ReachingB = bracket.Inside;
  cutoff.StoppingB = bracket.Outside;
  if (bracket.Failed) {
    cutoff.Kind = TCutoffKind::RunFails;
    cutoff.FailsAt = bracket.FailsAt;
    cutoff.Error = bracket.Error;
  }
  return done(TCutoffKind::Found);
}
