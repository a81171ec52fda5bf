// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting for a widget's native window, for every program of the project: a window has none before it is
// first shown, and gets a new one when its flags change, so a filter of its native window's events must
// follow it.

class QObject;
class QWidget;

namespace common {

// Installs `filter` on the native window (QWindow) of `window` now, if it has one, and on each one it gets
// later, until `filter` is destroyed.
void FilterNativeWindow(QWidget* window, QObject* filter);

}  // namespace common
