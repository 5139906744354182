// Bisection for the cutoff on full runs, and the cutoff of the conservation
// laws; the cutoff command prints both.
#include "cutoff.h"

#include <cmath>
#include <limits>

#include "errors.h"
#include "extended.h"
#include "fp_control.h"
#include "parallel.h"
#include "reports.h"

namespace {

/// Guess to start from when the conservation laws give none.
constexpr double FallbackGuess = 0.05;
/// Doublings of the guess before giving up on finding a B that stops the electron.
constexpr int MaxDoublings = 64;
/// Above this B the coefficient K = FieldFactor B overflows a double.
constexpr double LargestField = std::numeric_limits<double>::max() / FieldFactor;

/// What a run at one B told: how it ended, or the arithmetic error it met.
struct TProbe {
  TRunEnd End = TRunEnd::Limit;
  std::int64_t Passes = 0;
  bool Failed = false;
  std::string Error;
};

TProbe Probe(TSimInput input, double B, std::int64_t maxPasses) {
  input.B = B;
  try {
    const TRunResult run = RunTrajectory(input, maxPasses);
    return {run.End, run.Passes, false, {}};
  } catch (const EMathError& error) {
    return {TRunEnd::Limit, 0, true, DisplayText(error.Message())};
  }
}

double FirstGuess(const TSimInput& input) {
  const std::optional<double> formula = ConservationCutoff(input);
  return formula && std::isfinite(*formula) && *formula > 0 ? *formula : FallbackGuess;
}

/// The search as a sequence of runs, each B chosen from what the runs before
/// it told: B = 0; then doubling the guess until a run does not pass the
/// anode; then bisecting the bracket. Kept as a state so that the next B can
/// be worked out ahead for either answer of a run still to come.
class TSearch {
 public:
  explicit TSearch(double guess) : stops_(guess) {}

  /// The B to run next, or nothing when the search is over.
  std::optional<double> Next() {
    if (phase_ == TPhase::ZeroField) return 0.0;
    if (phase_ == TPhase::Doubling) return stops_;
    if (phase_ == TPhase::Bisecting) {
      const double reaches = cutoff_.Reaches, stops = cutoff_.Stops;
      const double middle = reaches + (stops - reaches) / 2;
      // Narrow enough, or no double left between them.
      if (!(stops - reaches > CutoffRelativeWidth * stops) || middle <= reaches || middle >= stops) {
        Finish(TCutoffKind::Found);
        return std::nullopt;
      }
      return middle;
    }
    return std::nullopt;
  }

  /// Takes the answer of the run at Next(): whether it passed the anode, or
  /// what it told in full.
  void Take(double B, const TProbe& probe) {
    if (probe.Failed) {
      cutoff_.FailsAt = B;
      cutoff_.Error = probe.Error;
      return Finish(TCutoffKind::RunFails);
    }
    const bool reaches = probe.End == TRunEnd::Anode;
    switch (phase_) {
      case TPhase::ZeroField:
        cutoff_.ZeroField = probe.End;
        cutoff_.ZeroFieldPasses = probe.Passes;
        if (!reaches) return Finish(TCutoffKind::NeverReachesAnode);
        phase_ = TPhase::Doubling;
        return;
      case TPhase::Doubling:
        if (!reaches) {
          cutoff_.Stops = stops_;
          cutoff_.HasStops = true;
          phase_ = TPhase::Bisecting;
          return;
        }
        cutoff_.Reaches = stops_;
        if (doublings_ == MaxDoublings || stops_ > LargestField / 2) return Finish(TCutoffKind::ReachesAnodeAlways);
        stops_ *= 2;
        ++doublings_;
        return;
      case TPhase::Bisecting:
        (reaches ? cutoff_.Reaches : cutoff_.Stops) = B;
        return;
      case TPhase::Done:
        return;
    }
  }

  /// The answer to a run still to come, for working ahead.
  static TProbe Supposing(bool reaches) { return {reaches ? TRunEnd::Anode : TRunEnd::Cathode, 0, false, {}}; }

  bool Done() const { return phase_ == TPhase::Done; }
  TCutoff& Cutoff() { return cutoff_; }

 private:
  enum class TPhase { ZeroField, Doubling, Bisecting, Done };
  void Finish(TCutoffKind kind) {
    cutoff_.Kind = kind;
    phase_ = TPhase::Done;
  }

