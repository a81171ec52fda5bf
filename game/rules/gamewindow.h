#pragma once
// What the game's rules need of the main window: painting, timers, sounds, notices and the waits that
// keep the window's messages flowing. The main window implements it; tests hand in a fake.

#include <QString>
#include <cstdint>

#include "gamestate.h"

// The five counters of the status line.
enum CounterKind { ckCredits, ckSpots, ckBet, ckHits, ckWinnings };

enum SoundEffect { sePick = 0, seBall = 1, seBet = 2, sePay = 3, seBonus = 4 };

class GameWindow {
 public:
  virtual ~GameWindow() = default;

  // Painting, at once.
  virtual void PaintSpot(int index, SpotState look) = 0;
  // `text` holds digits and blanks; the window knows each counter's place, alignment and colour.
  virtual void PaintCounter(CounterKind counter, const QString& text) = 0;
  virtual void PaintStripSlot(int slot) = 0;
  // The fall of one ball: compose ball `value` under a black square (the 31 × 62 work picture) ...
  virtual void PrepareFall(int value) = 0;
  // ... and copy that picture with its top-left corner at (x, top).
  virtual void PaintFallStep(int x, int top) = 0;
  // Frame 0..3 of the bonus ball (0 = at rest) into strip slot 0 ≤ slot < 20.
  virtual void PaintBonusFrame(int slot, int frame) = 0;
  // The full repaint of the whole client area.
  virtual void FormPaint() = 0;

  // Timer1 (hit flashing, 200 ms) and Timer3 (bonus spin, 100 ms).
  virtual void SetTimer1(bool running) = 0;
  virtual bool Timer1Running() const = 0;
  virtual void SetTimer3(bool running) = 0;

  // Starts a sound effect and returns at once; a new sound cuts off the one playing.
  virtual void PlaySound(SoundEffect effect) = 0;
  // The modal "Information" box; returns when the player has closed it.
  virtual void ShowNotice(const QString& text) = 0;

  // Handles the messages that are pending and returns.
  virtual void ProcessMessages() = 0;
  // Handles messages as they come until at least one was handled or the tick counter reaches `deadline`.
  virtual void WaitForMessages(std::int64_t deadline) = 0;
  // Returns when the tick counter reaches `deadline`, handling no messages.
  virtual void SleepUntil(std::int64_t deadline) = 0;
};
