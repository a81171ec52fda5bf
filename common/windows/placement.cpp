// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/windows/placement.h"

#include "common/windows/nativewindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace common {

namespace {

// Lives on the window until its first exposure, then places the frame once more and goes.
class FramedPlacer final : public QObject {
 public:
  FramedPlacer(QWidget* window, std::function<QPoint(QSize)> where)
      : QObject(window), Window(window), Where(std::move(where)) {
    // The watcher this makes is a child of the placer, so deleteLater() below ends both together.
    FilterNativeWindow(window, this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // An expose event also comes when a window stops being exposed, hence isExposed(). The handle
    // is compared with `watched` because the widget may by now have a newer native window than the
    // sender.
    if (!Placed && event->type() == QEvent::Expose && Window->windowHandle() == watched &&
        Window->windowHandle()->isExposed()) {
      const QRect frame = Window->frameGeometry();
      const QPoint place = Where(frame.size());
      if (place != frame.topLeft()) Window->move(place);
      // The deletion waits for the event loop; this flag keeps another expose event before then
      // from placing the window again.
      Placed = true;
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* Window;
  std::function<QPoint(QSize)> Where;
  bool Placed = false;
};

}  // namespace

bool CanPlaceWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void PlaceFrame(QWidget* window, const std::function<QPoint(QSize)>& where) {
  if (!CanPlaceWindows()) return;
  window->move(where(window->frameGeometry().size()));
  new FramedPlacer(window, where);
}

bool CanBeOnScreen(QPoint corner, QSize outer) {
  const qint64 left = corner.x(), top = corner.y();
  // Summed in 64 bits, as a corner near int's maximum plus a width would overflow int. An empty
  // size counts as one pixel.
  const qint64 right = left + qMax(outer.width(), 1), bottom = top + qMax(outer.height(), 1);
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect g = screen->geometry();
    // Right and bottom edges are exclusive: on a screen from x = 0 with width 1920, a left edge of
    // 1919 still shows one column and 1920 shows none.
    if (left < qint64{g.x()} + g.width() && right > g.x() && top < qint64{g.y()} + g.height() && bottom > g.y())
      return true;
  }
  return false;
}

QPoint MovedBy(QPoint point, QPoint by) {
  const auto add = [](int a, int b) {
    return static_cast<int>(
        std::clamp(qint64{a} + b, qint64{std::numeric_limits<int>::min()}, qint64{std::numeric_limits<int>::max()}));
  };
  return QPoint(add(point.x(), by.x()), add(point.y(), by.y()));
}

void CenterOnScreen(QWidget* window) {
  // Capturing the bare pointer works because the placer that keeps this function is a child of
  // `window` and dies with it.
  PlaceFrame(window, [window](QSize outer) {
    const QScreen* screen = window->screen();
    if (!screen) return window->frameGeometry().topLeft();
    QRect frame(QPoint(0, 0), outer);
    // An 800 by 600 frame on a 1920 by 1080 screen at the origin has its centre put at (959, 539)
    // and its corner at (560, 240).
    frame.moveCenter(screen->geometry().center());
    return frame.topLeft();
  });
}

void FitOnScreen(QWidget* window, QPoint wanted) {
  const auto area = [window, wanted] {
    const QScreen* screen = QGuiApplication::screenAt(wanted);
    if (!screen) screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
  };
  if (!CanPlaceWindows()) {
    // The position is out of reach here, but the size can still be held to the free area.
    if (const QRect free = area(); !free.isEmpty()) window->resize(window->size().boundedTo(free.size()));
    return;
  }
  PlaceFrame(window, [window, wanted, area](QSize outer) {
    const QRect free = area();
    if (free.isEmpty()) return wanted;
    // Must be taken before the resize below, since `outer` belongs to the size the window has now.
    // Before the first show the difference is zero.
    const QSize frame = outer - window->size();  // what the title bar and the borders add
    const QSize client = window->size().boundedTo(free.size() - frame);
    if (client != window->size()) window->resize(client);
    const QSize fitted = client + frame;
    // With a free area from x = 0, 1920 wide, and a fitted width of 800, a wanted x of 1500
    // becomes 1120. The upper bound cannot fall below the lower one, because `client` was cut to
    // leave room for the frame.
    return QPoint(qBound(free.left(), wanted.x(), free.left() + free.width() - fitted.width()),
                  qBound(free.top(), wanted.y(), free.top() + free.height() - fitted.height()));
  });
}

}  // namespace common
