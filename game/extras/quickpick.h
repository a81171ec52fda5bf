// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quick Pick: the board's picks replaced by as many spots chosen at random, uniformly, with a generator of
// its own, so that the game's own generator and therefore every draw stay exactly as they would be.

#include <random>
#include <vector>

#include "game/rules/game.h"
#include "game/rules/gamestate.h"

namespace talvix {

// How many spots a quick pick chooses: as many as are picked now, else as many as the last round had,
// else MaxPicks.
int QuickPickCount(const GameState& state, int lastRoundPicks);

// `count` distinct spots 0..79 (1 ≤ count ≤ MaxPicks), in ascending order, each set of them equally likely.
std::vector<int> QuickPicks(int count, std::mt19937& generator);

class QuickPicker {
 public:
  // Seeded from the system's random source.
  QuickPicker();
  explicit QuickPicker(std::mt19937::result_type seed) : Generator(seed) {}

  // Between rounds: Clear All, then a click on each new spot, so the board, the counters and the pick
  // sound are the rules' own. Does nothing while a round runs. Returns the spots picked.
  std::vector<int> Apply(Game& game);

 private:
  std::mt19937 Generator;
};

}  // namespace talvix
