// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/record/fairness.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/rules/draw.h"
#include "game/rules/payout.h"

namespace talvix {

namespace {

// Judges fairness from both ends: from running counts, by a chi-square test and by the bands that
// extreme counts keep to, and from a single round, by drawing it again. The statistics share the
// chance 20/81 that a given ball is among those drawn, and each is formed from logarithms so that
// large counts neither overflow nor underflow early. The replay uses none of this; it relies on
// the generator giving the same balls for the same seed. Nothing here keeps state between calls.
constexpr int BallKinds = BonusBall + 1;
constexpr double DrawnShare = static_cast<double>(BallCount) / BallKinds;

// log P(X = k) for X binomial (n, p).
double LogBinomialChance(std::int64_t n, std::int64_t k, double p) {
  // lgamma(n + 1) is log n!, so the first three terms are the logarithm of the binomial
  // coefficient.
  const double dn = static_cast<double>(n), dk = static_cast<double>(k);
  return std::lgamma(dn + 1) - std::lgamma(dk + 1) - std::lgamma(dn - dk + 1) + dk * std::log(p) +
         (dn - dk) * std::log1p(-p);
}

// The smallest count at which `reached(count)` holds, searching upwards from `from`.
template <typename Reached>
std::int64_t FirstCount(std::int64_t from, std::int64_t to, Reached reached) {
  // `to` itself is never tested, so getting it back can also mean that no count below it
  // qualified.
  for (std::int64_t k = from; k < to; ++k)
    if (reached(k)) return k;
  return to;
}

}  // namespace

double ChiSquareAbove(double x, int freedom) {
  // Also keeps log(y) below away from zero and negative values.
  if (x <= 0) return 1;
  // For an even number of degrees of freedom the tail is a Poisson sum: Σ_{i < freedom/2} e^−y y^i / i!,
  // y = x/2; each term is formed in logarithms so that none overflows.
  const double y = x / 2;
  double sum = 0;
  // With 80 degrees of freedom this adds the 40 terms i = 0 to 39.
  for (int i = 0; i < freedom / 2; ++i) sum += std::exp(i * std::log(y) - std::lgamma(i + 1.0) - y);
  return std::min(sum, 1.0);
}

DrawTest TestDraw(const std::array<std::int64_t, SpotCount + 1>& drawn, std::int64_t rounds) {
  DrawTest t;
  t.Rounds = rounds;
  // Without rounds the variance would be 0 and the division undefined; the untouched result keeps
  // its P value of 1.
  if (rounds <= 0) return t;
  const double n = static_cast<double>(rounds);
  const double expected = n * DrawnShare;
  // For 81 rounds, `expected` is 20 and this is 20 · 61/80 = 15.25.
  const double variance = n * DrawnShare * (1 - DrawnShare) * BallKinds / (BallKinds - 1);
  double sum = 0;
  for (const std::int64_t c : drawn) sum += (static_cast<double>(c) - expected) * (static_cast<double>(c) - expected);
  t.Statistic = sum / variance;
  t.PValue = ChiSquareAbove(t.Statistic, t.Freedom);
  return t;
}

ExtremeBands ExtremesByChance(std::int64_t rounds) {
  ExtremeBands bands;
  if (rounds <= 0) return bands;
  // The counts lie within 12 standard deviations of the mean except for a chance far below any band edge.
  const double mean = static_cast<double>(rounds) * DrawnShare;
  const double sd = std::sqrt(mean * (1 - DrawnShare));
  // For 81 rounds the mean is 20 and sd about 3.88, so the window runs from 0 to 68. Its width
  // grows only with the square root of the rounds.
  const std::int64_t from = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(mean - 12 * sd - 1)));
  const std::int64_t to = std::min<std::int64_t>(rounds, static_cast<std::int64_t>(std::ceil(mean + 12 * sd + 1)));
  std::vector<double> below(static_cast<std::size_t>(to - from + 2), 0);  // below[k − from] = P(X ≤ k)
  double cumulative = 0;
  for (std::int64_t k = from; k <= to; ++k) {
    cumulative += std::exp(LogBinomialChance(rounds, k, DrawnShare));
    below[static_cast<std::size_t>(k - from)] = std::min(cumulative, 1.0);
  }
  const auto atMost = [&](std::int64_t k) { return below[static_cast<std::size_t>(k - from)]; };
  // The largest of the 80 counts is at most k only if all of them are.
  const auto mostAtMost = [&](std::int64_t k) { return std::pow(atMost(k), SpotCount); };
  // The smallest is at most k unless all 80 counts exceed k.
  const auto leastAtMost = [&](std::int64_t k) { return 1 - std::pow(1 - atMost(k), SpotCount); };
  const double tail = 0.025;
  bands.Most = {FirstCount(from, to, [&](std::int64_t k) { return mostAtMost(k) >= tail; }),
                FirstCount(from, to, [&](std::int64_t k) { return mostAtMost(k) >= 1 - tail; })};
  bands.Least = {FirstCount(from, to, [&](std::int64_t k) { return leastAtMost(k) >= tail; }),
                 FirstCount(from, to, [&](std::int64_t k) { return leastAtMost(k) >= 1 - tail; })};
  return bands;
}

bool ReceiptHolds(const RoundRecord& round) {
  const std::size_t spots = round.Picks.size();
  if (spots < 1 || spots > MaxPicks || round.Stake < 1) return false;
  std::array<bool, SpotCount> picked{};
  for (std::size_t i = 0; i < spots; ++i) {
    const int p = round.Picks[i];
    // Strictly ascending order also rules out duplicates, and the range check must precede the use
    // of p as an index.
    if (p < 1 || p > SpotCount || (i > 0 && p <= round.Picks[i - 1])) return false;
    picked[static_cast<std::size_t>(p - 1)] = true;
  }

  std::uint32_t seed = round.DrawSeed;
  const std::array<std::int32_t, BallCount> balls = DrawBalls(seed);
  bool bonusBall = false;
  int hits = 0;
  std::array<bool, SpotCount> unhitPicks = picked;
  for (std::size_t i = 0; i < balls.size(); ++i) {
    const std::int32_t v = balls[i];
    if (round.Balls[i] != RecordedBall(v)) return false;
    // Must come before the lookup: drawn numbers count from 0 here, and the bonus ball's value
    // lies past the end of `picked`.
    if (v == BonusBall) {
      bonusBall = true;
    } else if (picked[static_cast<std::size_t>(v)]) {
      ++hits;
      unhitPicks[static_cast<std::size_t>(v)] = false;
    }
  }

  std::optional<int> bonusSpot;
  // If every pick was already hit, no spot is left to choose, so the hits stay as they are and no
  // bonus seed is needed.
  if (bonusBall && std::find(unhitPicks.begin(), unhitPicks.end(), true) != unhitPicks.end()) {
    if (!round.BonusSeed) return false;
    std::uint32_t bonusSeed = *round.BonusSeed;
    bonusSpot = ChooseBonusSpot(bonusSeed, unhitPicks) + 1;
    ++hits;
  }
  if (round.BonusSpot != bonusSpot || round.Hits != hits) return false;

  const std::int32_t m = PayoutMultiplier(static_cast<int>(spots), hits);
  // The bonus ball doubles the win even when it gave no spot: multiplier 3 at stake 5 pays 30.
  // Widening first keeps the product out of 32-bit arithmetic.
  const std::int64_t win = m < 1 ? 0 : std::int64_t{m} * round.Stake * (bonusBall ? 2 : 1);
  return round.Win == win;
}

}  // namespace talvix
