// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/extras/shapedtile.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "game/art/art.h"

namespace talvix {

namespace {
constexpr int TileWidth = 48;
constexpr int TileHeight = 32;
// The tile's face: inside the 1-pixel outline, up to the 4-pixel band with its mitred ends.
const QRectF Face(1, 1, 42, 26);
// Runs past Face to x = 47 at the top right and y = 31 at the bottom left, where the slanted edges
// to (43, 5) and (5, 27) form the mitres.
const QPolygonF FaceOutline({QPointF(1, 1), QPointF(47, 1), QPointF(43, 5), QPointF(43, 27), QPointF(5, 27),
                             QPointF(1, 31)});
// The frame of a hit and of the bonus hit: 5 pixels wide along the face's edges.
constexpr qreal FrameWidth = 5;

// Hit shares the picture of Picked; the frame ShapedTile adds is what tells them apart.
QString PictureOf(SpotLook look) {
  switch (look) {
    case SpotLook::Open:
      return QStringLiteral("Image1");
    case SpotLook::Picked:
    case SpotLook::Hit:
      return QStringLiteral("Image2");
    case SpotLook::Drawn:
      return QStringLiteral("Image7");
    case SpotLook::BonusHit:
      return QStringLiteral("Image19");
  }
  return {};
}

void Frame(QPainter& p, const QColor& colour) {
  QPainterPath ring;
  ring.addPolygon(FaceOutline);
  ring.closeSubpath();
  // Under the odd-even rule this inner rectangle, (6, 6) to (38, 22), becomes a hole, so only the
  // ring around it is filled and the picture's middle stays visible.
  ring.addRect(Face.adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth));
  ring.setFillRule(Qt::OddEvenFill);
  p.fillPath(ring, colour);
}

// Stripes at 45 degrees, 3 of every 6 pixels of each row, over the face.
void Stripes(QPainter& p, const QColor& colour) {
  // The clip set below would otherwise stay on the caller's painter.
  p.save();
  QPainterPath face;
  face.addPolygon(FaceOutline);
  p.setClipPath(face);
  QPainterPath stripes;
  // Each stripe leans right by the face's height, 26, over that same height, which gives the 45
  // degrees. The first therefore starts 26 left of the face, at x = -25, to reach its top left
  // corner; the extra 4 on the right covers the mitre up to 47.
  const qreal h = Face.height();
  for (qreal x = Face.left() - h; x < Face.right() + 4; x += 6)
    stripes.addPolygon(QPolygonF({QPointF(x, Face.bottom()), QPointF(x + 3, Face.bottom()),
                                  QPointF(x + 3 + h, Face.top()), QPointF(x + h, Face.top())}));
  p.fillPath(stripes, colour);
  p.restore();
}
}  // namespace

// `painted` is what the board shows at this moment, `mark` what the spot has come to. A marked hit
// painted as picked is in the other half of its flash and looks Picked, unless steadyHits holds it
// at Hit.
SpotLook ShapedLook(SpotState painted, SpotMark mark, bool steadyHits) {
  if (painted == ssOpen) return SpotLook::Open;
  if (painted == ssBonusHit) return SpotLook::BonusHit;
  if (mark == smHit || mark == smBonusHit) return painted == ssDrawn || steadyHits ? SpotLook::Hit : SpotLook::Picked;
  return painted == ssDrawn ? SpotLook::Drawn : SpotLook::Picked;
}

QImage ShapedTile(SpotLook look, qreal ratio) {
  // Rounded up so that a fractional ratio leaves no edge uncovered: at 1.1, 52.8 by 35.2 becomes
  // 53 by 36 device pixels.
  const QSize device(static_cast<int>(std::ceil(TileWidth * ratio)), static_cast<int>(std::ceil(TileHeight * ratio)));
  QImage tile(device, QImage::Format_RGB32);
  // Set before the painter is made, so that all drawing below is in the 48 by 32 units of the tile
  // at every ratio.
  tile.setDevicePixelRatio(ratio);
  tile.fill(Qt::black);
  QPainter p(&tile);
  DrawPicture(p, QRect(0, 0, TileWidth, TileHeight), Picture(PictureOf(look), ratio));
  switch (look) {
    case SpotLook::Open:
    case SpotLook::Picked:
      break;
    case SpotLook::Hit:
      Frame(p, Qt::black);
      break;
    case SpotLook::Drawn:
      Stripes(p, Qt::white);
      break;
    case SpotLook::BonusHit:
      Frame(p, Qt::white);
      break;
  }
  // The painter must let go of the image before it is handed back.
  p.end();
  return tile;
}

}  // namespace talvix
