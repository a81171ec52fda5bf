// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/followowner.h"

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
  QWidget* Window;
  QPointer<QWidget> Owner;
};

}  // namespace

void FollowOwner(QWidget* window, QWidget* owner) { new OwnerFollower(window, owner); }

}  // namespace talvix
