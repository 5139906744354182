// Placing new threads through the thread's processor mask (Linux); other
// POSIX systems leave them where the scheduler puts them.
#include "thread_placement.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>

#include <algorithm>

TThreadPlacement::TThreadPlacement() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  const int caller = sched_getcpu();
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) processors_.push_back(cpu);
  }
  // The caller's goes last: it is at work on the command's own part.
  const auto at = std::find(processors_.begin(), processors_.end(), caller);
  if (at != processors_.end()) std::rotate(processors_.begin(), at + 1, processors_.end());
}

void TThreadPlacement::Place(std::thread& thread, int index) const {
  if (processors_.size() < 2) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(processors_[std::size_t(index) % processors_.size()], &one);
  pthread_setaffinity_np(thread.native_handle(), sizeof one, &one);  // a hint: a failure leaves it where it is
}

void TThreadPlacement::Release() const {
  if (processors_.size() < 2) return;
  cpu_set_t all;
  CPU_ZERO(&all);
  for (const int cpu : processors_) CPU_SET(cpu, &all);
  sched_setaffinity(0, sizeof all, &all);
}

#else

TThreadPlacement::TThreadPlacement() = default;
void TThreadPlacement::Place(std::thread&, int) const {}
void TThreadPlacement::Release() const {}

#endif
