// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the game's windows meet the desktop: the fixed dialog frame of the small modal windows, the frame
// where the desktop would not follow the windows' hints, and the texts from outside the program shown as
// they stand in a caption or on a button. Its parts each have a header of their own: the own title bar
// (titlebar.h), the resize by the edges (edgeresize.h), following the owner (followowner.h) and the
// message boxes (messagebox.h), included here for the windows that use the whole. Their placing by the
// outer frame is common/windows/placement.h.

#include <QString>
#include <Qt>

#include "game/windows/edgeresize.h"
#include "game/windows/messagebox.h"
#include "game/windows/titlebar.h"

class QWidget;

namespace talvix {

constexpr Qt::WindowFlags DialogFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Makes `window` behave as its frame says on every desktop. Where the desktop would frame it with buttons
// its flags refuse (Wayland), it gets OwnTitleBar; elsewhere the window manager frames it by its hints. A
// window with an owner (a modal window of the game) follows the owner's window (FollowOwner).
void FitForDesktop(QWidget* window);

// A window title and a button text that show `text` as it stands: Qt takes "[*]" in a title for the
// modified mark, and "&" in a button text for a shortcut.
QString TitleShowing(const QString& text);
QString ButtonTextShowing(const QString& text);

}  // namespace talvix
