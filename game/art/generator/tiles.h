// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's spot tiles: a raised 48 x 32 tile whose face stays one flat colour, because the game
// prints the spot number on an opaque box of that colour and the box must not show.

#include <QColor>
#include <QImage>

namespace talvix::artgen {

// Drawn at `scale` device pixels per pixel (1 or 2): the outline, bands and mitres at that resolution.
QImage SpotTile(QColor face, QColor band, int scale);

}  // namespace talvix::artgen
