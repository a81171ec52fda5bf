// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's message boxes.

#include <QMessageBox>
#include <QString>

namespace talvix {

// A message box with `text` as plain text ("\r\n" a line break), the icon, one OK button with the check
// mark, centred on the screen and modal to `owner`'s windows alone so that the help viewer stays usable;
// returns when the player has closed it.
void ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text);

}  // namespace talvix
