// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/edgeresize.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "common/windows/nativewindow.h"

namespace talvix {

namespace {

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
    common::FilterNativeWindow(window, this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    QWindow* handle = Window->windowHandle();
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

}  // namespace

void ResizeByEdges(QWidget* window, SystemResize resize) { new EdgeResizer(window, std::move(resize)); }

}  // namespace talvix
