// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 31 x 31 balls of the strip. A numbered ball keeps a flat disc of its exact colour in the middle,
// where the game prints the number on an opaque box of that colour; shading lives only near the rim.

#include <QColor>
#include <QImage>

namespace talvix::artgen {

// Each is drawn at `scale` device pixels per pixel (1 or 2).
QImage NumberBall(QColor colour, int scale);

// The bonus ball with its mark turned `quarterTurns` quarter turns clockwise (0 = upright).
QImage BonusBall(int quarterTurns, int scale);

// An empty slot of the strip: all black.
QImage EmptySlot(int scale);

}  // namespace talvix::artgen
