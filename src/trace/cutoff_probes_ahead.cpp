// TProber's bisection with the runs of the levels below the B it asks for
// made ahead, each as a lane of a thread comes free. A quick answer (a run
// that passes the anode within a few thousand passes) moves the bisection on
// while a long one (a run kept to the pass bound) is still going, and the
// runs the bisection leaves behind are stopped. The bracket is plain
// bisection's: each step reads the answer of the run at exactly the B it
// would have run alone, so which runs were made ahead only decides how soon
// it has it.
//
// Given a guess at the edge (the conservation laws' cutoff), the runs ahead
// follow the path the guess predicts (MostTurnsAgainst: no turns after);
// without one, the tree's levels in turn.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "cutoff_probes.h"
#include "parallel.h"

namespace {

/// How often the caller's thread looks at the cancel flag while the runs go.
constexpr std::chrono::milliseconds CancelPoll{2};

bool Narrow(double a, double b) {
  const double top = std::max(std::fabs(a), std::fabs(b)), middle = Midway(a, b);
  return !(std::fabs(b - a) > CutoffRelativeWidth * top) || middle == a || middle == b;
}

/// Levels of the tree below the bisection's B that runs are made for
/// without a guess: room for two runs a thread, so a thread that comes free
/// finds one to make.
int LevelsAhead(int jobs) {
  int levels = 1;
  while ((1 << levels) - 1 < 2 * jobs && levels < 12) ++levels;
  return levels;
}

/// With a guess: the turns against it a B's way from the bisection's may
/// take, each weighed as this many levels deeper, and the deepest level.
/// None: the laws' guess lies within a few levels of the bisection's end
/// where runs are long (near a tangential launch), so runs off its path
/// were all thrown away there, and took the cores the path's runs need
/// (twice the CPU, and twice the wall time on a busy machine).
constexpr int MostTurnsAgainst = 0, TurnAgainstLevels = 32, DeepestLevel = 64;

/// Lanes of a thread that any run ahead may take; beyond them only a run the
/// bisection surely wants: two Boris runs share a core at little cost, a
/// third slows the others by about a third (docs/speed.md).
constexpr int LanesForAnyRun = 2;

/// A part of the bracket the bisection may come to, and how far that is:
/// its level below the bisection's B and the answers against the guess on
/// the way.
struct TPlace {
  double Low, High;
  int Level = 0, Against = 0;
  int Rank() const { return Level + TurnAgainstLevels * Against; }
};

/// A B of the tree: its run going, or the answer it gave.
struct TAhead {
  std::atomic<bool> Stop{false};  ///< left behind or cancelled: its run may end
  std::optional<TProbeResult> Answer;
};

/// The bisection, and the feed of its threads' lanes: each lane that comes
/// free takes the B the bisection will likeliest want next.
class TAheadBisection : public TLaneFeed {
 public:
  /// `endsKnown` false: the runs at `inside` and `outside` are still to be
  /// made, first, and the bisection holds only once they came out as the
  /// bracket says (EndsHeld).
  TAheadBisection(TProber& prober, double inside, double outside, bool insideReaches, std::optional<double> guess,
                  bool endsKnown = true)
      : prober_(prober),
        bracket_{inside, outside, false, 0, {}},
        insideReaches_(insideReaches),
        guess_(guess),
        levels_(LevelsAhead(prober.Jobs())),
        endsHeld_(endsKnown) {}

  TProber::TBracket Run() {
    std::unique_lock lock(mutex_);
    Walk();
    if (over_) return bracket_;
    lock.unlock();
    prober_.Pool().Run(
        std::max(prober_.Jobs(), 1), [&](int) { Work(); }, [&] { Watch(); }, [&] { End(); });
    return bracket_;
  }

  /// Once Run is over: whether the ends came out as the bracket says, and
  /// the answers at the ends in order (inside first), up to the first
  /// against the bracket or missing.
  bool EndsHeld() const { return endsHeld_; }
  std::vector<TProbeResult> EndAnswers() const {
    std::vector<TProbeResult> answers;
    for (const TAhead* run : endRuns_) {
      if (!run || !run->Answer) break;
      answers.push_back(*run->Answer);
      if (!AsTheBracketSays(answers.size() - 1)) break;
    }
    return answers;
  }

