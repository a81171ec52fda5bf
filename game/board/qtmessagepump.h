// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real message pump: Qt's event loop and Qt timers, with deadlines in SystemClock's ticks. A wait
// blocks in the event loop and is woken by a kernel timer of nanosecond grain set to the first moment of
// its deadline's tick, so it wakes neither before the deadline nor a millisecond after it; it never spins.
// A periodic timer's tick that falls due at most 10 ms before the deadline of a wait is handled at the
// wait's wake-up, late by that much and never early, so that the two cost one wake-up.
// Errors: where no such timer can be made or set, one warning in talvix.pump, and those waits wake by Qt's
// timers of whole milliseconds, up to a millisecond late.

#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "game/rules/messagepump.h"

namespace talvix {

class QtPumpTimer;

// Chooses, before the application object exists, the ways of Qt's event loop that cost a frame of the
// draw least: Qt's own event dispatcher in place of GLib's, and on X11 images sent over the connection in
// place of shared-memory ones, whose completion event wakes the program a second time for each frame.
// Either variable that the player set stands (QT_NO_GLIB set empty keeps GLib's dispatcher).
void PrepareEventLoop();

class QtMessagePump final : public MessagePump {
 public:
  // Sets the kernel timer `fd` to expire once at `monotonicNs` on the monotonic clock; returns 0, or the
  // error number where the kernel refused, and the wait then wakes by a Qt timer.
  using ArmKernelTimer = std::function<int(int fd, std::int64_t monotonicNs)>;

  // Without `arm`, the timer is set by timerfd_settime.
  explicit QtMessagePump(ArmKernelTimer arm = {});
  ~QtMessagePump() override;
  QtMessagePump(const QtMessagePump&) = delete;
  QtMessagePump& operator=(const QtMessagePump&) = delete;

  void ProcessMessages() override;
  void WaitForMessages(std::int64_t deadline) override;
  void SleepUntil(std::int64_t deadline) override;
  std::unique_ptr<PumpTimer> CreateTimer(int intervalMs, std::function<void()> tick) override;

 private:
  int WakeFd;  // the kernel timer (timerfd), or -1
  ArmKernelTimer Arm;
  bool ArmFailureWarned = false;
  std::unique_ptr<QSocketNotifier> WakeNotifier;
  QTimer Wake;                       // in place of the kernel timer where there is none or it could not be set
  std::vector<QtPumpTimer*> Timers;  // those made by CreateTimer and alive

  void ReleaseHeldTicks();
};

}  // namespace talvix
