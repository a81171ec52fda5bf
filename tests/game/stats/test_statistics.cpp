// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of small logs worked out by hand, and the exact chances they stand beside.
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "game/record/roundcsv.h"
#include "game/record/statistics.h"
#include "tests/game/stats/playedrounds.h"
#include "tests/game/stats/samefigures.h"

using namespace talvix;

namespace {

const QDateTime Noon(QDate(2027, 1, 2), QTime(12, 0), Qt::UTC);

RoundRecord Round(std::int64_t id, qint64 msAfterNoon, std::vector<int> picks, int stake, int hits, std::int64_t win,
                  std::int64_t credits, std::int64_t borrowed) {
  RoundRecord r;
  r.Id = id;
  r.PlayedAt = Noon.addMSecs(msAfterNoon);
  r.Picks = std::move(picks);
  r.Stake = stake;
  r.Hits = hits;
  r.Win = win;
  r.Credits = credits;
  r.Borrowed = borrowed;
  for (int i = 0; i < BallCount; ++i) r.Balls[static_cast<std::size_t>(i)] = i + 1;
  return r;
}

Fraction Chance(Int128 ways) { return MakeFraction(ways, Binomial(81, 20)); }

}  // namespace

class TestStatistics : public QObject {
  Q_OBJECT
 private slots:
  void totalsOfAHandWorkedLog();
  void returnBesideTheOddsForEachSpotCount_data();
  void returnBesideTheOddsForEachSpotCount();
  void returnOfAMixOfSpotCounts();
  void countedHitsAsTheGameCountsThem();
  void countedHitChancesSumToOne();
  void ballCountsAndTheLastRounds();
  void figuresFromTheLogsTotalsAreThoseOfEveryRound();
  void csvOfARound();
  void csvQuotesWhatNeedsIt_data();
  void csvQuotesWhatNeedsIt();
};

