// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/art/generator/glyphs.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace talvix::artgen {

namespace {

constexpr int Size = 16;  // a glyph's logical size

// A transparent glyph of Size × Size logical pixels at `scale`.
QImage Canvas(int scale) {
  QImage glyph(Size * scale, Size * scale, QImage::Format_ARGB32_Premultiplied);
  glyph.fill(Qt::transparent);
  return glyph;
}

}  // namespace

QImage QuestionGlyph(int scale) {
  QImage glyph = Canvas(scale);
  QPainter p(&glyph);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(17);
  font.setBold(true);
  QPainterPath mark;
  mark.addText(0, 0, font, QStringLiteral("?"));
  const QRectF ink = mark.boundingRect();
  mark.translate(Size / 2.0 - ink.center().x(), Size / 2.0 - ink.center().y());
  // A dark outline keeps the mark readable on light and dark button faces alike.
  p.setPen(QPen(QColor(0, 0, 96), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0, 64, 192));
  p.drawPath(mark);
  return glyph;
}

QImage CheckGlyph(int scale) {
  QImage glyph = Canvas(scale);
  QPainter p(&glyph);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  QPainterPath tick;
  tick.moveTo(2.5, 8.5);
  tick.lineTo(6.5, 12.5);
  tick.lineTo(13.5, 3.5);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 64, 0), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(tick);
  p.setPen(QPen(QColor(0, 160, 0), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(tick);
  return glyph;
}

}  // namespace talvix::artgen
