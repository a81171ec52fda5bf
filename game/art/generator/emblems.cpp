// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/art/generator/emblems.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace talvix::artgen {

namespace {
QImage Transparent(int width, int height) {
  QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  return canvas;
}

// A glossy sphere of `colour` with the light from the upper left.
void PaintSphere(QPainter& p, QPointF centre, qreal r, QColor colour) {
  QRadialGradient body(centre + QPointF(-r * 0.35, -r * 0.4), r * 1.45);
  body.setColorAt(0.0, colour.lighter(165));
  body.setColorAt(0.45, colour);
  body.setColorAt(1.0, colour.darker(240));
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawEllipse(centre, r, r);
}

void PaintHighlight(QPainter& p, QPointF centre, qreal r) {
  QRadialGradient shine(centre + QPointF(-r * 0.38, -r * 0.5), r * 0.55);
  shine.setColorAt(0.0, QColor(255, 255, 255, 200));
  shine.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(shine);
  p.drawEllipse(centre + QPointF(-r * 0.38, -r * 0.5), r * 0.55, r * 0.42);
}

// A small raised tile like the board's, for the icon.
void PaintMiniTile(QPainter& p, QRectF r, QColor face, QColor band) {
  const qreal b = r.height() * 0.16;
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawRoundedRect(r, 2, 2);
  p.setBrush(face);
  p.drawRoundedRect(r.adjusted(0, 0, -b, -b), 1.5, 1.5);
}

// A globe: a sphere with parallels and meridians in `lines`, clipped to its disc.
void PaintGlobe(QPainter& p, QPointF c, qreal r, QColor sea, QColor lines) {
  PaintSphere(p, c, r, sea);
  p.save();
  QPainterPath disc;
  disc.addEllipse(c, r, r);
  p.setClipPath(disc);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(lines, r / 11.0));
  for (qreal lat : {-0.5, 0.0, 0.5}) {
    const qreal y = c.y() + lat * r;
    const qreal half = std::sqrt(r * r - (lat * r) * (lat * r));
    // Only the near half of each parallel, seen from a little above, so the lines do not cross.
    p.drawArc(QRectF(c.x() - half, y - half * 0.22, 2 * half, half * 0.44), 180 * 16, 180 * 16);
  }
  for (qreal squeeze : {0.0, 0.45, 0.85}) p.drawEllipse(c, r * squeeze, r);
  p.restore();
  PaintHighlight(p, c, r);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(sea.darker(300), r / 12.0));
  p.drawEllipse(c, r, r);
}

