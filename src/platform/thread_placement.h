// Where a pool's new threads first run. A thread made by a busy thread is
// queued on its maker's processor, and on a machine whose other processors
// sleep it waits there until the scheduler next balances its queues, which
// can come after a short cutoff search has ended. Keeping each new thread
// off its maker's processor until it has started has the scheduler put it
// at once on another, an idle one where there is one; once started it may
// run anywhere again. Where the system offers no such placement (Windows),
// nothing is done.
#pragma once

#include <thread>
#include <vector>

class TThreadPlacement {
 public:
  /// Reads the processors the calling thread may run on.
  TThreadPlacement();

  /// On the maker, right after making it: keeps `thread` off the maker's
  /// processor until the thread calls Release.
  void Place(std::thread& thread) const;
  /// On the new thread, once placed: free to run on any of the processors.
  void Release() const;

 private:
  std::vector<int> processors_;
};
