// Bisection for the cutoff on full runs, and the cutoff of the conservation
// laws; the cutoff command prints both.
#include "cutoff.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <queue>
#include <utility>
#include <vector>

#include "errors.h"
#include "extended.h"
#include "fp_control.h"
#include "lanes.h"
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

TProbe Probe(const TLaneResult& run) {
  if (!run.Error.empty()) return {TRunEnd::Limit, 0, true, DisplayText(run.Error)};
  return {run.Run.End, run.Run.Passes, false, {}};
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

  /// The B to run next, or nothing when the search is over; asking changes
  /// nothing (the search ends in Take, once its bracket is narrow enough).
  std::optional<double> Next() const {
    if (phase_ == TPhase::ZeroField) return 0.0;
    if (phase_ == TPhase::Doubling) return stops_;
    if (phase_ == TPhase::Bisecting) return Middle();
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
          return FinishIfNarrow();
        }
        cutoff_.Reaches = stops_;
        if (doublings_ == MaxDoublings || stops_ > LargestField / 2) return Finish(TCutoffKind::ReachesAnodeAlways);
        stops_ *= 2;
        ++doublings_;
        return;
      case TPhase::Bisecting:
        (reaches ? cutoff_.Reaches : cutoff_.Stops) = B;
        return FinishIfNarrow();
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

  /// The middle of the bracket, the B a bisection runs next.
  double Middle() const { return cutoff_.Reaches + (cutoff_.Stops - cutoff_.Reaches) / 2; }

  /// A bracket narrow enough, or with no double left inside it, is the answer.
  void FinishIfNarrow() {
    const double reaches = cutoff_.Reaches, stops = cutoff_.Stops, middle = Middle();
    if (!(stops - reaches > CutoffRelativeWidth * stops) || middle <= reaches || middle >= stops)
      Finish(TCutoffKind::Found);
  }

  TPhase phase_ = TPhase::ZeroField;
  TCutoff cutoff_;
  double stops_;  ///< while doubling: the B to try next
  int doublings_ = 0;
};

/// Runs a thread of the cutoff advances at once: on one thread three, the
/// search's next B and both that may follow it (two steps in the time of
/// about 1.4 runs alone); on more, two each (31 at once on 15 threads): a
/// third lane would slow the search's own runs for Bs ever less likely to
/// be wanted.
int CutoffLanes(int threads) { return threads == 1 ? 3 : 2; }

/// How far, relative to it, the conservation laws' cutoff may lie from the
/// bisection's: the least spread of the guess at how a run will end. Only
/// which runs are made ahead depends on it, never what the search finds.
constexpr double GuessSpread = 5e-4;

/// The guess at where the cutoff lies: the conservation laws' cutoff, kept
/// inside the bracket the answers so far have made, and trusted less the
/// farther the answers have pushed it.
struct TGuess {
  double Centre = 0, Spread = 0;  ///< no spread: no guess, even odds everywhere

  /// The chance that the run at B passes the anode: likely well below the
  /// cutoff, unlikely well above it.
  double ChanceOfReaching(double B) const {
    if (!(Spread > 0)) return 0.5;
    return 1 / (1 + std::exp(std::clamp((B - Centre) / Spread, -700.0, 700.0)));
  }
};

TGuess GuessWithin(std::optional<double> formula, const TCutoff& bracket) {
  if (!formula || !(*formula > 0) || !std::isfinite(*formula)) return {};
  const double above = bracket.HasStops ? bracket.Stops : std::numeric_limits<double>::infinity();
  const double centre = std::clamp(*formula, bracket.Reaches, std::max(bracket.Reaches, above));
  return {centre, std::max(GuessSpread * *formula, std::abs(centre - *formula))};
}

/// A B the search may want: the search's next one, or one that follows from
/// answers still to come.
struct TCandidate {
  TCandidate(const TSearch& before, double b) : Before(before), B(b) {}
  TSearch Before;  ///< the search as it would stand when it asks for B
  double B;
  int IfReaches = -1, IfNot = -1;  ///< the candidates each answer leads to, -1 where there is none
  bool Made = false;               ///< its two followers worked out
  bool Queued = false;             ///< waiting in the queue
  bool Taken = false;              ///< handed to the lanes
  std::optional<TProbe> Answer;
  std::atomic<bool> Cancel{false};
};

/// The search on `slots` runs at once, fed to the lanes of the pool's
/// threads: the candidate the search asks for and, below it, those that
/// would follow either answer, the likeliest to be wanted first (by the
/// conservation laws' cutoff: a B well above it stops the electron). Each
/// answer is taken as soon as the search reaches its candidate, on the
/// thread that brought it; the candidates below the answer a run did not
/// give are cancelled as soon as it gives the other. The search
/// takes the answers of its own path only, one after another, so what it
/// finds does not depend on which runs were made or when.
class TAdaptiveSearch : public TLaneFeed {
 public:
  TAdaptiveSearch(const TSimInput& input, std::int64_t maxPasses, int slots, TProgress* progress)
      : input_(input),
        maxPasses_(maxPasses),
        slots_(slots),
        progress_(progress && progress->Enabled() ? progress : nullptr),
        formula_(ConservationCutoff(input)),
        search_(FirstGuess(input)) {
    root_ = Make(search_);  // B = 0: there is always a first run
    Refill();
  }

