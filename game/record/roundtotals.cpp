// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/record/roundtotals.h"

#include <algorithm>

namespace talvix {

// Folds one settled round into the running sums. The gap and the rise in borrowing are measured
// against the previous round, so both are read before the Last fields are overwritten; rounds must
// therefore come in order.
void RoundTotals::Add(const RoundRecord& round) {
  const std::int64_t at = round.PlayedAt.toMSecsSinceEpoch();
  if (Rounds == 0) {
    FirstPlayedAt = round.PlayedAt;
  } else {
    const std::int64_t gap = at - LastPlayedAt.toMSecsSinceEpoch();
    if (gap > 0 && gap < PlayBreakMs) PlayedMs += gap;
    // Only rises count: from 300 to 500 adds 200, while a fall, as after a new game, adds 0.
    Borrowed += std::max<std::int64_t>(0, round.Borrowed - LastBorrowed);
  }
  ++Rounds;
  Staked += round.Stake;
  Won += round.Win;
  BiggestWin = std::max(BiggestWin, round.Win);
  BonusSpots += round.BonusSpot.has_value();
  LastPlayedAt = round.PlayedAt;
  LastCredits = round.Credits;
  LastBorrowed = round.Borrowed;

  const auto picks = static_cast<std::size_t>(round.Picks.size());
  if (picks >= 1 && picks <= MaxPicks) {
    SpotCountTotals& s = BySpots[picks];
    ++s.Rounds;
    s.Staked += round.Stake;
    s.Won += round.Win;
    // Widened before the multiplication, so that the product itself is formed in 128 bits.
    s.StakeSquared += Int128{round.Stake} * round.Stake;
    ++s.ByHits[static_cast<std::size_t>(std::clamp(round.Hits, 0, MaxPicks))];
  }
  // Marking the balls first lets each pick be tested by one lookup.
  std::array<bool, SpotCount + 1> drawn{};
  for (const int ball : round.Balls) drawn[static_cast<std::size_t>(ball)] = true;
  for (int n = 0; n <= SpotCount; ++n) Drawn[static_cast<std::size_t>(n)] += drawn[static_cast<std::size_t>(n)];
  BonusBalls += drawn[0];
  for (const int pick : round.Picks) {
    const auto p = static_cast<std::size_t>(pick);
    ++Picked[p];
    Hit[p] += drawn[p] || round.BonusSpot == pick;
  }
}

}  // namespace talvix
