// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running totals that the round log keeps beside its rows, so that the statistics read them at once
// instead of counting every round. They are a pure sum over the rounds in the order of their ids.

#include <QDateTime>
#include <array>
#include <cstdint>

#include "game/record/roundrecord.h"
#include "game/rules/gamestate.h"
#include "game/rules/odds.h"  // Int128

namespace talvix {

// A gap between the draws of two rounds that is this long or longer is a break, not play.
inline constexpr std::int64_t PlayBreakMs = 5 * 60 * 1000;

struct SpotCountTotals {
  std::int64_t Rounds = 0;
  std::int64_t Staked = 0;
  std::int64_t Won = 0;
  std::array<std::int64_t, MaxPicks + 1> ByHits{};  // [h]: rounds that ended with h hits, the bonus spot included
  // The stakes squared, summed: with Staked it gives the spread of the return. A stake may be all of a
  // player's credits, so the sum outgrows 64 bits.
  Int128 StakeSquared = 0;

  bool operator==(const SpotCountTotals&) const = default;
};

struct RoundTotals {
  std::int64_t Rounds = 0;
  std::int64_t Staked = 0;
  std::int64_t Won = 0;
  // Credits borrowed while the log was kept: the rises of Borrowed from each round to the next.
  std::int64_t Borrowed = 0;
  // Time played: the gaps between the draws of consecutive rounds, each shorter than PlayBreakMs.
  std::int64_t PlayedMs = 0;
  std::int64_t BonusBalls = 0;  // rounds in which the bonus ball came out
  std::int64_t BonusSpots = 0;  // rounds in which it turned a spot into a hit
  std::int64_t BiggestWin = 0;
  QDateTime FirstPlayedAt;  // UTC; invalid while there is no round
  QDateTime LastPlayedAt;
  std::int64_t LastCredits = 0;  // of the newest round
  std::int64_t LastBorrowed = 0;
  // [p]: rounds played on p spots, 1 ≤ p ≤ 10; [0] stays empty.
  std::array<SpotCountTotals, MaxPicks + 1> BySpots{};
  // [n]: rounds in which number n (1..80) was drawn, picked, a hit (the bonus spot included). Drawn[0]
  // counts the bonus ball; Picked[0] and Hit[0] stay 0.
  std::array<std::int64_t, SpotCount + 1> Drawn{};
  std::array<std::int64_t, SpotCount + 1> Picked{};
  std::array<std::int64_t, SpotCount + 1> Hit{};

  // Adds the round that follows every round counted so far. Its fields are in the ranges RoundRecord names.
  void Add(const RoundRecord& round);

  bool operator==(const RoundTotals&) const = default;
};

}  // namespace talvix
