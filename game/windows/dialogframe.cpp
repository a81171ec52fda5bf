// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/dialogframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace talvix {

namespace {

// Lives on the window until its first exposure, then places the frame once more and goes.
class FramedPlacer final : public QObject {
 public:
  FramedPlacer(QWidget* window, std::function<QPoint(QSize)> where)
      : QObject(window), Window(window), Where(std::move(where)) {
    if (QWindow* handle = window->windowHandle())
      handle->installEventFilter(this);
    else
      window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == Window && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) {
      if (QWindow* handle = Window->windowHandle()) {
        Window->removeEventFilter(this);
        handle->installEventFilter(this);
      }
    } else if (event->type() == QEvent::Expose && Window->windowHandle() == watched &&
               Window->windowHandle()->isExposed()) {
      const QRect frame = Window->frameGeometry();
      const QPoint place = Where(frame.size());
      if (place != frame.topLeft()) Window->move(place);
      watched->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* Window;
  std::function<QPoint(QSize)> Where;
};

}  // namespace

bool CanPlaceWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void PlaceFrame(QWidget* window, const std::function<QPoint(QSize)>& where) {
  if (!CanPlaceWindows()) return;
  window->move(where(window->frameGeometry().size()));
  new FramedPlacer(window, where);
}

void CenterOnScreen(QWidget* window) {
  PlaceFrame(window, [window](QSize outer) {
    const QScreen* screen = window->screen();
    if (!screen) return window->frameGeometry().topLeft();
    QRect frame(QPoint(0, 0), outer);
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
    if (const QRect free = area(); !free.isEmpty()) window->resize(window->size().boundedTo(free.size()));
    return;
  }
  PlaceFrame(window, [window, wanted, area](QSize outer) {
    const QRect free = area();
    if (free.isEmpty()) return wanted;
    const QSize frame = outer - window->size();  // what the title bar and the borders add
    const QSize client = window->size().boundedTo(free.size() - frame);
    if (client != window->size()) window->resize(client);
    const QSize fitted = client + frame;
    return QPoint(qBound(free.left(), wanted.x(), free.left() + free.width() - fitted.width()),
                  qBound(free.top(), wanted.y(), free.top() + free.height() - fitted.height()));
  });
}

void ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
  box.setWindowModality(Qt::WindowModal);
  box.exec();
}

}  // namespace talvix
