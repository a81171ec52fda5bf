// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/art/generator/oddspage.h"

#include <QLocale>

#include "game/rules/odds.h"
#include "game/rules/payout.h"

namespace talvix::artgen {

namespace {

// The value stays an exact fraction until this point, so rounding happens once, when the text is
// made.
QString Decimal(const Fraction& f, int decimals) { return QString::fromStdString(ToDecimal(f, decimals)); }

// "1 in X": two decimals while X is small enough for them to matter, whole numbers with separators above.
QString OneIn(const Fraction& chance) {
  // Swapping numerator and denominator keeps the inverse exact: 20/81 becomes 81/20, shown as "1
  // in 4.05". The chance must be above zero, as zero has no inverse.
  const Fraction inverse = MakeFraction(chance.Den, chance.Num);
  // The double only chooses the format; the printed digits come from the fraction.
  if (ToDouble(inverse) < 1000) return QStringLiteral("1 in ") + Decimal(inverse, 2);
  // The text goes back to an integer so that QLocale can group its digits, as in 1,234,567. This
  // relies on zero decimals leaving no point in the text, since toLongLong gives 0 for anything
  // that is not a whole number. The fixed English locale keeps the page the same on every machine.
  return QStringLiteral("1 in ") + QLocale(QLocale::English).toString(Decimal(inverse, 0).toLongLong());
}

// Multiplies by 100 before rounding, so the two decimals belong to the percentage: 1/8 gives
// 12.50%.
QString Percent(const Fraction& f) { return Decimal(f * MakeFraction(100, 1), 2) + QLatin1Char('%'); }

// The text is inserted as it stands, without HTML escaping, so callers must pass none of the
// markup characters.
QString Cell(const QString& text) { return QStringLiteral("<td align=\"right\">") + text + QStringLiteral("</td>"); }

}  // namespace

// Builds the page from top to bottom in one string: introduction, payback table, links to the
// sections, then one section of hits for each number of spots. The figures are computed on each
// call, while the sentences around them are fixed text.
QString OddsPage() {
  const Fraction bonus = BonusChance();
  // The two place markers are filled by a single arg call with both texts. A percent sign followed
  // by a digit anywhere else in this HTML would be taken for a marker too.
  QString page =
      QStringLiteral(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<title>Odds and payback</title>
<style type="text/css">
body { font-family: "Liberation Sans", sans-serif; font-size: 10pt; color: #000000; background-color: #ffffff; }
h1 { font-size: 16pt; color: #b00000; }
h2 { font-size: 12pt; color: #00007a; margin-top: 16px; }
th { background-color: #dde3f5; }
td, th { padding: 3px; }
</style>
</head>
<body>
<p><a href="index.html">Contents</a> | <a href="41004.html">The payoff window</a></p>
<h1>Odds and payback</h1>
<p>Every round draws twenty balls out of 81: the numbers 1 to 80 and the green bonus ball. Every set of
twenty is as likely as any other, so the odds below follow from counting. They were worked out exactly
from the game's own <a href="41004.html#table">payout table</a>, not measured, and rounded only for
this page.</p>
<p>The chance that the bonus ball comes out in a round is %1, about one round in %2. When it
does, one of your picked numbers that was missed becomes a hit, and the prize is doubled.</p>

<h2><a name="payback">What the table gives back</a></h2>
<p>The payback is what the game returns, on average over many rounds, for every 100 credits you bet.
The first column counts the bonus ball as the game plays it; the second shows what the same draws would
pay on your drawn numbers alone, if the bonus ball did nothing.</p>
<table border="1" cellspacing="0" cellpadding="3">
<tr><th>Spots</th><th>Payback</th><th>Without the bonus ball</th></tr>
)")
          .arg(QStringLiteral("%1 in %2").arg(static_cast<long long>(bonus.Num)).arg(static_cast<long long>(bonus.Den)),
               Decimal(MakeFraction(bonus.Den, bonus.Num), 2));
  for (int spots = 1; spots <= MaxPicks; ++spots) {
    const SpotOdds odds = OddsFor(spots);
    // Both returns are shares of the stake, so a return of exactly 1 reads 100.00% and anything
    // above it favours the player.
    page += QStringLiteral("<tr>") + Cell(QString::number(spots)) + Cell(Percent(odds.Return)) +
            Cell(Percent(odds.ReturnWithoutBonus)) + QStringLiteral("</tr>\n");
  }
  // The statements here about three or more spots and about half the bet are not computed, so a
  // change to the payout table or the draw means checking them against the new figures.
  page += QStringLiteral(R"(</table>
<p>So the game is generous: with three or more spots it gives back more than it takes, which a real keno
game never does. With one or two spots it keeps part of every stake. Most of the profit comes from the
bonus ball: without it, the table alone would give back about half of what you bet, or less. A run of
rounds can still lose, of course; the payback is an average over very many of them.</p>

<h2><a name="hits">The chance of each number of hits</a></h2>
<p>For each number of spots, the chance that exactly so many of your numbers are among the drawn balls,
before the bonus ball adds its hit, and what that number of hits pays for every credit you bet.</p>
<p>Spots:)");
  // The targets must match the anchor names written in the section headings below. One arg call
  // replaces both occurrences of the marker.
  for (int spots = 1; spots <= MaxPicks; ++spots) page += QStringLiteral(" <a href=\"#spots%1\">%1</a>").arg(spots);
  page += QStringLiteral("</p>\n");
  for (int spots = 1; spots <= MaxPicks; ++spots) {
    const SpotOdds odds = OddsFor(spots);
    // The first arg fills both %1 markers, in the anchor and in the heading, and the second puts
    // in the singular or plural word.
    page += QStringLiteral("\n<h2><a name=\"spots%1\">%1 %2</a></h2>\n").arg(spots).arg(spots == 1 ? "spot" : "spots");
    page += QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" "
        "cellpadding=\"3\">\n<tr><th>Hits</th><th>Chance</th><th>Pays</th></tr>\n");
    // No hits at all is a result too, so a section has one row more than its spots: three spots
    // give four rows, 0 to 3. HitChance is indexed by the number of hits and needs an entry for
    // each of them.
    for (int hits = 0; hits <= spots; ++hits) {
      const std::int32_t pays = PayoutMultiplier(spots, hits);
      page += QStringLiteral("<tr>") + Cell(QString::number(hits)) +
              Cell(OneIn(odds.HitChance[static_cast<std::size_t>(hits)])) +
              Cell(pays > 0 ? QString::number(pays) : QStringLiteral("--")) + QStringLiteral("</tr>\n");
    }
    page += QStringLiteral("</table>\n");
  }
  page += QStringLiteral("\n<p><a href=\"index.html\">Contents</a></p>\n</body>\n</html>\n");
  return page;
}

}  // namespace talvix::artgen
