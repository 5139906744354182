// The search for the cutoff on full runs: the bisection kept as a state, and
// the runs the pool's lanes make ahead of it, the likeliest to be wanted
// first, so that each answer the bisection asks for is often there already.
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
#include <optional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "errors.h"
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
/// about 1.4 runs alone); on more, two each (30 at once on 15 threads): a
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

/// The passes that runs giving one answer took, to tell how likely a run
/// still going is to give it.
class TDurations {
 public:
  void Add(std::int64_t passes) { passes_.insert(std::upper_bound(passes_.begin(), passes_.end(), passes), passes); }
  /// The share of those runs that went on beyond `done` passes, with one
  /// more supposed that did, so that it is never 0.
  double ShareBeyond(std::int64_t done) const {
    const auto beyond = passes_.end() - std::upper_bound(passes_.begin(), passes_.end(), done);
    return double(beyond + 1) / double(passes_.size() + 2);
  }

 private:
  std::vector<std::int64_t> passes_;  ///< in order
};

/// A B the search may want: the search's next one, or one that follows from
/// answers still to come.
struct TCandidate {
  TCandidate(const TSearch& before, double b) : Before(before), B(b) {}
  TSearch Before;  ///< the search as it would stand when it asks for B
  double B;
  int IfReaches = -1, IfNot = -1;  ///< the candidates each answer leads to, -1 where there is none
  bool Made = false;               ///< its two followers worked out
  bool Queued = false;             ///< waiting in the queue
  bool Taken = false;              ///< handed to the lanes, its result not back yet
  bool Dead = false;               ///< never wanted: below an answer not given
  bool Withdrawn = false;          ///< dropped while young to free its lane, wanted maybe later
  std::uint64_t Plan = 0;          ///< the latest plan it is in
  std::optional<TProbe> Answer;
  std::atomic<bool> Cancel{false};
  std::atomic<std::int64_t> Progress{0};  ///< passes done while taken
};

/// A run left out of the plan is withdrawn, its lane freed for one in it,
/// while it has made fewer passes than this: starting it again, if it is
/// wanted after all, costs less than keeping a lane on it.
constexpr std::int64_t YoungPasses = 4 * PassesPerCheck;

/// The plan is made again at least this often while runs go on, as their
/// progress tells more about how they will end.
constexpr std::chrono::microseconds PlanInterval{500};

