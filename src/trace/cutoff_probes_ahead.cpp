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
// follow the path the guess predicts, with its next-likeliest turns after;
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

double Middle(double a, double b) { return a + (b - a) / 2; }

bool Narrow(double a, double b) {
  const double top = std::max(std::fabs(a), std::fabs(b)), middle = Middle(a, b);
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
constexpr int MostTurnsAgainst = 2, TurnAgainstLevels = 32, DeepestLevel = 64;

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
  TAheadBisection(TProber& prober, double inside, double outside, bool insideReaches, std::optional<double> guess)
      : prober_(prober),
        bracket_{inside, outside, false, 0, {}},
        insideReaches_(insideReaches),
        guess_(guess),
        levels_(LevelsAhead(prober.Jobs())) {}

  TProber::TBracket Run() {
    std::unique_lock lock(mutex_);
    Walk();
    if (over_) return bracket_;
    lock.unlock();
    TPool::Process().Run(
        std::max(prober_.Jobs(), 1), [&](int) { Work(); }, [&] { Watch(); }, [&] { End(); });
    return bracket_;
  }

 private:
  /// Under the lock: the B with no run yet that the bisection will likeliest want.
  std::optional<double> NextToRun() const { return guess_ ? NextAlongTheGuess() : NextByLevels(); }

  /// The first B of the tree, level by level, with no run yet.
  std::optional<double> NextByLevels() const {
    std::deque<std::pair<std::pair<double, double>, int>> open{{Ends(), 0}};
    while (!open.empty()) {
      const auto [ends, level] = open.front();
      open.pop_front();
      if (level == levels_ || Narrow(ends.first, ends.second)) continue;
      const double m = Middle(ends.first, ends.second);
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
      const double m = Middle(place.Low, place.High);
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
    while (!over_) {
      const auto [a, b] = Ends();
      if (Narrow(a, b)) {
        over_ = true;
        break;
      }
      const double m = Middle(a, b);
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
  /// threads before they share a thread's lanes).
  bool Take(TLaneJob& job, int running) override {
    const std::lock_guard lock(mutex_);
    if (over_ || (running > 0 && running * prober_.Jobs() > going_)) return false;
    const std::optional<double> B = NextToRun();
    if (!B) return false;
    TAhead& run = runs_.emplace_back();
    ahead_.emplace(*B, &run);
    job = prober_.JobAt(*B, &run.Stop);
    job.Index = std::int64_t(runs_.size() - 1);
    ++going_;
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
  std::deque<TAhead> runs_;          ///< every run made, by its job's Index; they outlive the lanes
  std::map<double, TAhead*> ahead_;  ///< the tree's Bs with a run, by B
  int going_ = 0;                    ///< runs in the lanes of all threads
  bool over_ = false;
};

}  // namespace

TProber::TBracket TProber::Bisect(double inside, double outside, bool insideReaches, std::optional<double> guess) {
  return TAheadBisection(*this, inside, outside, insideReaches, guess).Run();
}
