// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws known in advance, for tests that play rounds: what the game's generator draws at a time of day,
// and boards picked so that a round at that time hits and misses as a test asks.

#include <algorithm>
#include <vector>

#include "game/rules/draw.h"
#include "tests/game/rules/virtualwindow.h"

namespace talvix {

inline const TimeOfDay BonusTime{12, 34, 56, 789};  // its draw brings the bonus ball out as ball 13

inline std::vector<int> DrawAt(TimeOfDay t) {
  VirtualWindow w;
  w.Time = t;
  GameState s;
  DrawNumbers(s, w);
  std::vector<int> values;
  for (const DrawnBall& b : s.Balls) values.push_back(b.Number);
  return values;
}

inline bool HasBonus(const std::vector<int>& draw) {
  return std::find(draw.begin(), draw.end(), BonusBall) != draw.end();
}

// The first time of day from 9:00 whose draw has no bonus ball.
inline TimeOfDay NoBonusTime() {
  for (int ms = 0;; ++ms) {
    const TimeOfDay t{9, 0, ms / 1000, ms % 1000};
    if (!HasBonus(DrawAt(t))) return t;
  }
}

// Picks `hits` spots that the draw at `t` brings out and `misses` that it does not.
inline void PickFromDraw(GameState& s, TimeOfDay t, int hits, int misses) {
  const std::vector<int> draw = DrawAt(t);
  for (int v : draw)
    if (hits > 0 && v != BonusBall) {
      s.Spots[v] = ssPicked;
      --hits;
    }
  for (int v = 0; v < SpotCount && misses > 0; ++v)
    if (std::find(draw.begin(), draw.end(), v) == draw.end()) {
      s.Spots[v] = ssPicked;
      --misses;
    }
}

}  // namespace talvix
