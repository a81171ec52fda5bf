// SPDX-License-Identifier: GPL-3.0-or-later
// The extras that work through the rules, on the virtual clock: the draw speed, steady hits, Quick Pick
// and Play Rounds.
#include <QTest>
#include <set>

#include "game/extras/extrasconfig.h"
#include "game/extras/playrounds.h"
#include "game/extras/quickpick.h"
#include "game/rules/countertext.h"
#include "game/rules/draw.h"
#include "game/rules/payout.h"
#include "tests/game/rules/drawfixture.h"
#include "tests/game/rules/virtualwindow.h"

using namespace talvix;

// Plays rounds on a VirtualWindow, whose clock moves without real waiting and which records
// sounds, ball steps and spot paints with their times in ms. PickFromDraw marks so many numbers
// that the draw for a given time will hit and so many that it will miss, which settles a round's
// result beforehand. StartBtnClick and PlayRounds::Run return only when the play is over, so
// anything that must happen during it is queued with w.At() first. The tests then compare the
// recorded times, paints and credits with figures worked out by hand.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {
const TimeOfDay PlainTime = NoBonusTime();

// What two ways of playing must have in common: the sounds and the ball steps, with their times.
// The defaulted comparison is exact to the millisecond and depends on order.
struct Timeline {
  std::vector<std::pair<SoundEffect, std::int64_t>> Sounds;
  std::vector<std::int64_t> Steps;
  bool operator==(const Timeline&) const = default;
};
Timeline Of(const VirtualWindow& w) {
  Timeline t;
  for (const auto& s : w.Sounds) t.Sounds.emplace_back(s.Effect, s.At);
  for (const auto& s : w.FallSteps) t.Steps.push_back(s.At);
  return t;
}
}  // namespace

class TestExtrasRound : public QObject {
  Q_OBJECT
 private slots:
  // A ball count of 20 gives 130 steps. At normal speed they take 130 × 25 = 3250 ms, and the 19
  // pauses between balls add 10 + 20 + ... + 190 = 1900, so the last ball lands after 5150 ms.
  // Half speed doubles that to 10300, double speed halves it to 2575.
  void drawSpeed_data() {
    QTest::addColumn<double>("speed");
    QTest::addColumn<std::int64_t>("lastLanding");  // after the first ball's fall began
    QTest::addColumn<std::int64_t>("spin");
    QTest::newRow("half") << 0.5 << std::int64_t{130 * 50 + 3800} << std::int64_t{4000};
    QTest::newRow("normal") << 1.0 << std::int64_t{130 * 25 + 1900} << std::int64_t{2000};
    QTest::newRow("double") << 2.0 << std::int64_t{130 * 25 / 2 + 950} << std::int64_t{1000};
  }
  void drawSpeed() {
    QFETCH(double, speed);
    QFETCH(std::int64_t, lastLanding);
    QFETCH(std::int64_t, spin);
    VirtualWindow w;
    w.G.SetDrawSpeed(speed);
    QCOMPARE(w.G.DrawSpeed(), speed);
    w.Time = BonusTime;
    PickFromDraw(w.G.State, w.Time, 3, 0);
    // The bet is set by hand and not through a stake, so the credits are given with that one
    // credit already taken off.
    w.G.State.Bet = 1;
    w.G.State.Credits = 999;
    w.G.StartBtnClick();

    // The same fall, step for step, only faster or slower: the steps of a ball are 25 / speed ms apart
    // (at double speed 12 and 13 by turns), and the pause after ball i is (i + 1) × 10 / speed ms.
    QCOMPARE(int(w.FallSteps.size()), 130);
    // seBall sounds as a ball lands, so these times mark the ends of the falls and FallStarts
    // their beginnings.
    const std::vector<std::int64_t> landed = w.SoundTimes(seBall);
    QCOMPARE(int(landed.size()), 20);
    QCOMPARE(landed[19] - w.FallStarts[0], lastLanding);
    for (int i = 0; i < 19; ++i)
      QCOMPARE(w.FallStarts[i + 1] - landed[i], std::int64_t(std::lround(10 * (i + 1) / speed)));
    for (std::size_t i = 1; i < w.FallSteps.size(); ++i) {
      // The gap before a ball's first step holds the pause as well, so it can't be compared with
      // the step time.
      if (w.FallSteps[i].Top == 0) continue;  // a new ball
      const std::int64_t gap = w.FallSteps[i].At - w.FallSteps[i - 1].At;
      // The clock counts whole milliseconds, so 12.5 ms at double speed shows as 12 or 13; a
      // tolerance below 1 allows both and nothing further off.
      QVERIFY2(std::abs(double(gap) - 25 / speed) < 1, qPrintable(QString::number(gap)));
    }
    // The bonus ball spins for 2 s / speed in quarter turns of 100 ms / speed, then rests ...
    std::vector<int> frames;
    for (auto [slot, frame] : w.BonusFrames) frames.push_back(frame);
    std::vector<int> expected;
    // Twenty ticks run through frames 1, 2, 3, 0 five times. The tick at 20 already gives frame 0,
    // and the resting ball adds another, so the list ends with two zeros.
    for (int tick = 1; tick <= 20; ++tick) expected.push_back(tick % 4);
    expected.push_back(0);
    QCOMPARE(frames, expected);
    // ... and the count-up keeps its own pace: half a second, then its first credit 10 ms later.
    const std::vector<std::int64_t> pays = w.SoundTimes(sePay);
    // One sePay sounds for each credit of the win: the stake of 1 times the multiplier for three
    // hits out of three, doubled by the bonus.
    QCOMPARE(int(pays.size()), PayoutMultiplier(3, 3) * 2);
    // Only the spin scales with the speed. At half speed the first credit comes 4000 + 510 ms
    // after the bonus sound, at double speed 1000 + 510.
    QCOMPARE(pays[0] - w.SoundTimes(seBonus)[0], spin + 510);
    // r is the number of credits left after the first. The more are left, the shorter the wait:
    // with 30 left the next comes after 50 ms, with 5 left after 200.
    const std::int64_t r = std::int64_t(pays.size()) - 1;
    QCOMPARE(pays[1] - pays[0], std::int64_t{r > 500 ? 10 : r > 100 ? 20 : r > 25 ? 50 : r > 5 ? 100 : 200});
  }

