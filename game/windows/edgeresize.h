// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resizing a window by its edges as a sizeable frame does, for a window that draws its own frame.

#include <Qt>
#include <functional>

class QWidget;
class QWindow;

namespace talvix {

// Asks the desktop to resize `window` by `edges` while the left button stays down.
using SystemResize = std::function<void(QWindow* window, Qt::Edges edges)>;

constexpr int ResizeBand = 4;
constexpr int CornerReach = 16;

// While `window` is not of fixed size (nor maximised), a left-button press on its outermost pixels
// (ResizeBand of them, corners reaching CornerReach along the edges) goes to `resize` (by default the
// platform's own resize) and not to the content, and the pointer shows the resize cursor there. The mouse
// is watched on the native window, before any widget sees it, so the band works over any control.
void ResizeByEdges(QWidget* window, SystemResize resize = {});

}  // namespace talvix
