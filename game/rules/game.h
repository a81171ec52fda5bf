#pragma once
// The game's rules: a round from Start to settlement, picking, betting, and the menu commands that change
// the game. It owns GameState and reaches the window only through GameWindow, so whole rounds run in tests
// on a virtual clock.

#include <QString>
#include <cstdint>

#include "clock.h"
#include "gamestate.h"
#include "gamewindow.h"

class Game {
 public:
  Game(GameWindow& window, const Clock& clock);

  GameState State;

  // The round.
  void StartBtnClick();
  void CountUpWin(std::int64_t win);
  void AnimateDraw();
  void WaitSeconds(double seconds);
  void Timer1Timer();
  void Timer3Timer();

  // The board and the bet controls.
  void FormMouseDown(int x, int y);
  void ClearRoundMarks();
  void ClearBtnClick();
  void Bet1Click();
  void BetMaxClick();
  // `key` is a virtual key code: 13 Enter, 32 Space, 66 B, 67 C, 77 M; others do nothing.
  void FormKeyDown(int key);

  // Menu commands.
  void NewGame1Click();
  void BorrowCredits(std::int32_t amount);
  QString WinningsReport() const;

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
  void PaintCreditsCounter(int blanks);
  void PaintSpotsCounter();
  void PaintHitsCounter();
  void PaintBetCounter();
  void PaintWinningsCounter(std::int64_t amount);
  std::int64_t Ticks() const { return Clk.Ticks(); }

  GameWindow& Window;
  const Clock& Clk;
};
