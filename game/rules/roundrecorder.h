// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seam through which a settled round reaches the round log: the round's facts as the rules hold them,
// told once per round right after the settlement. The program hands the game its log; tests hand in one
// that keeps what it is told. A game without a recorder records nothing.

#include <cstdint>
#include <optional>

#include "game/rules/clock.h"
#include "game/rules/gamestate.h"

namespace talvix {

struct SettledRound {
  // After the settlement: LastBet holds the stake, Bet is 0, Credits and Borrowed are the count-up's end,
  // Hits counts the bonus spot.
  const GameState& State;
  // The clock readings that seeded the draw and the bonus spot's choice; the latter only when a spot
  // was chosen.
  TimeOfDay DrawnAt;
  std::optional<TimeOfDay> BonusChosenAt;
  std::int32_t BonusSpot = -1;  // 0..79, the spot the bonus ball turned into a hit; −1 for none
  std::int64_t Win = 0;         // the credits won
};

class RoundRecorder {
 public:
  virtual ~RoundRecorder() = default;
  // On the game's thread. Never fails the round: a recorder that cannot keep it says so in its own way.
  virtual void RecordRound(const SettledRound& round) = 0;
};

}  // namespace talvix
