// SPDX-License-Identifier: GPL-3.0-or-later
// Whole rounds, picking and betting, played through the rules on a virtual clock.
#include <QTest>
#include <set>

#include "game/rules/draw.h"
#include "game/rules/geometry.h"
#include "game/rules/payout.h"
#include "tests/game/rules/drawfixture.h"
#include "tests/game/rules/virtualwindow.h"

using namespace talvix;

namespace {
// Plays rounds of a number-draw game from start to finish and checks the state they leave and the
// record of what was painted, sounded and shown. One VirtualWindow serves as clock, scheduler,
// window and sound of its game G, so a test sets the time and the state, calls the button handlers
// and then reads the record. The time of day decides the draw, so picks must be laid out for the
// time the clock will give at Start. StartBtnClick returns only when the round is over, so
// whatever must happen in the middle is queued with At beforehand.
const QString NoSpot = QStringLiteral("You must pick at least one spot before starting!");
const QString NoBet = QStringLiteral("You must place a bet before starting!");
const QString TooMany = QStringLiteral("You cannot select more than 10 numbers!");
const QString NoCredits = QStringLiteral("You are out of credits to bet;  why not borrow some!");

// Plays one round at `t` with `hits` picks that its draw brings out and `misses` that it does not, and a
// bet of `bet` already taken from the credits.
void PlayRound(VirtualWindow& w, TimeOfDay t, int hits, int misses, int bet) {
  // The clock must stand at the same `t` that the picks are chosen for; with another time Start
  // would make another draw and the hit and miss counts would no longer hold.
  w.Time = t;
  PickFromDraw(w.G.State, t, hits, misses);
  w.G.State.Bet = bet;
  w.G.StartBtnClick();
}

// Counts green paints in the record, since the stored state of such a spot stays ssPicked. It
// counts paints, not spots: a spot painted green twice would count twice.
int Greens(const VirtualWindow& w) {
  int n = 0;
  for (const auto& p : w.SpotPaints) n += p.Look == ssBonusHit;
  return n;
}

// One round from Start: the picks and the money before it, what it must leave. Fields left out are 0.
struct RoundCase {
  bool Bonus = false;  // whether the draw brings out the bonus ball
  int HitPicks = 0;    // picked spots that the draw brings out
  int MissPicks = 0;   // picked spots that it does not
  int Credits = 0;
  int Bet = 0;
  int LastBet = 0;
  int BorrowDuringRound = 0;  // borrowed 3 s into the round
  QString Notice = {};        // the refusal shown instead of a round; empty when the round plays

  int CreditsAfter = 0;
  int BetAfter = 0;
  int LastBetAfter = 0;
  int HitsAfter = 0;
  int PaySounds = 0;
  int GreenSpots = 0;
};
}  // namespace

Q_DECLARE_METATYPE(RoundCase)

