// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader finds on the main window: the board ("Keno board") with its 80 spots as check boxes,
// the five counters, the ball strip as a list of 20, and the four picture buttons with their press action
// and keys. The board tells it of every change through the functions below, which return at once while no
// assistive technology is active.

#include "game/rules/gamewindow.h"

class QWidget;

namespace talvix {

// Installs the accessibility factory of the game's windows; call it once the QApplication exists.
void InstallAccessibility();

namespace BoardAccess {
// The accessible children of the board, in order: spots, counters, the strip, the picture buttons.
inline constexpr int FirstCounter = 80;
inline constexpr int StripChild = 85;
inline constexpr int FirstButton = 86;

void SpotChanged(QWidget* board, int index);
void CounterChanged(QWidget* board, CounterKind counter);
void BallChanged(QWidget* board, int slot);
// The spot cursor moved, showed or hid: the focus is on its spot, or on the board itself.
void FocusMoved(QWidget* board);
}  // namespace BoardAccess

}  // namespace talvix
