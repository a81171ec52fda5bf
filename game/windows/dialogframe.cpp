// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/dialogframe.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <QWindow>

#include "common/windows/placement.h"
#include "game/art/art.h"

namespace talvix {

namespace {

// The title bar a window draws itself: the style's own title bar control, over the window's top edge.
class TitleBar final : public QWidget {
 public:
  explicit TitleBar(QWidget* window) : QWidget(window), Window(window) {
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
    Buttons = Qt::WindowTitleHint;
    if (custom ? bool(f & Qt::WindowCloseButtonHint) : true) Buttons |= Qt::WindowSystemMenuHint;
    if (custom ? bool(f & Qt::WindowMinimizeButtonHint) : !dialog) Buttons |= Qt::WindowMinimizeButtonHint;
    if (custom ? bool(f & Qt::WindowMaximizeButtonHint) : !dialog) Buttons |= Qt::WindowMaximizeButtonHint;
    window->installEventFilter(this);
    setGeometry(0, 0, window->width(), Height());
  }

  int Height() const {
    const QStyleOptionTitleBar option = Option();
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
  }
  // The flags that say which buttons the bar shows.
  Qt::WindowFlags Buttons;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QStyleOptionTitleBar option = Option();
    style()->drawComplexControl(QStyle::CC_TitleBar, &option, &p, this);
  }
  void mousePressEvent(QMouseEvent* event) override {
    Pressed = Hit(event->position().toPoint());
    if (Pressed == QStyle::SC_TitleBarLabel || Pressed == QStyle::SC_None) {
      Pressed = QStyle::SC_None;
      if (QWindow* handle = Window->windowHandle()) handle->startSystemMove();
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const QStyle::SubControl released = Hit(event->position().toPoint());
    if (released != Pressed) return;
    Pressed = QStyle::SC_None;
    if (released == QStyle::SC_TitleBarCloseButton) Window->close();
    if (released == QStyle::SC_TitleBarMinButton) Window->showMinimized();
    if (released == QStyle::SC_TitleBarMaxButton) Window->showMaximized();
    if (released == QStyle::SC_TitleBarNormalButton) Window->showNormal();
  }
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Resize:
        setGeometry(0, 0, Window->width(), Height());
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
    return false;
  }

 private:
  QStyleOptionTitleBar Option() const {
    QStyleOptionTitleBar option;
    option.initFrom(this);
    option.rect = QRect(0, 0, width(), height());
    option.text = Window->windowTitle();
    option.icon = Window->windowIcon();
    option.titleBarFlags = Buttons;
    option.titleBarState = int(Window->windowState());
    option.subControls = QStyle::SC_All;
    if (Window->isActiveWindow()) {
      option.state |= QStyle::State_Active;
      option.titleBarState |= QStyle::State_Active;
    }
    return option;
  }
  QStyle::SubControl Hit(QPoint at) const {
    const QStyleOptionTitleBar option = Option();
    return style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, at, this);
  }

  QWidget* Window;
  QStyle::SubControl Pressed = QStyle::SC_None;
};

// The edges a press at `at` in a window of `size` resizes by: none away from the band along the edges, both
// edges near a corner.
Qt::Edges EdgesAt(QSize size, QPoint at) {
  const auto near = [size, at](int reach) {
    Qt::Edges edges;
    if (at.x() < reach)
      edges |= Qt::LeftEdge;
    else if (at.x() >= size.width() - reach)
      edges |= Qt::RightEdge;
    if (at.y() < reach)
      edges |= Qt::TopEdge;
    else if (at.y() >= size.height() - reach)
      edges |= Qt::BottomEdge;
    return edges;
  };
  if (!QRect(QPoint(0, 0), size).contains(at) || !near(ResizeBand)) return {};
  return near(CornerReach);
}

Qt::CursorShape ResizeCursor(Qt::Edges edges) {
  if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)) return Qt::SizeFDiagCursor;
  if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge)) return Qt::SizeBDiagCursor;
  return edges & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

