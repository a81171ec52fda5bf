// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/draw.h"

#include <algorithm>
#include <array>

namespace talvix {

// Draws the balls and the bonus spot from one global generator state. Each draw first reseeds that
// state from the time of day, so the same millisecond and game state give the same result. Both
// reject unsuitable values and try again.
std::uint32_t RandomSeed = 0;

void SeedFromClock(const Clock& clock) {
  const TimeOfDay t = clock.UtcTimeOfDay();
  RandomSeed = static_cast<std::uint32_t>(((t.Hour * 60 + t.Minute) * 60 + t.Second) * 1000 + t.Millisecond);
}

std::int32_t RandomBelow(std::int32_t n) {
  RandomSeed = RandomSeed * 134775813u + 1u;
  // The high half of the product scales the state to the range: with n = 81, a state of 2^31 gives
  // 40.
  const std::uint64_t product = static_cast<std::uint64_t>(RandomSeed) * static_cast<std::uint32_t>(n);
  return static_cast<std::int32_t>(product >> 32);
}

void DrawNumbers(GameState& state, const Clock& clock) {
  SeedFromClock(clock);
  std::array<bool, BonusBall + 1> drawn{};
  for (DrawnBall& ball : state.Balls) {
    std::int32_t v;
    do v = RandomBelow(BonusBall + 1);
    while (drawn[static_cast<std::size_t>(v)]);
    drawn[static_cast<std::size_t>(v)] = true;
    ball.Number = v;
  }
}

std::int32_t PickBonusSpot(const GameState& state, const Clock& clock) {
  SeedFromClock(clock);
  const int hits = std::clamp(state.Hits, 0, MaxPicks);
  // Without an unhit pick the loop below could never end.
  if (CountPicks(state) <= hits) return -1;
  const auto firstHits = state.HitList.begin();
  for (;;) {
    const std::int32_t v = RandomBelow(SpotCount);
    if (state.Spot(v) == ssPicked && std::find(firstHits, firstHits + hits, v) == firstHits + hits) return v;
  }
}

}  // namespace talvix
