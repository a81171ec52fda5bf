// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/art/generator/words.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace talvix::artgen {

namespace {
constexpr int ShadowOffset = 2;
constexpr int Margin = 6;

QFont BoldFace(int pixelSize) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(pixelSize);
  f.setBold(true);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

// `text` as an outline whose ink box is centred on `centre` and whose corners are on whole pixels,
// so upright stems land on pixel edges and stay sharp.
QPainterPath CentredText(const QString& text, const QFont& font, QPointF centre) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF ink = path.boundingRect();
  const QPointF shift(qRound(centre.x() - ink.center().x()), qRound(centre.y() - ink.center().y()));
  return path.translated(shift);
}

QImage BlackCanvas(int width, int height, int scale) {
  QImage canvas(width * scale, height * scale, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  return canvas;
}
}  // namespace

int ButtonFontSize(const QStringList& words, int width, int height) {
  for (int size = height; size > 6; --size) {
    bool fits = true;
    for (const QString& word : words) {
      QPainterPath path;
      path.addText(0, 0, BoldFace(size), word);
      const QRectF ink = path.boundingRect();
      fits = fits && ink.width() + ShadowOffset + 2 * Margin <= width && ink.height() + ShadowOffset + Margin <= height;
    }
    if (fits) return size;
  }
  return 6;
}

QImage ButtonWord(const QString& word, int width, int height, int pixelSize, QColor letters, QColor shadow, int scale) {
  QImage canvas = BlackCanvas(width, height, scale);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  p.setPen(Qt::NoPen);
  // Centre letters and shadow together, so the pair, not the letters alone, sits in the middle.
  const QPointF centre((width - ShadowOffset) / 2.0, (height - ShadowOffset) / 2.0);
  const QPainterPath path = CentredText(word, BoldFace(pixelSize), centre);
  p.fillPath(path.translated(ShadowOffset, ShadowOffset), shadow);
  p.fillPath(path, letters);
  return canvas;
}

QImage SpotsHeading(int scale) {
  constexpr int width = 156;
  constexpr int height = 55;
  QImage canvas = BlackCanvas(width, height, scale);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  p.fillPath(CentredText(QStringLiteral("Spots"), BoldFace(50), QPointF(width / 2.0, height / 2.0)), Qt::white);
  return canvas;
}

QImage HitsHeading(int scale) {
  constexpr int width = 38;
  constexpr int height = 212;
  const QString word = QStringLiteral("Hits");
  QImage canvas = BlackCanvas(width, height, scale);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  const QFont font = BoldFace(42);
  // Letters share one baseline grid (not each its own ink centre), so the small letters sit on the
  // same line a capital would and the column reads as one word.
  const qreal pitch = height / static_cast<qreal>(word.size());
  for (qsizetype i = 0; i < word.size(); ++i) {
    QPainterPath letter;
    letter.addText(0, 0, font, word.mid(i, 1));
    const QRectF ink = letter.boundingRect();
    const qreal capHeight = QFontMetricsF(font).capHeight();
    const qreal baseline = pitch * static_cast<qreal>(i) + (pitch + capHeight) / 2.0;
    p.fillPath(letter.translated(qRound(width / 2.0 - ink.center().x()), qRound(baseline)), Qt::white);
  }
  return canvas;
}

}  // namespace talvix::artgen
