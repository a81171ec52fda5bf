// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/followowner.h"

#include <QApplication>
#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QPointer>
#include <QWidget>

namespace talvix {

namespace {

// Keeps a window with its owner's window: minimised, it takes the owner along; the owner restored, it comes
// back with it, raised and active.
class OwnerFollower final : public QObject {
 public:
  OwnerFollower(QWidget* window, QWidget* owner) : QObject(window), Window(window), Owner(owner) {
    window->installEventFilter(this);
    owner->installEventFilter(this);
  }
  ~OwnerFollower() override {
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

}  // namespace

void FollowOwner(QWidget* window, QWidget* owner) { new OwnerFollower(window, owner); }

}  // namespace talvix
