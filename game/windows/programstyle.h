// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The style the game's windows are drawn in: the desktop's own, with the focus ring a player can see
// (FocusMarkStyle), and the icons of extension buttons made only when first shown.

class QStyle;

namespace talvix {

// A new such style, for QApplication::setStyle, which takes it.
QStyle* MakeProgramStyle();

}  // namespace talvix
