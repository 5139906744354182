// The pool's threads wait for a Run under one mutex, each wait tested
// against what it waits for, so no wake-up can be missed: a thread works
// once in each Run (generation) that wants it while the Run is open, also
// when a Run grows to want it, and the last to finish wakes the caller.
#include "parallel.h"

#include <algorithm>
#include <system_error>

#include "process_guard.h"

TPool& TPool::Process() {
  // Never destroyed: its threads wait until the process ends, which ends
  // them without waking each one to join it.
  static TPool& pool = *new TPool;
  return pool;
}

TPool::~TPool() {
  {
    std::unique_lock lock(mutex_);
    closing_ = true;
    target_ = 0;  // no more are made
    placed_.wait(lock, [&] { return making_ == 0; });
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void TPool::Prepare(int threads) {
  std::unique_lock lock(mutex_);
  target_ = std::max(target_, threads);
  try {
    if (starting_ == 0) MakeThreads(lock, 1);
  } catch (const std::system_error&) {
    // The Run that wants them says so.
  }
}

int TPool::Threads() {
  const std::lock_guard lock(mutex_);
  return int(threads_.size());
}

void TPool::Serve(int index) {
  // Signals go to the command's own thread: it holds the ending ones while
  // it creates a file it must remove on one, and a handler run here could
  // interrupt a thread holding a search's lock, which a handler waiting for
  // the search would then wait for forever.
  HoldAsynchronousSignals();
  std::unique_lock lock(mutex_);
  placed_.wait(lock, [&] { return threads_[std::size_t(index)].joinable(); });
  lock.unlock();
  placement_.Release();
  lock.lock();
  // The first thread a Run starts starts the others, so that the caller
  // goes on to its own part at once: each new thread two more, so that
  // each goes to work soon after it starts rather than once all are made.
  try {
    MakeThreads(lock, 2);
  } catch (const std::system_error&) {
    // The system has no more threads: the Run's caller does what is left.
  }
  --starting_;
  std::uint64_t served = 0;  // the latest Run it worked in
  for (;;) {
    wake_.wait(lock, [&] { return closing_ || (open_ && index < wanted_ && generation_ != served); });
    if (closing_) return;
    served = generation_;
    ++working_;
    const std::function<void(int)>& work = *work_;
    lock.unlock();
    try {
      work(index);
    } catch (...) {
      lock.lock();
      if (!error_) error_ = std::current_exception();
      lock.unlock();
      (*stop_)();
    }
    lock.lock();
    if (--working_ == 0) finished_.notify_all();
  }
}

/// Under the lock: up to `most` more of the threads the pool is to have.
/// Each is made outside the lock, so that makers work side by side and a
/// waiting thread need not wait for them, and kept off its maker's
/// processor until it runs; it waits for that before it starts.
void TPool::MakeThreads(std::unique_lock<std::mutex>& lock, int most) {
  for (int made = 0; made < most && int(threads_.size()) < target_; ++made) {
    const std::size_t index = threads_.size();
    threads_.emplace_back();
    ++making_;
    ++starting_;
    lock.unlock();
    std::thread thread;
    std::exception_ptr error;
    try {
      thread = std::thread(&TPool::Serve, this, int(index));
      placement_.Place(thread);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    --making_;
    threads_[index] = std::move(thread);
    placed_.notify_all();
    if (error) {
      --starting_;
      target_ = int(threads_.size());  // its place stays empty; none more is tried
      std::rethrow_exception(error);
    }
  }
}

void TPool::Grow(int threads) {
  {
    std::unique_lock lock(mutex_);
    if (!open_ || threads <= wanted_) return;
    target_ = std::max(target_, threads);
    wanted_ = threads;
    try {
      if (starting_ == 0) MakeThreads(lock, 1);
    } catch (const std::system_error&) {
      // The threads there do the work.
    }
  }
  wake_.notify_all();  // those made already but not wanted so far
}

void TPool::Run(int threads, const std::function<void(int)>& work, const std::function<void()>& meanwhile,
                const std::function<void()>& stop) {
  const std::lock_guard running(run_);
  {
    std::unique_lock lock(mutex_);
    target_ = std::max(target_, threads);
    if (starting_ == 0) MakeThreads(lock, 1);  // the threads being started start the rest
    work_ = &work;
    stop_ = &stop;
    error_ = nullptr;
    wanted_ = threads;
    open_ = true;
    ++generation_;
  }
  if (threads > 0) wake_.notify_all();
  std::exception_ptr error;
  try {
    meanwhile();
  } catch (...) {
    error = std::current_exception();
    stop();
  }
  // The caller's part is done: the threads not yet at work no longer start,
  // those at work are waited for.
  std::unique_lock lock(mutex_);
  open_ = false;
  finished_.wait(lock, [&] { return working_ == 0; });
  if (!error) error = error_;
  lock.unlock();
  if (error) std::rethrow_exception(error);
}
