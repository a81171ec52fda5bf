// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/extras/quickpick.h"

#include <algorithm>
#include <numeric>

namespace talvix {

int QuickPickCount(const GameState& state, int lastRoundPicks) {
  const int now = CountPicks(state);
  if (now > 0) return std::min(now, MaxPicks);
  if (lastRoundPicks > 0) return std::min(lastRoundPicks, MaxPicks);
  return MaxPicks;
}

std::vector<int> QuickPicks(int count, std::mt19937& generator) {
  std::vector<int> spots(SpotCount);
  std::iota(spots.begin(), spots.end(), 0);
  // The first `count` places of a Fisher–Yates shuffle: every ordered choice equally likely.
  for (int i = 0; i < count; ++i) {
    // Starting at i keeps the spots already placed out of reach, which makes the result distinct;
    // i itself is included, so a spot may stay where it is. A count above SpotCount would turn the
    // range around.
    std::uniform_int_distribution<int> pick(i, SpotCount - 1);
    std::swap(spots[static_cast<std::size_t>(i)], spots[static_cast<std::size_t>(pick(generator))]);
  }
  spots.resize(static_cast<std::size_t>(count));
  std::sort(spots.begin(), spots.end());
  return spots;
}

QuickPicker::QuickPicker() : Generator(std::random_device{}()) {}

std::vector<int> QuickPicker::Apply(Game& game) {
  if (game.State.RoundRunning) return {};
  // The count must be taken before ClearPicks, or the present picks would no longer be there to
  // count. The cleared board also matters to the loop below, as toggling a spot that is still
  // picked would unpick it.
  const std::vector<int> spots = QuickPicks(QuickPickCount(game.State, game.LastRoundPicks), Generator);
  game.ClearPicks();
  for (int i : spots) game.ToggleSpot(i);
  return spots;
}

}  // namespace talvix
