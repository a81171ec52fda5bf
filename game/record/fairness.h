// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the draws look like the game's fair draw: a test of how often each ball came out, the band the
// most and least drawn numbers fall in by chance, and the receipt of one round, replayed from its seeds.

#include <array>
#include <cstdint>

#include "game/record/roundrecord.h"
#include "game/rules/gamestate.h"

namespace talvix {

// Below this many rounds the counts are too few for the test's chi-square law to hold.
inline constexpr std::int64_t MinRoundsForDrawTest = 25;
inline constexpr double DrawTestLevel = 0.05;

// A round takes twenty of the 81 balls (the numbers and the bonus ball) without replacement, so one ball's
// count has the variance N p (1 − p) with p = 20/81, and two balls' counts the covariance −N p (1 − p)/80.
// With c_i the counts of all 81 balls after N rounds and E = 20 N/81,
//     T = Σ (c_i − E)² ÷ (N p (1 − p) · 81/80)
// is that covariance's own quadratic form and follows chi-square with 80 degrees of freedom for a fair
// draw. (Pearson's Σ (c_i − E)²/E is smaller by the factor (1 − p) · 81/80 = 61/80 and so almost never
// rejects.)
struct DrawTest {
  std::int64_t Rounds = 0;
  double Statistic = 0;
  int Freedom = BonusBall;
  double PValue = 1;  // the chance of a T at least this large from a fair draw
  bool Enough() const { return Rounds >= MinRoundsForDrawTest; }
  bool Rejected() const { return Enough() && PValue < DrawTestLevel; }
};

// `drawn`: [n] the count of number n (1..80), [0] the bonus ball's, over `rounds` rounds.
DrawTest TestDraw(const std::array<std::int64_t, SpotCount + 1>& drawn, std::int64_t rounds);

// The chance that a chi-square variable with `freedom` (even, ≥ 2) degrees of freedom exceeds x.
double ChiSquareAbove(double x, int freedom);

struct CountBand {
  std::int64_t Low = 0;
  std::int64_t High = 0;
};
// Where the count of the most drawn and of the least drawn number lie in 95 % of fair runs of `rounds`
// rounds. Each number's count is binomial (rounds, 20/81); the bands treat the 80 counts as independent,
// which their slight negative correlation makes a little wider than need be.
struct ExtremeBands {
  CountBand Most;
  CountBand Least;
};
ExtremeBands ExtremesByChance(std::int64_t rounds);

// Whether the game's own generator, fed the round's recorded seeds, gives its twenty balls and its bonus
// spot, and whether its hits and win are what the picks, the stake and the payout table make of that draw.
bool ReceiptHolds(const RoundRecord& round);

}  // namespace talvix
