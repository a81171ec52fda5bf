// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of a run of settled rounds: totals, the return beside what the odds promise, the hits of
// each spot count beside their exact chances, how often each number came out, the credits round by round
// and the last rounds themselves. They are added one round at a time, so that they follow the game as it
// plays; of each round only its credits are kept, and of the last rounds the whole record.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "game/record/roundlog.h"
#include "game/record/roundrecord.h"
#include "game/record/roundtotals.h"
#include "game/rules/odds.h"

namespace talvix {

// How many of the latest rounds a tally keeps in full.
inline constexpr std::size_t LastRoundsKept = 10;

// The figures of a run of rounds beside the round log's own totals of them. The rounds are in the ranges
// RoundRecord names, each following the one before.
class Tally {
 public:
  // `before`: the round logged just before the first one to be added, if any: the rise of Borrowed from it
  // to the first round counts as borrowed within these rounds.
  explicit Tally(const std::optional<RoundRecord>& before = std::nullopt);
  // The figures of every round of a log without reading its rounds: from its running totals, its credits'
  // course (every round, or evenly spaced rounds with the first and the newest) and its newest rounds,
  // newest first (those beyond LastRoundsKept are left out). The same figures as adding every round, the
  // credits but for the rounds left out of the course.
  static Tally FromLog(const RoundTotals& totals, std::vector<CreditPoint> credits,
                       const std::vector<RoundRecord>& newest);

  void Add(const RoundRecord& round);

  // The sums the round log keeps, over these rounds.
  const RoundTotals& Totals() const { return Sums; }
  std::int64_t Net() const { return Sums.Won - Sums.Staked; }
  // The totals' rises of Borrowed from round to round, and the rise from `before` to the first round.
  std::int64_t Borrowed() const { return Sums.Borrowed + BorrowedAtFirst; }

  std::vector<CreditPoint> Credits;  // ascending id
  std::deque<RoundRecord> Last;      // the latest LastRoundsKept rounds, oldest first

 private:
  RoundTotals Sums;
  std::optional<std::int64_t> BorrowedBefore;
  std::int64_t BorrowedAtFirst = 0;
};

struct ReturnFigures {
  std::int64_t Staked = 0;  // nothing below means anything when this is 0
  double Observed = 0;      // won ÷ staked
  Fraction Expected;        // the odds' return for the stakes as they were spread over the spot counts
  // Where a fair game's return lies in 95 % of such runs of rounds: the expected return ± 1.96 standard
  // deviations of won ÷ staked, each round's variance (MeanSquare − Return²) weighted by its stake squared.
  double BandLow = 0;
  double BandHigh = 0;
};

ReturnFigures ReturnOf(const Tally& tally);

// The chance of each number of hits for `spots` (1..10) as the game counts them: when the bonus ball is
// among the twenty and a pick is still unhit, the bonus spot adds one hit; when every pick is already hit
// the bonus ball only doubles the pay and the count stays at `spots`.
std::array<Fraction, MaxPicks + 1> CountedHitChance(int spots);

}  // namespace talvix
