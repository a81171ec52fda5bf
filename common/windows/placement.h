// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Placing a window by its outer frame (title bar and borders included), which a window manager adds only
// once the window is shown, for every program of the project; no sum of coordinates can overflow. Where the
// compositor alone places windows (Wayland) nothing is placed.

#include <QPoint>
#include <QSize>
#include <functional>

class QWidget;

namespace common {

// False where the compositor alone places windows and no program learns where its windows are (Wayland).
bool CanPlaceWindows();

// Puts the outer frame's top-left corner of `window` at where(outer size): at once, with the size known
// now (before the first show that is the size without a frame, and the point is still taken as the
// frame's corner), and once more when the window is first exposed and its frame is known, if the point or
// the size has changed by then. Does nothing where windows cannot be placed.
void PlaceFrame(QWidget* window, const std::function<QPoint(QSize)>& where);

// True when an outer frame of `outer` size with its top-left corner at `corner` would show at least one
// pixel on some screen; any corner may be given, the sum is never taken in int.
bool CanBeOnScreen(QPoint corner, QSize outer);

// `point` moved by `by`, each coordinate held within int's range.
QPoint MovedBy(QPoint point, QPoint by);

// PlaceFrame with the point that centres the outer frame on the window's screen.
void CenterOnScreen(QWidget* window);

// Makes `window` no larger than the free area of the screen at `wanted` (the screen's area less panels and
// docks) and puts its outer frame at `wanted`, moved as little as it takes to lie wholly in that area.
void FitOnScreen(QWidget* window, QPoint wanted);

}  // namespace common
