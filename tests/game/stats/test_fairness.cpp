// SPDX-License-Identifier: GPL-3.0-or-later
// The draw test on many fair sessions of the game's own generator and on a biased one, the chance bands of
// the extremes, and the receipts of rounds played by the rules and then altered.
#include <QTest>
#include <algorithm>
#include <cmath>
#include <random>

#include "game/record/fairness.h"
#include "game/record/statistics.h"
#include "game/rules/draw.h"
#include "game/rules/payout.h"
#include "tests/game/stats/playedrounds.h"

using namespace talvix;

Q_DECLARE_METATYPE(talvix::RoundRecord)

namespace {

using Counts = std::array<std::int64_t, SpotCount + 1>;
using Draw = std::array<std::int32_t, BallCount> (*)(std::uint32_t&);

// Like the game's draw, but a number above 70 that comes out is put back half of the time.
std::array<std::int32_t, BallCount> BiasedDraw(std::uint32_t& seed) {
  std::array<bool, BonusBall + 1> drawn{};
  std::array<std::int32_t, BallCount> balls{};
  for (std::int32_t& ball : balls) {
    std::int32_t v;
    do v = RandomBelow(seed, BonusBall + 1);
    while (drawn[static_cast<std::size_t>(v)] || (v >= 70 && v < SpotCount && RandomBelow(seed, 2) == 0));
    drawn[static_cast<std::size_t>(v)] = true;
    ball = v;
  }
  return balls;
}

constexpr std::uint32_t MillisecondsPerDay = 86'400'000;

// The counts of one session of `rounds` rounds, each seeded as the game seeds it, with the millisecond of
// the day at Start: from a random moment on, with `paced` a round every 15 to 40 seconds as a player plays
// them, else each at a random moment of the day.
Counts Session(std::mt19937& clock, int rounds, Draw draw, bool paced = false) {
  std::uniform_int_distribution<std::uint32_t> moment(0, MillisecondsPerDay - 1), pause(15'000, 40'000);
  Counts c{};
  std::uint32_t at = moment(clock);
  for (int r = 0; r < rounds; ++r) {
    at = paced ? (at + pause(clock)) % MillisecondsPerDay : moment(clock);
    std::uint32_t seed = at;
    for (const std::int32_t v : draw(seed)) ++c[static_cast<std::size_t>(v == BonusBall ? 0 : v + 1)];
  }
  return c;
}

// Pearson's test as if each of the 80 numbers' counts were independent Poisson: Σ (c − E)²/E, 79 degrees.
bool NaiveRejects(const Counts& c) {
  double total = 0, sum = 0;
  for (int n = 1; n <= SpotCount; ++n) total += static_cast<double>(c[static_cast<std::size_t>(n)]);
  const double e = total / SpotCount;
  for (int n = 1; n <= SpotCount; ++n) sum += std::pow(static_cast<double>(c[static_cast<std::size_t>(n)]) - e, 2) / e;
  return sum > 100.749;  // the 95 % point of chi-square with 79 degrees of freedom
}

// Bounds that a binomial (n, p) count leaves with a chance below one in a million: mean ± 5 standard
// deviations.
std::pair<int, int> LikelyBounds(int n, double p) {
  const double mean = n * p, sd = std::sqrt(n * p * (1 - p));
  return {static_cast<int>(std::floor(mean - 5 * sd)), static_cast<int>(std::ceil(mean + 5 * sd))};
}

// The first round from 12:00:00.000 on, millisecond by millisecond, whose draw has the bonus ball and
// leaves a pick unhit (`bonus`) or has no bonus ball (`!bonus`).
RoundRecord FirstRound(const std::vector<int>& picks, bool bonus) {
  for (int ms = 0;; ++ms) {
    const TimeOfDay at{12, 0, ms / 1000, ms % 1000};
    const RoundRecord r = PlayedRound(picks, at, TimeOfDay{12, 0, 30, 7}, 3);
    if (r.BonusSpot.has_value() == bonus) return r;
  }
}

}  // namespace

class TestFairness : public QObject {
  Q_OBJECT
 private slots:
  void chiSquareTail_data();
  void chiSquareTail();
  void fairSessionsAreRejectedAtTheTestsLevel_data();
  void fairSessionsAreRejectedAtTheTestsLevel();
  void biasedGeneratorIsFlagged();
  void tooFewRoundsAreNotJudged();
  void extremesOfFairSessionsFallInTheirBands();
  void receiptsOfPlayedRoundsHold();
  void receiptsOfAlteredRoundsFail_data();
  void receiptsOfAlteredRoundsFail();
};