 private:
  /// Under the lock: the B with no run yet that the bisection will likeliest
  /// want, the ends' first while they are unknown.
  std::optional<double> NextToRun() const {
    for (std::size_t e = 0; e < 2 && !endsHeld_; ++e)
      if (!endRuns_[e]) return EndB(e);
    return guess_ ? NextAlongTheGuess() : NextByLevels();
  }

  /// Under the lock: whether the bisection will want B unless the guess is
  /// wrong: an end still unknown, or a B on the path the guess predicts
  /// (from ends still unknown too: the guess says they hold).
  bool Pressing(double B) const {
    if (!endsHeld_ && (B == bracket_.Inside || B == bracket_.Outside)) return true;
    if (!guess_) return false;
    auto [low, high] = Ends();
    for (int level = 0; level < DeepestLevel && !Narrow(low, high); ++level) {
      const double m = Midway(low, high);
      if (m == B) return true;
      (m < *guess_ ? low : high) = m;
    }
    return false;
  }

  /// Under the lock, after each change of the tree: whether a pressing B
  /// waits for a run. The path's Bs rank before any turn against it, so
  /// the next B to run is pressing when any is.
  void Refresh() {
    const std::optional<double> B = over_ ? std::nullopt : NextToRun();
    pressing_.store(B && Pressing(*B), std::memory_order_relaxed);
  }

  double EndB(std::size_t e) const { return e == 0 ? bracket_.Inside : bracket_.Outside; }
  bool AsTheBracketSays(std::size_t e) const {
    const TProbeResult& answer = *endRuns_[e]->Answer;
    return answer.Error.empty() && answer.Reaches() == (e == 0 ? insideReaches_ : !insideReaches_);
  }

  /// Under the lock: whether the ends hold; the search is over once one
  /// came out against the bracket. The inside's answer is read first, as the
  /// doubling reads it.
  bool EndsHeldNow() {
    for (std::size_t e = 0; e < 2 && !endsHeld_; ++e) {
      if (!endRuns_[e] || !endRuns_[e]->Answer) return false;
      if (!AsTheBracketSays(e)) {
        over_ = true;
        return false;
      }
      endsHeld_ = e == 1;
    }
    return true;
  }

  /// The first B of the tree, level by level, with no run yet.
  std::optional<double> NextByLevels() const {
    std::deque<std::pair<std::pair<double, double>, int>> open{{Ends(), 0}};
    while (!open.empty()) {
      const auto [ends, level] = open.front();
      open.pop_front();
      if (level == levels_ || Narrow(ends.first, ends.second)) continue;
      const double m = Midway(ends.first, ends.second);
      if (!ahead_.count(m)) return m;
      open.push_back({{ends.first, m}, level + 1});
      open.push_back({{m, ends.second}, level + 1});
    }
    return std::nullopt;
  }

  /// The B with no run yet of the least rank: first the path on which every
  /// answer is the one the guess predicts (the edge above a B below the
  /// guess; a guess at or beyond an end of the bracket puts the edge near
  /// that end), nearest first, then the paths with one turn against it.
  std::optional<double> NextAlongTheGuess() const {
    std::optional<double> best;
    int bestRank = 0;
    std::vector<TPlace> open{{Ends().first, Ends().second}};
    while (!open.empty()) {
      const TPlace place = open.back();
      open.pop_back();
      if ((best && place.Rank() >= bestRank) || place.Level == DeepestLevel || Narrow(place.Low, place.High)) continue;
      const double m = Midway(place.Low, place.High);
      if (!ahead_.count(m)) {
        best = m;
        bestRank = place.Rank();
        continue;
      }
      // With the edge above m the bracket's low end moves up to m.
      const bool predictedUp = m < *guess_;
      for (const bool up : {true, false}) {
        const int against = place.Against + (up == predictedUp ? 0 : 1);
        if (against > MostTurnsAgainst) continue;
        open.push_back(up ? TPlace{m, place.High, place.Level + 1, against}
                          : TPlace{place.Low, m, place.Level + 1, against});
      }
    }
    return best;
  }

