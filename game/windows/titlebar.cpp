// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/titlebar.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWindow>

namespace talvix {

// Draws a window's title bar through the style and makes room for it above the content.
// OwnTitleBar adds the bar as a direct child, which is how it is found again here, then moves the
// content down and enlarges the window. The bar turns the window's flags into Shown once, at
// construction; painting, hit testing and height all go through Option(), which combines Shown
// with the window's current title, icon and state. An event filter on the window keeps the bar's
// width and look up to date.
TitleBar* TitleBar::Of(const QWidget* window) {
  return window->findChild<TitleBar*>(QString(), Qt::FindDirectChildrenOnly);
}

// Shown holds the close box as WindowSystemMenuHint, so it is translated back here. A plain dialog
// has only the title and system menu hints in Shown and yields WindowCloseButtonHint alone.
Qt::WindowFlags TitleBar::Buttons() const {
  Qt::WindowFlags buttons = Shown & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
  if (Shown & Qt::WindowSystemMenuHint) buttons |= Qt::WindowCloseButtonHint;
  return buttons;
}

TitleBar::TitleBar(QWidget* window) : QWidget(window), Window(window) {
  setObjectName(QStringLiteral("TitleBar"));
  // The desktop's colours and face, not those the window chose for its content: every role set here, so
  // that none is taken from the window.
  QPalette desktop = QApplication::palette();
  desktop.setResolveMask(~QPalette::ResolveMask(0));
  setPalette(desktop);
  QFont face = QApplication::font();
  face.setResolveMask(QFont::AllPropertiesResolved);
  setFont(face);
  const Qt::WindowFlags f = window->windowFlags();
  const bool custom = f & Qt::CustomizeWindowHint;
  const bool dialog = (f & Qt::WindowType_Mask) == Qt::Dialog;
  Shown = Qt::WindowTitleHint;
  // With CustomizeWindowHint each button needs its own hint. Without it the close box is given,
  // and the other two go to windows whose type is not Qt::Dialog.
  if (custom ? bool(f & Qt::WindowCloseButtonHint) : true) Shown |= Qt::WindowSystemMenuHint;
  if (custom ? bool(f & Qt::WindowMinimizeButtonHint) : !dialog) Shown |= Qt::WindowMinimizeButtonHint;
  if (custom ? bool(f & Qt::WindowMaximizeButtonHint) : !dialog) Shown |= Qt::WindowMaximizeButtonHint;
  window->installEventFilter(this);
  // Height() passes Shown to the style through Option(), so Shown must be complete by now.
  setGeometry(0, 0, window->width(), Height());
}

int TitleBar::Height() const {
  const QStyleOptionTitleBar option = Option();
  return style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
}

void TitleBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QStyleOptionTitleBar option = Option();
  style()->drawComplexControl(QStyle::CC_TitleBar, &option, &p, this);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  Pressed = Hit(event->position().toPoint());
  // A press beside the buttons moves the window. Pressed is cleared first, since the system takes
  // over the drag and the release may not come back here.
  if (Pressed == QStyle::SC_TitleBarLabel || Pressed == QStyle::SC_None) {
    Pressed = QStyle::SC_None;
    if (QWindow* handle = Window->windowHandle()) handle->startSystemMove();
  }
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
  const QStyle::SubControl released = Hit(event->position().toPoint());
  // A button acts only when the mouse is released on the one it was pressed on; sliding off it
  // cancels the press.
  if (released != Pressed) return;
  Pressed = QStyle::SC_None;
  if (released == QStyle::SC_TitleBarCloseButton) Window->close();
  if (released == QStyle::SC_TitleBarMinButton) Window->showMinimized();
  if (released == QStyle::SC_TitleBarMaxButton) Window->showMaximized();
  if (released == QStyle::SC_TitleBarNormalButton) Window->showNormal();
}

bool TitleBar::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
      setGeometry(0, 0, Window->width(), Height());
      // Keeps the bar above siblings created after it.
      raise();
      break;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
    case QEvent::WindowStateChange:
      update();
      break;
    default:
      break;
  }
  // The filter only watches: false lets the window handle the event itself.
  return false;
}

QStyleOptionTitleBar TitleBar::Option() const {
  QStyleOptionTitleBar option;
  option.initFrom(this);
  option.rect = QRect(0, 0, width(), height());
  option.text = Window->windowTitle();
  option.icon = Window->windowIcon();
  option.titleBarFlags = Shown;
  option.titleBarState = int(Window->windowState());
  option.subControls = QStyle::SC_All;
  if (Window->isActiveWindow()) {
    option.state |= QStyle::State_Active;
    // The window state uses low bits that do not collide with State_Active, so both fit in this
    // one field.
    option.titleBarState |= QStyle::State_Active;
  }
  return option;
}

// Asks the style with the same option that painting uses, so the clickable areas match the drawn
// buttons.
QStyle::SubControl TitleBar::Hit(QPoint at) const {
  const QStyleOptionTitleBar option = Option();
  return style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, at, this);
}

void OwnTitleBar(QWidget* window, SystemResize resize) {
  // A second call would otherwise add another bar and grow the window again.
  if (TitleBar::Of(window)) return;
  const bool fixed = window->minimumSize() == window->maximumSize();
  const QSize client = window->size();
  // Collected before the bar exists, or the bar would be moved into the client area with the
  // controls.
  const QList<QWidget*> controls = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  auto* bar = new TitleBar(window);
  const int height = bar->Height();
  // The hints stay with the bar; Qt drops the frameless hint from a set that also asks for buttons.
  window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
  if (window->layout()) {
    // The layout gives its controls the area below the bar.
    const QMargins m = window->contentsMargins();
    window->setContentsMargins(m.left(), m.top() + height, m.right(), m.bottom());
  } else {
    // Controls placed at client coordinates keep them, in a client area of their own below the bar.
    auto* area = new QWidget(window);
    // With a 300×200 client and a bar 30 high, the area lies at (0, 30) and the window becomes
    // 300×230; a control at (10, 10) keeps that position inside the area.
    area->setObjectName(QStringLiteral("ClientArea"));
    // Transparent: the window's own background and painting show through, moved by ClientOrigin.
    area->setGeometry(0, height, client.width(), client.height());
    // Moving the controls loses the focus and the tab order; both are kept as they were.
    QList<QWidget*> order;
    // The focus chain is a ring, so the walk ends when it comes back to the window.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
      if (w->focusPolicy() & Qt::TabFocus) order << w;
    QWidget* focused = window->focusWidget();
    for (QWidget* control : controls) control->setParent(area);
    // setParent hides the widget it moves; without this the area would come up empty.
    for (QWidget* control : controls) control->show();
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    if (focused) focused->setFocus();
  }
  const QSize grown = client + QSize(0, height);
  if (fixed) {
    // Minimum and maximum are equal here, so a plain resize would be held to the old size.
    window->setFixedSize(grown);
  } else {
    // Raised by the bar's height so that the content keeps its own minimum.
    window->setMinimumSize(window->minimumSize() + QSize(0, height));
    window->resize(grown);
  }
  ResizeByEdges(window, std::move(resize));
  bar->raise();
}

// Painting and mouse code that works in client coordinates adds this offset; with a bar 30 high it
// is (0, 30).
QPoint ClientOrigin(const QWidget* window) {
  const TitleBar* bar = TitleBar::Of(window);
  return QPoint(0, bar ? bar->height() : 0);
}

}  // namespace talvix
