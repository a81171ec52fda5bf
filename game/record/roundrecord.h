// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One settled round as the round log keeps it: everything needed to show it again and to check its draw
// against the game's own generator. Numbers are as a player reads them: spots and balls 1..80, 0 for the
// bonus ball.

#include <QDateTime>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/rules/gamestate.h"

namespace talvix {

struct RoundRecord {
  std::int64_t Id = 0;  // rising with every round; 0 until the log has stored it
  QDateTime PlayedAt;   // UTC, to the millisecond: the clock reading that seeded the draw
  std::uint32_t DrawSeed = 0;
  std::optional<std::uint32_t> BonusSeed;  // none when no bonus spot was chosen
  std::vector<int> Picks;                  // ascending, 1..80
  std::int32_t Stake = 0;
  std::array<int, BallCount> Balls{};  // in the order drawn
  std::optional<int> BonusSpot;        // the spot the bonus ball turned into a hit, 1..80
  std::int32_t Hits = 0;               // the bonus spot included
  std::int64_t Win = 0;
  std::int64_t Credits = 0;  // after the count-up
  std::int64_t Borrowed = 0;

  bool operator==(const RoundRecord&) const = default;
};

// A ball of the rules (0..79, or BonusBall) as the record numbers it.
constexpr int RecordedBall(int ball) { return ball == BonusBall ? 0 : ball + 1; }

}  // namespace talvix