  TPhase phase_ = TPhase::ZeroField;
  TCutoff cutoff_;
  double stops_;  ///< while doubling: the B to try next
  int doublings_ = 0;
};

/// The runs of one round: the search's next B and, breadth first, the Bs
/// that would follow each answer, as many as there are threads. Each entry
/// knows the entries its two answers lead to.
struct TRoundRun {
  double B;
  int IfReaches = -1, IfNot = -1;  ///< the entries that follow, -1 where not worked out
};

std::vector<TRoundRun> PlanRound(const TSearch& search, int width) {
  struct TPending {
    TSearch State;
    int Parent;    ///< the entry whose answer leads here, -1 for the search itself
    bool Reaches;  ///< that answer
  };
  std::vector<TRoundRun> runs;
  std::vector<TPending> queue{{search, -1, false}};
  for (std::size_t at = 0; at < queue.size() && int(runs.size()) < width; ++at) {
    TPending pending = queue[at];
    const std::optional<double> B = pending.State.Next();
    if (!B) continue;
    const int index = int(runs.size());
    if (pending.Parent >= 0) {
      TRoundRun& parent = runs[std::size_t(pending.Parent)];
      (pending.Reaches ? parent.IfReaches : parent.IfNot) = index;
    }
    runs.push_back({*B});
    for (bool reaches : {true, false}) {
      TSearch next = pending.State;
      next.Take(*B, TSearch::Supposing(reaches));
      queue.push_back({next, index, reaches});
    }
  }
  return runs;
}

/// Levels of the bisection one round of `width` runs works through.
int LevelsPerRound(int width) {
  int levels = 0;
  while ((2 << levels) - 1 <= width) ++levels;
  return std::max(levels, 1);
}

/// "cutoff: round 3, B between 0.0502 and 0.0504, about 6 rounds left"
std::string RoundProgress(const TCutoff& cutoff, int rounds, int width) {
  std::string text = "cutoff: round " + std::to_string(rounds);
  if (!cutoff.HasStops) return text;
  text += ", B between " + NumberText(cutoff.Reaches) + " and " + NumberText(cutoff.Stops);
  const double levels = std::log2((cutoff.Stops - cutoff.Reaches) / (CutoffRelativeWidth * cutoff.Stops));
  if (levels > 0) {
    const int left = int(std::ceil(levels / LevelsPerRound(width)));
    text += ", about " + std::to_string(left) + (left == 1 ? " round left" : " rounds left");
  }
  return text;
}

}  // namespace

TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses, int jobs, TProgress* progress) {
  TSearch search(FirstGuess(input));
  int runs = 0, rounds = 0;
  while (search.Next() && !search.Done()) {
    const int width = std::max(jobs, 1);
    const std::vector<TRoundRun> round = PlanRound(search, width);
    std::vector<TProbe> probes(round.size());
    RunInOrder(
        std::int64_t(round.size()), jobs,
        [&](int, std::int64_t i) { return Probe(input, round[std::size_t(i)].B, maxPasses); },
        [&](std::int64_t i, TProbe probe) {
          probes[std::size_t(i)] = std::move(probe);
          return true;
        },
        [](std::int64_t) {});
    runs += int(round.size());
    ++rounds;
    // Down the entries the true answers lead to, as far as the round worked out.
    for (int at = 0; at >= 0 && !search.Done();) {
      const TProbe& probe = probes[std::size_t(at)];
      search.Take(round[std::size_t(at)].B, probe);
      at = probe.End == TRunEnd::Anode ? round[std::size_t(at)].IfReaches : round[std::size_t(at)].IfNot;
      if (at >= 0 && search.Next() != round[std::size_t(at)].B) at = -1;
    }
    if (progress) progress->Text(RoundProgress(search.Cutoff(), rounds, width));
  }
  TCutoff cutoff = search.Cutoff();
  cutoff.Runs = runs;
  cutoff.Rounds = rounds;
  return cutoff;
}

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

int CutoffCommand(const TOptions& options, std::ostream& out, std::ostream& err) {
  // The cutoff is a value of B, so its box is not read.
  const TSimInput input = ConvertInputs(options.Texts, options.Separator, FindBox("B"));
  TProgress progress(err, !options.Quiet && StderrIsTerminal());
  const TCutoff cutoff = FindCutoff(input, options.MaxPasses, options.Jobs, &progress);
  progress.Clear();
  const std::optional<double> formula = ConservationCutoff(input);
  out << (options.Json ? CutoffJson(input, cutoff, formula) + "\n" : CutoffSummary(input, cutoff, formula));
  return 0;
}
