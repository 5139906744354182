// The cutoff's search on the pool: the feed that hands the planner's
// candidates (cutoff_planner.h, which says what is speculated and why the
// result cannot depend on timing) to the lanes of the pool's threads and
// brings their answers back. Everything the planner holds is touched under
// one mutex; the lanes read only each candidate's stop flag and write its
// progress, both atomics that the feed sets from the planner's states.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

#include "cutoff.h"
#include "cutoff_planner.h"
#include "errors.h"
#include "lanes.h"
#include "number_text.h"
#include "parallel.h"

namespace {

/// Runs a thread of the cutoff advances at once: on one thread three, the
/// search's next B and both that may follow it; on more, two each: a third
/// lane would slow the search's own runs for Bs ever less likely to be
/// wanted (docs/speed.md).
int CutoffLanes(int threads) { return threads == 1 ? 3 : 2; }

/// The plan is made again at least this often while runs go on, as their
/// progress tells more about how they will end.
constexpr std::chrono::microseconds PlanInterval{500};

TRunAnswer AnswerOf(const TLaneResult& run) {
  TRunAnswer answer;
  answer.Run = run.Run;
  if (!run.Error.empty()) {
    answer.Failed = true;
    answer.Error = DisplayText(run.Error);
  }
  return answer;
}

/// What the lanes see of a candidate without the feed's lock.
struct TLaneSignals {
  std::atomic<bool> Stop{false};  ///< set and cleared only by the feed, from the planner's state
  std::atomic<std::int64_t> Progress{0};
};

/// The planner's candidates fed to the lanes; each answer is taken on the
/// thread that brought it, and the plan made again after it.
class TCutoffFeed : public TLaneFeed {
 public:
  TCutoffFeed(const TSimInput& input, std::int64_t maxPasses, int slots, TProgress* progress)
      : input_(input),
        maxPasses_(maxPasses),
        progress_(progress && progress->Enabled() ? progress : nullptr),
        planner_(ConservationCutoff(input), FirstGuess(input), slots) {
    Plan();
  }

  bool Take(TLaneJob& job, int /*running*/) override {
    const std::lock_guard lock(mutex_);
    const std::optional<int> at = planner_.Start();
    if (!at) return false;
    TLaneSignals& signals = signals_[std::size_t(*at)];
    signals.Progress.store(0, std::memory_order_relaxed);
    job.Input = input_;
    job.Input.B = planner_.Candidate(*at).B;
    job.MaxPasses = maxPasses_;
    job.Index = *at;
    job.Cancel = &signals.Stop;
    job.Progress = &signals.Progress;
    return true;
  }

  void Give(const TLaneJob& job, const TLaneResult& result) override {
    int queued = 0;
    bool over = false;
    {
      const std::lock_guard lock(mutex_);
      ++runs_;
      if (planner_.Over()) return;
      if (result.Cancelled) planner_.Stopped(int(job.Index));
      else planner_.Finished(int(job.Index), AnswerOf(result));
      queued = Plan();
      over = planner_.Over();
      if (progress_ && !over) progress_->Text(ProgressText());  // redrawn a few times a second at most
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
      if (!lock || planner_.Over()) return;
      queued = Plan();
    }
    Wake(queued);
  }

  /// On a pool thread: waits for a run to start or the end of the search;
  /// whether there is a run.
  bool WaitForWork() {
    std::unique_lock lock(mutex_);
    work_.wait(lock, [&] { return planner_.Over() || planner_.HasQueued(); });
    return !planner_.Over();
  }

  /// Ends the search early: nothing more starts, the runs going are dropped.
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      planner_.End();
      SignalLanes();
    }
    work_.notify_all();
  }

  TCutoff Result() {
    const std::lock_guard lock(mutex_);
    TCutoff cutoff = planner_.Search().Cutoff();
    cutoff.Runs = planner_.Steps();
    return cutoff;
  }

 private:
  /// Under the lock: plans, and tells the lanes what changed; how many runs
  /// it queued anew.
  int Plan() {
    planned_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    const int queued = planner_.Plan([&](int at) {
      return at < int(signals_.size()) ? signals_[std::size_t(at)].Progress.load(std::memory_order_relaxed) : 0;
    });
    SignalLanes();
    return queued;
  }

  /// Under the lock: the lanes' signals for every candidate made, each stop
  /// flag as the planner's state wants it. The one place a flag changes.
  void SignalLanes() {
    while (int(signals_.size()) < planner_.Made()) signals_.emplace_back();
    for (const int at : planner_.TakeStopChanges())
      signals_[std::size_t(at)].Stop.store(planner_.StopWanted(at), std::memory_order_relaxed);
  }

  /// Idle threads for `queued` new runs.
  void Wake(int queued) {
    if (queued == 1) work_.notify_one();
    else if (queued > 1) work_.notify_all();
  }

  static std::chrono::steady_clock::rep PlanIntervalTicks() {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(PlanInterval).count();
  }

  /// "cutoff: step 12, B between 0.0502 and 0.0504, about 21 steps left, 140 runs"
  std::string ProgressText() const {
    std::string text = "cutoff: step " + std::to_string(planner_.Steps() + 1);
    const TCutoff& cutoff = planner_.Search().Cutoff();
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
  TProgress* const progress_;
  std::mutex mutex_;
  std::condition_variable work_;  ///< new runs queued, or the search over
  TCutoffPlanner planner_;
  std::deque<TLaneSignals> signals_;                        ///< at each candidate's index; they stay where they are
  std::atomic<std::chrono::steady_clock::rep> planned_{0};  ///< when the latest plan was made
  int runs_ = 0;
};

}  // namespace

TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses, int jobs, TPool& pool, TProgress* progress) {
  const int threads = std::max(jobs, 1), lanes = CutoffLanes(threads);
  TCutoffFeed search(input, maxPasses, threads * lanes, progress);
  // The caller is one of the threads: its lanes start at once, before the
  // pool's have woken.
  auto run = [&] {
    while (search.WaitForWork()) RunLanes(search, lanes);
  };
  pool.Run(
      threads - 1, [&](int) { run(); }, run, [&] { search.Stop(); });
  return search.Result();
}

TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses, int jobs, TProgress* progress) {
  return FindCutoff(input, maxPasses, jobs, TPool::Process(), progress);
}
