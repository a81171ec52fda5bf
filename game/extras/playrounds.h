// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Play Rounds: Start pressed again and again, up to N whole rounds, each with the round's own pacing,
// sounds and count-up. It stops after the round in play when the player asks, before a round whose stake
// the credits cannot cover, or once the loss limit is reached. Start's refusal is shown at most once: for
// a first round that cannot go ahead; later rounds that could not go ahead are simply not started.

#include <QString>
#include <cstdint>
#include <functional>

#include "game/rules/game.h"

namespace talvix {

class PlayRounds {
 public:
  // Why Run returned: every round played, a stop asked, the credits short of the stake, the loss limit
  // reached, or a first round that Start refused (its notice shown); peNone when it was already running.
  enum PlayEnd { peNone, peDone, peAsked, peCredits, peLossLimit, peRefused };

  // `rounds` ≥ 1; `lossLimit` 0 for none, else the credits that may be lost before it stops.
  PlayRounds(Game& game, int rounds, int lossLimit);

  // Plays the rounds; returns after the last one, with why it stopped. `progress` is called as each round
  // begins, for the window's caption and announcement.
  PlayEnd Run(const std::function<void()>& progress = {});
  // Asked from a key or a click during a round: no new round after the one in play.
  void Stop() { Asked = true; }
  bool Running() const { return Active; }

  // Credits won (positive) or lost since Run began, borrowing left out.
  std::int64_t Net() const;

  // "Orvanta — round 3 of 10, net −4"
  QString Caption() const;
  // "round 3 of 10"
  QString Announcement() const;

 private:
  // Start's rule for going ahead: a spot picked, and a stake placed or the last one covered.
  bool CanStart() const;

  Game& G;
  const int Total;
  const int LossLimit;
  int Current = 0;  // the round in play, 1..Total, while running
  bool Asked = false;
  bool Active = false;
  std::int64_t StartBalance = 0;
};

// The net as the caption shows it: "+4", "0", "−4" (with the minus sign).
QString NetText(std::int64_t net);

}  // namespace talvix
