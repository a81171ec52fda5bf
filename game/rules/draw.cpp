// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/draw.h"

#include <algorithm>
#include <array>

namespace talvix {

std::uint32_t RandomSeed = 0;

std::uint32_t SeedOf(const TimeOfDay& t) {
  return static_cast<std::uint32_t>(((t.Hour * 60 + t.Minute) * 60 + t.Second) * 1000 + t.Millisecond);
}

TimeOfDay SeedFromClock(const Clock& clock) {
  const TimeOfDay t = clock.UtcTimeOfDay();
  RandomSeed = SeedOf(t);
  return t;
}

std::int32_t RandomBelow(std::int32_t n) {
  RandomSeed = RandomSeed * 134775813u + 1u;
  const std::uint64_t product = static_cast<std::uint64_t>(RandomSeed) * static_cast<std::uint32_t>(n);
  return static_cast<std::int32_t>(product >> 32);
}

TimeOfDay DrawNumbers(GameState& state, const Clock& clock) {
  const TimeOfDay seededAt = SeedFromClock(clock);
  std::array<bool, BonusBall + 1> drawn{};
  for (DrawnBall& ball : state.Balls) {
    std::int32_t v;
    do v = RandomBelow(BonusBall + 1);
    while (drawn[static_cast<std::size_t>(v)]);
    drawn[static_cast<std::size_t>(v)] = true;
    ball.Number = v;
  }
  return seededAt;
}

std::int32_t PickBonusSpot(const GameState& state, const Clock& clock, TimeOfDay* seededAt) {
  const TimeOfDay t = SeedFromClock(clock);
  if (seededAt) *seededAt = t;
  const int hits = std::clamp(state.Hits, 0, MaxPicks);
  if (CountPicks(state) <= hits) return -1;
  const auto firstHits = state.HitList.begin();
  for (;;) {
    const std::int32_t v = RandomBelow(SpotCount);
    if (state.Spot(v) == ssPicked && std::find(firstHits, firstHits + hits, v) == firstHits + hits) return v;
  }
}

}  // namespace talvix
