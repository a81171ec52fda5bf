// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A title bar a window draws itself, for the desktops that would frame a window against its hints. On
// Wayland the compositor leaves the frame to the program, and Qt's own Wayland decorations draw the
// minimise, maximise and close buttons on every window whatever its flags ask for: a fixed dialog would get
// a maximise button, a modal window one to minimise it away from the board. This bar shows only the
// buttons the flags ask for.

#include <QPoint>
#include <QStyle>
#include <QWidget>
#include <Qt>

#include "game/windows/edgeresize.h"

class QStyleOptionTitleBar;

namespace talvix {

// The style's own title bar control over the window's top edge, with the caption, the window icon and the
// buttons its flags ask for; the window moves by it.
class TitleBar final : public QWidget {
  Q_OBJECT
 public:
  explicit TitleBar(QWidget* window);
  // The title bar of its own that `window` has, or null.
  static TitleBar* Of(const QWidget* window);
  int Height() const;
  // Those of WindowMinimizeButtonHint, WindowMaximizeButtonHint and WindowCloseButtonHint the bar shows.
  Qt::WindowFlags Buttons() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject*, QEvent* event) override;

 private:
  QStyleOptionTitleBar Option() const;
  QStyle::SubControl Hit(QPoint at) const;

  QWidget* Window;
  Qt::WindowFlags Shown;  // the style's title bar flags: which buttons are drawn
  QStyle::SubControl Pressed = QStyle::SC_None;
};

// Gives `window` a TitleBar at the top, with only the buttons its flags ask for (minimise, maximise, close;
// a dialog without CustomizeWindowHint the close box alone). The content keeps its client coordinates below
// it and the window grows by its height. While it is not of fixed size, the window is resized by its edges
// (ResizeByEdges, with `resize`). Call once, when the window's flags, size and controls are set, before it
// is first shown.
void OwnTitleBar(QWidget* window, SystemResize resize = {});
// Where `window`'s client area begins: below a title bar of its own, else at (0, 0).
QPoint ClientOrigin(const QWidget* window);

}  // namespace talvix
