// The timer over a thread timer (SetTimer without a window), whose message
// the event loop dispatches to its procedure.
#include <map>

#include "timer.h"
#include "windows_api.h"

struct TTimer::TImpl {
  UINT_PTR Id = 0;
  std::function<void()> OnTimer;
};

namespace {

/// The running timers by their system id, for the one procedure.
std::map<UINT_PTR, TTimer::TImpl*>& Timers() {
  static std::map<UINT_PTR, TTimer::TImpl*> running;
  return running;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = Timers().find(id);
  // A copy: the handler may stop or restart its own timer.
  if (found != Timers().end()) std::function<void()>(found->second->OnTimer)();
}

}  // namespace

TTimer::TTimer() : impl_(std::make_unique<TImpl>()) {}
TTimer::~TTimer() { Stop(); }

void TTimer::Start(int intervalMs, std::function<void()> onTimer) {
  Stop();
  impl_->OnTimer = std::move(onTimer);
  impl_->Id = SetTimer(nullptr, 0, UINT(intervalMs), Tick);
  if (impl_->Id) Timers()[impl_->Id] = impl_.get();
}

void TTimer::Stop() {
  if (!impl_->Id) return;
  KillTimer(nullptr, impl_->Id);
  Timers().erase(impl_->Id);
  impl_->Id = 0;
}

bool TTimer::Running() const { return impl_->Id != 0; }
