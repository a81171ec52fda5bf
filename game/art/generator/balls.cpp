// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/art/generator/balls.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

namespace talvix::artgen {

namespace {
constexpr int Size = 31;
constexpr qreal Radius = 14.5;
const QPointF Centre(Size / 2.0, Size / 2.0);

// Fraction of the radius that stays flat: covers the box of a two-digit number in the strip's font
// (about 13 x 13 pixels round the centre) with a pixel to spare.
constexpr qreal FlatFraction = 0.74;

QImage BlackSquare(int scale) {
  QImage canvas(Size * scale, Size * scale, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  return canvas;
}

void PaintBody(QPainter& p, QColor colour, qreal flatFraction) {
  QRadialGradient body(Centre, Radius);
  body.setColorAt(0.0, colour);
  body.setColorAt(flatFraction, colour);
  body.setColorAt(flatFraction + (1.0 - flatFraction) * 0.55, colour.darker(135));
  body.setColorAt(1.0, colour.darker(260));
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawEllipse(Centre, Radius, Radius);
}

// A soft gleam along the upper-left rim, outside the flat disc.
void PaintGleam(QPainter& p) {
  QPainterPath arc;
  const qreal r = Radius - 2.4;
  const QRectF ring(Centre.x() - r, Centre.y() - r, 2 * r, 2 * r);
  arc.arcMoveTo(ring, 110);
  arc.arcTo(ring, 110, 55);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 150), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(arc);
  p.setPen(QPen(QColor(255, 255, 255, 230), 1.2, Qt::SolidLine, Qt::RoundCap));
  QPainterPath spot;
  spot.arcMoveTo(ring, 128);
  spot.arcTo(ring, 128, 18);
  p.drawPath(spot);
}

// The bonus mark: a bold, slightly condensed capital-like sign, drawn as a path so it turns exactly.
QPainterPath BonusMark() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(19);
  font.setBold(true);
  QPainterPath mark;
  mark.addText(0, 0, font, QStringLiteral("B"));
  const QRectF ink = mark.boundingRect();
  return mark.translated(Centre - ink.center());
}
}  // namespace

QImage NumberBall(QColor colour, int scale) {
  QImage ball = BlackSquare(scale);
  QPainter p(&ball);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  PaintBody(p, colour, FlatFraction);
  PaintGleam(p);
  return ball;
}

QImage BonusBall(int quarterTurns, int scale) {
  QImage ball = BlackSquare(scale);
  QPainter p(&ball);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  PaintBody(p, QColor(0, 160, 40), 0.35);
  PaintGleam(p);
  QTransform turn;
  turn.translate(Centre.x(), Centre.y());
  turn.rotate(90.0 * quarterTurns);
  turn.translate(-Centre.x(), -Centre.y());
  const QPainterPath mark = turn.map(BonusMark());
  p.setPen(QPen(QColor(0, 60, 0, 200), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(mark);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 0));
  p.drawPath(mark);
  return ball;
}

QImage EmptySlot(int scale) { return BlackSquare(scale); }

}  // namespace talvix::artgen