class TestRound : public QObject {
  Q_OBJECT
 private slots:
  void rounds_data() {
    QTest::addColumn<RoundCase>("round");
    QTest::newRow("no spot, bet placed") << RoundCase{
        .Credits = 997, .Bet = 3, .Notice = NoSpot, .CreditsAfter = 997, .BetAfter = 3};
    // With LastBet 0 there is no earlier stake to place again, so Start refuses although there are
    // credits.
    QTest::newRow("no bet, no last stake")
        << RoundCase{.HitPicks = 1, .MissPicks = 1, .Credits = 1000, .Notice = NoBet, .CreditsAfter = 1000};
    // One credit short of the last stake: the round is refused whole, with no smaller stake taken
    // and LastBet kept for another try.
    QTest::newRow("re-stake 5 with 4 credits")
        << RoundCase{.MissPicks = 2, .Credits = 4, .LastBet = 5, .Notice = NoBet, .CreditsAfter = 4, .LastBetAfter = 5};
    // The boundary case: the last stake is exactly what is left. It is taken, the round plays, and
    // two misses leave 0 credits.
    QTest::newRow("re-stake 5 with 5 credits")
        << RoundCase{.MissPicks = 2, .Credits = 5, .LastBet = 5, .CreditsAfter = 0, .LastBetAfter = 5};
    // One hit on five spots pays 0, so the credits stay at 990. The bet had left them before
    // Start; the round only moves it from Bet to LastBet.
    QTest::newRow("losing round") << RoundCase{.HitPicks = 1,
                                               .MissPicks = 4,
                                               .Credits = 990,
                                               .Bet = 10,
                                               .CreditsAfter = 990,
                                               .LastBetAfter = 10,
                                               .HitsAfter = 1};
    // Three hits on four spots pay 3 per credit: 2 * 3 = 6, so 998 becomes 1004, with one pay
    // sound for each credit won.
    QTest::newRow("bet 2, four spots, three hits") << RoundCase{.HitPicks = 3,
                                                                .MissPicks = 1,
                                                                .Credits = 998,
                                                                .Bet = 2,
                                                                .CreditsAfter = 1004,
                                                                .LastBetAfter = 2,
                                                                .HitsAfter = 3,
                                                                .PaySounds = 6};
    // Three of three pays 9, and the bonus ball doubles it: 1 * 9 * 2 = 18, so 999 becomes 1017.
    // No unhit pick is left to turn green, hence GreenSpots stays 0 and the hits stay 3.
    QTest::newRow("bonus, all three picks hit") << RoundCase{.Bonus = true,
                                                             .HitPicks = 3,
                                                             .Credits = 999,
                                                             .Bet = 1,
                                                             .CreditsAfter = 1017,
                                                             .LastBetAfter = 1,
                                                             .HitsAfter = 3,
                                                             .PaySounds = 18};
    // The bonus ball turns one of the two missed picks into a hit, so Hits is 1 and one spot is
    // painted green. One hit on two spots still pays 0, doubled or not.
    QTest::newRow("bonus, two picks, none hit") << RoundCase{.Bonus = true,
                                                             .MissPicks = 2,
                                                             .Credits = 999,
                                                             .Bet = 1,
                                                             .CreditsAfter = 999,
                                                             .LastBetAfter = 1,
                                                             .HitsAfter = 1,
                                                             .GreenSpots = 1};
    // The loan must survive the payout: 998 + 100 + 6 = 1104. A round that wrote back credits
    // remembered from its start would lose the 100.
    QTest::newRow("borrowing during a round") << RoundCase{.HitPicks = 3,
                                                           .MissPicks = 1,
                                                           .Credits = 998,
                                                           .Bet = 2,
                                                           .BorrowDuringRound = 100,
                                                           .CreditsAfter = 1104,
                                                           .LastBetAfter = 2,
                                                           .HitsAfter = 3,
                                                           .PaySounds = 6};
  }
  void rounds() {
    QFETCH(RoundCase, round);

    VirtualWindow w;
    w.Time = round.Bonus ? BonusTime : NoBonusTime();
    // Guards the fixture: if the chosen time gave the wrong kind of draw, the row would fail here
    // and not in a misleading later check.
    QCOMPARE(HasBonus(DrawAt(w.Time)), round.Bonus);
    GameState& s = w.G.State;
    PickFromDraw(s, w.Time, round.HitPicks, round.MissPicks);
    s.Credits = round.Credits;
    s.Bet = round.Bet;
    s.LastBet = round.LastBet;
    // Queued before Start because that call does not return until the round is over. The last ball
    // lands 5150 ms after the first starts to fall, so 3000 ms is in the middle of the draw and
    // ahead of any payout.
    if (round.BorrowDuringRound) w.At(w.Now + 3000, [&] { w.G.BorrowCredits(round.BorrowDuringRound); });

    w.G.StartBtnClick();

    QCOMPARE(w.Notices, round.Notice.isEmpty() ? QStringList() : QStringList{round.Notice});
    QCOMPARE(s.Credits, round.CreditsAfter);
    QCOMPARE(s.Bet, round.BetAfter);
    QCOMPARE(s.LastBet, round.LastBetAfter);
    QVERIFY(!s.RoundRunning);
    QCOMPARE(int(w.FallStarts.size()), round.Notice.isEmpty() ? 20 : 0);
    // The checks below need the paints of a played round: last() must not be called on an empty
    // list.
    if (!round.Notice.isEmpty()) return;
    QCOMPARE(s.Hits, round.HitsAfter);
    QCOMPARE(w.CountSounds(sePay), round.PaySounds);
    QCOMPARE(Greens(w), round.GreenSpots);
    QCOMPARE(w.CountSounds(seBall), 20);
    QCOMPARE(w.CountSounds(seBonus), round.Bonus ? 1 : 0);
    // A new game already owes its 1000 starting credits. Winnings must not change this figure,
    // only a loan does.
    QCOMPARE(s.Borrowed, 1000 + round.BorrowDuringRound);
    // The payout sounds once per credit, so the number of pay sounds is also the amount the
    // winnings counter must end on, after six leading spaces.
    QCOMPARE(w.Counters[ckWinnings].last(), QStringLiteral("      %1").arg(w.CountSounds(sePay)));
    QCOMPARE(w.Counters[ckHits].last(), QString::number(s.Hits));
    QCOMPARE(CountPicks(s), round.HitPicks + round.MissPicks);  // picks survive the round
    for (const DrawnBall& b : s.Balls) QVERIFY(b.Shown);
    QVERIFY(w.G.Timer1->Running());   // the hits go on flashing
    QVERIFY(!w.G.Timer3->Running());  // the spin lasts only while the bonus is given
  }

