// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether two tallies show the same figures in the statistics window.

#include <QTest>

#include "game/record/fairness.h"
#include "game/record/statistics.h"

namespace talvix {

// Every figure the window shows of a tally but the credits' course, beside those of another.
inline void CompareFigures(const Tally& got, const Tally& expected) {
  QVERIFY(got.Totals() == expected.Totals());  // the summary, the hits of each spot count, the numbers
  QCOMPARE(got.Net(), expected.Net());
  QCOMPARE(got.Borrowed(), expected.Borrowed());
  const ReturnFigures r = ReturnOf(got), e = ReturnOf(expected);
  QCOMPARE(r.Staked, e.Staked);
  QCOMPARE(r.Observed, e.Observed);
  QVERIFY(r.Expected == e.Expected);
  QCOMPARE(r.BandLow, e.BandLow);
  QCOMPARE(r.BandHigh, e.BandHigh);
  const DrawTest t = TestDraw(got.Totals().Drawn, got.Totals().Rounds);
  const DrawTest u = TestDraw(expected.Totals().Drawn, expected.Totals().Rounds);
  QCOMPARE(t.Statistic, u.Statistic);
  QCOMPARE(t.PValue, u.PValue);
  QVERIFY(got.Last == expected.Last);
}

}  // namespace talvix
