// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small pictures of the information windows and the program's icon, on transparent backgrounds.

#include <QImage>

namespace talvix::artgen {

// size x size (128 for the window icon): a corner of the board with a ball rolling in front.
QImage ProgramIcon(int size = 128);

QImage CompactDisc();    // 32 x 32
QImage BrowserPair();    // 66 x 33: two made-up browser emblems side by side
QImage BrowserEmblem();  // 32 x 32: the first of them alone

}  // namespace talvix::artgen
