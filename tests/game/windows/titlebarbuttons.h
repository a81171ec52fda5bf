// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which buttons a window's own title bar shows, as the tests of the frames ask it.

#include <QWidget>

#include "game/windows/titlebar.h"

namespace talvix {

// WindowMinimizeButtonHint, WindowMaximizeButtonHint and WindowCloseButtonHint as `window`'s own title bar
// shows them; none where it has no title bar of its own.
inline Qt::WindowFlags OwnTitleBarButtons(const QWidget* window) {
  const TitleBar* bar = TitleBar::Of(window);
  return bar ? bar->Buttons() : Qt::WindowFlags();
}

}  // namespace talvix
