// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's own pseudo-random generator and the two draws made with it. Everything after
// SeedFromClock is a pure function of the seed.

#include <array>
#include <cstdint>

#include "game/rules/clock.h"
#include "game/rules/gamestate.h"

namespace talvix {

// The generator's state, one for the whole program.
extern std::uint32_t RandomSeed;

// The seed of a clock reading: its milliseconds since midnight UTC (0..86,399,999).
std::uint32_t SeedOf(const TimeOfDay& t);

// RandomSeed := SeedOf the clock's reading now; returns that reading.
TimeOfDay SeedFromClock(const Clock& clock);

// Advances RandomSeed and returns 0..n−1. n ≥ 1.
std::int32_t RandomBelow(std::int32_t n);
// The same step on a generator state of the caller's own.
std::int32_t RandomBelow(std::uint32_t& seed, std::int32_t n);

// The twenty distinct ball values 0..80 in the order drawn from `seed`, which is advanced past them.
std::array<std::int32_t, BallCount> DrawBalls(std::uint32_t& seed);

// A spot index 0..79 chosen from `seed` among the spots marked in `unhitPicks`, or −1 when none is marked
// (then `seed` is left alone).
std::int32_t ChooseBonusSpot(std::uint32_t& seed, const std::array<bool, SpotCount>& unhitPicks);

// Sets the Number of all twenty Balls to distinct ball values 0..80; leaves Shown alone. Returns the clock
// reading that seeded the draw.
TimeOfDay DrawNumbers(GameState& state, const Clock& clock);

// An index of a picked spot that is not among the first Hits entries of HitList, or −1 when every
// picked spot is already hit (then nothing is drawn). The clock reading that seeded the choice goes to
// `seededAt` when one is given.
std::int32_t PickBonusSpot(const GameState& state, const Clock& clock, TimeOfDay* seededAt = nullptr);

}  // namespace talvix