// Resizes a window by its edges as a sizeable frame does. It watches the mouse on the native window, before
// any widget sees it, so that the band along the edges works over whatever control lies there.
class EdgeResizer final : public QObject {
 public:
  EdgeResizer(QWidget* window, SystemResize resize) : QObject(window), Window(window), Resize(std::move(resize)) {
    if (!Resize) Resize = [](QWindow* handle, Qt::Edges edges) { handle->startSystemResize(edges); };
    window->installEventFilter(this);
    if (QWindow* handle = window->windowHandle()) handle->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    QWindow* handle = Window->windowHandle();
    if (watched == Window) {
      // The native window may be made, or made anew, when the window is shown or its flags change.
      if ((event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) && handle)
        handle->installEventFilter(this);
      return false;
    }
    if (watched != handle) return false;
    switch (event->type()) {
      case QEvent::MouseMove: {
        // After the widgets have had it, since a move onto another widget gives the window that one's cursor.
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        static_cast<QObject*>(handle)->event(event);
        if (mouse->buttons() == Qt::NoButton) ShowCursor(handle, mouse->position().toPoint());
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const Qt::Edges edges = Edges(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !edges) return false;
        if (event->type() == QEvent::MouseButtonPress) Resize(handle, edges);
        Swallowing = true;
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (!Swallowing || static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        Swallowing = false;
        return true;
      default:
        return false;
    }
  }

 private:
  Qt::Edges Edges(QPoint at) const {
    // A window may fix its size only when shown, as a message box does.
    if (Window->minimumSize() == Window->maximumSize() ||
        Window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
      return {};
    return EdgesAt(Window->size(), at);
  }
  // The resize cursor over the band; elsewhere the cursor of the control under the pointer, once, when the
  // pointer leaves the band.
  void ShowCursor(QWindow* handle, QPoint at) {
    if (const Qt::Edges edges = Edges(at)) {
      handle->setCursor(ResizeCursor(edges));
      Shaped = true;
    } else if (Shaped) {
      const QWidget* under = Window->childAt(at);
      handle->setCursor((under ? under : Window)->cursor());
      Shaped = false;
    }
  }

  QWidget* Window;
  SystemResize Resize;
  bool Swallowing = false;
  bool Shaped = false;
};

// Keeps a window with its owner's window: minimised, it takes the owner along; the owner restored, it comes
// back with it, raised and active.
class FollowOwner final : public QObject {
 public:
  FollowOwner(QWidget* window, QWidget* owner) : QObject(window), Window(window), Owner(owner) {
    window->installEventFilter(this);
    owner->installEventFilter(this);
  }
  ~FollowOwner() override {
    if (Owner) Owner->removeEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == Window && event->type() == QEvent::Hide && !event->spontaneous()) GiveBackKeyboard();
    if (event->type() != QEvent::WindowStateChange || !Owner || !Window->isVisible()) return false;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool was = change->oldState() & Qt::WindowMinimized;
    if (watched == Window && Window->isMinimized() && !was && !Owner->isMinimized()) {
      Owner->showMinimized();
    } else if (watched == Owner && was && !Owner->isMinimized() && Window->isMinimized()) {
      Window->showNormal();
      Window->raise();
      Window->activateWindow();
    }
    return false;
  }

 private:
  // A window closed while it held the keyboard hands it to its owner's window at once. Left to the window
  // manager, the keyboard may go to a window that is closing in the same moment (a message box's owner that
  // closes after it), and then to no window at all.
  void GiveBackKeyboard() {
    if (!Owner || !Owner->isVisible() || Owner->isMinimized()) return;
    const QWidget* active = QApplication::activeWindow();
    if (active && active != Window) return;
    Owner->activateWindow();
  }

  QWidget* Window;
  QPointer<QWidget> Owner;
};

// A message box that stands in the middle of the screen rather than over its owner.
class CentredBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    common::CenterOnScreen(this);
  }
};

}  // namespace

void OwnTitleBar(QWidget* window, SystemResize resize) {
  if (window->findChild<QWidget*>(QStringLiteral("TitleBar"), Qt::FindDirectChildrenOnly)) return;
  const bool fixed = window->minimumSize() == window->maximumSize();
  const QSize client = window->size();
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
    area->setObjectName(QStringLiteral("ClientArea"));
    // Transparent: the window's own background and painting show through, moved by ClientOrigin.
    area->setGeometry(0, height, client.width(), client.height());
    // Moving the controls loses the focus and the tab order; both are kept as they were.
    QList<QWidget*> order;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
      if (w->focusPolicy() & Qt::TabFocus) order << w;
    QWidget* focused = window->focusWidget();
    for (QWidget* control : controls) control->setParent(area);
    for (QWidget* control : controls) control->show();
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    if (focused) focused->setFocus();
  }
  window->setProperty("talvixClientTop", height);
  const QSize grown = client + QSize(0, height);
  if (fixed) {
    window->setFixedSize(grown);
  } else {
    window->setMinimumSize(window->minimumSize() + QSize(0, height));
    window->resize(grown);
  }
  new EdgeResizer(window, std::move(resize));
  bar->raise();
}

Qt::WindowFlags OwnTitleBarButtons(const QWidget* window) {
  const auto* bar = static_cast<const TitleBar*>(
      window->findChild<const QWidget*>(QStringLiteral("TitleBar"), Qt::FindDirectChildrenOnly));
  if (!bar) return {};
  Qt::WindowFlags buttons = bar->Buttons & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
  if (bar->Buttons & Qt::WindowSystemMenuHint) buttons |= Qt::WindowCloseButtonHint;
  return buttons;
}

void FitForDesktop(QWidget* window) {
  if (!common::CanPlaceWindows()) OwnTitleBar(window);
  if (QWidget* owner = window->parentWidget()) new FollowOwner(window, owner->window());
}

QPoint ClientOrigin(const QWidget* window) { return QPoint(0, window->property("talvixClientTop").toInt()); }

QString TitleShowing(const QString& text) {
  return QString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString ButtonTextShowing(const QString& text) { return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

void ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text) {
  CentredBox box(icon, title, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QMessageBox::Ok,
                 owner);
  // A text may hold words from outside the program (a path, the system's reason): shown, never rendered.
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Ok)->setIcon(Glyph(QStringLiteral("OkGlyph")));
  box.setWindowModality(Qt::WindowModal);
  // A window-modal message box makes itself a sheet, which no desktop frames on Wayland: no caption, no
  // way to move it. As a dialog it keeps its modality and gets its frame everywhere.
  box.setWindowFlags((box.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
  FitForDesktop(&box);
  box.exec();
}

}  // namespace talvix
