// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace talvix {

// Draws `text` in the painter's font with its top-left corner at `at`; where `box` is given, on an opaque box
// of that colour as wide and high as the text measures.
inline void DrawBoxedText(QPainter& p, QPoint at, const QString& text, const QColor& colour, const QColor* box) {
  const QFontMetrics fm(p.font());
  if (box) p.fillRect(QRect(at, QSize(fm.horizontalAdvance(text), fm.height())), *box);
  p.setPen(colour);
  p.drawText(at.x(), at.y() + fm.ascent(), text);
}

}  // namespace talvix
