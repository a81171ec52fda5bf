// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/qtmessagepump.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>

#include "game/rules/clock.h"

namespace talvix {

namespace {
Q_LOGGING_CATEGORY(lcPump, "talvix.pump", QtWarningMsg)

timespec MonotonicAtNs(std::int64_t ns) {
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

timespec MonotonicAt(std::int64_t tick) { return MonotonicAtNs(tick * SystemClock::NanosecondsPerTick); }

int SetTimerFd(int fd, std::int64_t monotonicNs) {
  const itimerspec at{{0, 0}, MonotonicAtNs(monotonicNs)};
  return timerfd_settime(fd, TFD_TIMER_ABSTIME, &at, nullptr) == 0 ? 0 : errno;
}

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

void PrepareEventLoop() {
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

QtMessagePump::QtMessagePump(ArmKernelTimer arm)
    : WakeFd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      Arm(arm ? std::move(arm) : ArmKernelTimer(SetTimerFd)) {
  Wake.setSingleShot(true);
  Wake.setTimerType(Qt::PreciseTimer);
  if (WakeFd >= 0) {
    WakeNotifier = std::make_unique<QSocketNotifier>(WakeFd, QSocketNotifier::Read);
    QObject::connect(WakeNotifier.get(), &QSocketNotifier::activated, [fd = WakeFd] {
      // Reading the expiry count ends the timer's readiness, so the loop does not wake for it again.
      std::uint64_t expiries = 0;
      [[maybe_unused]] const ssize_t n = ::read(fd, &expiries, sizeof expiries);
    });
    return;
  }
  qCWarning(lcPump).noquote() << "no kernel timer for the round's waits:" << std::strerror(errno)
                              << "- they wake on whole milliseconds";
}

QtMessagePump::~QtMessagePump() {
  WakeNotifier.reset();
  if (WakeFd >= 0) ::close(WakeFd);
}

void QtMessagePump::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtMessagePump::WaitForMessages(std::int64_t deadline) {
  const std::int64_t now = SystemClock::Nanoseconds();
  if (now >= deadline * SystemClock::NanosecondsPerTick) {
    ProcessMessages();
    return;
  }
  if (WakeFd >= 0) {
    // Arming anew also drops an expiry of an earlier wait that messages ended before its deadline.
    const int armError = Arm(WakeFd, deadline * SystemClock::NanosecondsPerTick);
    if (armError == 0) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      return;
    }
    // An unarmed kernel timer never wakes the loop: without a Qt timer in its place, the wait would last
    // until the next input.
    if (!ArmFailureWarned) {
      ArmFailureWarned = true;
      qCWarning(lcPump).noquote() << "the kernel timer for a wait could not be set:" << std::strerror(armError)
                                  << "- such waits wake on whole milliseconds";
    }
  }
  const std::int64_t left = deadline * SystemClock::NanosecondsPerTick - now;
  // Qt counts whole milliseconds: rounded up, so that the wait does not wake before its deadline.
  Wake.start(static_cast<int>(std::min<std::int64_t>(
      (left + SystemClock::NanosecondsPerTick - 1) / SystemClock::NanosecondsPerTick, 1'000'000'000)));
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Wake.stop();
}

void QtMessagePump::SleepUntil(std::int64_t deadline) {
  const timespec at = MonotonicAt(deadline);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

std::unique_ptr<PumpTimer> QtMessagePump::CreateTimer(int intervalMs, std::function<void()> tick) {
  return std::make_unique<QtPumpTimer>(intervalMs, std::move(tick));
}

}  // namespace talvix
