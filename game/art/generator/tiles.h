#pragma once
// The board's spot tiles: a raised 48 x 32 tile whose face stays one flat colour, because the game
// prints the spot number on an opaque box of that colour and the box must not show.

#include <QColor>
#include <QImage>

QImage SpotTile(QColor face, QColor band);
