// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Focus a player can see: while the keyboard moves the focus in a window (Tab, a mnemonic), the focused
// push button carries a solid ring in the palette's highlight colour, where the style alone gives it a
// faint tint. With the mouse, or before the keyboard has moved the focus, every pixel is the style's own.

#include <QProxyStyle>

class QPainter;
class QWidget;

namespace talvix {

class FocusMarkStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};

// Whether `widget` has the focus and the keyboard brought it there.
bool KeyboardFocused(const QWidget& widget);

// Draws the focus ring inside `rect` of `painter`'s device, in `widget`'s highlight colour.
void PaintFocusRing(QPainter& painter, const QRect& rect, const QWidget& widget);

}  // namespace talvix
