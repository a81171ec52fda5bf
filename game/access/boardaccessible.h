// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader finds on the main window: the board ("Keno board") with its 80 spots as check boxes,
// the five counters, the ball strip as a list of 20, and the four picture buttons with their press action
// and keys; and what it is told during a round. The board tells it of every change through the functions
// below, which return at once while no assistive technology is active.

#include <cstdint>
#include <vector>

#include "game/access/boardview.h"
#include "game/rules/gamestate.h"
#include "game/rules/gamewindow.h"

class QWidget;

namespace talvix {

// Installs the accessibility factory of the game's windows; call it once the QApplication exists.
void InstallAccessibility();

namespace BoardAccess {
// The accessible children of the board, in order: spots, counters, the strip, the picture buttons.
inline constexpr int FirstCounter = SpotCount;
inline constexpr int StripChild = FirstCounter + CounterCount;
inline constexpr int FirstButton = StripChild + 1;

// `board` is the widget that shows the board, answered for by `view` for as long as the widget lives; its
// direct children that are ButtonViews are the board's buttons. Call it before anything asks for the
// widget's interface.
void Attach(QWidget* board, BoardView& view);

void SpotChanged(QWidget* board, int index);
void CounterChanged(QWidget* board, CounterKind counter);
void BallChanged(QWidget* board, int slot);
// Every ball of the strip, for the balls shown as landed with no paint of their own.
void StripChanged(QWidget* board);
// The spot cursor moved, showed or hid: the focus is on its spot, or on the board itself.
void FocusMoved(QWidget* board);
// A moment of the game that painting alone does not tell, said after what the screen reader is saying; from
// a count-up's beginning to its end the counters' changes are held back and told once, at its end.
void Told(QWidget* board, RoundNews news, std::int64_t value);
// The spots a quick pick chose (0..79, in order), said as the numbers they show.
void QuickPicked(QWidget* board, const std::vector<int>& spots);
}  // namespace BoardAccess

}  // namespace talvix
