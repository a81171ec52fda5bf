// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeping a modal window with its owner's window, so the board never waits on a window the player cannot
// see.

class QWidget;

namespace talvix {

// `window` minimised takes `owner` (a top-level window) to the task bar along; `owner` restored brings
// `window` back with it, raised and active.
void FollowOwner(QWidget* window, QWidget* owner);

}  // namespace talvix
