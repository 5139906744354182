// Where a pool's new threads first run. A thread made by a busy thread is
// queued on its maker's processor, and on a machine whose other processors
// sleep it waits there until the scheduler's next balancing tick (about
// 4 ms on the development machine, longer than the default cutoff's whole
// search). Placing each new thread on its own idle processor until it has
// started, then letting it run anywhere, has it at work within a fraction
// of a millisecond. Where the system offers no such placement (Windows),
// nothing is done.
#pragma once

#include <thread>
#include <vector>

class TThreadPlacement {
 public:
  /// Reads the processors the process may run on, and the caller's.
  TThreadPlacement();

  /// On the maker, right after making it: keeps the `index`th new thread on
  /// one of the processors, the caller's last, until it calls Release.
  void Place(std::thread& thread, int index) const;
  /// On the new thread, once placed: free to run on any of the processors.
  void Release() const;

 private:
  std::vector<int> processors_;  ///< the process's, the caller's after the others
};
