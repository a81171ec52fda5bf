// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/boardcursor.h"

#include <QPainter>

#include "game/board/boardsurface.h"
#include "game/rules/gamestate.h"
#include "game/rules/geometry.h"

namespace talvix {

BoardCursor::KeyAnswer BoardCursor::Key(int key) {
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (At < 0) {
    if (!arrow) return kaNotMine;
    At = Home;
  } else if (arrow) {
    const int column = At % 10, row = At / 10;
    int moved = At;
    if (key == Qt::Key_Left && column > 0) moved -= 1;
    if (key == Qt::Key_Right && column < 9) moved += 1;
    if (key == Qt::Key_Up && row > 0) moved -= 10;
    if (key == Qt::Key_Down && row < SpotCount / 10 - 1) moved += 10;
    if (moved == At) return kaKept;
    PaintRing(false);
    At = moved;
  } else if (key == Qt::Key_Space) {
    return kaPick;
  } else if (key == Qt::Key_Escape) {
    Hide();
    return kaMoved;
  } else {
    return kaNotMine;
  }
  PaintRing(true);
  return kaMoved;
}

bool BoardCursor::Hide() {
  if (At < 0) return false;
  PaintRing(false);
  Home = At;
  At = -1;
  return true;
}

void BoardCursor::PaintAgain() {
  if (At >= 0) PaintRing(true);
}

// A 2-pixel ring in the black gap around the cursor's cell, drawn in white or erased in black; the painter
// scales it with the surface, so it stays as thick against the tiles at every pixel ratio.
void BoardCursor::PaintRing(bool shown) {
  const QRect cell = SpotCell(At);
  QPainter p(&Surface.Image());
  p.setPen(QPen(shown ? Qt::white : Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawRect(QRectF(cell.left() - 2, cell.top() - 2, cell.width() + 4, cell.height() + 4));
  p.end();
  Surface.Update(cell.adjusted(-4, -4, 4, 4));
}

}  // namespace talvix
