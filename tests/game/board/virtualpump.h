#pragma once
// A message pump on a virtual millisecond clock: waits advance time instead of waiting, the window's
// timers tick when their time comes, and messages scheduled by a test arrive at their time. Qt's own
// pending events (paints, QTest input, modal boxes) are handled whenever the game handles messages.

#include <QCoreApplication>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "clock.h"
#include "messagepump.h"

class VirtualPump final : public MessagePump, public Clock {
 public:
  TimeOfDay Time{12, 34, 56, 789};
  std::int64_t Now = 5'000'000;
  int Sleeps = 0;

  // A message that arrives when the clock reaches `t`.
  void At(std::int64_t t, std::function<void()> message) { Messages.emplace(t, std::move(message)); }
  void After(std::int64_t ms, std::function<void()> message) { At(Now + ms, std::move(message)); }

  // Lets `ms` pass in the message loop, as between two commands of the player.
  void Idle(std::int64_t ms) {
    const std::int64_t end = Now + ms;
    while (Now < end) WaitForMessages(end);
  }

  TimeOfDay UtcTimeOfDay() const override { return Time; }
  std::int64_t Ticks() const override { return Now; }

  void ProcessMessages() override { Deliver(); }
  void WaitForMessages(std::int64_t deadline) override {
    Now = std::max(Now, std::min(deadline, NextDue()));
    Deliver();
  }
  void SleepUntil(std::int64_t deadline) override {
    ++Sleeps;
    Now = std::max(Now, deadline);
  }
  std::unique_ptr<PumpTimer> CreateTimer(int intervalMs, std::function<void()> tick) override {
    auto t = std::make_unique<Timer>(*this, intervalMs, std::move(tick));
    Timers.push_back(t.get());
    return t;
  }

 private:
  class Timer final : public PumpTimer {
   public:
    Timer(VirtualPump& pump, int interval, std::function<void()> tick)
        : Pump(pump), Interval(interval), Tick(std::move(tick)) {}
    ~Timer() override { std::erase(Pump.Timers, this); }
    void SetRunning(bool running) override {
      if (running && !On) Next = Pump.Now + Interval;
      On = running;
    }
    bool Running() const override { return On; }

    VirtualPump& Pump;
    int Interval;
    std::function<void()> Tick;
    bool On = false;
    std::int64_t Next = 0;
  };

  std::int64_t NextDue() const {
    std::int64_t next = INT64_MAX;
    for (const Timer* t : Timers)
      if (t->On) next = std::min(next, t->Next);
    if (!Messages.empty()) next = std::min(next, Messages.begin()->first);
    return next;
  }

  void Deliver() {
    QCoreApplication::processEvents();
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