// The first emblem: a blue globe with a white arrow pointer in front, the sign of "go there".
void PaintGlobeWithPointer(QPainter& p, QPointF c, qreal r) {
  PaintGlobe(p, c, r, QColor(30, 110, 220), QColor(200, 230, 255, 170));
  QPainterPath arrow;
  const qreal s = r / 14.0;
  const QPointF tip = c + QPointF(r * 0.05, r * 0.05);
  arrow.moveTo(tip);
  arrow.lineTo(tip + QPointF(0, 15 * s));
  arrow.lineTo(tip + QPointF(3.8 * s, 11.4 * s));
  arrow.lineTo(tip + QPointF(6.6 * s, 17 * s));
  arrow.lineTo(tip + QPointF(9 * s, 15.8 * s));
  arrow.lineTo(tip + QPointF(6.3 * s, 10.4 * s));
  arrow.lineTo(tip + QPointF(11 * s, 10.4 * s));
  arrow.closeSubpath();
  p.setPen(QPen(QColor(20, 20, 30), 1.1 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(arrow);
}

// The second emblem: a green globe circled by an amber orbit.
void PaintGlobeWithOrbit(QPainter& p, QPointF c, qreal r) {
  const QPen orbitPen(QColor(255, 170, 20), r / 6.5, Qt::SolidLine, Qt::RoundCap);
  const QRectF orbit(c.x() - r * 1.12, c.y() - r * 0.42, r * 2.24, r * 0.84);
  p.save();
  p.translate(c);
  p.rotate(-24);
  p.translate(-c);
  // Back half of the orbit, then the globe, then the front half, so the ring passes behind it.
  p.setPen(orbitPen);
  p.setBrush(Qt::NoBrush);
  p.drawArc(orbit, 0, 180 * 16);
  p.restore();
  PaintGlobe(p, c, r * 0.86, QColor(20, 150, 90), QColor(210, 255, 220, 160));
  p.save();
  p.translate(c);
  p.rotate(-24);
  p.translate(-c);
  p.setPen(orbitPen);
  p.drawArc(orbit, 180 * 16, 180 * 16);
  p.restore();
}
}  // namespace

QImage ProgramIcon(int size) {
  QImage icon = Transparent(size, size);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 128-unit canvas at the size asked for. Below 48 pixels the board has fewer, larger spots,
  // the outlines are at least a pixel wide and the ball carries no number, which could not be read there.
  const qreal unit = size / 128.0;
  p.scale(unit, unit);
  const bool small = size < 48;
  const qreal pixel = 1 / unit;

  const QRectF plate(4, 4, 120, 120);
  QLinearGradient plateFill(plate.topLeft(), plate.bottomLeft());
  plateFill.setColorAt(0.0, QColor(28, 34, 70));
  plateFill.setColorAt(1.0, QColor(6, 8, 22));
  p.setPen(QPen(QColor(90, 110, 190), std::max<qreal>(2.5, pixel)));
  p.setBrush(plateFill);
  p.drawRoundedRect(plate, 22, 22);

  // A corner of the board: open spots in blue, a few picked in yellow and one drawn in red.
  const QColor blue(0, 0, 255), darkBlue(0, 0, 128);
  const QColor yellow(255, 255, 0), olive(128, 128, 0);
  const QColor red(255, 0, 0), darkRed(128, 0, 0);
  const int cells = small ? 2 : 4;
  for (int row = 0; row < cells; ++row) {
    for (int col = 0; col < cells; ++col) {
      const QRectF cell =
          small ? QRectF(14 + col * 50, 16 + row * 38, 44, 30) : QRectF(16 + col * 25, 18 + row * 19, 22, 15);
      const int n = row * cells + col;
      if (small ? n == 1 : (n == 1 || n == 6 || n == 11))
        PaintMiniTile(p, cell, yellow, olive);
      else if (small ? n == 2 : (n == 4 || n == 14))
        PaintMiniTile(p, cell, red, darkRed);
      else
        PaintMiniTile(p, cell, blue, darkBlue);
    }
  }

  // The ball in front, with a soft shadow under it.
  const QPointF ballCentre(82, 82);
  const qreal ballRadius = 31;
  QRadialGradient shadow(ballCentre + QPointF(4, 30), 30);
  shadow.setColorAt(0.0, QColor(0, 0, 0, 170));
  shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(shadow);
  p.drawEllipse(ballCentre + QPointF(4, 30), 30, 9);
  PaintSphere(p, ballCentre, ballRadius, QColor(230, 20, 20));
  p.setBrush(QColor(255, 250, 235));
  p.setPen(QPen(QColor(120, 0, 0), std::max<qreal>(1.5, pixel)));
  p.drawEllipse(ballCentre, ballRadius * 0.56, ballRadius * 0.56);
  if (!small) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(27);
    font.setBold(true);
    QPainterPath number;
    number.addText(0, 0, font, QStringLiteral("80"));
    number.translate(ballCentre - number.boundingRect().center());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.drawPath(number);
  }
  PaintHighlight(p, ballCentre, ballRadius);
  return icon;
}

QImage CompactDisc() {
  QImage disc = Transparent(32, 32);
  QPainter p(&disc);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(16, 16);
  QPainterPath ring;
  ring.addEllipse(c, 15, 15);
  ring.addEllipse(c, 2.6, 2.6);  // odd-even fill: the hole stays transparent
  QConicalGradient shimmer(c, 30);
  shimmer.setColorAt(0.00, QColor(215, 220, 230));
  shimmer.setColorAt(0.12, QColor(255, 200, 230));
  shimmer.setColorAt(0.22, QColor(170, 210, 255));
  shimmer.setColorAt(0.32, QColor(230, 235, 240));
  shimmer.setColorAt(0.50, QColor(160, 165, 180));
  shimmer.setColorAt(0.62, QColor(255, 240, 170));
  shimmer.setColorAt(0.72, QColor(170, 255, 215));
  shimmer.setColorAt(0.82, QColor(225, 230, 240));
  shimmer.setColorAt(1.00, QColor(215, 220, 230));
  p.setPen(QPen(QColor(90, 95, 110), 1.0));
  p.setBrush(shimmer);
  p.drawPath(ring);
  // The clear hub round the hole.
  p.setBrush(QColor(240, 244, 250, 210));
  p.setPen(QPen(QColor(120, 125, 140), 0.8));
  QPainterPath hub;
  hub.addEllipse(c, 6.2, 6.2);
  hub.addEllipse(c, 2.6, 2.6);
  p.drawPath(hub);
  return disc;
}

QImage BrowserPair() {
  QImage pair = Transparent(66, 33);
  QPainter p(&pair);
  p.setRenderHint(QPainter::Antialiasing);
  PaintGlobeWithPointer(p, QPointF(15.5, 15.5), 14);
  PaintGlobeWithOrbit(p, QPointF(49.5, 16.5), 14.5);
  return pair;
}

QImage BrowserEmblem() {
  QImage emblem = Transparent(32, 32);
  QPainter p(&emblem);
  p.setRenderHint(QPainter::Antialiasing);
  PaintGlobeWithPointer(p, QPointF(15, 15), 14);
  return emblem;
}

}  // namespace talvix::artgen
