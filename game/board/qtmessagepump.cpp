// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/qtmessagepump.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "game/board/pumplog.h"
#include "game/rules/clock.h"

namespace talvix {

namespace {

timespec MonotonicAtNs(std::int64_t ns) {
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

timespec MonotonicAt(std::int64_t tick) { return MonotonicAtNs(tick * SystemClock::NanosecondsPerTick); }

int SetTimerFd(int fd, std::int64_t monotonicNs) {
  const itimerspec at{{0, 0}, MonotonicAtNs(monotonicNs)};
  return timerfd_settime(fd, TFD_TIMER_ABSTIME, &at, nullptr) == 0 ? 0 : errno;
}

}  // namespace

// A Qt timer whose tick, when it falls due shortly before a frame's deadline, may be held for that
// frame's wake-up: it then comes late by at most RideMs, never early, and the loop wakes once for both.
class QtPumpTimer final : public PumpTimer {
 public:
  static constexpr std::int64_t RideMs = 10;

  QtPumpTimer(std::vector<QtPumpTimer*>& registry, int intervalMs, std::function<void()> tick)
      : Registry(registry), Interval(intervalMs), Tick(std::move(tick)) {
    Timer.setTimerType(Qt::PreciseTimer);
    Timer.setInterval(intervalMs);
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      // A start shortened to a held tick's due time: from this tick on, the whole interval again.
      if (Timer.interval() != Interval) Timer.setInterval(Interval);
      Tick();
    });
    Registry.push_back(this);
  }
  ~QtPumpTimer() override { std::erase(Registry, this); }

  void SetRunning(bool running) override {
    if (!running) {
      Timer.stop();
      Held = false;
    } else if (!Running()) {
      Timer.start(Interval);
    }
  }
  bool Running() const override { return Timer.isActive() || Held; }
  bool Holding() const { return Held; }

  // Before a wait that wakes at `deadlineNs`: holds a tick due at most RideMs before it.
  void HoldFor(std::int64_t nowNs, std::int64_t deadlineNs) {
    if (!Timer.isActive()) return;
    // Qt counts whole milliseconds; one more, so that a held tick is never early.
    const std::int64_t due = nowNs + (std::int64_t{Timer.remainingTime()} + 1) * 1'000'000;
    if (due > deadlineNs || deadlineNs - due > RideMs * 1'000'000) return;
    Timer.stop();
    Held = true;
    Due = due;
  }

  // After the wait: a held tick that is due ticks now, and the timer runs on from it; one that is not
  // due yet (a message ended the wait early) goes back to its Qt timer.
  void Release(std::int64_t nowNs) {
    if (!Held) return;
    Held = false;
    if (nowNs < Due) {
      Timer.start(static_cast<int>((Due - nowNs + 999'999) / 1'000'000));
      return;
    }
    Timer.start(Interval);
    Tick();
  }

 private:
  std::vector<QtPumpTimer*>& Registry;
  const int Interval;
  const std::function<void()> Tick;
  QTimer Timer;
  bool Held = false;
  std::int64_t Due = 0;  // of the held tick, in monotonic nanoseconds
};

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
    // An expired timer stays readable until it is set again: the loop stops watching it rather than read
    // its expiry count, a system call per frame, and the next wait's setting ends the readiness.
    QObject::connect(WakeNotifier.get(), &QSocketNotifier::activated, [this] { WakeNotifier->setEnabled(false); });
    return;
  }
  qCWarning(lcPump).noquote() << "no kernel timer for the round's waits:" << std::strerror(errno)
                              << "- they wake on whole milliseconds";
}

QtMessagePump::~QtMessagePump() {
  // The notifier watches the descriptor, so it goes before the descriptor is closed.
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
      WakeNotifier->setEnabled(true);
      for (QtPumpTimer* t : Timers) t->HoldFor(now, deadline * SystemClock::NanosecondsPerTick);
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      ReleaseHeldTicks();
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
  // A signal may end the sleep early; the absolute time lets it resume without growing longer.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

std::unique_ptr<PumpTimer> QtMessagePump::CreateTimer(int intervalMs, std::function<void()> tick) {
  return std::make_unique<QtPumpTimer>(Timers, intervalMs, std::move(tick));
}

void QtMessagePump::ReleaseHeldTicks() {
  // Most waits hold no tick: they then copy no list.
  if (std::none_of(Timers.begin(), Timers.end(), [](const QtPumpTimer* t) { return t->Holding(); })) return;
  const std::int64_t now = SystemClock::Nanoseconds();
  // A tick may stop or start timers, but makes or destroys none.
  for (QtPumpTimer* t : std::vector<QtPumpTimer*>(Timers)) t->Release(now);
}

}  // namespace talvix