  bool Take(TLaneJob& job, int /*running*/) override {
    const std::lock_guard lock(mutex_);
    while (!queue_.empty()) {
      TCandidate* candidate = queue_.front();
      queue_.pop_front();
      candidate->Queued = false;
      if (candidate->Cancel.load(std::memory_order_relaxed)) continue;
      candidate->Taken = true;
      job.Input = input_;
      job.Input.B = candidate->B;
      job.MaxPasses = maxPasses_;
      job.Id = reinterpret_cast<std::intptr_t>(candidate);
      job.Cancel = &candidate->Cancel;
      return true;
    }
    return false;
  }

  void Give(const TLaneJob& job, const TLaneResult& result) override {
    int queued = 0;
    bool over = false;
    {
      const std::lock_guard lock(mutex_);
      ++runs_;
      if (result.Cancelled || !root_) return;
      TCandidate& candidate = *reinterpret_cast<TCandidate*>(job.Id);
      candidate.Answer = Probe(result);
      // The followers that answer rules out are never wanted now.
      for (bool reaches : {true, false}) {
        if (TCandidate* follower = Follower(candidate, reaches); follower != Wanted(candidate)) Cancel(follower);
      }
      Descend();
      if (root_) queued = Refill();
      else End();
      over = !root_;
      if (progress_ && !over) progress_->Text(Progress());  // redrawn a few times a second at most
    }
    // Idle threads for the new runs; everyone once the search is over.
    if (over) {
      work_.notify_all();
    } else if (queued == 1) {
      work_.notify_one();
    } else if (queued > 1) {
      work_.notify_all();
    }
  }

  /// On a pool thread: waits for a run to start or the end of the search;
  /// whether there is a run.
  bool WaitForWork() {
    std::unique_lock lock(mutex_);
    work_.wait(lock, [&] { return !root_ || !queue_.empty(); });
    return root_ != nullptr;
  }

