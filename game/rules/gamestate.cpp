// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/gamestate.h"

#include <algorithm>

namespace talvix {

// Counts the stored spots afresh on each call, so no separate total can drift.
int CountPicks(const GameState& state) {
  return static_cast<int>(std::count(state.Spots.begin(), state.Spots.end(), ssPicked));
}

}  // namespace talvix
