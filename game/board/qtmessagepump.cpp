// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/qtmessagepump.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

namespace talvix {

namespace {
class QtPumpTimer final : public PumpTimer {
 public:
  QtPumpTimer(int intervalMs, std::function<void()> tick) {
    Timer.setTimerType(Qt::PreciseTimer);
    Timer.setInterval(intervalMs);
    QObject::connect(&Timer, &QTimer::timeout, std::move(tick));
  }
  void SetRunning(bool running) override {
    if (!running)
      Timer.stop();
    else if (!Timer.isActive())
      Timer.start();
  }
  bool Running() const override { return Timer.isActive(); }

 private:
  QTimer Timer;
};
}  // namespace

QtMessagePump::QtMessagePump(const Clock& clock) : Clk(clock) {
  Wake.setSingleShot(true);
  Wake.setTimerType(Qt::PreciseTimer);
}

void QtMessagePump::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtMessagePump::WaitForMessages(std::int64_t deadline) {
  const std::int64_t left = deadline - Clk.Ticks();
  if (left <= 0) {
    ProcessMessages();
    return;
  }
  Wake.start(static_cast<int>(std::min<std::int64_t>(left, 1'000'000'000)));
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Wake.stop();
}

void QtMessagePump::SleepUntil(std::int64_t deadline) {
  const std::int64_t left = deadline - Clk.Ticks();
  if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
}

std::unique_ptr<PumpTimer> QtMessagePump::CreateTimer(int intervalMs, std::function<void()> tick) {
  return std::make_unique<QtPumpTimer>(intervalMs, std::move(tick));
}

}  // namespace talvix
