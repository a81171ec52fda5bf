// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/draw.h"

#include <algorithm>
#include <array>

namespace talvix {

// Seeds a small generator from the time of day and makes both draws of a round with it.
// DrawNumbers and PickBonusSpot each reseed this shared state from the clock first, so the bonus
// choice does not continue the sequence of the balls. The same millisecond of the day gives the
// same balls.
std::uint32_t RandomSeed = 0;

std::uint32_t SeedOf(const TimeOfDay& t) {
  return static_cast<std::uint32_t>(((t.Hour * 60 + t.Minute) * 60 + t.Second) * 1000 + t.Millisecond);
}

TimeOfDay SeedFromClock(const Clock& clock) {
  const TimeOfDay t = clock.UtcTimeOfDay();
  RandomSeed = SeedOf(t);
  return t;
}

// The state wraps at 32 bits, and the high half of state × n scales it to 0..n−1. From seed 1 with
// n = 81 the state becomes 134775814 and the result is 2.
std::int32_t RandomBelow(std::uint32_t& seed, std::int32_t n) {
  seed = seed * 134775813u + 1u;
  const std::uint64_t product = static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n);
  return static_cast<std::int32_t>(product >> 32);
}

std::int32_t RandomBelow(std::int32_t n) { return RandomBelow(RandomSeed, n); }

std::array<std::int32_t, BallCount> DrawBalls(std::uint32_t& seed) {
  std::array<bool, BonusBall + 1> drawn{};
  std::array<std::int32_t, BallCount> balls{};
  for (std::int32_t& ball : balls) {
    std::int32_t v;
    // A repeated value is drawn again, so the number of generator steps varies with the seed.
    do v = RandomBelow(seed, BonusBall + 1);
    while (drawn[static_cast<std::size_t>(v)]);
    drawn[static_cast<std::size_t>(v)] = true;
    ball = v;
  }
  return balls;
}

std::int32_t ChooseBonusSpot(std::uint32_t& seed, const std::array<bool, SpotCount>& unhitPicks) {
  // Without a marked spot the loop below would never end.
  if (std::find(unhitPicks.begin(), unhitPicks.end(), true) == unhitPicks.end()) return -1;
  for (;;) {
    const std::int32_t v = RandomBelow(seed, SpotCount);
    if (unhitPicks[static_cast<std::size_t>(v)]) return v;
  }
}

TimeOfDay DrawNumbers(GameState& state, const Clock& clock) {
  const TimeOfDay seededAt = SeedFromClock(clock);
  const std::array<std::int32_t, BallCount> balls = DrawBalls(RandomSeed);
  for (std::size_t i = 0; i < balls.size(); ++i) state.Balls[i].Number = balls[i];
  return seededAt;
}

std::int32_t PickBonusSpot(const GameState& state, const Clock& clock, TimeOfDay* seededAt) {
  const TimeOfDay t = SeedFromClock(clock);
  if (seededAt) *seededAt = t;
  const int hits = std::clamp(state.Hits, 0, MaxPicks);
  // By now the clock has already reseeded RandomSeed, even when no spot is chosen.
  if (CountPicks(state) <= hits) return -1;
  std::array<bool, SpotCount> unhitPicks{};
  for (int i = 0; i < SpotCount; ++i) unhitPicks[static_cast<std::size_t>(i)] = state.Spot(i) == ssPicked;
  for (int h = 0; h < hits; ++h) {
    const std::int32_t hit = state.HitList[static_cast<std::size_t>(h)];
    if (hit >= 0 && hit < SpotCount) unhitPicks[static_cast<std::size_t>(hit)] = false;
  }
  return ChooseBonusSpot(RandomSeed, unhitPicks);
}

}  // namespace talvix
