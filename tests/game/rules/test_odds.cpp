// SPDX-License-Identifier: GPL-3.0-or-later
// The exact odds: a few figures worked out by hand another way, the manual's odds page checked figure by
// figure against them, and a long run of rounds through the game's own draw measured against them.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <map>
#include <stdexcept>

#include "game/rules/draw.h"
#include "game/rules/odds.h"
#include "game/rules/payout.h"

using namespace talvix;

Q_DECLARE_METATYPE(Fraction)

namespace {

QString Show(const Fraction& f) {
  return QStringLiteral("%1/%2 (%3)")
      .arg(QString::fromStdString(ToDecimal(MakeFraction(f.Num, 1), 0)),
           QString::fromStdString(ToDecimal(MakeFraction(f.Den, 1), 0)), QString::number(ToDouble(f), 'g', 12));
}

// True when `shown` (digits, optional thousands commas and point) is `exact` rounded to the places it shows.
bool ShowsRounded(QString shown, const Fraction& exact) {
  shown.remove(QLatin1Char(','));
  const qsizetype point = shown.indexOf(QLatin1Char('.'));
  const int places = point < 0 ? 0 : static_cast<int>(shown.size() - point - 1);
  shown.remove(QLatin1Char('.'));
  bool ok = false;
  const Int128 scaled = shown.toLongLong(&ok);
  if (!ok) return false;
  Int128 scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  // |scaled / scale − Num / Den| ≤ 1 / (2 scale)
  const Int128 difference = 2 * (scaled * exact.Den - exact.Num * scale);
  return (difference < 0 ? -difference : difference) <= exact.Den;
}

QString ReadPage(const QString& name) {
  QFile f(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/TALVIX/") + name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// The part of a page from the anchor `name` to the next heading.
QString Section(const QString& page, const QString& name) {
  const qsizetype start = page.indexOf(QStringLiteral("<a name=\"%1\">").arg(name));
  if (start < 0) return {};
  const qsizetype end = page.indexOf(QStringLiteral("<h2"), start);
  return page.mid(start, end < 0 ? -1 : end - start);
}

// Rows of right-aligned cells: each row's cell texts.
QList<QStringList> Rows(const QString& html) {
  static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression cell(QStringLiteral("<td[^>]*>\\s*(.*?)\\s*</td>"));
  QList<QStringList> rows;
  for (auto r = row.globalMatch(html); r.hasNext();) {
    QStringList cells;
    for (auto c = cell.globalMatch(r.next().captured(1)); c.hasNext();) cells << c.next().captured(1);
    if (!cells.isEmpty()) rows << cells;
  }
  return rows;
}

class DayClock final : public Clock {
 public:
  std::int64_t Ms = 0;  // milliseconds since midnight UTC
  TimeOfDay UtcTimeOfDay() const override {
    return {static_cast<int>(Ms / 3'600'000), static_cast<int>(Ms / 60'000 % 60), static_cast<int>(Ms / 1000 % 60),
            static_cast<int>(Ms % 1000)};
  }
  std::int64_t Ticks() const override { return 0; }
};

}  // namespace

class TestOdds : public QObject {
  Q_OBJECT
 private slots:
  // Worked by hand from conditional chances: the bonus ball is out in 20 of 81 rounds; given it is,
  // nineteen of the 80 numbers are drawn, else twenty.
  void exactFigures_data() {
    QTest::addColumn<Fraction>("actual");
    QTest::addColumn<Fraction>("expected");
    QTest::newRow("bonus ball") << BonusChance() << MakeFraction(20, 81);
    QTest::newRow("1 spot, hit") << OddsFor(1).HitChance[1] << MakeFraction(20, 81);
    QTest::newRow("1 spot, table alone") << OddsFor(1).ReturnWithoutBonus << MakeFraction(20, 81);
    // 61/81 × 1/4 paid 1, and every bonus round paid 2.
    QTest::newRow("1 spot, payback") << OddsFor(1).Return << MakeFraction(221, 324);
    QTest::newRow("2 spots, both hit") << OddsFor(2).HitChance[2] << MakeFraction(19, 324);
    // 61/81 × (20·19)/(80·79) paid 3; 20/81 × (1 − (61·60)/(80·79)) paid 6.
    QTest::newRow("2 spots, payback") << OddsFor(2).Return << MakeFraction(6479, 8532);
    QTest::newRow("3 spots, payback") << OddsFor(3).Return << MakeFraction(49457, 36972);
    // 10 of 10: C(70,10) of the C(80,20) twenty-number draws and C(70,9) of the C(80,19) others.
    QTest::newRow("10 spots, all hit") << OddsFor(10).HitChance[10]
                                       << MakeFraction(61, 81) * MakeFraction(Binomial(70, 10), Binomial(80, 20)) +
                                              MakeFraction(20, 81) * MakeFraction(Binomial(70, 9), Binomial(80, 19));
  }
  void exactFigures() {
    QFETCH(Fraction, actual);
    QFETCH(Fraction, expected);
    QVERIFY2(actual == expected, qPrintable(Show(actual) + QStringLiteral(" != ") + Show(expected)));
  }

  void hitChancesAddUpToOne() {
    for (int spots = 1; spots <= MaxPicks; ++spots) {
      Fraction sum;
      for (const Fraction& f : OddsFor(spots).HitChance) sum = sum + f;
      QVERIFY2(sum == MakeFraction(1, 1), qPrintable(QString::number(spots)));
    }
  }

  void arithmeticRefusesToWrap() {
    const Fraction huge = MakeFraction(Int128{1} << 100, 3);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, huge * huge);
    const Fraction half = MakeFraction(Int128{1} << 126, 1);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, half + half);
    QCOMPARE(ToDecimal(MakeFraction(1, 8), 2), std::string("0.13"));  // half up
    QCOMPARE(ToDecimal(MakeFraction(2, 3), 0), std::string("1"));
    QCOMPARE(ToDecimal(MakeFraction(1, 20), 1), std::string("0.1"));
  }

  // Every figure of the odds page is the exact one rounded to the places shown, every row is there, and
  // each row's pay is the table's.
  void pageShowsTheExactFigures() {
    const QString page = ReadPage(QStringLiteral("odds.html"));
    QVERIFY2(!page.isEmpty(), "odds.html is missing beside the program");
    const Fraction bonus = BonusChance();
    QVERIFY(page.contains(
        QStringLiteral("%1 in %2").arg(static_cast<long long>(bonus.Num)).arg(static_cast<long long>(bonus.Den))));

    static const QRegularExpression percent(QStringLiteral("^([0-9.]+)%$"));
    const QList<QStringList> payback = Rows(Section(page, QStringLiteral("payback")));
    QCOMPARE(payback.size(), MaxPicks);
    for (int spots = 1; spots <= MaxPicks; ++spots) {
      const QStringList& row = payback[spots - 1];
      QVERIFY2(row.size() == 3 && row[0].toInt() == spots, qPrintable(row.join(' ')));
      const SpotOdds odds = OddsFor(spots);
      const auto with = percent.match(row[1]), without = percent.match(row[2]);
      QVERIFY2(with.hasMatch() && ShowsRounded(with.captured(1), odds.Return * MakeFraction(100, 1)),
               qPrintable(row.join(' ') + QStringLiteral(": payback is ") + Show(odds.Return)));
      QVERIFY2(without.hasMatch() && ShowsRounded(without.captured(1), odds.ReturnWithoutBonus * MakeFraction(100, 1)),
               qPrintable(row.join(' ') + QStringLiteral(": without the bonus ") + Show(odds.ReturnWithoutBonus)));
    }

    static const QRegularExpression oneIn(QStringLiteral("^1 in ([0-9,.]+)$"));
    for (int spots = 1; spots <= MaxPicks; ++spots) {
      const SpotOdds odds = OddsFor(spots);
      const QList<QStringList> rows = Rows(Section(page, QStringLiteral("spots%1").arg(spots)));
      QVERIFY2(rows.size() == spots + 1, qPrintable(QStringLiteral("%1 spots: %2 rows").arg(spots).arg(rows.size())));
      for (int hits = 0; hits <= spots; ++hits) {
        const QStringList& row = rows[hits];
        const QString where = QStringLiteral("%1 spots, row ").arg(spots) + row.join(QLatin1Char(' '));
        QVERIFY2(row.size() == 3 && row[0].toInt() == hits, qPrintable(where));
        const Fraction chance = odds.HitChance[static_cast<std::size_t>(hits)];
        const auto m = oneIn.match(row[1]);
        QVERIFY2(m.hasMatch() && ShowsRounded(m.captured(1), MakeFraction(chance.Den, chance.Num)),
                 qPrintable(where + QStringLiteral(": chance is ") + Show(chance)));
        const std::int32_t pays = PayoutMultiplier(spots, hits);
        QVERIFY2(row[2] == (pays > 0 ? QString::number(pays) : QStringLiteral("--")), qPrintable(where));
      }
    }
  }

  // Rounds drawn by DrawNumbers and PickBonusSpot at clock values spread over the whole day, settled as
  // the round settles them; the mean win per credit must lie within five standard errors of the exact
  // payback, the bonus ball's frequency likewise.
  void measuredPaybackMatchesTheExactOne() {
    constexpr int Rounds = 1'000'000;
    constexpr std::int64_t Day = 86'400'000;
    const int picks[MaxPicks] = {3, 17, 22, 38, 41, 56, 60, 64, 72, 79};  // spot indexes, a spread of the board
    double won[MaxPicks + 1] = {};
    int bonusRounds = 0;
    DayClock clock;
    GameState drawn;
    for (int i = 0; i < Rounds; ++i) {
      clock.Ms = i * Day / Rounds;
      DrawNumbers(drawn, clock);
      bool bonus = false;
      for (const DrawnBall& b : drawn.Balls) bonus = bonus || b.Number == BonusBall;
      bonusRounds += bonus;
      GameState s;
      for (int spots = 1; spots <= MaxPicks; ++spots) {
        s.Spots[static_cast<std::size_t>(picks[spots - 1])] = ssPicked;
        s.Hits = 0;
        for (const DrawnBall& b : drawn.Balls)
          if (b.Number < BonusBall && s.Spots[static_cast<std::size_t>(b.Number)] == ssPicked)
            s.HitList[static_cast<std::size_t>(s.Hits++)] = b.Number;
        if (bonus && PickBonusSpot(s, clock) >= 0) ++s.Hits;
        won[spots] += PayoutMultiplier(spots, s.Hits) * (bonus ? 2 : 1);
      }
    }
    const double p = ToDouble(BonusChance());
    const double bonusShare = static_cast<double>(bonusRounds) / Rounds;
    QVERIFY2(std::abs(bonusShare - p) <= 5 * std::sqrt(p * (1 - p) / Rounds), qPrintable(QString::number(bonusShare)));
    for (int spots = 1; spots <= MaxPicks; ++spots) {
      const SpotOdds odds = OddsFor(spots);
      const double mean = ToDouble(odds.Return);
      const double sigma = std::sqrt(ToDouble(odds.MeanSquare) - mean * mean);
      const double measured = won[spots] / Rounds;
      QVERIFY2(std::abs(measured - mean) <= 5 * sigma / std::sqrt(double{Rounds}),
               qPrintable(QStringLiteral("%1 spots: measured %2, exact %3, sigma %4")
                              .arg(spots)
                              .arg(measured)
                              .arg(mean)
                              .arg(sigma)));
    }
  }
};

QTEST_MAIN(TestOdds)
#include "test_odds.moc"
