// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game's rules need of the main window: painting, at once, and the notices that tell the player
// why a command was refused. The main window implements it; tests hand in a fake that records the calls.

#include <QString>
#include <cstdint>

#include "game/rules/gamestate.h"

namespace talvix {

// The five counters of the status line.
enum CounterKind { ckCredits, ckSpots, ckBet, ckHits, ckWinnings };
inline constexpr int CounterCount = ckWinnings + 1;

// The moments of the game that the board does not show by painting alone, for a player who cannot see it.
// Of a round: a hit (value: the spot 0..79), the bonus ball landing (its slot), the spot the bonus turns
// into a hit (or −1 for none), the count-up of a win beginning and ending (value: the win; in between the
// counters change once per credit), and the round settled (value: the win, 0 for none). Between rounds:
// credits staked by Bet 1, or by Bet Max once it has staked them all (value: the bet), the picks cleared,
// credits borrowed (value: the amount), and a new game begun (value: the credits).
enum RoundNews {
  rnHit,
  rnBonusBall,
  rnBonusSpot,
  rnCountUpBegins,
  rnCountUpEnds,
  rnSettled,
  rnStaked,
  rnCleared,
  rnBorrowed,
  rnNewGame,
};

class GameWindow {
 public:
  virtual ~GameWindow() = default;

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

  // The modal "Information" box; returns when the player has closed it.
  virtual void ShowNotice(const QString& text) = 0;

  // Nothing to paint: a window that speaks to no one ignores it.
  virtual void Tell(RoundNews, std::int64_t) {}
};

}  // namespace talvix