void TestFairness::chiSquareTail_data() {
  QTest::addColumn<double>("x");
  QTest::addColumn<int>("freedom");
  QTest::addColumn<double>("tail");
  // Tabled points of the chi-square law, and the exact tail e^(−x/2) for two degrees of freedom.
  QTest::newRow("80 df, 95 %") << 101.879 << 80 << 0.05;
  QTest::newRow("80 df, 99 %") << 112.329 << 80 << 0.01;
  QTest::newRow("80 df, median") << 79.334 << 80 << 0.5;
  QTest::newRow("2 df") << 3.0 << 2 << std::exp(-1.5);
}

void TestFairness::chiSquareTail() {
  QFETCH(double, x);
  QFETCH(int, freedom);
  QFETCH(double, tail);
  QVERIFY2(std::abs(ChiSquareAbove(x, freedom) - tail) < 2e-4 * std::max(1.0, tail * 10),
           qPrintable(QString::number(ChiSquareAbove(x, freedom))));
  QCOMPARE(ChiSquareAbove(0, freedom), 1.0);
  QVERIFY(ChiSquareAbove(1e6, freedom) < 1e-300);
}

void TestFairness::fairSessionsAreRejectedAtTheTestsLevel_data() {
  QTest::addColumn<int>("rounds");
  QTest::addColumn<bool>("paced");
  QTest::newRow("shortest judged session") << int{MinRoundsForDrawTest} << false;
  QTest::newRow("100 rounds") << 100 << false;
  QTest::newRow("1000 rounds") << 1000 << false;
  QTest::newRow("100 rounds at a player's pace") << 100 << true;
  QTest::newRow("1000 rounds at a player's pace") << 1000 << true;
}

void TestFairness::fairSessionsAreRejectedAtTheTestsLevel() {
  QFETCH(int, rounds);
  QFETCH(bool, paced);
  const int sessions = rounds >= 1000 ? 1000 : 3000;
  std::mt19937 clock(20270102u + static_cast<unsigned>(rounds) + (paced ? 1u : 0u));
  int rejected = 0, naive = 0;
  for (int s = 0; s < sessions; ++s) {
    const Counts c = Session(clock, rounds, DrawBalls, paced);
    rejected += TestDraw(c, rounds).Rejected();
    naive += NaiveRejects(c);
  }
  const auto [low, high] = LikelyBounds(sessions, DrawTestLevel);
  qInfo("%d rounds%s: %d of %d fair sessions rejected (%.2f %%), the naive test %d", rounds, paced ? " paced" : "",
        rejected, sessions, 100.0 * rejected / sessions, naive);
  QVERIFY2(rejected >= low && rejected <= high, qPrintable(QString::number(rejected)));
  // What the test allows for is real: ignoring it would reject far too rarely.
  QVERIFY2(naive < low, qPrintable(QString::number(naive)));
}

void TestFairness::biasedGeneratorIsFlagged() {
  std::mt19937 clock(7u);
  const int sessions = 200, rounds = 500;
  int rejected = 0;
  for (int s = 0; s < sessions; ++s) rejected += TestDraw(Session(clock, rounds, BiasedDraw), rounds).Rejected();
  qInfo("biased draw: %d of %d sessions of %d rounds rejected", rejected, sessions, rounds);
  QVERIFY2(rejected >= sessions * 9 / 10, qPrintable(QString::number(rejected)));
}

void TestFairness::tooFewRoundsAreNotJudged() {
  std::mt19937 clock(3u);
  const int rounds = MinRoundsForDrawTest - 1;
  Counts c = Session(clock, rounds, BiasedDraw);
  c[1] += 1000;  // however odd the counts
  const DrawTest t = TestDraw(c, rounds);
  QVERIFY(!t.Enough());
  QVERIFY(!t.Rejected());
  QVERIFY(t.PValue < DrawTestLevel);
}

void TestFairness::extremesOfFairSessionsFallInTheirBands() {
  const int sessions = 2000, rounds = 200;
  const ExtremeBands bands = ExtremesByChance(rounds);
  QVERIFY(bands.Least.Low <= bands.Least.High);
  QVERIFY(bands.Least.High < bands.Most.Low);
  QVERIFY(bands.Most.Low <= bands.Most.High);
  std::mt19937 clock(11u);
  int mostIn = 0, leastIn = 0;
  for (int s = 0; s < sessions; ++s) {
    const Counts c = Session(clock, rounds, DrawBalls);
    const auto [least, most] = std::minmax_element(c.begin() + 1, c.end());
    mostIn += *most >= bands.Most.Low && *most <= bands.Most.High;
    leastIn += *least >= bands.Least.Low && *least <= bands.Least.High;
  }
  qInfo("band of the most drawn %lld..%lld held %d, of the least drawn %lld..%lld held %d, of %d sessions",
        static_cast<long long>(bands.Most.Low), static_cast<long long>(bands.Most.High), mostIn,
        static_cast<long long>(bands.Least.Low), static_cast<long long>(bands.Least.High), leastIn, sessions);
  // Whole counts make a band hold a little more than 95 %; never markedly less.
  const auto [low, high] = LikelyBounds(sessions, 0.95);
  QVERIFY2(mostIn >= low, qPrintable(QString::number(mostIn)));
  QVERIFY2(leastIn >= low, qPrintable(QString::number(leastIn)));
  QVERIFY(mostIn < sessions && leastIn < sessions);
  Q_UNUSED(high);
}