  void restakeRedrawsBetThenCredits() {
    VirtualWindow w;
    w.Time = NoBonusTime();
    PickFromDraw(w.G.State, w.Time, 0, 1);
    w.G.State.Credits = 7;
    w.G.State.LastBet = 5;
    w.G.StartBtnClick();
    // The first text of each counter is taken because a round may redraw it later. Of 7 credits
    // the last stake of 5 is taken, which leaves 2.
    QCOMPARE(w.Counters[ckBet].first(), QStringLiteral(" 5"));
    QCOMPARE(w.Counters[ckCredits].first(), QStringLiteral("2  "));
    QCOMPARE(w.Counters[ckWinnings], (QStringList{"      0", "      0"}));
    QVERIFY(w.Sounds.front().Effect == seBall);  // the re-stake itself is silent
  }

  void scoringMarksDrawnSpotsAndListsHits() {
    VirtualWindow w;
    w.Time = BonusTime;  // 40 22 29 2 57 37 9 41 66 7 14 79 75 bonus 76 13 51 15 50 72
    GameState& s = w.G.State;
    // 22 and 9 are in the draw and 80 is not, so 80 is the one unhit pick and the choice of the
    // bonus spot is forced.
    for (int n : {22, 9, 80}) s.Spots[n - 1] = ssPicked;
    // 6 is not in this draw, so a mark left on index 5 after the round could only be the old one.
    s.Spots[5] = ssDrawn;  // a mark of the last round, cleared at Start
    s.Bet = 1;
    s.Credits = 999;
    w.G.StartBtnClick();
    // Hits are listed as zero-based indices in the order the balls came out: 22 is the second
    // ball, 9 the seventh.
    QCOMPARE(s.HitList[0], 21);
    QCOMPARE(s.HitList[1], 8);
    QVERIFY(s.HitList[2] == 79);  // the bonus spot comes last
    QCOMPARE(s.Hits, 3);
    // Only the last two digits hold the slot. Slot 13, counted from 0, is the fourteenth ball,
    // where the draw above has the bonus.
    QCOMPARE(s.BonusSlot % 100, 13);
    QCOMPARE(s.Spots[5], ssOpen);
    int drawn = 0;
    for (SpotState spot : s.Spots) drawn += spot == ssDrawn;
    QCOMPARE(drawn, 17);              // 19 numbers drawn, 2 of them picked
    QCOMPARE(s.Spots[79], ssPicked);  // green only as a look
    // The spot given by the bonus counts as a hit for the payout too: three of three pays 9,
    // doubled to 18 for the one credit bet.
    QCOMPARE(s.Credits, 999 + PayoutMultiplier(3, 3) * 2);
  }

  void fallPacing() {
    VirtualWindow w;
    PlayRound(w, NoBonusTime(), 0, 1, 1);

    std::vector<int> ball0, ball19;
    for (const auto& step : w.FallSteps) {
      // Steps carry no ball number, so they are told apart by time: whatever is painted before the
      // second fall starts belongs to ball 0, and whatever comes from the twentieth start on
      // belongs to ball 19.
      if (step.At < w.FallStarts[1]) {
        QCOMPARE(step.X, 560);
        ball0.push_back(step.Top);
      }
      if (step.At >= w.FallStarts[19]) {
        QCOMPARE(step.X, 592);
        ball19.push_back(step.Top);
      }
    }
    // A ball moves 31 pixels a step and is stopped at its resting height: after 279 the next step
    // would be 310, so it is cut to 294. Ball 19 rests near the top, so its second step is cut
    // from 31 to 6.
    QCOMPARE(ball0, (std::vector<int>{0, 31, 62, 93, 124, 155, 186, 217, 248, 279, 294}));
    QCOMPARE(ball19, (std::vector<int>{0, 6}));
    // Two columns of ten balls resting 32 pixels apart, from 294 up to 6, need 11, 10 and so on
    // down to 2 steps. That is 65 steps a column and 130 for the draw.
    QCOMPARE(int(w.FallSteps.size()), 130);
    // At least 25 ms, not exactly: where one ball follows another, the pause between the two is
    // added to the step.
    for (std::size_t i = 1; i < w.FallSteps.size(); ++i)
      if (w.FallSteps[i].At < w.FallStarts.back() || i + 1 == w.FallSteps.size())
        QVERIFY(w.FallSteps[i].At - w.FallSteps[i - 1].At >= 25);

    // Ball i lands after its steps of 25 ms; the next one starts (i + 1) hundredths of a second later.
    const std::vector<std::int64_t> landed = w.SoundTimes(seBall);
    for (int i = 0; i < 19; ++i) QCOMPARE(w.FallStarts[i + 1] - landed[i], std::int64_t{10 * (i + 1)});
    QCOMPARE(landed[0] - w.FallStarts[0], std::int64_t{11 * 25});
    // 130 steps of 25 ms make 3250 ms, and the 19 pauses of 10, 20 up to 190 ms add 1900, so the
    // last ball lands after 5150 ms.
    QCOMPARE(landed[19] - w.FallStarts[0], std::int64_t{130 * 25 + 1900});
  }

