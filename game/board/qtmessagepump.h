// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real message pump: Qt's event loop, precise Qt timers and the given clock's ticks. A wait blocks in
// the event loop until the next event or its deadline; it never spins.

#include <QTimer>

#include "game/rules/clock.h"
#include "game/rules/messagepump.h"

namespace talvix {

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

}  // namespace talvix
