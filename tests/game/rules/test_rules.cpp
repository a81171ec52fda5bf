// SPDX-License-Identifier: GPL-3.0-or-later
// The game state, the payout table, the generator and the two draws.
#include <QTest>
#include <QTimeZone>
#include <set>

#include "game/rules/draw.h"
#include "game/rules/payout.h"

using namespace talvix;

namespace {
// Checks the rules that need no window: the payout table, the random generator, the draw of twenty
// balls and the choice of the bonus spot. FixedClock always gives the same time of day, and both
// draws seed the generator from it, so their results can be compared with fixed numbers.
// RandomSeed is shared by all of them, so a test must set it or have it seeded before reading it.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(TimeOfDay t) : T(t) {}
  TimeOfDay UtcTimeOfDay() const override { return T; }
  std::int64_t Ticks() const override { return 0; }
  TimeOfDay T;
};

// A board from two lists of spot numbers 1..80, the picked ones and the drawn ones: Board("5 10 23", "7 8").
GameState Board(const char* picks, const char* drawn = "") {
  // Spot numbers become indices by subtracting 1. A number in both lists ends as drawn, as that
  // loop runs last; 0 or text that is no number would index outside the board.
  GameState s;
  for (const QString& n : QString::fromLatin1(picks).split(' ', Qt::SkipEmptyParts)) s.Spots[n.toUInt() - 1] = ssPicked;
  for (const QString& n : QString::fromLatin1(drawn).split(' ', Qt::SkipEmptyParts)) s.Spots[n.toUInt() - 1] = ssDrawn;
  return s;
}
}  // namespace

class TestRules : public QObject {
  Q_OBJECT
 private slots:
  void countPicksIgnoresDrawnSpots() {
    QCOMPARE(CountPicks(GameState{}), 0);
    QCOMPARE(CountPicks(Board("1 40 80", "2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18")), 3);
  }

  void payoutTableWholeGrid() {
    // Rows: spots 1..10; columns: hits 0..10.
    const int expected[10][11] = {
        {0, 1},
        {0, 0, 3},
        {0, 0, 2, 9},
        {0, 0, 1, 3, 25},
        {0, 0, 1, 2, 6, 28},
        {0, 0, 0, 2, 4, 25, 100},
        {0, 0, 0, 1, 3, 12, 58, 200},
        {0, 0, 0, 0, 2, 5, 52, 250, 1000},
        {0, 0, 0, 0, 1, 5, 26, 56, 400, 2000},
        {0, 0, 0, 0, 1, 4, 10, 30, 100, 500, 5000},
    };
    // Both loops run past the table on either side, because arguments outside it must pay 0 and
    // not read beyond it. Cells left out of a row, such as two hits on one spot, are 0 too.
    for (int spots = -1; spots <= 12; ++spots)
      for (int hits = -2; hits <= 12; ++hits) {
        const bool inside = spots >= 1 && spots <= 10 && hits >= 0 && hits <= 10;
        const int want = inside ? expected[spots - 1][hits] : 0;
        if (PayoutMultiplier(spots, hits) != want)
          QFAIL(qPrintable(QStringLiteral("spots %1 hits %2: %3, want %4")
                               .arg(spots)
                               .arg(hits)
                               .arg(PayoutMultiplier(spots, hits))
                               .arg(want)));
      }
  }

