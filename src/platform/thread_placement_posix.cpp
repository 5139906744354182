// Placing new threads through the thread's processor mask (Linux); other
// POSIX systems leave them where the scheduler puts them.
#include "thread_placement.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>

namespace {

/// The mask of `processors` but `except`.
cpu_set_t MaskOf(const std::vector<int>& processors, int except = -1) {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  for (const int cpu : processors) {
    if (cpu != except) CPU_SET(cpu, &mask);
  }
  return mask;
}

}  // namespace

TThreadPlacement::TThreadPlacement() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) processors_.push_back(cpu);
  }
}

// A hint only: where it fails the thread starts where the scheduler put it.
void TThreadPlacement::Place(std::thread& thread) const {
  if (processors_.size() < 2) return;
  const cpu_set_t away = MaskOf(processors_, sched_getcpu());
  if (CPU_COUNT(&away) > 0) pthread_setaffinity_np(thread.native_handle(), sizeof away, &away);
}

void TThreadPlacement::Release() const {
  if (processors_.size() < 2) return;
  const cpu_set_t all = MaskOf(processors_);
  sched_setaffinity(0, sizeof all, &all);
}

#else

TThreadPlacement::TThreadPlacement() = default;
void TThreadPlacement::Place(std::thread&) const {}
void TThreadPlacement::Release() const {}

#endif