  /// Under the lock: the bisection's steps whose answers are there, then the
  /// runs it left behind stopped.
  void Walk() {
    while (!over_ && EndsHeldNow()) {
      const auto [a, b] = Ends();
      if (Narrow(a, b)) {
        over_ = true;
        break;
      }
      const double m = Midway(a, b);
      const auto at = ahead_.find(m);
      if (at == ahead_.end() || !at->second->Answer) break;
      const TProbeResult& result = *at->second->Answer;
      prober_.Read(1);
      if (!result.Error.empty()) {
        bracket_.Failed = true;
        bracket_.FailsAt = m;
        bracket_.Error = result.Error;
        over_ = true;
        break;
      }
      (result.Reaches() == insideReaches_ ? bracket_.Inside : bracket_.Outside) = m;
    }
    const auto [a, b] = Ends();
    for (auto it = ahead_.begin(); it != ahead_.end();) {
      if (!over_ && a < it->first && it->first < b) {
        ++it;
        continue;
      }
      it->second->Stop = true;
      it = ahead_.erase(it);
    }
    for (TAhead* run : endRuns_)
      if (over_ && run) run->Stop = true;
    Refresh();
    changed_.notify_all();
  }

  /// On each thread of the pool: runs ahead in its lanes, until the
  /// bisection ends.
  void Work() {
    for (;;) {
      prober_.RunInLanes(*this);
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return over_ || NextToRun(); });
      if (over_) return;
    }
  }

  /// A lane's next run: the likeliest B without one, while this thread has
  /// no more runs going than the others (so that the runs spread over the
  /// threads before they share a thread's lanes), and beyond LanesForAnyRun
  /// only a pressing one.
  /// The lanes ask after each group of passes: a thread that would be
  /// refused is, without the lock.
  bool Take(TLaneJob& job, int running) override {
    if (running > 0 && running * prober_.Jobs() > going_.load(std::memory_order_relaxed)) return false;
    if (running >= LanesForAnyRun && !pressing_.load(std::memory_order_relaxed)) return false;
    const std::lock_guard lock(mutex_);
    if (over_) return false;
    const std::optional<double> B = NextToRun();
    if (!B || (running >= LanesForAnyRun && !Pressing(*B))) return false;
    TAhead& run = runs_.emplace_back();
    if (!endsHeld_ && !endRuns_[0]) endRuns_[0] = &run;
    else if (!endsHeld_ && !endRuns_[1]) endRuns_[1] = &run;
    else ahead_.emplace(*B, &run);
    job = prober_.JobAt(*B, &run.Stop);
    job.Index = std::int64_t(runs_.size() - 1);
    ++going_;
    Refresh();
    return true;
  }

  void Give(const TLaneJob& job, const TLaneResult& result) override {
    const std::lock_guard lock(mutex_);
    --going_;
    TAhead& run = runs_[std::size_t(job.Index)];
    if (run.Stop) return;  // left behind: no longer in the tree
    run.Answer = TProber::ResultOf(result);
    Walk();
  }

  /// On the caller: a cancel request reaches the runs going.
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!over_) {
      changed_.wait_for(lock, CancelPoll);
      if (prober_.Cancelled()) EndLocked();
    }
  }

  void End() {
    const std::lock_guard lock(mutex_);
    EndLocked();
  }
  void EndLocked() {
    over_ = true;
    Walk();
  }

  std::pair<double, double> Ends() const {
    return {std::min(bracket_.Inside, bracket_.Outside), std::max(bracket_.Inside, bracket_.Outside)};
  }

  TProber& prober_;
  TProber::TBracket bracket_;
  bool insideReaches_;
  std::optional<double> guess_;  ///< where the edge likely is
  int levels_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TAhead> runs_;            ///< every run made, by its job's Index; they outlive the lanes
  std::map<double, TAhead*> ahead_;    ///< the tree's Bs with a run, by B
  std::atomic<int> going_{0};          ///< runs in the lanes of all threads
  std::atomic<bool> pressing_{false};  ///< a pressing B waits for a run (Refresh)
  bool over_ = false;
  bool endsHeld_;            ///< the ends' runs came out as the bracket says, or were known
  TAhead* endRuns_[2] = {};  ///< the runs at Inside and Outside while they are unknown
};

}  // namespace

TProber::TBracket TProber::Bisect(double inside, double outside, bool insideReaches, std::optional<double> guess) {
  return TAheadBisection(*this, inside, outside, insideReaches, guess).Run();
}

TProber::TFirstDoubling TProber::DoubleOnceAndBisect(double low, std::optional<double> guess) {
  TAheadBisection search(*this, low, 2 * low, true, guess, false);
  TFirstDoubling first;
  const TBracket bracket = search.Run();
  first.Answers = search.EndAnswers();
  if (search.EndsHeld()) first.Bracket = bracket;
  return first;
}
