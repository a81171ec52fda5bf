// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The face the windows of both programs are designed in, "MS Sans Serif", carried by a free face.

#include <QFont>

namespace common {

// Maps "MS Sans Serif" to the free face that ships with the programs. Call once after the application
// object exists.
void InstallFonts();

// "MS Sans Serif" at `pixelSize` pixels (8 pt = 11 px, 10 pt = 13, 12 pt = 16, 14 pt = 19, 18 pt = 24).
QFont SansSerif(int pixelSize, bool bold);

// The same, named by the free face that carries it, for text painted into pictures, where no one sees the
// font's name. The font database finds it at once; the design's name it looks up in vain first, and has
// the system list the fallbacks for it, at the start of a program where every such query counts.
QFont PaintedSansSerif(int pixelSize, bool bold);

}  // namespace common
