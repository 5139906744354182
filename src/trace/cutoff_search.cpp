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
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "conserved.h"
#include "cutoff.h"
#include "cutoff_planner.h"
#include "drift.h"
#include "errors.h"
#include "lanes.h"
#include "number_text.h"
#include "parallel.h"
#include "speculation_count.h"
#include "trust.h"

namespace {

/// Runs a thread of the cutoff advances at once: on one thread three, the
/// search's next B and both that may follow it; on more, two each: a third
/// lane would slow the search's own runs for Bs ever less likely to be
/// wanted (docs/speed.md).
int CutoffLanes(int threads) { return threads == 1 ? 3 : 2; }

/// Threads a single search starts with: the default cutoff's is over in a
/// few milliseconds, before more threads would have started and while
/// making them slows the runs going (docs/speed.md).
constexpr int ShortSearchThreads = 8;
/// A single search still going after this long takes all its threads.
constexpr std::chrono::milliseconds LongSearch{20};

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

/// Tells once, as soon as the runs allow, that the search's grazing run is
/// likely to drift: when a run that passed the anode drifted, or when a run
/// still going has made more passes than the energy's drift a pass so far
/// (the most any run that passed the anode moved it by) takes to reach
/// DriftThreshold. Near a tangent the runs that pass the anode soon move
/// the energy little and the long ones drift by far more than this says.
class TDriftWatch {
 public:
  explicit TDriftWatch(std::function<void()> drifted) : drifted_(std::move(drifted)) {}
  bool Watching() const { return bool(drifted_); }
  /// A run at `input` (its B set) passed the anode.
  void Passed(const TSimInput& input, const TRunResult& run) {
    if (!drifted_ || run.Passes <= 0) return;
    const TConservation conservation = Conservation(input, run.State);
    if (RunDrifted(input, TMethod::Exact, conservation)) return Tell();
    perPass_ = std::max(perPass_, std::fabs(conservation.ERelativeChange) / double(run.Passes));
  }
  /// The longest run going has made `passes`.
  void Going(std::int64_t passes) {
    if (drifted_ && perPass_ * double(passes) > DriftThreshold) Tell();
  }

 private:
  void Tell() { std::exchange(drifted_, {})(); }
  std::function<void()> drifted_;
  double perPass_ = 0;
};

/// One search of the feed: a value's input and its planner.
struct TValueSearch {
  TValueSearch(std::int64_t value, const TSimInput& input, int slots, int mostCandidates,
               std::function<void()> drifted = {})
      : Value(value),
        Input(input),
        Watch(std::move(drifted)),
        Planner(ConservationCutoff(input), FirstGuess(input), slots, mostCandidates,
                [this, estimator = TCutoffEstimator(input)](double B, const TRunResult& run) mutable {
                  TSimInput at = Input;
                  at.B = B;
                  Watch.Passed(at, run);
                  return estimator.Tell(B, run);
                }) {}
  TValueSearch(const TValueSearch&) = delete;  // the planner reports to Watch by its address
  TValueSearch& operator=(const TValueSearch&) = delete;
  std::int64_t Value;
  TSimInput Input;  ///< B unused
  TDriftWatch Watch;
  TCutoffPlanner Planner;
  std::deque<TLaneSignals> Signals;  ///< at each candidate's index; they stay where they are
  int InLanes = 0;                   ///< runs whose lanes read Signals: it must outlive them
};

/// A lane job's Index: the value's and the candidate's, one in each half.
constexpr int CandidateBits = 32;

/// The planners of the searches of `count` values fed to the lanes, at
/// most `window` searches open at once: a free lane takes the queued
/// candidate likeliest to be wanted of any of them (every search's own next
/// B before any speculation), the earliest value's on even chances. Each answer is
/// taken on the thread that brought it, and its search planned again after
/// it; the caller takes the searches' results in the order of the values.
/// `drifted()`, where given, is called under the feed's lock once the first
/// value's search is likely to drift (TDriftWatch).
class TCutoffFeed : public TLaneFeed {
 public:
  using TInputOf = std::function<TSimInput(std::int64_t value)>;

  TCutoffFeed(TInputOf inputOf, std::int64_t count, std::int64_t maxPasses, int slots, int window, TProgress* progress,
              std::function<void()> drifted = {})
      : inputOf_(std::move(inputOf)),
        count_(count),
        maxPasses_(maxPasses),
        slots_(slots),
        window_(window),
        progress_(progress && progress->Enabled() && count == 1 ? progress : nullptr),
        drifted_(std::move(drifted)) {
    const std::lock_guard lock(mutex_);
    Open();
  }

