// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/statusline.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "game/art/art.h"
#include "game/art/digitsheet.h"
#include "game/board/boardsurface.h"
#include "game/board/painttext.h"
#include "game/rules/countertext.h"

namespace talvix {

namespace {
constexpr int CounterTop = 16;
constexpr int LabelTop = 2;

// The constructor measures with this font and PaintLabel draws with it; a different font in either
// place would leave the stored widths and ascent wrong for the painted label.
QFont LabelFont() { return common::PaintedSansSerif(11, false); }  // 8 points, regular
}  // namespace

// A counter's label is drawn at LabelX, or for the winnings with its end LabelX short of the client width.
struct StatusLine::Counter {
  CounterKind Kind;
  const char* Label;
  int LabelX;
  // When true, LabelX counts from the client's right edge, so the label and its digits follow a
  // change of width.
  bool FromRight;
  bool LeftAligned;
  // Row of the digit sheet from which DigitGlyph and DotGlyph take this counter's glyphs.
  int Row;
};

// In the order the full repaint draws them.
const StatusLine::Counter StatusLine::Counters[] = {
    {ckCredits, "Credits:", 10, false, true, 2}, {ckWinnings, "Winnings:", 90, true, false, 2},
    {ckSpots, "Spots:", 130, false, false, 4},   {ckHits, "Hits:", 380, false, false, 4},
    {ckBet, "Bet:", 260, false, false, 2},
};

StatusLine::StatusLine(BoardSurface& surface, std::function<void(CounterKind)> changed)
    : Surface(surface), Changed(std::move(changed)) {
  // Only measures and paints nothing, so Changed is not called while the owning window is still
  // being built. The arrays are indexed by Kind, not by position in Counters, whose order is that
  // of painting.
  const QFontMetrics fm(LabelFont());
  LabelHeight = fm.height();
  LabelAscent = fm.ascent();
  for (const Counter& c : Counters) {
    const QString label = QLatin1String(c.Label);
    LabelWidth[c.Kind] = fm.horizontalAdvance(label);
    WordWidth[c.Kind] = fm.horizontalAdvance(label.chopped(1));
  }
}

void StatusLine::PaintLabel(const Counter& c) {
  const QRect box(QPoint(LabelLeft(c), LabelTop), QSize(LabelWidth[c.Kind], LabelHeight));
  QPainter p(&Surface.Image());
  p.setFont(LabelFont());
  const QColor black(0, 0, 0);
  DrawBoxedText(p, box.topLeft(), QLatin1String(c.Label), QColor(255, 255, 255), &black, box.size(), LabelAscent);
  p.end();
  Surface.Update(box);
}

int StatusLine::LabelLeft(const Counter& c) const {
  // With a client 560 wide and a label 60 wide, the winnings' label starts at 560 - 90 - 60 = 410
  // and ends at 470.
  return c.FromRight ? Surface.Size().width() - c.LabelX - LabelWidth[c.Kind] : c.LabelX;
}

// A left-aligned counter starts under its label. A right-aligned one ends 5 pixels right of its label's word,
// the winnings' 1 pixel short of its label's end.
int StatusLine::Anchor(const Counter& c) const {
  if (c.LeftAligned) return LabelLeft(c);
  if (c.FromRight) return Surface.Size().width() - c.LabelX - 16;
  // The result is the left edge of the last glyph, not the right end of the text: for "Bet:" with
  // a word 20 wide, 260 - 10 + 20 = 270.
  return c.LabelX - 10 + WordWidth[c.Kind];
}

const StatusLine::Counter& StatusLine::Of(CounterKind counter) {
  // The kind must have a row in Counters, as the search result is dereferenced directly.
  return *std::find_if(std::begin(Counters), std::end(Counters),
                       [counter](const Counter& r) { return r.Kind == counter; });
}

void StatusLine::PaintCounter(CounterKind counter, const QString& text) {
  const Counter& c = Of(counter);
  PaintCounter(text, Anchor(c), CounterTop, c.LeftAligned, c.Row);
  // Glyphs overwrite glyphs: what shows is the new text over what the old one left beyond it.
  QString& shown = Shown[counter];
  // Shorter text erases nothing beyond itself, so a caller pads with blanks to clear old digits.
  // "50" painted over "1000" keeps two glyphs: right-aligned it then reads "1050", left-aligned
  // "5000".
  const auto kept = std::max<qsizetype>(0, shown.size() - text.size());
  shown = c.LeftAligned ? text + shown.right(kept) : shown.left(kept) + text;
  Changed(counter);
}

QString StatusLine::CounterName(CounterKind counter) { return QLatin1String(Of(counter).Label).chopped(1); }

QRect StatusLine::CounterRect(CounterKind counter) const {
  const Counter& c = Of(counter);
  // An empty counter still counts as one glyph, so the rectangle covers its first cell. Dots are
  // counted at full glyph width.
  const int glyphs = static_cast<int>(std::max<qsizetype>(1, Shown[counter].size()));
  const int anchor = Anchor(c);
  const int left = c.LeftAligned ? anchor : anchor - GlyphWidth * (glyphs - 1);
  const int right = c.LeftAligned ? anchor + GlyphWidth * glyphs : anchor + GlyphWidth;
  const int labelLeft = LabelLeft(c);
  // QRect's two-point constructor takes an inclusive bottom-right corner, hence the - 1 on both
  // coordinates.
  return QRect(QPoint(std::min(left, labelLeft), LabelTop),
               QPoint(std::max(right, labelLeft + LabelWidth[counter]) - 1, CounterTop + GlyphHeight - 1));
}

QString StatusLine::CounterShown(CounterKind counter) const {
  return Shown[counter].simplified().remove(QLatin1Char(' '));
}

void StatusLine::PaintCounter(const QString& text, int x, int y, bool leftAligned, int row) {
  const QImage& digits = Surface.Pic("Digits");
  const int n = static_cast<int>(text.size());
  QRect touched;
  QPainter p(&Surface.Image());
  for (int i = 0; i < n; ++i) {
    // Right-aligned text is walked from its last character backwards, so x moves left from the
    // fixed anchor.
    const QChar c = leftAligned ? text[i] : text[n - 1 - i];
    const bool dot = c == QLatin1Char('.') || c == QLatin1Char(',');
    QRect dest;
    if (leftAligned) {
      if (dot) {
        x += GlyphWidth;
        dest = QRect(x, y, DotWidth, GlyphHeight);
        // x has to stay one glyph width short of the next free pixel, because the next digit adds
        // GlyphWidth first. For "1.5" at x = 10 the dot lands at 10 + GlyphWidth and the 5
        // directly after it, at 10 + GlyphWidth + DotWidth.
        x -= GlyphWidth - DotWidth;
      } else {
        if (i > 0) x += GlyphWidth;
        dest = QRect(x, y, GlyphWidth, GlyphHeight);
      }
    } else {
      if (dot) {
        // Here x is the left edge of what was drawn last, so stepping by the new glyph's own width
        // is enough.
        x -= DotWidth;
        dest = QRect(x, y, DotWidth, GlyphHeight);
      } else {
        if (i > 0) x -= GlyphWidth;
        dest = QRect(x, y, GlyphWidth, GlyphHeight);
      }
    }
    QRect source;
    if (c == QLatin1Char(' '))
      source = BlankGlyph;
    else if (dot)
      source = DotGlyph(row);
    else if (c.isDigit())
      source = DigitGlyph(c.digitValue(), row);
    else
      continue;  // no other character reaches a counter
    DrawPicture(p, dest, digits, source);
    touched |= dest;
  }
  // An image takes one active painter at a time, so this one ends before the surface is told of
  // the change.
  p.end();
  Surface.Update(touched);
}

void StatusLine::PaintAll(const GameState& state) {
  // PaintCounter merges new text with what Shown holds; without this, digits from before the erase
  // would still be reported as showing.
  for (QString& shown : Shown) shown.clear();
  for (const Counter& c : Counters) {
    PaintLabel(c);
    PaintCounter(c.Kind, CounterText(c.Kind, cmShown, ShownValue(c.Kind, state)));
  }
}

}  // namespace talvix