  void countUpPacing() {
    VirtualWindow w;
    w.Time = NoBonusTime();
    PickFromDraw(w.G.State, w.Time, 3, 1);  // four spots, three hits: 3 per credit
    w.G.State.Bet = 10;
    w.G.State.Credits = 990;
    w.G.StartBtnClick();
    // The pause after a ball grows by 10 ms with each one, so the twentieth is followed by 200 ms
    // before the payout part begins.
    const std::int64_t drawEnd = w.SoundTimes(seBall).back() + 200;
    const std::vector<std::int64_t> pays = w.SoundTimes(sePay);
    QCOMPARE(int(pays.size()), 30);
    std::vector<std::int64_t> gaps{pays[0] - drawEnd};
    for (std::size_t i = 1; i < pays.size(); ++i) gaps.push_back(pays[i] - pays[i - 1]);
    // The first credit comes after a wait of 500 ms plus 10 ms. Four gaps of 50, twenty of 100 and
    // five of 200 follow, which makes 1 + 4 + 20 + 5 = 30 credits for a bet of 10 at 3 each.
    std::vector<std::int64_t> expected{510, 50, 50, 50, 50};
    expected.insert(expected.end(), 20, 100);
    expected.insert(expected.end(), 5, 200);
    QCOMPARE(gaps, expected);
    // Without the 500 ms wait the count-up takes 10 + 4 * 50 + 20 * 100 + 5 * 200 = 3210 ms.
    QCOMPARE(pays.back() - (drawEnd + 500), std::int64_t{3210});
    QCOMPARE(w.Counters[ckCredits].last(), QStringLiteral("1020   "));
  }

  void bonusSpin() {
    VirtualWindow w;
    PlayRound(w, BonusTime, 1, 0, 1);
    QVERIFY(!w.BonusFrames.empty());
    std::vector<int> frames;
    for (auto [slot, frame] : w.BonusFrames) {
      QCOMPARE(slot, 13);
      frames.push_back(frame);
    }
    // 2 s of quarter turns every 100 ms, then the ball at rest.
    std::vector<int> expected;
    for (int tick = 1; tick <= 20; ++tick) expected.push_back(tick % 4);
    // Tick 20 already shows frame 0, so the ball at rest adds a second 0 in a row and the list has
    // 21 frames.
    expected.push_back(0);
    QCOMPARE(frames, expected);
    QCOMPARE(w.SoundTimes(seBonus).size(), std::size_t{1});
  }

  void timer3WithoutBonusStopsItself() {
    VirtualWindow w;
    w.G.Timer3->SetRunning(true);
    // The handler is called directly on a new game, where no bonus was drawn. It must switch its
    // own timer off and paint nothing.
    w.G.Timer3Timer();
    QVERIFY(!w.G.Timer3->Running());
    QVERIFY(w.BonusFrames.empty());
  }

  void hitsFlashAfterTheRound() {
    VirtualWindow w;
    PlayRound(w, NoBonusTime(), 3, 2, 1);
    // The range ends at 3 because this round has three hits; entries past the number of hits are
    // not hits of the round.
    std::set<int> hits(w.G.State.HitList.begin(), w.G.State.HitList.begin() + 3);
    // Drops the paints of the round itself, so that only those of the flashing are counted below.
    w.SpotPaints.clear();
    w.Idle(400);
    QCOMPARE(int(w.SpotPaints.size()), 6);  // two ticks, the three hits each
    // Paints 0 to 2 belong to the first tick and 3 to 5 to the second. Within a tick the hits
    // share one look, and the two ticks must differ, or nothing would flash.
    for (std::size_t i = 0; i < 6; ++i) {
      QVERIFY(hits.count(w.SpotPaints[i].Index));
      QCOMPARE(w.SpotPaints[i].Look, w.SpotPaints[i < 3 ? 0 : 3].Look);
    }
    QVERIFY(w.SpotPaints[0].Look != w.SpotPaints[3].Look);
    // Flashing changes only what is painted. The stored state stays ssPicked, so the picks are
    // still there for the next round.
    for (int i : hits) QCOMPARE(w.G.State.Spots[i], ssPicked);
  }