/// The search on `slots` runs at once, fed to the lanes of the pool's
/// threads: the candidate the search asks for and, below it, those that
/// would follow either answer, the likeliest to be wanted first. A run's
/// answer is guessed from its B (by the conservation laws' cutoff: a B well
/// above it stops the electron) and, once it has gone a while, from how
/// long the runs that have ended took to give each answer (one still going
/// after the passes that every run stopping took will pass the anode). Each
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
      candidate->Progress.store(0, std::memory_order_relaxed);
      taken_.push_back(candidate);
      job.Input = input_;
      job.Input.B = candidate->B;
      job.MaxPasses = maxPasses_;
      job.Id = reinterpret_cast<std::intptr_t>(candidate);
      job.Cancel = &candidate->Cancel;
      job.Progress = &candidate->Progress;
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
      TCandidate& candidate = *reinterpret_cast<TCandidate*>(job.Id);
      candidate.Taken = false;
      std::erase(taken_, &candidate);
      if (!root_) return;
      if (result.Cancelled) {
        if (candidate.Dead) return;
        // Withdrawn: it may be queued again, from its start.
        candidate.Withdrawn = false;
        candidate.Cancel = false;
      } else {
        candidate.Answer = Probe(result);
        if (!candidate.Answer->Failed) (Reaches(*candidate.Answer) ? reachedIn_ : stoppedIn_).Add(result.Run.Passes);
        // The followers that answer rules out are never wanted now.
        for (bool reaches : {true, false}) {
          if (TCandidate* follower = Follower(candidate, reaches); follower != Wanted(candidate)) Cancel(follower);
        }
        Descend();
      }
      if (root_) queued = Refill();
      else End();
      over = !root_;
      if (progress_ && !over) progress_->Text(Progress());  // redrawn a few times a second at most
    }
    if (over) work_.notify_all();  // everyone: the search is over
    else Wake(queued);
  }

  /// Plans again when the plan is old, unless another thread is at the search.
  void Progressed() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    if (now - planned_.load(std::memory_order_relaxed) < PlanIntervalTicks()) return;
    int queued = 0;
    {
      const std::unique_lock lock(mutex_, std::try_to_lock);
      if (!lock || !root_) return;
      queued = Refill();
    }
    Wake(queued);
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
  /// Idle threads for `queued` new runs.
  void Wake(int queued) {
    if (queued == 1) work_.notify_one();
    else if (queued > 1) work_.notify_all();
  }

  static std::chrono::steady_clock::rep PlanIntervalTicks() {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(PlanInterval).count();
  }

  /// The chance that the run at `candidate` passes the anode: the guess by
  /// its B, and for a run going, weighed by how many runs of each answer
  /// went on as long as it has (one more of each supposed, so that no
  /// answer is ruled out).
  double ChanceOfReaching(const TCandidate& candidate, const TGuess& guess) const {
    const double prior = guess.ChanceOfReaching(candidate.B);
    const std::int64_t done = candidate.Taken ? candidate.Progress.load(std::memory_order_relaxed) : 0;
    if (done == 0) return prior;
    const double reaching = reachedIn_.ShareBeyond(done), stopping = stoppedIn_.ShareBeyond(done);
    return prior * reaching / (prior * reaching + (1 - prior) * stopping);
  }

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

  /// Cancels a candidate and all below it, for good. Below a candidate
  /// cancelled already, all is: nothing is made below one.
  void Cancel(TCandidate* candidate) {
    if (!candidate || candidate->Dead) return;
    candidate->Dead = true;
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

  /// Plans: keeps the `slots_` likeliest candidates without an answer
  /// queued or running, the likeliest first in the queue, and withdraws the
  /// young runs left out; how many it queued that were not before. A
  /// candidate's chance of being wanted is that of every answer on the way
  /// to it; an answer already given is certain, and leads one way only.
  /// Even chances go shallowest first.
  int Refill() {
    planned_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    ++plan_;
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
      candidate->Plan = plan_;
      if (!candidate->Taken) {
        if (!candidate->Queued) ++queued;
        queue_.push_back(candidate);
      } else if (candidate->Withdrawn) {
        candidate->Withdrawn = false;  // wanted again before its lane let it go
        candidate->Cancel = false;
      }
      const double reaches = ChanceOfReaching(*candidate, guess);
      if (TCandidate* next = Follower(*candidate, true)) reach.push({chance * reaches, order++, next});
      if (TCandidate* next = Follower(*candidate, false)) reach.push({chance * (1 - reaches), order++, next});
    }
    for (TCandidate* waiting : before) waiting->Queued = false;
    for (TCandidate* waiting : queue_) waiting->Queued = true;
    if (!queue_.empty()) Withdraw();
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

  /// Frees the lanes of the young runs the plan left out, for the runs
  /// queued in it.
  void Withdraw() {
    std::size_t freed = 0;
    for (TCandidate* candidate : taken_) {
      if (freed == queue_.size()) return;
      if (!candidate->Dead && !candidate->Withdrawn && candidate->Plan != plan_ &&
          candidate->Progress.load(std::memory_order_relaxed) < YoungPasses) {
        candidate->Withdrawn = true;
        candidate->Cancel = true;
        ++freed;
      }
    }
  }

  /// Every run still going is dropped and the lanes stop asking.
  void End() {
    for (TCandidate& candidate : candidates_) {
      candidate.Dead = true;
      candidate.Cancel = true;
    }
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
  std::deque<TCandidate> candidates_;                       ///< every candidate made; they stay where they are
  TCandidate* root_ = nullptr;                              ///< the one the search asks for; nothing once it is over
  std::deque<TCandidate*> queue_;                           ///< to start, the likeliest first
  std::vector<TCandidate*> taken_;                          ///< in the lanes
  TDurations reachedIn_, stoppedIn_;                        ///< the passes of the runs that gave each answer
  std::uint64_t plan_ = 0;                                  ///< plans made
  std::atomic<std::chrono::steady_clock::rep> planned_{0};  ///< when the latest was made
  int steps_ = 0, runs_ = 0;
};

}  // namespace

TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses, int jobs, TProgress* progress, TCancel* cancel) {
  return FindCutoff(input, maxPasses, jobs, TPool::Process(), progress, cancel);
}

TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses, int jobs, TPool& pool, TProgress* progress,
                   TCancel* cancel) {
  const int threads = std::max(jobs, 1), lanes = CutoffLanes(threads);
  TAdaptiveSearch search(input, maxPasses, threads * lanes, progress);
  const TCancel::TWhile stopping(cancel, [&] { search.Stop(); });
  // The caller is one of the threads: its lanes start at once, before the
  // pool's have woken.
  auto run = [&] {
    while (search.WaitForWork()) RunLanes(search, lanes);
  };
  pool.Run(
      threads - 1, [&](int) { run(); }, run, [&] { search.Stop(); });
  return search.Result();
}
