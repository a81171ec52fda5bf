// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock and a message pump on virtual milliseconds, shared by the tests of the rules and of the main
// window: a wait moves time on to its deadline or to the first timer tick or message due before it, and
// handles what is due; nothing ever waits for real. Messages scheduled by a test arrive at their time.
// Where an application object exists, Qt's own pending events (paints, QTest input, modal boxes) are
// handled too, each time the game handles messages.

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "game/rules/clock.h"
#include "game/rules/messagepump.h"

namespace talvix {

class VirtualScheduler : public MessagePump, public Clock {
 public:
  explicit VirtualScheduler(std::int64_t start) : Now(start) {}
  VirtualScheduler(const VirtualScheduler&) = delete;
  VirtualScheduler& operator=(const VirtualScheduler&) = delete;

  TimeOfDay Time{12, 34, 56, 789, 2026, 12, 22};
  std::int64_t Now;

  // A message that arrives when the clock reaches `t`.
  void At(std::int64_t t, std::function<void()> message) { Messages.emplace(t, std::move(message)); }
  void After(std::int64_t ms, std::function<void()> message) { At(Now + ms, std::move(message)); }
  bool MessagesPending() const { return !Messages.empty(); }

  // Lets `ms` pass in the message loop, as between two commands of the player.
  void Idle(std::int64_t ms) {
    const std::int64_t end = Now + ms;
    while (Now < end) WaitForMessages(end);
  }

  // Clock
  TimeOfDay UtcTimeOfDay() const override { return Time; }
  std::int64_t Ticks() const override { return Now; }

  // MessagePump
  void ProcessMessages() override { Deliver(); }
  void WaitForMessages(std::int64_t deadline) override {
    Now = std::max(Now, std::min(deadline, NextDue()));
    Deliver();
  }
  void SleepUntil(std::int64_t deadline) override { Now = std::max(Now, deadline); }
  std::unique_ptr<PumpTimer> CreateTimer(int intervalMs, std::function<void()> tick) override {
    auto t = std::make_unique<Timer>(*this, intervalMs, std::move(tick));
    Timers.push_back(t.get());
    return t;
  }

 private:
  class Timer final : public PumpTimer {
   public:
    Timer(VirtualScheduler& owner, int interval, std::function<void()> tick)
        : Owner(owner), Interval(interval), Tick(std::move(tick)) {}
    ~Timer() override { std::erase(Owner.Timers, this); }
    void SetRunning(bool running) override {
      if (running && !On) Next = Owner.Now + Interval;
      On = running;
    }
    bool Running() const override { return On; }

    VirtualScheduler& Owner;
    int Interval;
    std::function<void()> Tick;
    bool On = false;
    std::int64_t Next = 0;
  };

  std::int64_t NextDue() const {
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    for (const Timer* t : Timers)
      if (t->On) next = std::min(next, t->Next);
    if (!Messages.empty()) next = std::min(next, Messages.begin()->first);
    return next;
  }

  // Timer ticks in the order the timers were made, then the messages, until nothing more is due.
  void Deliver() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    for (bool again = true; again;) {
      again = false;
      for (std::size_t i = 0; i < Timers.size(); ++i) {
        Timer* t = Timers[i];
        if (t->On && t->Next <= Now) {
          t->Next += t->Interval;
          t->Tick();
          again = true;
        }
      }
      if (!Messages.empty() && Messages.begin()->first <= Now) {
        auto message = std::move(Messages.begin()->second);
        Messages.erase(Messages.begin());
        message();
        again = true;
      }
    }
  }

  std::vector<Timer*> Timers;
  std::multimap<std::int64_t, std::function<void()>> Messages;
};

}  // namespace talvix
