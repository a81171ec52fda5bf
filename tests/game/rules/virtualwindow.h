#pragma once
// A main window on a virtual clock: waits advance time instead of waiting, the two timers tick when their
// time comes, and everything the game paints, plays or shows is recorded.

#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "game.h"

class VirtualWindow final : public GameWindow, public Clock {
 public:
  struct Paint {
    int Index;
    SpotState Look;
    std::int64_t At;
  };
  struct Step {
    int X, Top;
    std::int64_t At;
  };
  struct Sound {
    SoundEffect Effect;
    std::int64_t At;
  };

  Game G{*this, *this};
  TimeOfDay Time{12, 34, 56, 789};
  std::int64_t Now = 1'000'000;

  QStringList Notices;
  std::vector<Sound> Sounds;
  std::vector<Paint> SpotPaints;
  std::vector<Step> FallSteps;
  std::vector<std::int64_t> FallStarts;
  std::vector<std::pair<int, int>> BonusFrames;  // (slot, frame)
  std::map<CounterKind, QStringList> Counters;
  int FullRepaints = 0;
  bool Timer1 = false, Timer3 = false;
  std::function<void()> OnNotice;
  // One-shot messages delivered when the clock reaches their time.
  std::multimap<std::int64_t, std::function<void()>> Messages;

  void At(std::int64_t t, std::function<void()> message) { Messages.emplace(t, std::move(message)); }
  int CountSounds(SoundEffect e) const {
    int n = 0;
    for (const Sound& s : Sounds) n += s.Effect == e;
    return n;
  }
  std::vector<std::int64_t> SoundTimes(SoundEffect e) const {
    std::vector<std::int64_t> t;
    for (const Sound& s : Sounds)
      if (s.Effect == e) t.push_back(s.At);
    return t;
  }

  // Clock
  TimeOfDay UtcTimeOfDay() const override { return Time; }
  std::int64_t Ticks() const override { return Now; }

  // GameWindow
  void PaintSpot(int index, SpotState look) override { SpotPaints.push_back({index, look, Now}); }
  void PaintCounter(CounterKind counter, const QString& text) override { Counters[counter] << text; }
  void PaintStripSlot(int) override {}
  void PrepareFall(int) override { FallStarts.push_back(Now); }
  void PaintFallStep(int x, int top) override { FallSteps.push_back({x, top, Now}); }
  void PaintBonusFrame(int slot, int frame) override { BonusFrames.emplace_back(slot, frame); }
  void FormPaint() override { ++FullRepaints; }
  // Starting a running timer leaves its schedule alone.
  void SetTimer1(bool running) override {
    if (running && !Timer1) Timer1Next = Now + 200;
    Timer1 = running;
  }
  bool Timer1Running() const override { return Timer1; }
  void SetTimer3(bool running) override {
    if (running && !Timer3) Timer3Next = Now + 100;
    Timer3 = running;
  }
  void PlaySound(SoundEffect effect) override { Sounds.push_back({effect, Now}); }
  void ShowNotice(const QString& text) override {
    Notices << text;
    if (OnNotice) OnNotice();
  }
  void ProcessMessages() override { Deliver(); }
  void WaitForMessages(std::int64_t deadline) override {
    Now = std::max(Now, std::min(deadline, NextMessage()));
    Deliver();
  }
  void SleepUntil(std::int64_t deadline) override { Now = std::max(Now, deadline); }

  // Lets `ms` pass in the message loop between rounds.
  void Idle(std::int64_t ms) {
    const std::int64_t end = Now + ms;
    while (Now < end) WaitForMessages(end);
  }

 private:
  std::int64_t NextMessage() const {
    std::int64_t next = INT64_MAX;
    if (Timer1) next = std::min(next, Timer1Next);
    if (Timer3) next = std::min(next, Timer3Next);
    if (!Messages.empty()) next = std::min(next, Messages.begin()->first);
    return next;
  }
  void Deliver() {
    for (bool again = true; again;) {
      again = false;
      if (Timer1 && Timer1Next <= Now) {
        Timer1Next += 200;
        G.Timer1Timer();
        again = true;
      }
      if (Timer3 && Timer3Next <= Now) {
        Timer3Next += 100;
        G.Timer3Timer();
        again = true;
      }
      if (!Messages.empty() && Messages.begin()->first <= Now) {
        auto message = Messages.begin()->second;
        Messages.erase(Messages.begin());
        message();
        again = true;
      }
    }
  }
  std::int64_t Timer1Next = 0, Timer3Next = 0;
};
