// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the rules let time pass: the waits of a round, the handling of pending messages and the periodic
// timers whose ticks arrive while messages are handled. The game takes one in its constructor, so tests
// run whole rounds on a virtual clock; the main window's layer holds the real one.

#include <cstdint>
#include <functional>
#include <memory>

namespace talvix {

// A periodic timer that calls its tick while messages are handled.
class PumpTimer {
 public:
  virtual ~PumpTimer() = default;
  // Starting a running timer leaves its schedule alone.
  virtual void SetRunning(bool running) = 0;
  virtual bool Running() const = 0;
};

// Deadlines are in the ticks of the Clock the game is handed beside its pump, which the pump keeps time by:
// the real pump waits on SystemClock's ticks, a test's pump on its virtual clock.
class MessagePump {
 public:
  virtual ~MessagePump() = default;
  // Handles the messages that are pending and returns.
  virtual void ProcessMessages() = 0;
  // Handles messages as they come, those pending first, until at least one was handled or the ticks reach
  // `deadline`.
  virtual void WaitForMessages(std::int64_t deadline) = 0;
  // Returns when the ticks reach `deadline`, handling no messages.
  virtual void SleepUntil(std::int64_t deadline) = 0;
  // A stopped timer of `intervalMs` whose ticks call `tick`; it must not outlive the pump.
  virtual std::unique_ptr<PumpTimer> CreateTimer(int intervalMs, std::function<void()> tick) = 0;
};

}  // namespace talvix
