// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game's windows share: the fixed dialog frame of the small modal windows, and the placing of a
// window by its outer frame (title bar and borders included), which a window manager adds only once the
// window is shown.

#include <QMessageBox>
#include <QPoint>
#include <QSize>
#include <Qt>
#include <functional>

class QWidget;

namespace talvix {

constexpr Qt::WindowFlags DialogFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// False where the compositor alone places windows and no program learns where its windows are (Wayland).
bool CanPlaceWindows();

// Puts the outer frame's top-left corner of `window` at where(outer size): at once, with the size known
// now (before the first show that is the size without a frame, and the point is still taken as the
// frame's corner), and once more when the window is first exposed and its frame is known, if the point or
// the size has changed by then. Does nothing where windows cannot be placed.
void PlaceFrame(QWidget* window, const std::function<QPoint(QSize)>& where);

// PlaceFrame with the point that centres the outer frame on the window's screen.
void CenterOnScreen(QWidget* window);

// Makes `window` no larger than the free area of the screen at `wanted` (the screen's area less panels and
// docks) and puts its outer frame at `wanted`, moved as little as it takes to lie wholly in that area.
void FitOnScreen(QWidget* window, QPoint wanted);

// A message box with one OK button over `owner`, modal to `owner`'s windows alone so that the help viewer
// stays usable; returns when the player has closed it.
void ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text);

}  // namespace talvix
