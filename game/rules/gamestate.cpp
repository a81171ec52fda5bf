#include "gamestate.h"

#include <algorithm>

int CountPicks(const GameState& state) {
  return static_cast<int>(std::count(state.Spots.begin(), state.Spots.end(), ssPicked));
}