  void commandsDuringARoundDoNothing() {
    VirtualWindow w;
    w.Time = NoBonusTime();
    GameState& s = w.G.State;
    // Three misses win nothing, so a change in credits, bet or picks could only come from a
    // command that got through.
    PickFromDraw(s, w.Time, 0, 3);
    s.Bet = 4;
    s.Credits = 996;
    // One second after the start is well inside the draw, which takes over five seconds. The
    // commands are queued first, as the Start below runs the round to its end.
    const std::int64_t t = w.Now + 1000;
    w.At(t, [&] { w.G.StartBtnClick(); });
    for (int i = 0; i < 5; ++i) w.At(t + i, [&] { w.G.FormKeyDown(66); });  // B held down
    w.At(t + 10, [&] { w.G.BetMaxClick(); });
    w.At(t + 20, [&] { w.G.ClearBtnClick(); });
    w.At(t + 30, [&] { w.G.NewGame1Click(); });
    w.At(t + 40, [&] { w.G.FormMouseDown(SpotCell(70).left(), SpotCell(70).top()); });
    w.G.StartBtnClick();
    QVERIFY(!w.MessagesPending());
    QVERIFY(w.Notices.isEmpty());
    QCOMPARE(w.CountSounds(seBet), 0);
    // New Game repaints the whole window, so a count of 0 shows that it was ignored as well.
    QCOMPARE(w.FullRepaints, 0);
    QCOMPARE(s.LastBet, 4);
    QCOMPARE(s.Credits, 996);
    QCOMPARE(CountPicks(s), 3);
    // A second Start that got through would bring the falls to 40.
    QCOMPARE(int(w.FallStarts.size()), 20);
  }