  void generatorFromSeedZero() {
    RandomSeed = 0;
    // Each step is seed * 134775813 + 1, cut to 32 bits. The result is seed * 81 / 2^32 rounded
    // down: the second seed gives 2.54, hence 2.
    const std::uint32_t seeds[] = {1u, 134775814u, 3698175007u, 870078620u, 1172187917u};
    const int values[] = {0, 2, 69, 16, 22};
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(RandomBelow(81), values[i]);
      QCOMPARE(RandomSeed, seeds[i]);
    }
  }

  void randomBelowOneStillAdvances() {
    RandomSeed = 7;
    // 0 is the one possible result, but the call must still move the seed, or later numbers would
    // shift.
    QCOMPARE(RandomBelow(1), 0);
    QCOMPARE(RandomSeed, 7u * 134775813u + 1u);
  }

  void seedIsMillisecondsSinceMidnightUtc() {
    SeedFromClock(FixedClock({12, 34, 56, 789}));
    // 12:34:56 is 45296 seconds, so with 789 ms the seed is 45296789.
    QCOMPARE(RandomSeed, 45296789u);
    SeedFromClock(FixedClock({23, 59, 59, 999}));
    QCOMPARE(RandomSeed, 86399999u);
  }

  void systemClockReadsDateAndTimeOfDayAtOnce() {
    // The reading must lie between two others. A date and a time taken separately around midnight
    // could be a day off and fall outside.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const TimeOfDay t = SystemClock().UtcTimeOfDay();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    const QDateTime read(QDate(t.Year, t.Month, t.Day), QTime(t.Hour, t.Minute, t.Second, t.Millisecond),
                         QTimeZone::utc());
    QVERIFY2(before <= read && read <= after, qPrintable(read.toString(Qt::ISODateWithMs)));
  }

  void drawDependsOnTheTimeOfDayAlone() {
    GameState first, second;
    const TimeOfDay monday{7, 8, 9, 10, 2026, 12, 21}, tuesday{7, 8, 9, 10, 2026, 12, 22};
    const TimeOfDay read = DrawNumbers(first, FixedClock(monday));
    QCOMPARE(read.Day, 21);  // the reading that seeded it, date and all
    QCOMPARE(SeedOf(read), 25689010u);
    DrawNumbers(second, FixedClock(tuesday));
    for (int i = 0; i < BallCount; ++i) QCOMPARE(second.Balls[i].Number, first.Balls[i].Number);
  }

  void drawAtTwelveThirtyFour() {
    GameState s;
    s.Balls[3].Shown = false;
    DrawNumbers(s, FixedClock({12, 34, 56, 789}));
    // Values are spot indices, so 39 is spot 40; 80, here in slot 13, is the bonus ball.
    const int values[20] = {39, 21, 28, 1, 56, 36, 8, 40, 65, 6, 13, 78, 74, 80, 75, 12, 50, 14, 49, 71};
    for (int i = 0; i < 20; ++i) QCOMPARE(s.Balls[i].Number, values[i]);
    QVERIFY(!s.Balls[3].Shown);  // Shown is left alone
    // 21 calls: one value came twice and was skipped.
    std::uint32_t seed = 45296789u;
    for (int i = 0; i < 21; ++i) seed = seed * 134775813u + 1u;
    QCOMPARE(RandomSeed, seed);
  }

  void everyDrawIsTwentyDistinctValues() {
    // 500 times spread over the day, 172.8 seconds apart.
    for (int ms = 0; ms < 86'400'000; ms += 86'400'000 / 500) {
      GameState s;
      DrawNumbers(s, FixedClock({ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000}));
      std::set<int> seen;
      for (const DrawnBall& b : s.Balls) {
        QVERIFY(b.Number >= 0 && b.Number <= 80);
        seen.insert(b.Number);
      }
      QCOMPARE(int(seen.size()), 20);
    }
  }

  void bonusSpotAtTwelveThirtyFive() {
    GameState s = Board("5 10 23 41 64");
    s.Hits = 2;
    s.HitList[0] = 9;
    s.HitList[1] = 40;
    // Hits 9 and 40 leave the indices 4, 22 and 63 to choose from. The seed below shows that 23
    // numbers were drawn before one of them came up.
    QCOMPARE(PickBonusSpot(s, FixedClock({12, 35, 1, 0})), 4);
    std::uint32_t seed = 45301000u;
    for (int i = 0; i < 23; ++i) seed = seed * 134775813u + 1u;
    QCOMPARE(RandomSeed, seed);
  }

  void bonusSpotWhenEveryPickIsHit() {
    GameState s = Board("1 2 3 4 5");
    s.Hits = 5;
    for (int i = 0; i < 5; ++i) s.HitList[i] = i;
    // With no unhit pick, drawing until one comes up would never end, so the answer must be -1
    // before the first draw.
    QCOMPARE(PickBonusSpot(s, FixedClock({12, 35, 1, 0})), -1);
    QCOMPARE(RandomSeed, 45301000u);  // seeded, nothing drawn
  }

  void bonusSpotIsAlwaysAnUnhitPick() {
    // Picks 3 7 50 61 80, of which 7 and 61 are hit; drawn marks on 4 and 51.
    GameState s = Board("3 7 50 61 80", "4 51");
    s.Hits = 2;
    s.HitList[0] = 6;
    s.HitList[1] = 60;
    // Indices of the unhit picks 3, 50 and 80.
    const std::set<int> allowed{2, 49, 79};
    for (int ms = 0; ms < 1000; ms += 7) {
      const int b = PickBonusSpot(s, FixedClock({8, 0, 0, ms}));
      QVERIFY2(allowed.count(b), qPrintable(QString::number(b)));
    }
  }
};

QTEST_APPLESS_MAIN(TestRules)
#include "test_rules.moc"