  bool Take(TLaneJob& job, int /*running*/) override {
    const std::lock_guard lock(mutex_);
    TValueSearch* likeliest = nullptr;
    double best = -1;
    for (const std::unique_ptr<TValueSearch>& open : open_) {
      // The earliest value's on even chances: its row is the next to go out.
      if (const std::optional<double> chance = open->Planner.NextChance(); chance && *chance > best) {
        best = *chance;
        likeliest = open.get();
      }
    }
    if (!likeliest) return false;
    TValueSearch& search = *likeliest;
    const int at = *search.Planner.Start();
    ++search.InLanes;
    TLaneSignals& signals = search.Signals[std::size_t(at)];
    signals.Progress.store(0, std::memory_order_relaxed);
    job.Input = search.Input;
    job.Input.B = search.Planner.Candidate(at).B;
    job.MaxPasses = maxPasses_;
    job.Index = search.Value << CandidateBits | at;
    job.Cancel = &signals.Stop;
    job.Progress = &signals.Progress;
    return true;
  }

  void Give(const TLaneJob& job, const TLaneResult& result) override {
    ELECTRON_COUNT_PASSES(Made, result.Cancelled ? job.Progress->load() : result.Run.Passes);
    int queued = 0;
    bool over = false;
    {
      const std::lock_guard lock(mutex_);
      ++runs_;
      const std::int64_t value = job.Index >> CandidateBits;
      const int at = int(job.Index & ((std::int64_t(1) << CandidateBits) - 1));
      if (value < first_) return Retire(value);  // its result taken: nothing to do but let it go
      TValueSearch& search = *open_[std::size_t(value - first_)];
      --search.InLanes;
      if (stopped_ || search.Planner.Over()) return;
      if (result.Cancelled) search.Planner.Stopped(at);
      else search.Planner.Finished(at, AnswerOf(result));
      queued = Plan(search);
      over = search.Planner.Over();
      if (over) ELECTRON_COUNT_PASSES(Needed, search.Planner.PassesOnPath());
      if (progress_ && !over) progress_->Text(ProgressText(search));  // redrawn a few times a second at most
    }
    if (over) {
      ended_.notify_all();
      work_.notify_all();  // lanes waiting for work may now end, or take the next search's
    } else {
      Wake(queued);
    }
  }

  /// Once the feed has gone on for `after`, `grow()` on the first lane that sees it.
  void GrowAfter(std::chrono::steady_clock::duration after, std::function<void()> grow) {
    growAt_ = (std::chrono::steady_clock::now() + after).time_since_epoch().count();
    grow_ = std::move(grow);
  }

  /// From the next plan on, the runs the lanes make at once.
  void Widen(int slots) {
    const std::lock_guard lock(mutex_);
    slots_ = slots;
  }

  /// Plans again when the plans are old, unless another thread is at the searches.
  void Progressed() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    if (grow_ && now >= growAt_ && !grown_.exchange(true)) grow_();
    if (now - planned_.load(std::memory_order_relaxed) < PlanIntervalTicks()) return;
    int queued = 0;
    {
      const std::unique_lock lock(mutex_, std::try_to_lock);
      if (!lock) return;
      for (const std::unique_ptr<TValueSearch>& search : open_) {
        if (!search->Planner.Over()) queued += Plan(*search);
      }
    }
    Wake(queued);
  }

  /// On a pool thread: waits for a run to start or the end of every search;
  /// whether there is a run.
  bool WaitForWork() {
    std::unique_lock lock(mutex_);
    work_.wait(lock, [&] { return AllOver() || AnyQueued(); });
    return !AllOver();
  }

