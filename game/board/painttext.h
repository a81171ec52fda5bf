// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace talvix {

// Draws `text` in the painter's font with its top-left corner at `at`; where `box` is given, on an opaque box
// of that colour as wide and high as the text measures.
// The same for a text measured before: `size` is its advance and its font's height, `ascent` its font's.
inline void DrawBoxedText(QPainter& p, QPoint at, const QString& text, const QColor& colour, const QColor* box,
                          QSize size, int ascent) {
  if (box) p.fillRect(QRect(at, size), *box);
  p.setPen(colour);
  p.drawText(at.x(), at.y() + ascent, text);
}

inline void DrawBoxedText(QPainter& p, QPoint at, const QString& text, const QColor& colour, const QColor* box) {
  const QFontMetrics fm(p.font());
  DrawBoxedText(p, at, text, colour, box, QSize(fm.horizontalAdvance(text), fm.height()), fm.ascent());
}

}  // namespace talvix
