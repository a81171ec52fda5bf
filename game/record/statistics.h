// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of a run of settled rounds, added one round at a time so that a figure follows the game as
// it plays and a long log never has to be held whole: totals, the return beside what the odds promise,
// the hits of each spot count beside their exact chances, how often each number came out, the credits
// round by round and the last rounds themselves.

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

// The rounds played with one number of spots.
struct SpotTally {
  std::int64_t Rounds = 0;
  std::int64_t Staked = 0;
  Int128 StakeSquared = 0;                        // the sum of each round's stake squared
  std::array<std::int64_t, MaxPicks + 1> Hits{};  // index: hits as the game counts them, bonus spot included
};

class Tally {
 public:
  // `before`: the round logged just before the first one to be added, if any: the rise of Borrowed from it
  // to the first round counts as borrowed within these rounds.
  explicit Tally(const std::optional<RoundRecord>& before = std::nullopt);

  void Add(const RoundRecord& round);

  std::int64_t Rounds = 0;
  std::int64_t Staked = 0;
  std::int64_t Won = 0;
  // As the round log's totals count them: the rises of Borrowed from each round to the next, and the gaps
  // between consecutive draws that are shorter than PlayBreakMs.
  std::int64_t Borrowed = 0;
  std::int64_t PlayedMs = 0;
  std::int64_t Net() const { return Won - Staked; }

  std::array<SpotTally, MaxPicks + 1> BySpots{};  // index: spots picked; rounds with an impossible count are left out
  // [n]: how often number n (1..80) was drawn; [0]: the bonus ball.
  std::array<std::int64_t, SpotCount + 1> Drawn{};
  std::int64_t DrawnRounds = 0;  // the rounds whose twenty balls are in Drawn
  std::vector<CreditPoint> Credits;
  std::deque<RoundRecord> Last;  // the latest LastRoundsKept rounds, oldest first

 private:
  std::optional<std::int64_t> PreviousBorrowed;
  std::optional<QDateTime> PreviousPlayedAt;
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
