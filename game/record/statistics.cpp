// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/record/statistics.h"

#include <algorithm>
#include <cmath>

namespace talvix {

// Gathers the figures of a run of rounds and sets its return beside the exact odds. A Tally is
// filled round by round through Add or at once through FromLog, and both leave the last rounds
// oldest first. ReturnOf reads only its totals, while CountedHitChance needs no tally.
Tally::Tally(const std::optional<RoundRecord>& before) {
  if (before) BorrowedBefore = before->Borrowed;
}

Tally Tally::FromLog(const RoundTotals& totals, std::vector<CreditPoint> credits,
                     const std::vector<RoundRecord>& newest) {
  Tally t;
  t.Sums = totals;
  t.Credits = std::move(credits);
  const std::size_t kept = std::min(newest.size(), LastRoundsKept);
  // Reversing a newest-first list puts its oldest at the front, so the surplus is skipped there:
  // of 12 rounds the first 2 are passed over and 10 kept.
  t.Last.assign(newest.rbegin() + static_cast<std::ptrdiff_t>(newest.size() - kept), newest.rend());
  return t;
}

void Tally::Add(const RoundRecord& round) {
  // Must run before Sums.Add, which raises Rounds above 0.
  if (Sums.Rounds == 0 && BorrowedBefore) BorrowedAtFirst = std::max<std::int64_t>(0, round.Borrowed - *BorrowedBefore);
  Sums.Add(round);
  Credits.push_back({round.Id, round.Credits, round.Borrowed});
  Last.push_back(round);
  if (Last.size() > LastRoundsKept) Last.pop_front();
}

ReturnFigures ReturnOf(const Tally& tally) {
  ReturnFigures r;
  std::int64_t staked = 0;
  Fraction expected{0, 1};
  double variance = 0;
  for (int spots = 1; spots <= MaxPicks; ++spots) {
    const SpotCountTotals& s = tally.Totals().BySpots[static_cast<std::size_t>(spots)];
    if (s.Rounds == 0) continue;
    const SpotOdds odds = OddsFor(spots);
    staked += s.Staked;
    // Kept as an exact fraction weighted by stake; the division by the whole stake follows after
    // the loop.
    expected = expected + MakeFraction(s.Staked, 1) * odds.Return;
    const double mean = ToDouble(odds.Return);
    variance += static_cast<double>(s.StakeSquared) * (ToDouble(odds.MeanSquare) - mean * mean);
  }
  r.Staked = staked;
  if (staked <= 0) return r;
  r.Observed = static_cast<double>(tally.Totals().Won) / static_cast<double>(staked);
  r.Expected = expected * MakeFraction(1, staked);
  // The square root turns the summed variance into credits, and dividing by the stake makes it a
  // return.
  const double spread = 1.96 * std::sqrt(variance) / static_cast<double>(staked);
  r.BandLow = std::max(0.0, ToDouble(r.Expected) - spread);
  r.BandHigh = ToDouble(r.Expected) + spread;
  return r;
}

std::array<Fraction, MaxPicks + 1> CountedHitChance(int spots) {
  const SpotOdds odds = OddsFor(spots);
  // Given h of the picks among the twenty balls, the other 20 − h are drawn from the 81 − spots balls
  // that are not picks, the bonus ball among them: it is out with the chance (20 − h) ÷ (81 − spots).
  const Int128 others = BonusBall + 1 - spots;
  std::array<Fraction, MaxPicks + 1> counted{};
  for (int h = 0; h <= spots; ++h) {
    const Fraction chance = odds.HitChance[static_cast<std::size_t>(h)];
    const Fraction withBall = chance * MakeFraction(BallCount - h, others);
    const Fraction withoutBall = chance * MakeFraction(others - (BallCount - h), others);
    const std::size_t plain = static_cast<std::size_t>(h);
    // With 10 spots and h = 5 the bonus ball is out with chance 15/71 and moves that share to 6.
    // At h = spots both shares land in the same entry.
    const std::size_t boosted = static_cast<std::size_t>(std::min(h + 1, spots));
    counted[plain] = counted[plain] + withoutBall;
    counted[boosted] = counted[boosted] + withBall;
  }
  return counted;
}

}  // namespace talvix