  /// On the caller: the result of value `value`'s search, the earliest not
  /// taken, once it is over; `tick(value)` before it waits and a few times
  /// a second meanwhile. A value's search ends early when the feed is stopped.
  template <class TTick>
  TCutoff Result(std::int64_t value, TTick tick) {
    std::unique_lock lock(mutex_);
    TValueSearch& search = *open_.front();
    if (!stopped_ && !search.Planner.Over()) {
      lock.unlock();
      tick(value);
      lock.lock();
    }
    while (!ended_.wait_for(lock, std::chrono::milliseconds(100), [&] { return stopped_ || search.Planner.Over(); })) {
      lock.unlock();
      tick(value);
      lock.lock();
    }
    TCutoff cutoff = search.Planner.Search().Cutoff();
    cutoff.Runs = search.Planner.Steps();
    // Lanes may still be at its last runs, ruled out: it goes once they let go.
    if (search.InLanes > 0) retired_.push_back(std::move(open_.front()));
    open_.pop_front();
    ++first_;
    const bool opened = Open();
    lock.unlock();
    if (opened) work_.notify_all();
    return cutoff;
  }

  /// The single search's result, when the caller's lanes saw it over.
  TCutoff OnlyResult() {
    return Result(0, [](std::int64_t) {});
  }

  /// Ends the searches early: nothing more starts, the runs going are dropped.
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
      for (const std::unique_ptr<TValueSearch>& search : open_) {
        search->Planner.End();
        SignalLanes(*search);
      }
    }
    work_.notify_all();
    ended_.notify_all();
  }

 private:
  /// Under the lock: opens the values' searches up to the window; whether
  /// it opened any.
  bool Open() {
    bool opened = false;
    while (!stopped_ && std::int64_t(open_.size()) < window_ && first_ + std::int64_t(open_.size()) < count_) {
      const std::int64_t value = first_ + std::int64_t(open_.size());
      // The candidates' bound shared among the searches open at once.
      const int share = int(std::max<std::int64_t>(MostCandidates / window_, 1));
      Plan(*open_.emplace_back(
          std::make_unique<TValueSearch>(value, inputOf_(value), slots_, share, std::exchange(drifted_, {}))));
      opened = true;
    }
    return opened;
  }

  bool AllOver() const {
    if (stopped_) return true;
    if (first_ + std::int64_t(open_.size()) < count_) return false;  // a search still to open
    return std::all_of(open_.begin(), open_.end(), [](const auto& search) { return search->Planner.Over(); });
  }
  bool AnyQueued() const {
    return std::any_of(open_.begin(), open_.end(), [](const auto& search) { return search->Planner.HasQueued(); });
  }

  /// Under the lock: a run of a search whose result was taken is back.
  void Retire(std::int64_t value) {
    const auto search =
        std::find_if(retired_.begin(), retired_.end(), [&](const auto& retired) { return retired->Value == value; });
    if (--(*search)->InLanes == 0) retired_.erase(search);
  }

  /// Under the lock: plans `search`, and tells the lanes what changed; how
  /// many runs it queued anew.
  int Plan(TValueSearch& search) {
    search.Planner.ShareSlots(SlotsEach());
    planned_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    const auto progress = [&](int at) {
      return at < int(search.Signals.size()) ? search.Signals[std::size_t(at)].Progress.load(std::memory_order_relaxed)
                                             : 0;
    };
    const int queued = search.Planner.Plan(progress);
    if (search.Watch.Watching()) search.Watch.Going(LongestGoing(search.Planner, progress));
    SignalLanes(search);
    return queued;
  }

  /// The passes of the longest run in a lane.
  template <class TProgressOf>
  static std::int64_t LongestGoing(const TCutoffPlanner& planner, const TProgressOf& progress) {
    std::int64_t longest = 0;
    for (int at = 0; at < planner.Made(); ++at) {
      if (planner.Candidate(at).State == TRunState::Running) longest = std::max(longest, progress(at));
    }
    return longest;
  }

  /// Under the lock: the lanes' signals for every candidate made, each stop
  /// flag as the planner's state wants it. The one place a flag changes.
  static void SignalLanes(TValueSearch& search) {
    while (int(search.Signals.size()) < search.Planner.Made()) search.Signals.emplace_back();
    for (const int at : search.Planner.TakeStopChanges())
      search.Signals[std::size_t(at)].Stop.store(search.Planner.StopWanted(at), std::memory_order_relaxed);
  }

  /// Under the lock: the lanes' share of a search still going. Searches
  /// side by side are each other's speculation: a run one of them needs
  /// does more than a guess at another's, so each guesses ahead only with
  /// the lanes their own next runs leave free.
  int SlotsEach() const {
    const auto going = std::count_if(open_.begin(), open_.end(), [](const auto& s) { return !s->Planner.Over(); });
    return int(std::max<std::int64_t>((slots_ + going - 1) / std::max<std::int64_t>(going, 1), 1));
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
  std::string ProgressText(const TValueSearch& search) const {
    const TCutoffPlanner& planner = search.Planner;
    std::string text = "cutoff: step " + std::to_string(planner.Steps() + 1);
    const TCutoff& cutoff = planner.Search().Cutoff();
    if (cutoff.HasStoppingB) {
      text += ", B between " + NumberText(cutoff.ReachingB) + " and " + NumberText(cutoff.StoppingB);
      const double levels = std::log2((cutoff.StoppingB - cutoff.ReachingB) / (CutoffRelativeWidth * cutoff.StoppingB));
      if (levels > 0) {
        const int left = int(std::ceil(levels));
        text += ", about " + std::to_string(left) + (left == 1 ? " step left" : " steps left");
      }
    }
    return text + ", " + std::to_string(runs_) + (runs_ == 1 ? " run" : " runs");
  }

  const TInputOf inputOf_;
  const std::int64_t count_, maxPasses_;
  int slots_;
  const std::int64_t window_;
  TProgress* const progress_;
  std::mutex mutex_;
  std::condition_variable work_;                        ///< new runs queued, or every search over
  std::condition_variable ended_;                       ///< a search over, or the feed stopped
  std::deque<std::unique_ptr<TValueSearch>> open_;      ///< the searches of values first_, first_ + 1, ...
  std::vector<std::unique_ptr<TValueSearch>> retired_;  ///< results taken, runs still in lanes
  std::int64_t first_ = 0;                              ///< the earliest value whose result is not taken
  bool stopped_ = false;
  std::atomic<std::chrono::steady_clock::rep> planned_{0};  ///< when the latest plan was made
  int runs_ = 0;
  std::function<void()> grow_;     ///< set before the lanes start, read only after
  std::function<void()> drifted_;  ///< for the first search, until it opens
  std::chrono::steady_clock::rep growAt_ = 0;
  std::atomic<bool> grown_{false};
};

}  // namespace

