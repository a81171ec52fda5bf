// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/focusmark.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace talvix {

namespace {
// Paints a sharp-cornered ring just inside a rectangle, and has the style add it to push buttons
// that hold keyboard focus.
constexpr int RingWidth = 2;
}

// Qt keeps this attribute on the top-level window, so the widget's own would not tell.
bool KeyboardFocused(const QWidget& widget) {
  return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void PaintFocusRing(QPainter& painter, const QRect& rect, const QWidget& widget) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The Active group keeps the ring's colour the same in an inactive window.
  painter.setPen(QPen(widget.palette().color(QPalette::Active, QPalette::Highlight), RingWidth, Qt::SolidLine,
                      Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  // A pen of width 2 at a whole coordinate covers the pixel before and the pixel after it.
  painter.drawRect(rect.adjusted(RingWidth / 2, RingWidth / 2, -RingWidth / 2, -RingWidth / 2));
  painter.restore();
}

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  // The base style paints first, or it would cover the ring.
  QProxyStyle::drawControl(element, option, painter, widget);
  const State keyboardFocus = State_HasFocus | State_KeyboardFocusChange;
  // Both bits must be set: focus gained by mouse alone draws no ring. `widget` may be null, and
  // the ring needs its palette.
  if (element == CE_PushButton && widget && (option->state & keyboardFocus) == keyboardFocus)
    PaintFocusRing(*painter, option->rect.adjusted(1, 1, -1, -1), *widget);
}

}  // namespace talvix
