// The timer over a QTimer.
#include "timer.h"

#include <QTimer>

struct TTimer::TImpl {
  QTimer Timer;
};

TTimer::TTimer() : impl_(std::make_unique<TImpl>()) {}
TTimer::~TTimer() = default;

void TTimer::Start(int intervalMs, std::function<void()> onTimer) {
  impl_->Timer.stop();
  // Connections add up: without this, a second Start would leave the earlier handler connected,
  // and each timeout would run both the old and the new.
  impl_->Timer.disconnect();
  QObject::connect(&impl_->Timer, &QTimer::timeout, std::move(onTimer));
  impl_->Timer.start(intervalMs);
}

void TTimer::Stop() { impl_->Timer.stop(); }
bool TTimer::Running() const { return impl_->Timer.isActive(); }
