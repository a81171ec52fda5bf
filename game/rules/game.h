// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's rules: a round from Start to settlement, picking, betting, and the menu commands that change
// the game. It owns GameState and its two timers, and reaches the world through four narrow seams: the
// window's painting and notices, the sound effects, the message pump's waits and timers, and the clock; so
// whole rounds run in tests on a virtual clock.
// Errors: none; a command that cannot go ahead shows a notice and changes nothing.

#include <QString>
#include <cstdint>
#include <memory>

#include "game/rules/clock.h"
#include "game/rules/countertext.h"
#include "game/rules/gamesound.h"
#include "game/rules/gamestate.h"
#include "game/rules/gamewindow.h"
#include "game/rules/messagepump.h"
#include "game/rules/roundrecorder.h"

namespace talvix {

class Game {
 public:
  // Each of the four must outlive the game; `pump`'s deadlines are `clock`'s ticks.
  Game(GameWindow& window, GameSound& sound, MessagePump& pump, const Clock& clock);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  GameState State;
  // Told every settled round; none records nothing. Must outlive the game.
  RoundRecorder* Recorder = nullptr;
  // Both stopped at first. Timer1 flashes the hits every 200 ms, Timer3 spins the bonus ball every 100 ms
  // (at the draw speed).
  const std::unique_ptr<PumpTimer> Timer1;
  std::unique_ptr<PumpTimer> Timer3;

  // Hits keep the picked look instead of flashing; off, they flash.
  bool SteadyHits = false;
  // The pace of the draw and the bonus spin: 0.5, 1 (the default) or 2; any other value counts as 1.
  // Between rounds only: during a round it changes nothing.
  void SetDrawSpeed(double speed);
  double DrawSpeed() const { return Speed; }
  // The spots picked when the last round was settled; 0 before the first round.
  int LastRoundPicks = 0;

  // The round.
  void StartBtnClick();
  void CountUpWin(std::int64_t win);
  void AnimateDraw();
  void WaitSeconds(double seconds);
  void Timer1Timer();
  void Timer3Timer();

  // The board and the bet controls.
  void FormMouseDown(int x, int y);
  // What a click on spot `index` does, for a spot picked without the mouse; −1, a click beside every spot,
  // toggles nothing and paints the hits and spots counters as any click does.
  void ToggleSpot(int index);
  void ClearRoundMarks();
  void ClearBtnClick();
  // What Clear All does, untold: for a command that clears the picks as a step of its own.
  void ClearPicks();
  void Bet1Click();
  void BetMaxClick();
  // The virtual key codes that work the buttons; every other key does nothing.
  enum VirtualKeyCode { vkReturn = 13, vkSpace = 32, vkB = 66, vkC = 67, vkM = 77 };
  void FormKeyDown(int key);

  // Menu commands.
  void NewGame1Click();
  void BorrowCredits(std::int32_t amount);
  QString WinningsReport() const;

  // What the round marks spot 0 ≤ spot < 80 as.
  SpotMark RoundMark(int spot) const;
  // The spot the last bonus ball turned into a hit, or −1 (none yet, or no unhit pick to turn).
  int BonusHitSpot() const { return BonusSpot; }

  void PlayPickSound();
  void PlayBallSound();
  void PlayBetSound();
  void PlayPaySound();
  void PlayBonusSound();

 private:
  void ScoreBall(int i);
  // ssDrawn marks back to ssOpen, and every spot painted in its stored state.
  void ReopenDrawnSpots();
  void StakeOneCredit();
  void OpenBetAfterRound();
  void Play(SoundEffect effect);
  void PaintCreditsCounter(CounterMoment moment);
  void PaintSpotsCounter();
  void PaintHitsCounter();
  void PaintBetCounter();
  void PaintWinningsCounter(std::int64_t amount);
  std::int64_t Ticks() const { return Clk.Ticks(); }
  // A duration of the draw or the bonus spin, in ms at the normal pace, at the draw speed.
  int Paced(double ms) const;

  GameWindow& Window;
  GameSound& Sound;
  MessagePump& Pump;
  const Clock& Clk;
  double Speed = 1;
  int BonusSpot = -1;
};

}  // namespace talvix