void TestFairness::receiptsOfPlayedRoundsHold() {
  for (const bool bonus : {false, true}) {
    const RoundRecord r = FirstRound({4, 18, 33, 47, 61, 75}, bonus);
    QVERIFY(ReceiptHolds(r));
  }
  // Every pick hit and the bonus ball out: no bonus spot, the pay doubled.
  std::vector<int> picks;
  const RoundRecord base = FirstRound({1}, true);
  for (const int b : base.Balls)
    if (b != 0) picks.push_back(b);
  std::sort(picks.begin(), picks.end());
  picks.resize(MaxPicks);
  const TimeOfDay at{12, 0, static_cast<int>(base.DrawSeed / 1000 % 60), static_cast<int>(base.DrawSeed % 1000)};
  const RoundRecord allHit = PlayedRound(picks, at, TimeOfDay{}, 1);
  QCOMPARE(allHit.Hits, MaxPicks);
  QVERIFY(!allHit.BonusSpot);
  QVERIFY(allHit.Win == 2 * PayoutMultiplier(MaxPicks, MaxPicks));
  QVERIFY(ReceiptHolds(allHit));
}

void TestFairness::receiptsOfAlteredRoundsFail_data() {
  QTest::addColumn<RoundRecord>("round");
  const RoundRecord plain = FirstRound({4, 18, 33, 47, 61, 75}, false);
  const RoundRecord bonus = FirstRound({4, 18, 33, 47, 61, 75}, true);
  RoundRecord r = plain;
  r.DrawSeed += 1;
  QTest::newRow("draw seed") << r;
  r = plain;
  std::swap(r.Balls[0], r.Balls[1]);
  QTest::newRow("two balls swapped") << r;
  r = plain;
  r.Balls[19] = r.Balls[19] == 80 ? 79 : 80;
  QTest::newRow("a ball") << r;
  r = plain;
  r.Win += 1;
  QTest::newRow("win") << r;
  r = plain;
  r.Hits += 1;
  QTest::newRow("hits") << r;
  // A missed pick traded for a drawn number: the same draw, another outcome.
  r = plain;
  const auto missed = std::find_if(r.Picks.begin(), r.Picks.end(), [&](int p) {
    return std::find(r.Balls.begin(), r.Balls.end(), p) == r.Balls.end();
  });
  const auto other = std::find_if(r.Balls.begin(), r.Balls.end(), [&](int b) {
    return b != 0 && std::find(r.Picks.begin(), r.Picks.end(), b) == r.Picks.end();
  });
  *missed = *other;
  std::sort(r.Picks.begin(), r.Picks.end());
  QTest::newRow("picks") << r;
  r = plain;
  r.Picks = {18, 4, 33, 47, 61, 75};
  QTest::newRow("picks out of order") << r;
  r = plain;
  r.Stake = 0;
  QTest::newRow("no stake") << r;
  r = plain;
  r.BonusSeed = 1;
  r.BonusSpot = 4;
  QTest::newRow("a bonus spot where none was drawn") << r;
  // The seed of another reading of the clock that picks another spot from the same draw.
  r = bonus;
  const TimeOfDay drawnAt{12, 0, static_cast<int>(r.DrawSeed / 1000 % 60), static_cast<int>(r.DrawSeed % 1000)};
  for (int ms = 1;; ++ms) {
    const TimeOfDay bonusAt{13, 0, ms / 1000, ms % 1000};
    const RoundRecord replayed = PlayedRound(r.Picks, drawnAt, bonusAt, r.Stake);
    if (replayed.BonusSpot != r.BonusSpot) {
      r.BonusSeed = replayed.BonusSeed;
      break;
    }
  }
  QTest::newRow("bonus seed") << r;
  r = bonus;
  r.BonusSeed.reset();
  QTest::newRow("bonus seed missing") << r;
  r = bonus;
  r.BonusSpot = *r.BonusSpot == 4 ? 18 : 4;
  QTest::newRow("bonus spot") << r;
  r = bonus;
  r.BonusSpot.reset();
  QTest::newRow("bonus spot missing") << r;
}

void TestFairness::receiptsOfAlteredRoundsFail() {
  QFETCH(RoundRecord, round);
  QVERIFY(!ReceiptHolds(round));
}

QTEST_GUILESS_MAIN(TestFairness)
#include "test_fairness.moc"
