// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules on a virtual clock with a main window and sounds that record everything the game paints,
// plays or shows; the waits and the two timers run on the shared virtual scheduler.

#include <QStringList>
#include <map>
#include <vector>

#include "game/rules/game.h"
#include "tests/support/virtualscheduler.h"

namespace talvix {

class VirtualWindow final : public VirtualScheduler, public GameWindow, public GameSound {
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

  VirtualWindow() : VirtualScheduler(1'000'000) {}

  Game G{*this, *this, *this, *this};

  QStringList Notices;
  std::vector<Sound> Sounds;
  std::vector<Paint> SpotPaints;
  std::vector<Step> FallSteps;
  std::vector<std::int64_t> FallStarts;
  std::vector<std::pair<int, int>> BonusFrames;  // (slot, frame)
  std::map<CounterKind, QStringList> Counters;
  int FullRepaints = 0;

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

  // GameWindow
  void PaintSpot(int index, SpotState look) override { SpotPaints.push_back({index, look, Now}); }
  void PaintCounter(CounterKind counter, const QString& text) override { Counters[counter] << text; }
  void PaintStripSlot(int) override {}
  void PrepareFall(int) override { FallStarts.push_back(Now); }
  void PaintFallStep(int x, int top) override { FallSteps.push_back({x, top, Now}); }
  void PaintBonusFrame(int slot, int frame) override { BonusFrames.emplace_back(slot, frame); }
  void FormPaint() override { ++FullRepaints; }
  void ShowNotice(const QString& text) override { Notices << text; }

  // GameSound
  void PlaySound(SoundEffect effect) override { Sounds.push_back({effect, Now}); }
};

}  // namespace talvix
