// A request from another thread to end a long command early: the Python
// module's Ctrl+C ends a cutoff search this way. The command registers how
// it stops for as long as it runs; a request made before that is kept and
// stops it as soon as it registers.
#pragma once

#include <functional>
#include <mutex>
#include <utility>

class TCancel {
 public:
  /// From any thread: stops the work registered now, and any registered later.
  void Request() {
    const std::lock_guard lock(mutex_);
    requested_ = true;
    if (stop_) stop_();
  }

  bool Requested() {
    const std::lock_guard lock(mutex_);
    return requested_;
  }

  /// While it lives, a request calls `stop` (at once when one came already).
  /// `cancel` may be null: then nothing is registered.
  class TWhile {
   public:
    TWhile(TCancel* cancel, std::function<void()> stop) : cancel_(cancel) {
      if (!cancel_) return;
      const std::lock_guard lock(cancel_->mutex_);
      cancel_->stop_ = std::move(stop);
      if (cancel_->requested_) cancel_->stop_();
    }
    ~TWhile() {
      if (!cancel_) return;
      const std::lock_guard lock(cancel_->mutex_);
      cancel_->stop_ = nullptr;
    }
    TWhile(const TWhile&) = delete;
    TWhile& operator=(const TWhile&) = delete;

   private:
    TCancel* cancel_;
  };

 private:
  std::mutex mutex_;
  std::function<void()> stop_;
  bool requested_ = false;
};
