// A timer on the event loop, as the VCL's TTimer: the handler runs every
// interval while the loop runs (a modal box's loop included), never inside
// a blocking command.
#pragma once

#include <functional>
#include <memory>

class TTimer {
 public:
  TTimer();
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  /// Runs `onTimer` every `intervalMs` milliseconds until Stop; a running
  /// timer starts again.
  void Start(int intervalMs, std::function<void()> onTimer);
  void Stop();
  bool Running() const;

  struct TImpl;

 private:
  std::unique_ptr<TImpl> impl_;
};
