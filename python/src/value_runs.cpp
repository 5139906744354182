// The values handed to the lanes of the pool's threads in order; the tool's
// sweep does the same for its evenly spaced values.
#include "value_runs.h"

#include <algorithm>

#include "errors.h"
#include "parallel.h"
#include "trust.h"

namespace {

class TValuesFeed : public TLaneFeed {
 public:
  TValuesFeed(const TSimInput& input, const TBox& swept, const std::vector<double>& values, const TMethodChoice& method,
              std::int64_t maxPasses, int threads, const std::atomic<bool>& cancel)
      : input_(input),
        swept_(swept),
        values_(values),
        method_(method),
        maxPasses_(maxPasses),
        threads_(threads),
        cancel_(cancel),
        results_(values.size()) {}

  bool Take(TLaneJob& job, int running) override {
    // The last runs go to idle threads rather than into a busy one's lanes.
    if (running > 0 && running >= FairShare()) return false;
    const std::int64_t i = next_.fetch_add(1);
    if (i >= Count() || cancel_.load(std::memory_order_relaxed)) return false;
    job.Input = input_;
    job.Input.*swept_.Value = values_[std::size_t(i)];
    job.MaxPasses = maxPasses_;
    job.Method = method_;
    job.Index = i;
    job.Cancel = &cancel_;
    return true;
  }

  void Give(const TLaneJob& job, const TLaneResult& result) override {
    // Each slot by one thread, read once the pool's Run is over.
    results_[std::size_t(job.Index)] = Judged(job.Input, result);
    finished_.fetch_add(1, std::memory_order_relaxed);
  }

  std::vector<TTraceResult> Results() { return std::move(results_); }

 private:
  /// The row's result as the tool's sweep makes it: a run that failed has no
  /// conserved quantities, one of no pass is not judged.
  TTraceResult Judged(const TSimInput& input, const TLaneResult& lane) const {
    TTraceResult result;
    result.Run = lane.Run;
    result.Method = method_;
    if (!lane.Error.empty()) {
      result.Error = DisplayText(lane.Error);
      return result;
    }
    result.Conservation = Conservation(input, lane.Run.State);
    if (lane.Run.Passes > 0 && !lane.Cancelled) {
      result.Trust = JudgeRun(input, method_.Method, result.Conservation, maxPasses_, &cancel_);
    }
    return result;
  }

  std::int64_t Count() const { return std::int64_t(values_.size()); }
  std::int64_t FairShare() const {
    return (Count() - finished_.load(std::memory_order_relaxed) + threads_ - 1) / threads_;
  }

  const TSimInput input_;
  const TBox& swept_;
  const std::vector<double>& values_;
  const TMethodChoice method_;
  const std::int64_t maxPasses_;
  const std::int64_t threads_;
  const std::atomic<bool>& cancel_;
  std::vector<TTraceResult> results_;
  std::atomic<std::int64_t> next_{0}, finished_{0};
};

}  // namespace

std::vector<TTraceResult> RunValues(const TSimInput& input, const TBox& swept, const std::vector<double>& values,
                                    const TMethodChoice& method, std::int64_t maxPasses, int jobs,
                                    const std::atomic<bool>& cancel) {
  const std::int64_t count = std::max<std::int64_t>(std::int64_t(values.size()), 1);
  const int threads = int(std::clamp<std::int64_t>(jobs, 1, count));
  const int lanes = int(std::clamp<std::int64_t>((count + threads - 1) / threads, 1, MaxLanes));
  TValuesFeed feed(input, swept, values, method, maxPasses, threads, cancel);
  auto work = [&] { RunLanes(feed, lanes); };
  // The caller's thread is one of them: it takes values until none is left.
  TPool::Process().Run(
      threads - 1, [&](int) { work(); }, work, [] {});
  return feed.Results();
}
