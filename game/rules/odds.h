// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the draw and the payout table give a player, worked out exactly: every figure is a fraction of
// whole numbers counted over the equally likely sets of twenty balls out of 81, never a floating estimate.

#include <array>
#include <string>

#include "game/rules/gamestate.h"

namespace talvix {

__extension__ typedef __int128 Int128;

// A fraction in lowest terms with a positive denominator. The arithmetic throws std::overflow_error
// rather than wrap, so a figure that is shown is never a wrapped one.
struct Fraction {
  Int128 Num = 0;
  Int128 Den = 1;
};

Fraction MakeFraction(Int128 num, Int128 den);  // den ≠ 0
Fraction operator+(const Fraction& a, const Fraction& b);
Fraction operator*(const Fraction& a, const Fraction& b);
bool operator==(const Fraction& a, const Fraction& b);
double ToDouble(const Fraction& f);
// The value rounded half up to `decimals` places after the point, e.g. "1.05" for 21/20 with 2. f ≥ 0.
std::string ToDecimal(const Fraction& f, int decimals);

// Number of ways to choose k of n things; 0 when k < 0 or k > n.
Int128 Binomial(int n, int k);

// The chance that the bonus ball is among the twenty balls of a round.
Fraction BonusChance();

struct SpotOdds {
  // Index h: the chance that exactly h of the picked numbers are among the drawn balls, before the bonus
  // ball adds its hit. Entries above the number of spots are 0.
  std::array<Fraction, MaxPicks + 1> HitChance{};
  // Credits won per credit bet, averaged over all draws, as the round pays: the bonus ball turns one
  // missed pick into a hit and doubles the pay.
  Fraction Return;
  // The same draws paid on the drawn numbers alone, as if the bonus ball had no effect.
  Fraction ReturnWithoutBonus;
  // The mean of the squared win per credit bet, bonus counted: with Return it gives the variance.
  Fraction MeanSquare;
};

// The odds of a round with `spots` picked. 1 ≤ spots ≤ 10.
SpotOdds OddsFor(int spots);

}  // namespace talvix
