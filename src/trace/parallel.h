// Independent model runs on a pool of threads, their results taken in order.
//
// Each thread of the pool takes the next index, runs it and keeps its result
// for the caller, which takes the results in the order of the indices as
// soon as each one and all before it are done. The model sets the unit's
// precision itself, so a run gives the same bits on any thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <future>
#include <thread>
#include <vector>

/// The number of threads a command uses unless told: one per hardware thread.
inline int DefaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

/// Runs `work(worker, i)` for each i in [0, count) on `jobs` threads (worker
/// in [0, jobs) says which thread, for state of its own such as a canvas),
/// and calls `take(i, result)` on the calling thread for i = 0, 1, ... in
/// order; `take` returning false stops the pool from starting more work.
/// While it waits, `tick(done)` is called a few times a second with the
/// number of runs finished. With one job everything runs on the calling
/// thread, one index after another. An exception thrown by `work` reaches
/// the caller when its index is taken.
template <class Work, class Take, class Tick>
void RunInOrder(std::int64_t count, int jobs, Work work, Take take, Tick tick) {
  using Result = decltype(work(0, std::int64_t{0}));
  if (jobs <= 1 || count <= 1) {
    for (std::int64_t i = 0; i < count; ++i) {
      if (!take(i, work(0, i))) return;
      tick(i + 1);
    }
    return;
  }
  std::vector<std::promise<Result>> results(static_cast<std::size_t>(count));
  std::atomic<std::int64_t> next{0}, finished{0};
  std::atomic<bool> stop{false};
  auto worker = [&](int id) {
    for (std::int64_t i; !stop && (i = next++) < count;) {
      auto& slot = results[static_cast<std::size_t>(i)];
      try {
        slot.set_value(work(id, i));
      } catch (...) {
        slot.set_exception(std::current_exception());
      }
      ++finished;
    }
  };
  const int threads = static_cast<int>(std::min<std::int64_t>(jobs, count));
  std::vector<std::jthread> pool;
  for (int id = 0; id < threads; ++id) pool.emplace_back(worker, id);
  try {
    for (std::int64_t i = 0; i < count; ++i) {
      std::future<Result> result = results[static_cast<std::size_t>(i)].get_future();
      while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) tick(finished.load());
      if (!take(i, result.get())) break;
      tick(finished.load());
    }
  } catch (...) {
    stop = true;
    throw;
  }
  stop = true;
}
