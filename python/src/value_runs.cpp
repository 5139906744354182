// The values handed to the lanes of the pool's threads in order; the tool's
// sweep does the same for its evenly spaced values.
#include "value_runs.h"

#include <algorithm>

#include "parallel.h"

namespace {

class TValuesFeed : public TLaneFeed {
 public:
  TValuesFeed(const TSimInput& input, const TBox& swept, const std::vector<double>& values, std::int64_t maxPasses,
              int threads, const std::atomic<bool>& cancel)
      : input_(input),
        swept_(swept),
        values_(values),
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
    job.Index = i;
    job.Cancel = &cancel_;
    return true;
  }

  void Give(const TLaneJob& job, const TLaneResult& result) override {
    results_[std::size_t(job.Index)] = result;  // each slot by one thread, read once the pool's Run is over
    finished_.fetch_add(1, std::memory_order_relaxed);
  }

  std::vector<TLaneResult> Results() { return std::move(results_); }

 private:
  std::int64_t Count() const { return std::int64_t(values_.size()); }
  std::int64_t FairShare() const {
    return (Count() - finished_.load(std::memory_order_relaxed) + threads_ - 1) / threads_;
  }

  const TSimInput input_;
  const TBox& swept_;
  const std::vector<double>& values_;
  const std::int64_t maxPasses_;
  const std::int64_t threads_;
  const std::atomic<bool>& cancel_;
  std::vector<TLaneResult> results_;
  std::atomic<std::int64_t> next_{0}, finished_{0};
};

}  // namespace

std::vector<TLaneResult> RunValues(const TSimInput& input, const TBox& swept, const std::vector<double>& values,
                                   std::int64_t maxPasses, int jobs, const std::atomic<bool>& cancel) {
  const std::int64_t count = std::max<std::int64_t>(std::int64_t(values.size()), 1);
  const int threads = int(std::clamp<std::int64_t>(jobs, 1, count));
  const int lanes = int(std::clamp<std::int64_t>((count + threads - 1) / threads, 1, MaxLanes));
  TValuesFeed feed(input, swept, values, maxPasses, threads, cancel);
  auto work = [&] { RunLanes(feed, lanes); };
  // The caller's thread is one of them: it takes values until none is left.
  TPool::Process().Run(
      threads - 1, [&](int) { work(); }, work, [] {});
  return feed.Results();
}
