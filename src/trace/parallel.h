// The process's threads for independent model runs, started once.
//
// A command hands its work to the pool's threads and, on its own thread,
// takes the results as they come (rows in order, the cutoff's answers); the
// model sets the unit's precision itself, so a run gives the same bits on
// any thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "thread_placement.h"

/// The number of threads a command uses unless told: one per hardware thread.
inline int DefaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

/// The most threads a command is given (--jobs, the Python module's jobs):
/// more only cost memory, since a run cannot be split.
inline constexpr std::int64_t MaxJobs = 1024;

class TPool {
 public:
  /// The process's pool; its threads start as the first command needing
  /// them asks, and stay, waiting, until the process ends.
  static TPool& Process();

  TPool() = default;
  ~TPool();
  TPool(const TPool&) = delete;
  TPool& operator=(const TPool&) = delete;

  /// Runs `work(thread)` for thread in [0, threads) on threads of the pool
  /// (none for 0) while `meanwhile()` runs on the caller, and returns once
  /// meanwhile has and every work begun has. A thread that comes to its
  /// work only after meanwhile returned skips it: meanwhile must end only
  /// when the work is done (the last row written, the search over), or
  /// itself do what is left. When `meanwhile` or a `work` throws, `stop()`
  /// is called so that the others end soon; the first exception then
  /// reaches the caller. One Run at a time: a second caller waits.
  void Run(int threads, const std::function<void(int)>& work, const std::function<void()>& meanwhile,
           const std::function<void()>& stop);

  /// While a Run is going: `threads` take part in it from now on, the new
  /// ones starting their work as they come.
  void Grow(int threads);

  /// Starts making the threads a Run of `threads` will want, beside the
  /// caller, so that they are coming while a command reads its inputs.
  void Prepare(int threads);

  /// Threads started so far.
  int Threads();

 private:
  void Serve(int index);
  void MakeThreads(std::unique_lock<std::mutex>& lock, int most);

  std::mutex run_;  ///< held by the Run in progress
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::condition_variable placed_;    ///< a thread's maker has placed it, or given up making it
  std::vector<std::thread> threads_;  ///< at their indices; one not joinable is still being made
  int making_ = 0;                    ///< threads being made outside the lock
  int starting_ = 0;                  ///< threads made or being made that have not yet made theirs
  std::uint64_t generation_ = 0;      ///< counts the Runs; a thread takes part once in each it is wanted in
  int target_ = 0;                    ///< threads the pool is to have: the most any Run asked for
  int wanted_ = 0, working_ = 0;
  bool open_ = false;  ///< the Run's work may still be begun
  bool closing_ = false;
  const std::function<void(int)>* work_ = nullptr;
  const std::function<void()>* stop_ = nullptr;
  std::exception_ptr error_;

  const TThreadPlacement placement_;  ///< read as the pool is made, on the command's thread
};