  /// Ends the search early: nothing more starts, the runs going are dropped.
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      root_ = nullptr;
      End();
    }
    work_.notify_all();
  }

  TCutoff Result() {
    const std::lock_guard lock(mutex_);
    TCutoff cutoff = search_.Cutoff();
    cutoff.Runs = steps_;
    return cutoff;
  }

 private:
  /// A candidate for the search as `before` stands, or nothing when it is over.
  TCandidate* Make(const TSearch& before) {
    TSearch state = before;
    const std::optional<double> B = state.Next();
    if (!B || state.Done()) return nullptr;
    return &candidates_.emplace_back(state, *B);
  }

  static bool Reaches(const TProbe& probe) { return probe.End == TRunEnd::Anode; }

  /// The follower an answered candidate leads to: none when its run failed,
  /// which ends the search.
  TCandidate* Wanted(const TCandidate& candidate) {
    return candidate.Answer->Failed ? nullptr : Follower(candidate, Reaches(*candidate.Answer));
  }

  TCandidate* Follower(const TCandidate& candidate, bool reaches) {
    const int at = reaches ? candidate.IfReaches : candidate.IfNot;
    return at < 0 ? nullptr : &candidates_[std::size_t(at)];
  }

  /// Cancels a candidate and all below it.
  void Cancel(TCandidate* candidate) {
    if (!candidate) return;
    candidate->Cancel = true;
    Cancel(Follower(*candidate, true));
    Cancel(Follower(*candidate, false));
  }

  /// Takes the answers the search has reached, moving its root down.
  void Descend() {
    while (root_ && root_->Answer) {
      const TProbe probe = *root_->Answer;
      search_.Take(root_->B, probe);
      ++steps_;
      const bool reaches = Reaches(probe);
      TCandidate* next = Follower(*root_, reaches);
      Cancel(Follower(*root_, !reaches));
      const std::optional<double> B = search_.Next();
      if (B && !search_.Done() && next && next->B == *B) {
        root_ = next;
        continue;
      }
      Cancel(next);
      root_ = B && !search_.Done() ? Make(search_) : nullptr;
    }
  }

  /// Keeps the `slots_` likeliest candidates without an answer queued or
  /// running, the likeliest first in the queue; how many it queued that
  /// were not before. A candidate's chance of being wanted is that of every
  /// answer on the way to it; an answer already given is certain, and leads
  /// one way only. Even chances go shallowest first.
  int Refill() {
    const std::deque<TCandidate*> before = std::exchange(queue_, {});
    struct TReach {
      double Chance;
      std::size_t Order;
      TCandidate* Candidate;
      bool operator<(const TReach& other) const {
        return Chance != other.Chance ? Chance < other.Chance : Order > other.Order;
      }
    };
    const TGuess guess = GuessWithin(formula_, search_.Cutoff());
    std::priority_queue<TReach> reach;
    std::size_t order = 0;
    reach.push({1.0, order++, root_});
    int going = 0, queued = 0;
    while (!reach.empty() && going < slots_) {
      const auto [chance, unused, candidate] = reach.top();
      reach.pop();
      if (!candidate->Made) MakeFollowers(*candidate);
      if (candidate->Answer) {
        // Not both ways: the dead branches below answers would grow without
        // bound while the root's run goes on (runs of a few passes each made
        // thousands a second, and the root's answer then waited for the lock).
        if (TCandidate* next = Wanted(*candidate)) reach.push({chance, order++, next});
        continue;
      }
      ++going;
      if (!candidate->Taken) {
        if (!candidate->Queued) ++queued;
        queue_.push_back(candidate);
      }
      const double reaches = guess.ChanceOfReaching(candidate->B);
      if (TCandidate* next = Follower(*candidate, true)) reach.push({chance * reaches, order++, next});
      if (TCandidate* next = Follower(*candidate, false)) reach.push({chance * (1 - reaches), order++, next});
    }
    for (TCandidate* waiting : before) waiting->Queued = false;
    for (TCandidate* waiting : queue_) waiting->Queued = true;
    return queued;
  }

  void MakeFollowers(TCandidate& candidate) {
    for (bool reaches : {true, false}) {
      TSearch after = candidate.Before;
      after.Take(candidate.B, TSearch::Supposing(reaches));
      if (Make(after)) (reaches ? candidate.IfReaches : candidate.IfNot) = int(candidates_.size() - 1);
    }
    candidate.Made = true;
  }

  /// Every run still going is dropped and the lanes stop asking.
  void End() {
    for (TCandidate& candidate : candidates_) candidate.Cancel = true;
    queue_.clear();
  }

  /// "cutoff: step 12, B between 0.0502 and 0.0504, about 21 steps left, 140 runs"
  std::string Progress() {
    std::string text = "cutoff: step " + std::to_string(steps_ + 1);
    const TCutoff& cutoff = search_.Cutoff();
    if (cutoff.HasStops) {
      text += ", B between " + NumberText(cutoff.Reaches) + " and " + NumberText(cutoff.Stops);
      const double levels = std::log2((cutoff.Stops - cutoff.Reaches) / (CutoffRelativeWidth * cutoff.Stops));
      if (levels > 0) {
        const int left = int(std::ceil(levels));
        text += ", about " + std::to_string(left) + (left == 1 ? " step left" : " steps left");
      }
    }
    return text + ", " + std::to_string(runs_) + (runs_ == 1 ? " run" : " runs");
  }

  const TSimInput input_;
  const std::int64_t maxPasses_;
  const int slots_;
  TProgress* const progress_;
  const std::optional<double> formula_;  ///< the conservation laws' cutoff, to guess by
  std::mutex mutex_;
  std::condition_variable work_;  ///< new runs queued, or the search over
  TSearch search_;
  std::deque<TCandidate> candidates_;  ///< every candidate made; they stay where they are
  TCandidate* root_ = nullptr;         ///< the one the search asks for; nothing once it is over
  std::deque<TCandidate*> queue_;      ///< to start, the shallowest first
  int steps_ = 0, runs_ = 0;
};

}  // namespace

TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses, int jobs, TProgress* progress) {
  return FindCutoff(input, maxPasses, jobs, TPool::Process(), progress);
}

TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses, int jobs, TPool& pool, TProgress* progress) {
  const int threads = std::max(jobs, 1), lanes = CutoffLanes(threads);
  TAdaptiveSearch search(input, maxPasses, threads * lanes, progress);
  // The caller is one of the threads: its lanes start at once, before the
  // pool's have woken.
  auto run = [&] {
    while (search.WaitForWork()) RunLanes(search, lanes);
  };
  pool.Run(
      threads - 1, [&](int) { run(); }, run, [&] { search.Stop(); });
  return search.Result();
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

int CutoffCommand(const TOptions& options, std::ostream& out, std::ostream& err) {
  // The cutoff is a value of B, so its box is not read.
  const TSimInput input = ConvertInputs(options.Texts, options.Separator, FindBox("B"));
  TProgress progress(err, !options.Quiet && StderrIsTerminal());
  const TCutoff cutoff = FindCutoff(input, options.MaxPasses, options.Jobs, &progress);
  progress.Clear();
  const TCutoffResult result = CutoffResultOf(input, cutoff, ConservationCutoff(input));
  out << (options.Json ? CutoffJson(result) + "\n" : CutoffSummary(result));
  return 0;
}
