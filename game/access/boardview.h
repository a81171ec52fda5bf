// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told of the main window comes from these two views: the window answers for
// its board, each picture button for itself. Neither holds a rule of the game; the answers are the rules'.

#include <QRect>
#include <QString>

#include "game/rules/gamestate.h"
#include "game/rules/gamewindow.h"

namespace talvix {

class BoardView {
 public:
  virtual ~BoardView() = default;

  // The game as the board shows it: its spots, its strip, the hits and credits of the round.
  virtual const GameState& State() const = 0;
  // What the round marks spot 0 ≤ spot < 80 as.
  virtual SpotMark RoundMark(int spot) const = 0;
  // The spot the last bonus ball turned into a hit, or −1.
  virtual int BonusHitSpot() const = 0;
  // The counter's word ("Credits"), the digits it shows, and its label and digits in client pixels.
  virtual QString CounterName(CounterKind counter) const = 0;
  virtual QString CounterShown(CounterKind counter) const = 0;
  virtual QRect CounterRect(CounterKind counter) const = 0;
  // The spot under the keyboard's spot cursor, or −1 while the cursor is hidden.
  virtual int SpotCursor() const = 0;

  // The one thing a screen reader does on the board itself: what a click on a spot does.
  virtual void ToggleSpot(int index) = 0;
};

class ButtonView {
 public:
  virtual ~ButtonView() = default;
  // The keys of the board that work the button, as a screen reader names them ("C", "Enter").
  virtual QString Keys() const = 0;
  // What a click does.
  virtual void Press() = 0;
};

}  // namespace talvix
