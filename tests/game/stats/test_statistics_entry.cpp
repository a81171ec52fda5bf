// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window's ways in, on a real round log that the game's rules fill on a virtual clock: the
// window opened beside the game follows each round, and every receipt of a played round is verified.
#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "game/windows/statisticsentry.h"
#include "tests/game/rules/virtualwindow.h"
#include "tests/game/stats/samefigures.h"

using namespace talvix;

namespace {

// Plays `rounds` rounds of six spots at one credit, the clock a few seconds further on each time.
void Play(VirtualWindow& w, int rounds, int& second) {
  for (int n = 0; n < rounds; ++n) {
    // Each round comes 17 seconds after the last, and the caller keeps `second`, so the clock
    // still moves forward across several calls. The first round is played at 20:00:17, the fourth
    // at second 68, which is 20:01:08.
    second += 17;
    w.Time = {20, second / 60 % 60, second % 60, (second * 37) % 1000, 2026, 12, 24};
    // The stake is taken here, before the button is pressed, so an empty purse borrows first and
    // the credits do not drop below zero.
    if (w.G.State.Credits < 1) w.G.BorrowCredits(1000);
    w.G.State.Bet = 1;
    --w.G.State.Credits;
    w.G.StartBtnClick();
  }
}

QStringList Column(const QTableWidget* t, int column) {
  QStringList texts;
  for (int r = 0; r < t->rowCount(); ++r) texts << t->item(r, column)->text();
  return texts;
}

}  // namespace

class TestStatisticsEntry : public QObject {
  Q_OBJECT
 private slots:
  void besideTheGameFollowingItsRounds();
  void onItsOwn();
  void opensOnTheFiguresOfEveryRound();
};

void TestStatisticsEntry::besideTheGameFollowingItsRounds() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("rounds.sqlite"));
  RoundLog log(path);
  QWidget game;
  StatisticsFollower follower(log, &game);
  VirtualWindow w;
  w.G.Recorder = &follower;
  w.G.State.SoundOn = false;
  for (const int spot : {3, 17, 33, 48, 61, 77}) w.G.State.Spot(spot - 1) = ssPicked;
  int second = 0;
  Play(w, 4, second);
  const QDateTime sessionStart(QDate(2026, 12, 24), QTime(20, 1, 0), Qt::UTC);  // after the first three rounds
  TStatistics* window = OpenStatistics(&game, sessionStart, path);
  QCOMPARE(window->parentWidget(), &game);
  QCOMPARE(window->Figures(TStatistics::scAllTime).Totals().Rounds, 4);
  // The rounds at 20:00:17, 20:00:34 and 20:00:51 fall before the session, the one at 20:01:08 in
  // it.
  QCOMPARE(window->Figures(TStatistics::scSession).Totals().Rounds, 1);

  // The test tells the open window nothing: the follower, as the game's recorder, has to bring it
  // up to date. 4 + 9 rounds make 13 of all time, 1 + 9 make 10 of the session.
  Play(w, 9, second);
  QCOMPARE(window->Figures(TStatistics::scAllTime).Totals(), *log.Totals());
  QCOMPARE(window->Figures(TStatistics::scSession).Totals().Rounds, 10);
  const auto* last = window->findChild<QTableWidget*>(QStringLiteral("LastTable"));
  QCOMPARE(Column(last, 0).first(), QStringLiteral("13"));
  // Comparing whole lists also fixes the number of rows at ten.
  QCOMPARE(Column(last, 1), QStringList(10, QStringLiteral("verified")));

  QCOMPARE(OpenStatistics(&game, sessionStart, path), window);
  QPointer<TStatistics> closed = window;
  window->close();
  // The window is deleted some time after it closes, so the check lets the event loop run until
  // the pointer is cleared.
  QTRY_VERIFY(closed.isNull());
  Play(w, 1, second);  // with no window open, the round is only logged
  QCOMPARE(log.Totals()->Rounds, 14);
}

void TestStatisticsEntry::onItsOwn() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("rounds.sqlite"));
  // Starts at -1, so that a window that was never found cannot pass for an empty log with its 0
  // rounds.
  int rounds = -1;
  // Read once it is shown, then closed, which ends the loop.
  QTimer::singleShot(0, [&] {
    // RunStatistics returns only when its window is gone and hands out no pointer to it, so the
    // window is looked for among the top-level ones.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<TStatistics*>(top)) {
        rounds = static_cast<int>(window->Figures(TStatistics::scAllTime).Totals().Rounds);
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("ScopeBox"))->currentIndex(),
                 int{TStatistics::scAllTime});
        window->close();
      }
  });
  QCOMPARE(RunStatistics(path), 0);
  QCOMPARE(rounds, 0);
}

void TestStatisticsEntry::opensOnTheFiguresOfEveryRound() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("rounds.sqlite"));
  RoundLog log(path);
  VirtualWindow w;
  w.G.Recorder = &log;
  w.G.State.SoundOn = false;
  for (const int spot : {5, 12, 40, 66}) w.G.State.Spot(spot - 1) = ssPicked;
  int second = 0;
  Play(w, 30, second);
  // The session starts at second 300 of the clock. Round 17, at second 289, is the last before it
  // and round 18, at second 306, the first in it, which leaves 13 of the 30 rounds for the
  // session.
  const QDateTime sessionStart(QDate(2026, 12, 24), QTime(20, 5, 0), Qt::UTC);
  Tally all;
  std::optional<RoundRecord> before;
  std::vector<RoundRecord> session;
  log.ForEachRound([&](const RoundRecord& r) {
    all.Add(r);
    if (r.PlayedAt >= sessionStart)
      session.push_back(r);
    else
      before = r;
    return true;
  });
  QVERIFY(before && !session.empty());
  // The session's tally starts from the round before the session, without counting that round.
  Tally since(before);
  for (const RoundRecord& r : session) since.Add(r);

  QWidget game;
  TStatistics* window = OpenStatistics(&game, sessionStart, path);
  CompareFigures(window->Figures(TStatistics::scAllTime), all);
  QVERIFY(window->Figures(TStatistics::scAllTime).Credits == all.Credits);
  CompareFigures(window->Figures(TStatistics::scSession), since);
  QVERIFY(window->Figures(TStatistics::scSession).Credits == since.Credits);
  window->close();
}

// The test class is declared in this source file, so its generated meta-object code has to be
// included after it; a header's would be compiled by itself.
QTEST_MAIN(TestStatisticsEntry)
#include "test_statistics_entry.moc"
