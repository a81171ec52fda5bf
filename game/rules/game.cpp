// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/game.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/rules/countertext.h"
#include "game/rules/draw.h"
#include "game/rules/geometry.h"
#include "game/rules/payout.h"

namespace talvix {

namespace {
// Runs the game from picks and stakes to the draw, the bonus spot and the payout. StartBtnClick
// plays a whole round in one call; its waits go through the message pump, so timers and input are
// handled while it is still on the stack, and RoundRunning turns away the actions that would
// disturb it. Timer1 flashes the hits and keeps running after the round, which is how later input
// knows that old marks still have to be cleared. Timer3 spins the bonus ball.
constexpr std::int32_t MaxCredits = std::numeric_limits<std::int32_t>::max();
constexpr int BetLimit = 10;

// The durations of the draw and the bonus spin at the normal pace; Paced() applies the draw speed.
constexpr double FallStepMs = 25;   // one step of a falling ball
// The pause grows with each ball: 10 ms after the first, 200 ms after the twentieth, 2100 ms in
// all at normal speed.
constexpr double PauseStepMs = 10;  // the pause after ball i lasts i + 1 of these
constexpr double BonusSpinMs = 2000;
constexpr double SpinFrameMs = 100;  // one quarter turn of the bonus ball

const QString NoSpotMessage = QStringLiteral("You must pick at least one spot before starting!");
const QString NoBetMessage = QStringLiteral("You must place a bet before starting!");
const QString TooManyMessage = QStringLiteral("You cannot select more than 10 numbers!");
const QString NoCreditsMessage = QStringLiteral("You are out of credits to bet;  why not borrow some!");

// Adds without wrapping past the 32-bit limits; a negative balance (a settings file may hold one) stays
// as negative as the sum says.
std::int32_t SaturatingAdd(std::int32_t value, std::int64_t amount) {
  // The sum is formed in 64 bits, so the clamp sees its true value rather than a wrapped one.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{value} + amount, std::numeric_limits<std::int32_t>::min(), MaxCredits));
}
}  // namespace

// The timer callbacks hold `this`, so the object must stay at its address as long as the timers
// live.
Game::Game(GameWindow& window, GameSound& sound, MessagePump& pump, const Clock& clock)
    : Timer1(pump.CreateTimer(200, [this] { Timer1Timer(); })),
      Timer3(pump.CreateTimer(static_cast<int>(SpinFrameMs), [this] { Timer3Timer(); })),
      Window(window),
      Sound(sound),
      Pump(pump),
      Clk(clock) {}

void Game::StartBtnClick() {
  if (State.RoundRunning) return;
  if (CountPicks(State) < 1) {
    Window.ShowNotice(NoSpotMessage);
    return;
  }
  // With no open bet the last stake is repeated, provided the credits cover all of it.
  if (State.Bet == 0) {
    if (State.LastBet < 1 || State.Credits < State.LastBet) {
      Window.ShowNotice(NoBetMessage);
      return;
    }
    State.Bet = State.LastBet;
    State.Credits -= State.Bet;
    PaintBetCounter();
    PaintCreditsCounter(cmStake);
  }
  // Set before the first wait, because messages handled there could otherwise start a second
  // round.
  State.RoundRunning = true;
  PaintWinningsCounter(0);
  // −1 marks an unused entry, which the flashing skips.
  State.HitList.fill(-1);
  // Must come before the draw is scored: ScoreBall takes a spot that is not open for a pick, so a
  // leftover drawn mark would count as a hit.
  ReopenDrawnSpots();
  for (int slot = 0; slot < BallCount; ++slot) {
    State.Ball(slot).Shown = false;
    Window.PaintStripSlot(slot);
  }
  // All twenty numbers are fixed here; the animation only reveals them.
  const TimeOfDay drawnAt = DrawNumbers(State, Clk);
  Timer1->SetRunning(true);
  AnimateDraw();

  std::int32_t bonusSpot = -1;
  TimeOfDay bonusChosenAt;
  if (State.BonusDrawn) {
    const std::int32_t b = PickBonusSpot(State, Clk, &bonusChosenAt);
    BonusSpot = b;
    if (b >= 0) Window.PaintSpot(b, ssBonusHit);
    Window.Tell(rnBonusSpot, b);
    PlayBonusSound();
    Timer3->SetRunning(true);
    WaitSeconds(Paced(BonusSpinMs) / 1000.0);
    Timer3->SetRunning(false);
    Window.PaintBonusFrame(State.BonusSlot % 100, 0);
    if (b >= 0) {
      bonusSpot = b;
      // Joining the hit list makes the bonus spot flash with the other hits and count for the
      // payout below.
      State.Hit(State.Hits) = b;
      ++State.Hits;
      PaintHitsCounter();
    }
  }

  const std::int32_t m = PayoutMultiplier(CountPicks(State), State.Hits);
  // The bonus ball doubles the win even when no unhit pick was left for it. A multiplier of 5000
  // on a bet of 10 pays 50,000, or 100,000 with the ball.
  const std::int64_t win = m < 1 ? 0 : std::int64_t{m} * State.Bet * (State.BonusDrawn ? 2 : 1);
  if (win == 0)
    PaintWinningsCounter(0);
  else
    CountUpWin(win);

  LastRoundPicks = CountPicks(State);
  // The stake moves to LastBet before Bet is emptied, so the recorder finds it there.
  State.LastBet = State.Bet;
  State.Bet = 0;
  State.RoundRunning = false;
  if (Recorder)
    Recorder->RecordRound(
        {State, drawnAt, bonusSpot >= 0 ? std::optional(bonusChosenAt) : std::nullopt, bonusSpot, win});
  Window.Tell(rnSettled, win);
}

// Pays the win one credit at a time, so the balance is complete only when the loop ends. The pace
// slows towards the end.
void Game::CountUpWin(std::int64_t win) {
  Window.Tell(rnCountUpBegins, win);
  WaitSeconds(0.5);
  std::int64_t pace = 10;
  std::int64_t last = Ticks();
  std::int64_t n = 0;
  while (n < win) {
    if (Ticks() - last < pace) {
      // Nothing is handled between two credits: the wait may simply sleep.
      Pump.SleepUntil(last + pace);
      continue;
    }
    last = Ticks();
    ++n;
    PlayPaySound();
    PaintWinningsCounter(n);
    State.Credits = SaturatingAdd(State.Credits, 1);
    PaintCreditsCounter(cmCountUp);
    const std::int64_t r = win - n;
    // For a win of 7, six credits remain after the first, so the next waits 100 ms; once five
    // remain each waits 200 ms.
    pace = r > 500 ? 10 : r > 100 ? 20 : r > 25 ? 50 : r > 5 ? 100 : 200;
    Pump.ProcessMessages();
  }
  Window.Tell(rnCountUpEnds, win);
}

void Game::AnimateDraw() {
  State.Hits = 0;
  State.BonusDrawn = false;
  PaintHitsCounter();
  double pauseMs = 0;
  // Counted across all falls, not per ball, so that rounding carries over: at double speed the
  // 12.5 ms steps come out as 13, 12, 13 and so on.
  int steps = 0;
  for (int i = 0; i < BallCount; ++i) {
    const QRect slot = StripSlot(i);
    const int target = slot.top();
    int offset = 0;
    Window.PrepareFall(State.Ball(i).Number);
    std::int64_t last = Ticks();
    // A step was shown since messages were last handled. They are handled after every step: by the wait
    // for the next one, which handles first what is pending, or here where no wait comes between.
    bool unhandled = false;
    while (offset < target) {
      // Whole ticks that add up to the paced steps, so that no fraction of a step is lost at double speed.
      const int step = Paced(FallStepMs * (steps + 1)) - Paced(FallStepMs * steps);
      if (Ticks() - last >= step) {
        if (unhandled) Pump.ProcessMessages();
        ++steps;
        last = Ticks();
        // The last step is cut to end at the slot. For a target of 70 the offset goes 31, 62, 70,
        // and 0, 31, 39 are painted.
        offset = std::min(offset + 31, target);
        Window.PaintFallStep(slot.left(), offset - 31);
        unhandled = true;
      } else {
        Pump.WaitForMessages(last + step);
        unhandled = false;
      }
    }
    if (unhandled) Pump.ProcessMessages();
    PlayBallSound();
    pauseMs += PauseStepMs;
    // Scored before the pause, so the hit counter and the marks change while the ball's slot is
    // still empty.
    ScoreBall(i);
    WaitSeconds(Paced(pauseMs) / 1000.0);
    State.Ball(i).Shown = true;
    // A full repaint during the pause showed the slot empty; from now on it shows the ball.
    Window.PaintStripSlot(i);
  }
}

void Game::ScoreBall(int i) {
  const std::int32_t v = State.Ball(i).Number;
  if (v == BonusBall) {
    State.BonusDrawn = true;
    State.BonusSlot = i;
    // Forgets the spot of an earlier round, so that RoundMark cannot show it before the new one is
    // chosen.
    BonusSpot = -1;
    Window.Tell(rnBonusBall, i);
    return;
  }
  SpotState& spot = State.Spot(v);
  // The bonus ball has been dealt with above, so v is a valid spot index. The balls are distinct,
  // so a spot that is not open here is a pick.
  if (spot == ssOpen) {
    spot = ssDrawn;
    Window.PaintSpot(v, spot);
  } else {
    State.Hit(State.Hits) = v;
    ++State.Hits;
    PaintHitsCounter();
    Window.Tell(rnHit, v);
  }
}

void Game::WaitSeconds(double seconds) {
  // Rounded rather than cut, since a value such as 0.1 s has no exact binary form.
  const auto ms = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
  const std::int64_t start = Ticks();
  if (ms <= 0) {
    Pump.ProcessMessages();
    return;
  }
  // The first wait handles first what is pending, as a wait whose deadline has passed does.
  do Pump.WaitForMessages(start + ms);
  while (Ticks() - start < ms);
}

void Game::Timer1Timer() {
  // Steady hits hold the phase at true; otherwise it flips at each tick. Only the painting
  // changes, the stored spot stays picked.
  State.FlashPhase = SteadyHits || !State.FlashPhase;
  const SpotState look = State.FlashPhase ? ssPicked : ssDrawn;
  for (const std::int32_t hit : State.HitList)
    if (hit >= 0) Window.PaintSpot(hit, look);
}

void Game::Timer3Timer() {
  if (!State.BonusDrawn) {
    Timer3->SetRunning(false);
    return;
  }
  const int slot = State.BonusSlot % 100;
  // BonusSlot holds the strip slot plus 100 × the frame. Slot 7 goes 107, 207, 307 and back to 7,
  // while the highest, 19, reaches 319 and so stays below the limit of 350.
  State.BonusSlot += 100;
  if (State.BonusSlot > 350) State.BonusSlot -= 400;
  Window.PaintBonusFrame(slot, State.BonusSlot / 100);
}

void Game::FormMouseDown(int x, int y) { ToggleSpot(SpotAt(x, y)); }

void Game::ToggleSpot(int i) {
  if (State.RoundRunning) return;
  if (i >= 0) {
    State.Hits = 0;
    // Has to precede the test of the spot: a drawn mark must be open again, or clicking it would
    // clear it instead of picking it.
    ClearRoundMarks();
    SpotState& spot = State.Spot(i);
    if (spot == ssOpen) {
      if (CountPicks(State) >= MaxPicks) {
        Window.ShowNotice(TooManyMessage);
      } else {
        spot = ssPicked;
        PlayPickSound();
        Window.PaintSpot(i, ssPicked);
      }
    } else {
      spot = ssOpen;
      PlayPickSound();
      Window.PaintSpot(i, ssOpen);
    }
  }
  PaintHitsCounter();
  PaintSpotsCounter();
}

void Game::SetDrawSpeed(double speed) {
  // Any speed other than 0.5 or 2 counts as normal.
  const double paced = speed == 0.5 || speed == 2 ? speed : 1;
  // Refused during a round, where the step lengths are differences of paced times and a change of
  // speed would make them jump.
  if (State.RoundRunning || paced == Speed) return;
  Speed = paced;
  const bool spinning = Timer3->Running();
  // The interval is given at creation, so a new timer takes over and inherits whether the old one
  // was running.
  Timer3 = Pump.CreateTimer(Paced(SpinFrameMs), [this] { Timer3Timer(); });
  Timer3->SetRunning(spinning);
}

// A higher speed shortens the time: 100 ms becomes 50 at speed 2 and 200 at speed 0.5.
int Game::Paced(double ms) const { return static_cast<int>(std::lround(ms / Speed)); }

void Game::ClearRoundMarks() {
  if (!Timer1->Running()) return;
  Timer1->SetRunning(false);
  ReopenDrawnSpots();
}

void Game::ClearBtnClick() {
  if (State.RoundRunning) return;
  ClearPicks();
  Window.Tell(rnCleared, 0);
}

void Game::ClearPicks() {
  if (State.RoundRunning) return;
  Timer1->SetRunning(false);
  for (int i = 0; i < SpotCount; ++i) {
    SpotState& spot = State.Spot(i);
    if (spot != ssOpen) {
      spot = ssOpen;
      Window.PaintSpot(i, ssOpen);
    }
  }
  State.Hits = 0;
  PaintSpotsCounter();
  PaintHitsCounter();
}

void Game::ReopenDrawnSpots() {
  for (int i = 0; i < SpotCount; ++i) {
    SpotState& spot = State.Spot(i);
    if (spot == ssDrawn) spot = ssOpen;
    // Spots whose state did not change are painted too, which takes the flashing look off the
    // hits.
    Window.PaintSpot(i, spot);
  }
}

// The caller makes sure that at least one credit is left.
void Game::StakeOneCredit() {
  ++State.Bet;
  --State.Credits;
  PlayBetSound();
  PaintBetCounter();
  PaintCreditsCounter(cmStake);
}

void Game::OpenBetAfterRound() {
  // Only the first bet after a round clears its marks; with Timer1 stopped, further bets leave the
  // board alone.
  if (!Timer1->Running()) return;
  ClearRoundMarks();
  State.Hits = 0;
  Window.PaintCounter(ckWinnings, CounterText(ckWinnings, cmShown, 0));
  PaintHitsCounter();
  PaintSpotsCounter();
}

void Game::Bet1Click() {
  if (State.RoundRunning) return;
  OpenBetAfterRound();
  if (State.Credits < 1) {
    Window.ShowNotice(NoCreditsMessage);
  } else {
    StakeOneCredit();
    Window.Tell(rnStaked, State.Bet);
  }
  if (State.Bet == BetLimit) StartBtnClick();
}

void Game::BetMaxClick() {
  if (State.RoundRunning) return;
  OpenBetAfterRound();
  if (State.Credits < 1) {
    Window.ShowNotice(NoCreditsMessage);
    return;
  }
  // Tops up a bet already open: with 3 staked and 20 credits left, 7 more move over. With too few
  // credits it stakes what there is.
  while (State.Credits > 0 && State.Bet < BetLimit) {
    StakeOneCredit();
    WaitSeconds(0.1);
  }
  Window.Tell(rnStaked, State.Bet);
  StartBtnClick();
}

void Game::FormKeyDown(int key) {
  switch (key) {
    case vkReturn:
    case vkSpace:
      StartBtnClick();
      break;
    case vkB:
      Bet1Click();
      break;
    case vkC:
      ClearBtnClick();
      break;
    case vkM:
      BetMaxClick();
      break;
    default:
      break;
  }
}

void Game::NewGame1Click() {
  if (State.RoundRunning) return;
  Timer1->SetRunning(false);
  State.Credits = StartCredits;
  // The starting credits count as borrowed, so the net result begins at 0.
  State.Borrowed = State.Credits;
  State.Spots.fill(ssOpen);
  State.Hits = 0;
  Window.FormPaint();
  Window.Tell(rnNewGame, State.Credits);
}

void Game::BorrowCredits(std::int32_t amount) {
  State.Credits = SaturatingAdd(State.Credits, amount);
  // Both sums rise together, so below the 32-bit limit borrowing leaves the net result unchanged.
  State.Borrowed = SaturatingAdd(State.Borrowed, amount);
  PaintCreditsCounter(cmBorrow);
  Window.Tell(rnBorrowed, amount);
}

QString Game::WinningsReport() const {
  // Widened first, because the difference of two 32-bit values may not fit in 32 bits.
  const std::int64_t net = std::int64_t{State.Credits} - State.Borrowed;
  QString first;
  if (net == 1)
    first = QStringLiteral("You have won 1 credit.");
  else if (net == -1)
    first = QStringLiteral("You have lost 1 credit.");
  else if (net >= 0)
    first = QStringLiteral("You have won %1 credits.").arg(net);
  else
    first = QStringLiteral("You have lost %1 credits.").arg(-net);
  return first + QStringLiteral("\r\n\r\nCredits: %1    Borrowed: %2").arg(State.Credits).arg(State.Borrowed) +
         QStringLiteral("\r\n\r\nNote:  Starting credits are considered borrowed.");
}

SpotMark Game::RoundMark(int spot) const {
  const SpotState stored = State.Spot(spot);
  if (stored == ssDrawn) return smDrawn;
  // HitList keeps its entries until the next start, so a spot picked again later would look like a
  // hit without this test.
  const bool marksShow = State.RoundRunning || Timer1->Running();
  if (stored != ssPicked || !marksShow ||
      std::find(State.HitList.begin(), State.HitList.end(), spot) == State.HitList.end())
    return smNone;
  return State.BonusDrawn && BonusSpot == spot ? smBonusHit : smHit;
}

void Game::Play(SoundEffect effect) {
  if (State.SoundOn) Sound.PlaySound(effect);
}
void Game::PlayPickSound() { Play(sePick); }
void Game::PlayBallSound() { Play(seBall); }
void Game::PlayBetSound() { Play(seBet); }
void Game::PlayPaySound() { Play(sePay); }
void Game::PlayBonusSound() { Play(seBonus); }

void Game::PaintCreditsCounter(CounterMoment moment) {
  // The moment decides the blanks: after a stake takes 1000 to 999, two trailing blanks wipe the
  // leftover digit.
  Window.PaintCounter(ckCredits, CounterText(ckCredits, moment, State.Credits));
}
void Game::PaintSpotsCounter() { Window.PaintCounter(ckSpots, CounterText(ckSpots, cmShown, CountPicks(State))); }
void Game::PaintHitsCounter() { Window.PaintCounter(ckHits, CounterText(ckHits, cmShown, State.Hits)); }
void Game::PaintBetCounter() { Window.PaintCounter(ckBet, CounterText(ckBet, cmStake, State.Bet)); }
void Game::PaintWinningsCounter(std::int64_t amount) {
  Window.PaintCounter(ckWinnings, CounterText(ckWinnings, cmRound, amount));
}

}  // namespace talvix