  void spotClicks_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("spot");
    // (58, 82) is the last pixel of spot 1 in both directions. The next two rows step one pixel
    // past it, to x 59 and y 83, and must hit nothing.
    QTest::newRow("far corner of spot 1") << 58 << 82 << 0;
    QTest::newRow("gap right of spot 1") << 59 << 50 << -1;
    QTest::newRow("gap below spot 1") << 10 << 83 << -1;
    QTest::newRow("spot 80") << 496 << 316 << 79;
    QTest::newRow("ball strip") << 570 << 330 << -1;
  }
  void spotClicks() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, spot);
    VirtualWindow w;
    w.G.FormMouseDown(x, y);
    QCOMPARE(CountPicks(w.G.State), spot >= 0 ? 1 : 0);
    if (spot >= 0) QCOMPARE(w.G.State.Spots[spot], ssPicked);
    // A click beside the spots is silent, yet both counters are redrawn once, with the values
    // unchanged.
    QCOMPARE(w.CountSounds(sePick), spot >= 0 ? 1 : 0);
    // The counters are redrawn whether a spot was hit or not: hits, then spots.
    QCOMPARE(w.Counters[ckHits], QStringList{"0"});
    QCOMPARE(w.Counters[ckSpots], QStringList{spot >= 0 ? "  1" : "  0"});
  }

  void eleventhPickIsRefused() {
    VirtualWindow w;
    for (int i = 0; i < 10; ++i) w.G.FormMouseDown(SpotCell(i).left(), SpotCell(i).top());
    w.G.FormMouseDown(SpotCell(40).left(), SpotCell(40).top());
    QCOMPARE(w.Notices, QStringList{TooMany});
    QCOMPARE(w.G.State.Spots[40], ssOpen);
    // The refused click makes no pick sound and leaves the spot open, so ten sounds stand for
    // eleven clicks.
    QCOMPARE(w.CountSounds(sePick), 10);
    QCOMPARE(w.Counters[ckSpots].last(), QStringLiteral("  10"));
    w.G.FormMouseDown(SpotCell(3).left(), SpotCell(3).top());  // unpick one, then the other goes in
    w.G.FormMouseDown(SpotCell(40).left(), SpotCell(40).top());
    QCOMPARE(w.G.State.Spots[3], ssOpen);
    QCOMPARE(w.G.State.Spots[40], ssPicked);
  }

  void firstClickAfterARoundClearsItsMarks() {
    VirtualWindow w;
    PlayRound(w, NoBonusTime(), 2, 3, 1);
    GameState& s = w.G.State;
    int red = -1;
    // Finds the first spot that was drawn but not picked. One exists for sure: only 2 of the 20
    // drawn numbers are picks here.
    for (int i = 0; i < SpotCount && red < 0; ++i)
      if (s.Spots[i] == ssDrawn) red = i;
    w.SpotPaints.clear();
    // One click does two things: it first clears the marks of the round, then picks the spot. The
    // spot was red, so it must end as a pick and not merely as open.
    w.G.FormMouseDown(SpotCell(red).left(), SpotCell(red).top());
    QVERIFY(!w.G.Timer1->Running());
    for (SpotState spot : s.Spots) QVERIFY(spot != ssDrawn);
    QCOMPARE(s.Spots[red], ssPicked);
    QCOMPARE(s.Hits, 0);
    // 80 spots plus the clicked one make 81 paints.
    QCOMPARE(int(w.SpotPaints.size()), 81);  // the whole board from its stored states, then the pick
    QCOMPARE(w.Counters[ckHits].last(), QStringLiteral("0"));
  }

  // While a round's marks show, each spot reads as the board paints it: red drawn, hits, and the one the
  // bonus ball turned green; the first click after the round clears every mark.
  void roundMarks() {
    VirtualWindow w;
    PlayRound(w, BonusTime, 2, 3, 1);
    const GameState& s = w.G.State;
    QVERIFY(s.BonusDrawn);
    // The spot that the bonus ball turned into a hit, read before the click below clears the
    // marks.
    const int bonus = w.G.BonusHitSpot();
    QVERIFY(bonus >= 0);
    QCOMPARE(Greens(w), 1);
    QVERIFY(std::any_of(w.SpotPaints.begin(), w.SpotPaints.end(),
                        [bonus](const auto& p) { return p.Index == bonus && p.Look == ssBonusHit; }));
    int hits = 0;
    for (int i = 0; i < SpotCount; ++i) {
      const SpotMark mark = w.G.RoundMark(i);
      // The whole list is searched and not just the first Hits entries, so an unused entry must
      // not hold the index of a spot.
      const bool listed = std::find(s.HitList.begin(), s.HitList.end(), i) != s.HitList.end();
      hits += mark == smHit || mark == smBonusHit;
      QCOMPARE(mark, s.Spots[i] == ssDrawn ? smDrawn : !listed ? smNone : i == bonus ? smBonusHit : smHit);
    }
    // Two picks hit by the draw and the one given by the bonus ball.
    QCOMPARE(hits, 3);
    // The green spot is still stored as a pick, so toggling it takes the pick away; the same call
    // clears the marks of the whole board.
    w.G.ToggleSpot(bonus);
    QCOMPARE(s.Spots[bonus], ssOpen);
    for (int i = 0; i < SpotCount; ++i) QCOMPARE(w.G.RoundMark(i), smNone);
  }

  // A spot toggled by its index is a click on it: the same pick, sound and counters; −1 is a click beside
  // every spot.
  void toggleByIndexIsAClick() {
    VirtualWindow w;
    w.G.ToggleSpot(79);
    w.G.ToggleSpot(-1);
    QCOMPARE(w.G.State.Spots[79], ssPicked);
    QCOMPARE(CountPicks(w.G.State), 1);
    QCOMPARE(w.CountSounds(sePick), 1);
    // Two equal entries, because the toggle of -1 redraws the counter without changing the number
    // of picks.
    QCOMPARE(w.Counters[ckSpots], (QStringList{"  1", "  1"}));
    w.G.ToggleSpot(79);
    QCOMPARE(w.G.State.Spots[79], ssOpen);
  }

  void clearAll() {
    VirtualWindow w;
    GameState& s = w.G.State;
    s.Spots[4] = ssPicked;
    s.Spots[9] = ssDrawn;
    s.Hits = 2;
    // Clearing the board must also stop the flashing, or the timer would go on painting hits that
    // are no longer there.
    w.G.Timer1->SetRunning(true);
    w.G.ClearBtnClick();
    QVERIFY(!w.G.Timer1->Running());
    QCOMPARE(CountPicks(s), 0);
    QCOMPARE(s.Spots[9], ssOpen);
    QCOMPARE(int(w.SpotPaints.size()), 2);  // only the spots that were not open
    QCOMPARE(w.Counters[ckSpots], QStringList{"  0"});
    QCOMPARE(w.Counters[ckHits], QStringList{"0"});
    QVERIFY(w.Sounds.empty());
  }

  void bet1() {
    VirtualWindow w;
    w.Time = NoBonusTime();
    GameState& s = w.G.State;
    PickFromDraw(s, w.Time, 0, 1);
    for (int i = 0; i < 9; ++i) w.G.Bet1Click();
    QCOMPARE(s.Bet, 9);
    QCOMPARE(s.Credits, 991);
    QCOMPARE(w.Counters[ckBet].last(), QStringLiteral(" 9"));
    QCOMPARE(w.Counters[ckCredits].last(), QStringLiteral("991  "));
    QVERIFY(w.FallStarts.empty());
    w.G.Bet1Click();  // the tenth credit starts the round
    QCOMPARE(int(w.FallStarts.size()), 20);
    QCOMPARE(s.LastBet, 10);
    // The single pick is a miss, so the round pays nothing and only the ten credits bet are gone
    // from 1000.
    QCOMPARE(s.Credits, 990);
    QCOMPARE(w.CountSounds(seBet), 10);
  }

  void bet1ReachingTenWithoutSpots() {
    VirtualWindow w;
    GameState& s = w.G.State;
    for (int i = 0; i < 10; ++i) w.G.Bet1Click();
    // Reaching ten tries to start the round, which is refused for lack of spots. The bet stays
    // placed and is not given back to the credits.
    QCOMPARE(w.Notices, QStringList{NoSpot});
    QCOMPARE(s.Bet, 10);
    QCOMPARE(s.Credits, 990);
    w.G.Bet1Click();
    QCOMPARE(s.Bet, 11);
    QCOMPARE(w.Notices.size(), 1);  // 11 does not start
    w.G.BetMaxClick();
    QCOMPARE(s.Bet, 11);  // nothing added, Start tried at once
    QCOMPARE(w.Notices, (QStringList{NoSpot, NoSpot}));
  }

  void betsWithoutCredits() {
    VirtualWindow w;
    GameState& s = w.G.State;
    s.Credits = 0;
    w.G.Bet1Click();
    QCOMPARE(w.Notices, QStringList{NoCredits});
    QVERIFY(w.Sounds.empty());
    QVERIFY(w.Counters.empty());
    w.G.BetMaxClick();
    QCOMPARE(w.Notices, (QStringList{NoCredits, NoCredits}));
    s.Bet = 10;  // a start that was refused: Bet 1 still tries again
    // Two notices from one click: first that there are no credits to add, then the refusal of the
    // start that a bet of exactly 10 still sets off.
    w.G.Bet1Click();
    QCOMPARE(w.Notices, (QStringList{NoCredits, NoCredits, NoCredits, NoSpot}));
  }

  void betMaxSteps_data() {
    QTest::addColumn<int>("credits");
    QTest::addColumn<int>("bet");
    QTest::addColumn<int>("steps");
    // Bet Max adds single credits until the bet is 10 or the credits run out: 4 credits allow 4
    // steps, while a bet of 3 needs 7 more.
    QTest::newRow("4 credits, no bet") << 4 << 0 << 4;
    QTest::newRow("100 credits, bet of 3") << 100 << 3 << 7;
  }
  void betMaxSteps() {
    QFETCH(int, credits);
    QFETCH(int, bet);
    QFETCH(int, steps);
    VirtualWindow w;
    w.Time = NoBonusTime();
    GameState& s = w.G.State;
    PickFromDraw(s, w.Time, 0, 1);
    s.Credits = credits;
    s.Bet = bet;
    w.G.BetMaxClick();
    const std::vector<std::int64_t> bets = w.SoundTimes(seBet);
    QCOMPARE(int(bets.size()), steps);
    for (std::size_t i = 1; i < bets.size(); ++i) QCOMPARE(bets[i] - bets[i - 1], std::int64_t{100});
    // The round starts one more step of 100 ms after the last credit is placed.
    QCOMPARE(w.FallStarts.front() - bets.back(), std::int64_t{100});
    QCOMPARE(s.LastBet, bet + steps);
    QCOMPARE(s.Credits, credits - steps);
  }

  void betAfterARoundClearsItsMarks() {
    VirtualWindow w;
    PlayRound(w, NoBonusTime(), 3, 1, 1);
    GameState& s = w.G.State;
    // Leaves only the texts painted by the bet below.
    w.Counters.clear();
    w.G.Bet1Click();
    QVERIFY(!w.G.Timer1->Running());
    for (SpotState spot : s.Spots) QVERIFY(spot != ssDrawn);
    QCOMPARE(s.Hits, 0);
    QCOMPARE(w.Counters[ckWinnings], QStringList{"0"});
    QCOMPARE(w.Counters[ckHits], QStringList{"0"});
    // The marks go but the picks stay: three hits and one miss are still four spots.
    QCOMPARE(w.Counters[ckSpots], QStringList{"  4"});
    QCOMPARE(s.Bet, 1);
  }

  void newGame() {
    VirtualWindow w;
    GameState& s = w.G.State;
    // Brings credits and loan to 2000, so that the reset of both to 1000 can be seen.
    w.G.BorrowCredits(1000);
    for (int i = 0; i < 3; ++i) w.G.Bet1Click();
    s.Spots[7] = ssPicked;
    s.Spots[8] = ssDrawn;
    w.G.Timer1->SetRunning(true);
    w.G.NewGame1Click();
    QCOMPARE(s.Credits, 1000);
    QCOMPARE(s.Borrowed, 1000);
    QCOMPARE(s.Bet, 3);  // the placed bet stays placed
    QCOMPARE(CountPicks(s), 0);
    QCOMPARE(s.Spots[8], ssOpen);
    QVERIFY(!w.G.Timer1->Running());
    QCOMPARE(w.FullRepaints, 1);
  }

  void borrowing() {
    VirtualWindow w;
    w.G.BorrowCredits(100);
    QCOMPARE(w.G.State.Credits, 1100);
    QCOMPARE(w.G.State.Borrowed, 1100);
    QCOMPARE(w.Counters[ckCredits], QStringList{"1100    "});
    w.G.State.Credits = 2147483000;
    // Only 647 of the 1000 credits fit below the limit.
    w.G.BorrowCredits(1000);  // stops at the 32-bit limit instead of wrapping
    QCOMPARE(w.G.State.Credits, 2147483647);
    w.G.State.Credits = -500;  // a balance a settings file may hold: borrowing leaves the net alone
    w.G.State.Borrowed = 700;
    // The net is -500 - 700 = -1200 before the loan and -400 - 800 = -1200 after it.
    w.G.BorrowCredits(100);
    QCOMPARE(w.G.State.Credits, -400);
    QCOMPARE(w.G.State.Borrowed, 800);
  }

  void winningsReport_data() {
    QTest::addColumn<int>("credits");
    QTest::addColumn<int>("borrowed");
    QTest::addColumn<QString>("first");
    // The net is credits minus borrowed. 0 counts as won, and just 1 and -1 take the singular.
    QTest::newRow("net 0") << 1000 << 1000 << "You have won 0 credits.";
    QTest::newRow("net 1") << 1001 << 1000 << "You have won 1 credit.";
    QTest::newRow("net -1") << 999 << 1000 << "You have lost 1 credit.";
    QTest::newRow("net 2") << 1002 << 1000 << "You have won 2 credits.";
    QTest::newRow("net -360") << 640 << 1000 << "You have lost 360 credits.";
  }
  void winningsReport() {
    QFETCH(int, credits);
    QFETCH(int, borrowed);
    QFETCH(QString, first);
    VirtualWindow w;
    w.G.State.Credits = credits;
    w.G.State.Borrowed = borrowed;
    // The arg calls bind to the literal alone, before `first` is put in front of it.
    QCOMPARE(w.G.WinningsReport(), first + QStringLiteral("\r\n\r\nCredits: %1    Borrowed: %2\r\n\r\n"
                                                          "Note:  Starting credits are considered borrowed.")
                                               .arg(credits)
                                               .arg(borrowed));
  }

  void soundSwitchSilencesEveryEffect() {
    VirtualWindow w;
    w.Time = BonusTime;
    GameState& s = w.G.State;
    s.SoundOn = false;
    PickFromDraw(s, w.Time, 3, 0);
    // Spot 71 is not in this draw and joins three hits, so the bonus ball makes it four of four:
    // 10 * 25 * 2 = 500 credits won. Bet Max then starts the round, so clicks, bets, balls, bonus
    // and payout all pass through the sound switch.
    w.G.FormMouseDown(SpotCell(70).left(), SpotCell(70).top());
    w.G.BetMaxClick();
    QVERIFY(s.LastBet == 10 && s.Credits > 990);  // a round with a win was played
    QVERIFY(w.Sounds.empty());
  }
};

QTEST_APPLESS_MAIN(TestRound)
#include "test_round.moc"
