#pragma once
// How the main window lets time pass: the waits of a round, the handling of pending messages and the two
// periodic timers. The window takes one in its constructor, so tests can run whole rounds on a virtual
// clock through the real window; QtMessagePump is the real one.

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "clock.h"

// A periodic timer that calls its tick while messages are handled.
class PumpTimer {
 public:
  virtual ~PumpTimer() = default;
  // Starting a running timer leaves its schedule alone.
  virtual void SetRunning(bool running) = 0;
  virtual bool Running() const = 0;
};

class MessagePump {
 public:
  virtual ~MessagePump() = default;
  // Handles the messages that are pending and returns.
  virtual void ProcessMessages() = 0;
  // Blocks until at least one message was handled or `clock`'s ticks reach `deadline`.
  virtual void WaitForMessages(std::int64_t deadline) = 0;
  // Returns when the ticks reach `deadline`, handling no messages.
  virtual void SleepUntil(std::int64_t deadline) = 0;
  // A stopped timer of `intervalMs` whose ticks call `tick`.
  virtual std::unique_ptr<PumpTimer> CreateTimer(int intervalMs, std::function<void()> tick) = 0;
};

// The real pump: Qt's event loop, precise Qt timers and the given clock's ticks. A wait blocks in the event
// loop until the next event or its deadline; it never spins.
class QtMessagePump final : public MessagePump {
 public:
  explicit QtMessagePump(const Clock& clock);
  void ProcessMessages() override;
  void WaitForMessages(std::int64_t deadline) override;
  void SleepUntil(std::int64_t deadline) override;
  std::unique_ptr<PumpTimer> CreateTimer(int intervalMs, std::function<void()> tick) override;

 private:
  const Clock& Clk;
  QTimer Wake;  // fires at a wait's deadline, so that the blocked event loop returns
};