int FirstCutoffThreads(int jobs) { return std::clamp(jobs, 1, ShortSearchThreads); }

TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses, int jobs, TPool& pool, TProgress* progress,
                   TCancel* cancel, std::function<void()> drifted) {
  const int threads = std::max(jobs, 1), lanes = CutoffLanes(threads), first = FirstCutoffThreads(threads);
  TCutoffFeed search([&](std::int64_t) { return input; }, 1, maxPasses, first * lanes, 1, progress, std::move(drifted));
  if (threads > first) {
    search.GrowAfter(LongSearch, [&] {
      search.Widen(threads * lanes);
      pool.Grow(threads - 1);
    });
  }
  const TCancel::TWhile stopping(cancel, [&] { search.Stop(); });
  // The caller is one of the threads: its lanes start at once, before the
  // pool's have woken.
  auto run = [&] {
    while (search.WaitForWork()) RunLanes(search, lanes);
  };
  pool.Run(
      first - 1, [&](int) { run(); }, run, [&] { search.Stop(); });
  return search.OnlyResult();
}

void FindCutoffs(std::int64_t count, const std::function<TSimInput(std::int64_t)>& inputOf, std::int64_t maxPasses,
                 int jobs, TPool& pool, const std::function<bool(std::int64_t, TCutoff)>& take,
                 const std::function<void(std::int64_t)>& waiting) {
  const int threads = int(std::clamp<std::int64_t>(jobs, 1, std::max<std::int64_t>(count, 1)));
  const int lanes = CutoffLanes(threads);
  // Two searches open per thread: enough that no lane idles while the
  // earliest waits for its last runs, and what is held stays bounded.
  TCutoffFeed searches(inputOf, count, maxPasses, threads * lanes, 2 * threads, nullptr);
  auto work = [&](int) {
    while (searches.WaitForWork()) RunLanes(searches, lanes);
  };
  auto results = [&] {
    for (std::int64_t i = 0; i < count; ++i) {
      if (!take(i, searches.Result(i, waiting))) return searches.Stop();
    }
  };
  pool.Run(threads, work, results, [&] { searches.Stop(); });
}

TCutoff FindCutoff(const TSimInput& input, std::int64_t maxPasses, int jobs, TProgress* progress, TCancel* cancel) {
  return FindCutoff(input, maxPasses, jobs, TPool::Process(), progress, cancel);
}
