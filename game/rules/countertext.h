// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text each counter of the status line is given, by counter and moment. A counter is overwritten glyph
// by glyph and never cleared, so a text carries blanks wherever the digits of a longer value it replaces
// may still stand; the table in countertext.cpp says, row by row, what its blanks wipe.

#include <QString>
#include <cstdint>

#include "game/rules/gamestate.h"
#include "game/rules/gamewindow.h"

namespace talvix {

enum CounterMoment {
  cmShown,    // the value alone: the full repaint, and every redraw that shows the counter as it does
  cmStake,    // a credit moved into the bet (Bet 1, Bet Max) or the last stake repeated by Start
  cmCountUp,  // one credit of a win counted in
  cmBorrow,   // credits borrowed from the menu
  cmRound,    // the winnings of the round being played (its start, each step of the count-up, no win)
};

QString CounterText(CounterKind counter, CounterMoment moment, std::int64_t value);

// The value a full repaint shows in `counter`: the credits, 0 winnings, the picks, the hits, the last stake.
std::int64_t ShownValue(CounterKind counter, const GameState& state);

}  // namespace talvix