void TestStatistics::totalsOfAHandWorkedLog() {
  // Borrowed rises by 500 before round 3; New Game before round 4 drops it, which is no loan. The pause of
  // six minutes before round 4 is a break.
  const std::vector<RoundRecord> log{
      Round(1, 0, {5}, 2, 1, 6, 1004, 1000), Round(2, 20'000, {5, 9}, 1, 0, 0, 1003, 1000),
      Round(3, 50'000, {5, 9}, 10, 2, 90, 1583, 1500), Round(4, 50'000 + 6 * 60'000, {1, 2, 3}, 3, 0, 0, 997, 1000),
      Round(5, 50'000 + 6 * 60'000 + 1000, {1, 2, 3}, 3, 3, 48, 1042, 1100)};
  Tally all;
  for (const RoundRecord& r : log) all.Add(r);
  QCOMPARE(all.Totals().Rounds, 5);
  QCOMPARE(all.Totals().Staked, 19);
  QCOMPARE(all.Totals().Won, 144);
  QCOMPARE(all.Net(), 125);
  QCOMPARE(all.Borrowed(), 600);
  QCOMPARE(all.Totals().PlayedMs, 51'000);
  QCOMPARE(all.Totals().BySpots[2].Rounds, 2);
  QCOMPARE(all.Totals().BySpots[2].Staked, 11);
  QVERIFY(all.Totals().BySpots[2].StakeSquared == 101);
  QCOMPARE(all.Totals().BySpots[2].ByHits[2], 1);
  QCOMPARE(all.Totals().BySpots[3].ByHits[3], 1);
  QCOMPARE(all.Credits.size(), 5u);
  QCOMPARE(all.Credits.back().Credits, 1042);

  // A session that begins after round 3: the rise from round 3 counts only where Borrowed rises.
  Tally session(log[2]);
  session.Add(log[3]);
  session.Add(log[4]);
  QCOMPARE(session.Totals().Rounds, 2);
  QCOMPARE(session.Totals().Staked, 6);
  QCOMPARE(session.Borrowed(), 100);
  QCOMPARE(session.Totals().PlayedMs, 1000);
}

void TestStatistics::returnBesideTheOddsForEachSpotCount_data() {
  QTest::addColumn<int>("spots");
  for (int s = 1; s <= MaxPicks; ++s) QTest::addRow("%d spots", s) << s;
}

void TestStatistics::returnBesideTheOddsForEachSpotCount() {
  QFETCH(int, spots);
  std::vector<int> picks;
  for (int i = 1; i <= spots; ++i) picks.push_back(i);
  Tally t;
  t.Add(Round(1, 0, picks, 4, 0, 0, 996, 1000));
  t.Add(Round(2, 1000, picks, 6, 0, 30, 1020, 1000));
  const ReturnFigures r = ReturnOf(t);
  const SpotOdds odds = OddsFor(spots);
  QVERIFY(r.Expected == odds.Return);
  QCOMPARE(r.Observed, 3.0);
  // Two rounds of stakes 4 and 6: the variance of won ÷ staked is (16 + 36) (MeanSquare − Return²) ÷ 10².
  const double sd = std::sqrt(52 * (ToDouble(odds.MeanSquare) - std::pow(ToDouble(odds.Return), 2))) / 10;
  QCOMPARE(r.BandHigh, ToDouble(odds.Return) + 1.96 * sd);
  QCOMPARE(r.BandLow, std::max(0.0, ToDouble(odds.Return) - 1.96 * sd));
}

void TestStatistics::returnOfAMixOfSpotCounts() {
  Tally t;
  t.Add(Round(1, 0, {1, 2}, 3, 0, 0, 997, 1000));
  t.Add(Round(2, 1000, {1, 2, 3, 4, 5}, 1, 0, 0, 996, 1000));
  const ReturnFigures r = ReturnOf(t);
  QVERIFY(r.Expected == (MakeFraction(3, 1) * OddsFor(2).Return + OddsFor(5).Return) * MakeFraction(1, 4));
  QCOMPARE(r.Observed, 0.0);
  QCOMPARE(ReturnOf(Tally()).Staked, 0);
}

void TestStatistics::countedHitsAsTheGameCountsThem() {
  // One spot: a hit whenever the pick or the bonus ball is among the twenty.
  const auto one = CountedHitChance(1);
  QVERIFY(one[0] == Chance(Binomial(79, 20)));
  QVERIFY(one[1] == MakeFraction(Binomial(81, 20) - Binomial(79, 20), Binomial(81, 20)));
  // Two spots: none drawn and no bonus ball; one of them with or without the bonus ball; both drawn
  // (with any other 18 of the 79 balls left), or one of them and the bonus ball.
  const auto two = CountedHitChance(2);
  QVERIFY(two[0] == Chance(Binomial(78, 20)));
  QVERIFY(two[1] == Chance(3 * Binomial(78, 19)));
  QVERIFY(two[2] == Chance(Binomial(79, 18) + 2 * Binomial(78, 18)));
  QVERIFY(two[3] == Fraction{});
}

void TestStatistics::countedHitChancesSumToOne() {
  for (int spots = 1; spots <= MaxPicks; ++spots) {
    Fraction sum;
    for (const Fraction& f : CountedHitChance(spots)) sum = sum + f;
    QVERIFY2(sum == MakeFraction(1, 1), qPrintable(QString::number(spots)));
  }
}

void TestStatistics::ballCountsAndTheLastRounds() {
  Tally t;
  RoundRecord bonus = Round(1, 0, {1}, 1, 0, 0, 999, 1000);
  bonus.Balls[7] = 0;  // the bonus ball in place of number 8
  t.Add(bonus);
  t.Add(Round(2, 0, {1}, 1, 1, 1, 999, 1000));
  QCOMPARE(t.Totals().Drawn[0], 1);
  QCOMPARE(t.Totals().Drawn[8], 1);
  QCOMPARE(t.Totals().Drawn[1], 2);
  QCOMPARE(t.Totals().Drawn[21], 0);
  for (int id = 3; id <= 14; ++id) t.Add(Round(id, 0, {1}, 1, 1, 1, 999, 1000));
  QCOMPARE(t.Last.size(), LastRoundsKept);
  QCOMPARE(t.Last.front().Id, 5);
  QCOMPARE(t.Last.back().Id, 14);
}

void TestStatistics::figuresFromTheLogsTotalsAreThoseOfEveryRound() {
  QTemporaryDir dir;
  RoundLog log(dir.filePath(QStringLiteral("rounds.sqlite")));
  std::vector<RoundRecord> rounds = Evening(400, Noon, 7u);  // ids 1..400, as the log gives them
  // 500 borrowed just before round 251, the first of the session below.
  for (std::size_t i = 250; i < rounds.size(); ++i) {
    rounds[i].Credits += 500;
    rounds[i].Borrowed += 500;
  }
  QVERIFY(log.Append(rounds));
  Tally added;
  for (const RoundRecord& r : rounds) added.Add(r);

  const Tally read = Tally::FromLog(*log.Totals(), log.CreditSeries(1000), log.LastRounds(int(LastRoundsKept) + 5));
  CompareFigures(read, added);
  QVERIFY(read.Borrowed() > 0);
  QVERIFY(read.Credits == added.Credits);
  // A shorter course: evenly spaced rounds as they were.
  const Tally course = Tally::FromLog(*log.Totals(), log.CreditSeries(50), log.LastRounds(int(LastRoundsKept)));
  QCOMPARE(course.Credits.size(), 50u);
  QCOMPARE(course.Credits.front().Id, 1);
  QCOMPARE(course.Credits.back().Id, 400);
  for (const CreditPoint& p : course.Credits) QVERIFY(p == added.Credits[static_cast<std::size_t>(p.Id - 1)]);

  // A session from round 251 on, with the round before it for what was borrowed at its first round.
  const PlayedSince since = log.RoundsSince(rounds[250].PlayedAt);
  QVERIFY(since.Before == rounds[249]);
  Tally session(since.Before);
  for (const RoundRecord& r : since.Rounds) session.Add(r);
  Tally expected(rounds[249]);
  for (std::size_t i = 250; i < rounds.size(); ++i) expected.Add(rounds[i]);
  CompareFigures(session, expected);
  QCOMPARE(session.Totals().Rounds, 150);
  QCOMPARE(session.Borrowed(), 500);
  QVERIFY(session.Credits == expected.Credits);
}

void TestStatistics::csvOfARound() {
  RoundRecord r = Round(7, 1234, {3, 17, 80}, 5, 2, 10, 1010, 1500);
  r.DrawSeed = 43'201'234;
  QCOMPARE(
      CsvHeader(),
      QStringLiteral("id,played_at,draw_seed,bonus_seed,picks,stake,balls,bonus_spot,hits,win,credits,borrowed\r\n"));
  QCOMPARE(CsvLine(r), QStringLiteral("7,2027-01-02T12:00:01.234Z,43201234,,3 17 80,5,"
                                      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20,,2,10,1010,1500\r\n"));
  r.BonusSeed = 43'215'000;
  r.BonusSpot = 80;
  QVERIFY(CsvLine(r).startsWith(QStringLiteral("7,2027-01-02T12:00:01.234Z,43201234,43215000,3 17 80,")));
  QVERIFY(CsvLine(r).endsWith(QStringLiteral(",80,2,10,1010,1500\r\n")));
}

void TestStatistics::csvQuotesWhatNeedsIt_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("written");
  QTest::newRow("plain") << "1 2 3"
                         << "1 2 3";
  QTest::newRow("empty") << ""
                         << "";
  QTest::newRow("comma") << "a,b"
                         << "\"a,b\"";
  QTest::newRow("quote") << "say \"hi\""
                         << "\"say \"\"hi\"\"\"";
  QTest::newRow("line break") << "a\nb"
                              << "\"a\nb\"";
  QTest::newRow("carriage return") << "a\rb"
                                   << "\"a\rb\"";
}

void TestStatistics::csvQuotesWhatNeedsIt() {
  QFETCH(QString, field);
  QFETCH(QString, written);
  QCOMPARE(CsvField(field), written);
}

QTEST_GUILESS_MAIN(TestStatistics)
#include "test_statistics.moc"
