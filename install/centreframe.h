// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Centring a window on its screen by its outer frame (title bar and borders included), which a window
// manager adds only once the window is shown.

class QWidget;

namespace install {

// Centres `window` at once by the size known now (before the first show, the client's), and again at
// its first exposure, when the frame is known, if the frame's place differs by then. Does nothing where
// the compositor alone places windows (Wayland).
void CentreFrameOnScreen(QWidget* window);

}  // namespace install
