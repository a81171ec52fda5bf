// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/helpbrowser.h"

#include <QPainter>

#include "game/windows/focusmark.h"

namespace talvix {

void HelpBrowser::paintEvent(QPaintEvent* event) {
  QTextBrowser::paintEvent(event);
  if (!KeyboardFocused(*this)) return;
  QPainter painter(viewport());
  PaintFocusRing(painter, viewport()->rect(), *this);
}

// The ring lies along the page's edge: the whole page is repainted as the focus comes and goes, and after a
// scroll, which would move the ring with the text and repaint only the part uncovered.
void HelpBrowser::focusInEvent(QFocusEvent* event) {
  QTextBrowser::focusInEvent(event);
  viewport()->update();
}

void HelpBrowser::focusOutEvent(QFocusEvent* event) {
  QTextBrowser::focusOutEvent(event);
  viewport()->update();
}

void HelpBrowser::scrollContentsBy(int dx, int dy) {
  QTextBrowser::scrollContentsBy(dx, dy);
  if (KeyboardFocused(*this)) viewport()->update();
}

}  // namespace talvix
