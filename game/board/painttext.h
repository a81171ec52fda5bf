// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPainter>
#include <QString>

namespace talvix {

// Draws `text`, measured before, in the painter's font with its top-left corner at `at`; where `box` is
// given, on an opaque box of that colour: `size` is the text's advance and its font's height, `ascent` its
// font's.
inline void DrawBoxedText(QPainter& p, QPoint at, const QString& text, const QColor& colour, const QColor* box,
                          QSize size, int ascent) {
  if (box) p.fillRect(QRect(at, size), *box);
  p.setPen(colour);
  p.drawText(at.x(), at.y() + ascent, text);
}

}  // namespace talvix
