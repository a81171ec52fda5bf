// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/odds.h"

#include <algorithm>
#include <stdexcept>

#include "game/rules/payout.h"

namespace talvix {

namespace {

// Computes exact odds by counting draws in 128-bit whole numbers. Binomial counts the ways,
// OddsFor weights each payout by them, and MakeFraction reduces the totals over the number of
// possible draws. Mul and Add throw on overflow instead of wrapping.
[[noreturn]] void Overflow() { throw std::overflow_error("odds arithmetic out of range"); }
Int128 Mul(Int128 a, Int128 b) {
  Int128 r = 0;
  if (__builtin_mul_overflow(a, b, &r)) Overflow();
  return r;
}
Int128 Add(Int128 a, Int128 b) {
  Int128 r = 0;
  if (__builtin_add_overflow(a, b, &r)) Overflow();
  return r;
}
Int128 Abs(Int128 a) { return a < 0 ? -a : a; }
Int128 Gcd(Int128 a, Int128 b) {
  a = Abs(a);
  b = Abs(b);
  // Euclid's algorithm. With one argument 0 the result is the other's absolute value.
  while (b != 0) {
    const Int128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

constexpr int Balls = BonusBall + 1;  // the 80 numbers and the bonus ball

}  // namespace

Fraction MakeFraction(Int128 num, Int128 den) {
  if (den == 0) throw std::domain_error("fraction with denominator 0");
  // Keeping the sign in the numerator and the terms lowest gives each value one form, so
  // operator== can compare the fields. 1/−2 becomes −1/2, and 0/5 becomes 0/1.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const Int128 g = Gcd(num, den);
  return g > 1 ? Fraction{num / g, den / g} : Fraction{num, den};
}

Fraction operator+(const Fraction& a, const Fraction& b) {
  // Uses the least common denominator to keep the products small: for 1/6 + 1/4, g is 2 and the
  // sum is (2 + 3)/12.
  const Int128 g = Gcd(a.Den, b.Den);
  const Int128 bd = b.Den / g;
  return MakeFraction(Add(Mul(a.Num, bd), Mul(b.Num, a.Den / g)), Mul(a.Den, bd));
}

Fraction operator*(const Fraction& a, const Fraction& b) {
  // Cross-cancelling first keeps the products as small as the result allows.
  const Int128 g1 = std::max<Int128>(Gcd(a.Num, b.Den), 1), g2 = std::max<Int128>(Gcd(b.Num, a.Den), 1);
  // For 2/3 × 3/4, g1 is 2 and g2 is 3, which leaves 1/2 without ever forming 6/12.
  return MakeFraction(Mul(a.Num / g1, b.Num / g2), Mul(a.Den / g2, b.Den / g1));
}

bool operator==(const Fraction& a, const Fraction& b) { return a.Num == b.Num && a.Den == b.Den; }

double ToDouble(const Fraction& f) { return static_cast<double>(f.Num) / static_cast<double>(f.Den); }

std::string ToDecimal(const Fraction& f, int decimals) {
  if (f.Num < 0 || decimals < 0) throw std::domain_error("ToDecimal takes a fraction ≥ 0");
  Int128 scale = 1;
  for (int i = 0; i < decimals; ++i) scale = Mul(scale, 10);
  // Half up: floor(value × scale + 1/2).
  Int128 scaled = Add(Mul(Mul(f.Num, scale), 2), f.Den) / Mul(f.Den, 2);
  std::string digits;
  // Runs at least once, so that zero still gives a digit.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(scaled % 10)));
    scaled /= 10;
  } while (scaled > 0);
  // Pads with zeros until a digit stands before the point: 1/20 with 2 decimals gives 5, then 005,
  // then 0.05.
  if (digits.size() <= static_cast<std::size_t>(decimals))
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  return digits;
}

Int128 Binomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  // Choosing k or leaving out k gives the same count, so the shorter loop serves.
  k = std::min(k, n - k);
  Int128 c = 1;
  for (int i = 0; i < k; ++i) c = Mul(c, n - i) / (i + 1);  // each step is itself a binomial, so exact
  return c;
}

// Fixes the bonus ball and chooses the other nineteen from the 80 numbers, which comes to 20/81.
Fraction BonusChance() { return MakeFraction(Binomial(Balls - 1, BallCount - 1), Binomial(Balls, BallCount)); }

SpotOdds OddsFor(int spots) {
  if (spots < 1 || spots > MaxPicks) throw std::domain_error("OddsFor takes 1 to 10 spots");
  const int others = SpotCount - spots;  // numbers the player did not pick
  const Int128 draws = Binomial(Balls, BallCount);
  // Sums over the equally likely draws, kept as whole numbers and divided by `draws` at the end.
  Int128 paid = 0, paidWithoutBonus = 0, paidSquared = 0;
  SpotOdds odds;
  for (int h = 0; h <= spots; ++h) {
    const Int128 ways = Binomial(spots, h);
    const Int128 withoutBall = Mul(ways, Binomial(others, BallCount - h));   // twenty numbers drawn
    const Int128 withBall = Mul(ways, Binomial(others, BallCount - 1 - h));  // nineteen and the bonus ball
    // Each draw belongs to exactly one h, so the chances add up to 1.
    odds.HitChance[static_cast<std::size_t>(h)] = MakeFraction(Add(withoutBall, withBall), draws);

    const Int128 plain = PayoutMultiplier(spots, h);
    // The bonus adds one hit, capped at all picks, and doubles the pay: with 5 spots, 3 hits pay
    // twice the multiplier for 4, and 5 hits twice that for 5.
    const Int128 boosted = 2 * PayoutMultiplier(spots, std::min(h + 1, spots));
    paidWithoutBonus = Add(paidWithoutBonus, Mul(Add(withoutBall, withBall), plain));
    paid = Add(paid, Add(Mul(withoutBall, plain), Mul(withBall, boosted)));
    paidSquared = Add(paidSquared, Add(Mul(withoutBall, plain * plain), Mul(withBall, boosted * boosted)));
  }
  odds.Return = MakeFraction(paid, draws);
  odds.ReturnWithoutBonus = MakeFraction(paidWithoutBonus, draws);
  odds.MeanSquare = MakeFraction(paidSquared, draws);
  return odds;
}

}  // namespace talvix
