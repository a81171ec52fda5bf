// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/centreframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace install {

namespace {

// Places a window in two passes: a move at the call, then a correction from an event filter. The
// filter starts on the widget, passes to the native handle once one exists, since expose events
// arrive there, and deletes itself after the first real exposure. A 400x300 frame on a 1920x1080
// screen at 0,0 gets its corner at 760,390.
QPoint Centred(const QWidget* window) {
  const QScreen* screen = window->screen();
  QRect frame = window->frameGeometry();
  if (screen) frame.moveCenter(screen->geometry().center());
  return frame.topLeft();
}

// Lives on the window until its first exposure, places the frame once more and goes.
class ExposurePlacer final : public QObject {
 public:
  explicit ExposurePlacer(QWidget* window) : QObject(window), Window(window) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == Window && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) {
      if (QWindow* handle = Window->windowHandle()) {
        Window->removeEventFilter(this);
        handle->installEventFilter(this);
      }
    } else if (event->type() == QEvent::Expose && watched == Window->windowHandle() &&
               Window->windowHandle()->isExposed()) {
      if (const QPoint place = Centred(Window); place != Window->frameGeometry().topLeft()) Window->move(place);
      watched->removeEventFilter(this);
      deleteLater();
    }
    // False lets each event go on to its receiver.
    return false;
  }

 private:
  QWidget* Window;
};

}  // namespace

void CentreFrameOnScreen(QWidget* window) {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  window->move(Centred(window));
  // The window owns the filter as its parent, so one never exposed still frees it.
  new ExposurePlacer(window);
}

}  // namespace install