  void drawSpeedHoldsDuringARoundAndTakesOnlyItsValues() {
    VirtualWindow w;
    // 3 is not an allowed speed, so the call changes nothing and 1.0 stays.
    w.G.SetDrawSpeed(3);
    QCOMPARE(w.G.DrawSpeed(), 1.0);
    PickFromDraw(w.G.State, PlainTime, 0, 1);
    w.G.State.Bet = 1;
    // 100 ms lies well inside the round's 5150 ms of falling. The change is dropped and not put
    // off: the speed is still 1.0 once the round is over.
    w.At(w.Now + 100, [&] { w.G.SetDrawSpeed(2); });
    w.G.StartBtnClick();
    QCOMPARE(w.G.DrawSpeed(), 1.0);
    QCOMPARE(w.SoundTimes(seBall).back() - w.FallStarts[0], std::int64_t{130 * 25 + 1900});
  }

  void extrasOffLeaveTheClassicPace_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<std::optional<bool>>("steadyChoice");
    QTest::addColumn<bool>("desktopReduced");
    QTest::addColumn<bool>("steady");
    QTest::addColumn<double>("speed");
    // With the extras off, neither the stored choice, the desktop's setting nor the stored speed
    // of 2 counts.
    QTest::newRow("off, all chosen") << false << std::optional<bool>(true) << true << false << 1.0;
    QTest::newRow("on, chosen steady") << true << std::optional<bool>(true) << false << true << 2.0;
    QTest::newRow("on, chosen flashing") << true << std::optional<bool>(false) << true << false << 2.0;
    // With no stored choice the desktop decides; in the two rows above, a stored choice goes
    // against the desktop and wins.
    QTest::newRow("on, the desktop's") << true << std::optional<bool>() << true << true << 2.0;
  }
  void extrasOffLeaveTheClassicPace() {
    QFETCH(bool, enabled);
    QFETCH(std::optional<bool>, steadyChoice);
    QFETCH(bool, desktopReduced);
    QFETCH(bool, steady);
    QFETCH(double, speed);
    ExtrasConfig c;
    c.Enabled = enabled;
    c.SteadyHits = steadyChoice;
    c.DrawSpeed = 2;
    VirtualWindow w;
    // Both settings start out wrong on purpose: 0.5 is no row's expected speed, and SteadyHits is
    // the opposite of the expected value. ApplyToGame passes only if it really sets them.
    w.G.SetDrawSpeed(0.5);
    w.G.SteadyHits = !steady;
    ApplyToGame(c, desktopReduced, w.G);
    QCOMPARE(w.G.SteadyHits, steady);
    QCOMPARE(w.G.DrawSpeed(), speed);
  }

  void steadyHits_data() {
    QTest::addColumn<bool>("steady");
    QTest::newRow("flashing") << false;
    QTest::newRow("steady") << true;
  }
  void steadyHits() {
    QFETCH(bool, steady);
    VirtualWindow w;
    w.G.SteadyHits = steady;
    w.Time = PlainTime;
    // Three hits and two misses: the missed picks must not be among the spots repainted
    // afterwards.
    PickFromDraw(w.G.State, w.Time, 3, 2);
    w.G.State.Bet = 1;
    w.G.StartBtnClick();
    const std::set<int> hits(w.G.State.HitList.begin(), w.G.State.HitList.begin() + 3);
    QCOMPARE(int(hits.size()), 3);
    // Drops the paints of the round itself, so that just those of the idle time are counted.
    w.SpotPaints.clear();
    w.Idle(2000);
    // Ten ticks of the timer, each painting the three hits: flashing, they change their look each tick;
    // steady, each keeps the picked look all along.
    QCOMPARE(int(w.SpotPaints.size()), 30);
    // Steady hits are still painted at every tick, 30 paints in either case. What differs is the
    // set of looks: one when steady, two when flashing.
    std::set<SpotState> looks;
    for (const auto& p : w.SpotPaints) {
      QVERIFY(hits.count(p.Index));
      looks.insert(p.Look);
    }
    const std::set<SpotState> expected =
        steady ? std::set<SpotState>{ssPicked} : std::set<SpotState>{ssPicked, ssDrawn};
    QCOMPARE(looks, expected);
  }

  // The rows give the order of precedence: picks on the board, then the size of the last round,
  // then ten.
  void quickPickCount_data() {
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("lastRound");
    QTest::addColumn<int>("count");
    QTest::newRow("as many as are picked") << 3 << 7 << 3;
    QTest::newRow("else as the last round") << 0 << 7 << 7;
    QTest::newRow("else ten") << 0 << 0 << 10;
  }
  void quickPickCount() {
    QFETCH(int, picked);
    QFETCH(int, lastRound);
    QFETCH(int, count);
    GameState s;
    for (int i = 0; i < picked; ++i) s.Spots[i * 7] = ssPicked;
    // If this mark counted as a pick, the first row would give 4 and the other two 1.
    s.Spots[79] = ssDrawn;  // a mark of the last round is no pick
    QCOMPARE(QuickPickCount(s, lastRound), count);
  }

  void quickPicksAreUniform() {
    // A fixed seed, so the figure is the same on every run; a uniform choice keeps chi-square over the 80
    // spots (79 degrees of freedom) near 79, a biased one far above.
    std::mt19937 g(20270102);
    std::array<int, SpotCount> seen{};
    std::array<int, MaxPicks + 1> sizes{};
    constexpr int Draws = 20000;
    int total = 0;
    for (int k = 0; k < Draws; ++k) {
      // Goes through the pick sizes from 1 to MaxPicks in turn, so a bias that shows at one size
      // only still enters the sum.
      const int count = 1 + k % MaxPicks;
      const std::vector<int> spots = QuickPicks(count, g);
      QCOMPARE(int(spots.size()), count);
      // Looks for a neighbour that is not larger than the one before it. Finding none means
      // strictly rising order, which rules out duplicates as well.
      QVERIFY(std::adjacent_find(spots.begin(), spots.end(), std::greater_equal<int>()) == spots.end());
      for (int v : spots) {
        QVERIFY(v >= 0 && v < SpotCount);
        ++seen[v];
        ++total;
      }
      ++sizes[count];
    }
    const double expected = double(total) / SpotCount;
    double chi = 0;
    // Sums the squared distance from the expected count, in units of that count. The spots of one
    // pick are distinct, which keeps the sum a little below that of independent draws.
    for (int n : seen) chi += (n - expected) * (n - expected) / expected;
    qInfo() << "chi-square over" << total << "picks:" << chi;
    QVERIFY2(chi < 125, qPrintable(QString::number(chi)));  // p < 0.001 above 124.8
  }

  void quickPickUsesTheRulesPickingAndLeavesTheDrawAlone() {
    VirtualWindow w;
    w.Time = PlainTime;
    // Two hits and two misses make four picks on the board, and that is where the count of 4 below
    // comes from.
    PickFromDraw(w.G.State, w.Time, 2, 2);
    w.G.State.Bet = 1;
    w.G.StartBtnClick();
    // The finished round has left its hits flashing on Timer1, so there is something for the quick
    // pick to clear.
    QVERIFY(w.G.Timer1->Running());
    const std::vector<int> draw = DrawAt(PlainTime);
    // A known value in the seed of the rules shows whether the picker touches it; the picker has a
    // generator of its own, seeded with 7.
    RandomSeed = 4242;
    w.Sounds.clear();
    w.Counters.clear();

    QuickPicker picker(7);
    const std::vector<int> spots = picker.Apply(w.G);
    QCOMPARE(RandomSeed, std::uint32_t{4242});
    QCOMPARE(int(spots.size()), 4);
    // Checked over all spots, so an old pick or drawn mark that stayed on the board would fail.
    for (int i = 0; i < SpotCount; ++i)
      QCOMPARE(w.G.State.Spots[i], std::count(spots.begin(), spots.end(), i) ? ssPicked : ssOpen);
    QVERIFY(!w.G.Timer1->Running());  // the last round's marks are gone, as after a click
    // One pick sound per spot, as if the four had been clicked one by one.
    QCOMPARE(w.CountSounds(sePick), 4);
    QCOMPARE(w.Counters[ckSpots].last(), CounterText(ckSpots, cmShown, 4));
    QCOMPARE(w.Counters[ckHits].last(), CounterText(ckHits, cmShown, 0));

    // The next round draws what it would have drawn without the quick pick.
    w.G.StartBtnClick();
    std::vector<int> after;
    for (const DrawnBall& b : w.G.State.Balls) after.push_back(b.Number);
    QCOMPARE(after, draw);
    QCOMPARE(w.G.LastRoundPicks, 4);
  }

  void quickPickDuringARoundDoesNothing() {
    VirtualWindow w;
    PickFromDraw(w.G.State, PlainTime, 0, 2);
    w.G.State.Bet = 1;
    QuickPicker picker(1);
    // Starts with an entry in it, so finding it empty later proves that the callback ran and that
    // Apply returned no spots.
    std::vector<int> during{-1};
    w.At(w.Now + 1000, [&] { during = picker.Apply(w.G); });
    w.G.StartBtnClick();
    QVERIFY(during.empty());
    QCOMPARE(CountPicks(w.G.State), 2);
  }

  // Plays the same four rounds twice from equal states, once through PlayRounds and once by
  // pressing start, and expects no difference. Equal end times also mean that PlayRounds adds no
  // wait between rounds.
  void playRoundsEqualsStartPresses() {
    constexpr int N = 4;
    VirtualWindow a, b;
    for (VirtualWindow* w : {&a, &b}) {
      w->Time = BonusTime;
      PickFromDraw(w->G.State, w->Time, 2, 1);
      // Only the last bet is set, not a current one, so the rounds must stake it themselves.
      w->G.State.LastBet = 3;
    }
    PlayRounds play(a.G, N, 0);
    QCOMPARE(play.Run(), PlayRounds::peDone);
    for (int i = 0; i < N; ++i) b.G.StartBtnClick();
    QCOMPARE(Of(a), Of(b));
    QCOMPARE(a.Now, b.Now);
    QCOMPARE(a.G.State.Credits, b.G.State.Credits);
    QCOMPARE(a.CountSounds(seBall), 20 * N);
    QVERIFY(a.Notices.isEmpty());
    // The credits begin at 1000, so the net is what the rounds have added or taken since.
    QCOMPARE(play.Net(), std::int64_t{a.G.State.Credits} - 1000);
  }

  void playRoundsStops_data() {
    QTest::addColumn<int>("credits");
    QTest::addColumn<int>("lastBet");
    QTest::addColumn<int>("lossLimit");
    QTest::addColumn<std::int64_t>("stopAt");  // ms after Run begins; 0 for no stop asked
    QTest::addColumn<int>("played");
    QTest::addColumn<int>("why");
    QTest::addColumn<int>("notices");
    // A round lasts about 5.4 s here: no win, so no count-up.
    QTest::newRow("stop asked in round 2")
        << 1000 << 1 << 0 << std::int64_t{7000} << 2 << int(PlayRounds::peAsked) << 0;
    QTest::newRow("stop asked in round 1") << 1000 << 1 << 0 << std::int64_t{100} << 1 << int(PlayRounds::peAsked) << 0;
    // Three rounds at 1 use up the credits exactly. Running dry after some play ends the run
    // without a notice.
    QTest::newRow("credits for three") << 3 << 1 << 0 << std::int64_t{0} << 3 << int(PlayRounds::peCredits) << 0;
    // A stake of 2 can't be paid from 1 credit, so the very first round is refused, and this is
    // the one ending here that shows a notice.
    QTest::newRow("credits for none") << 1 << 2 << 0 << std::int64_t{0} << 0 << int(PlayRounds::peRefused) << 1;
    // The net goes -2, -4, -6. The limit of 5 is not reached after two rounds, so the third is
    // played and the loss ends up beyond it.
    QTest::newRow("loss limit") << 100 << 2 << 5 << std::int64_t{0} << 3 << int(PlayRounds::peLossLimit) << 0;
    // Ten rounds at 2 lose exactly 20, so the limit is reached as the last round ends; the run
    // then counts as done and not as stopped by the limit.
    QTest::newRow("loss limit at the last round")
        << 100 << 2 << 20 << std::int64_t{0} << 10 << int(PlayRounds::peDone) << 0;
  }
  void playRoundsStops() {
    QFETCH(int, credits);
    QFETCH(int, lastBet);
    QFETCH(int, lossLimit);
    QFETCH(std::int64_t, stopAt);
    QFETCH(int, played);
    QFETCH(int, why);
    QFETCH(int, notices);
    VirtualWindow w;
    w.Time = PlainTime;
    PickFromDraw(w.G.State, w.Time, 0, 2);  // never a hit: every round loses its stake
    w.G.State.Credits = credits;
    w.G.State.LastBet = lastBet;
    PlayRounds play(w.G, 10, lossLimit);
    // Queued before Run(), which does not return until the run has ended.
    if (stopAt) w.At(w.Now + stopAt, [&] { play.Stop(); });
    QCOMPARE(int(play.Run()), why);
    QCOMPARE(w.CountSounds(seBall), 20 * played);
    QCOMPARE(int(w.Notices.size()), notices);
    QCOMPARE(w.G.State.Credits, credits - played * lastBet);
    QVERIFY(!play.Running());
  }

  void playRoundsReportsWhereItStands() {
    VirtualWindow w;
    w.Time = PlainTime;
    PickFromDraw(w.G.State, w.Time, 0, 1);
    w.G.State.LastBet = 2;
    PlayRounds play(w.G, 3, 0);
    QStringList captions, announcements;
    QVERIFY(!play.Running());
    // The callback comes as a round begins, with the run already marked as running.
    play.Run([&] {
      QVERIFY(play.Running());
      captions << play.Caption();
      announcements << play.Announcement();
    });
    // The net covers finished rounds only: the stake of 2 for the round under way is not in it
    // yet, so the first caption says 0 and the third -4. The minus is the typographic sign, not a
    // hyphen.
    QCOMPARE(captions, (QStringList{QStringLiteral("Orvanta \u2014 round 1 of 3, net 0"),
                                    QStringLiteral("Orvanta \u2014 round 2 of 3, net \u22122"),
                                    QStringLiteral("Orvanta \u2014 round 3 of 3, net \u22124")}));
    // The announcement carries the round alone and leaves out the net.
    QCOMPARE(announcements, (QStringList{"round 1 of 3", "round 2 of 3", "round 3 of 3"}));
    QCOMPARE(NetText(17), QStringLiteral("+17"));
  }
};

QTEST_GUILESS_MAIN(TestExtrasRound)
#include "test_extrasround.moc"
