// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/windows/nativewindow.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace common {

namespace {

// Lives as long as the filter it serves (its child), watching the widget for a new native window.
class NativeWindowWatch final : public QObject {
 public:
  NativeWindowWatch(QWidget* window, QObject* filter) : QObject(filter), Window(window), Filter(filter) {
    window->installEventFilter(this);
    Follow();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == Window && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) Follow();
    return false;
  }

 private:
  void Follow() {
    // Installing again moves the filter to the front, where it already is; it never runs twice.
    if (QWindow* handle = Window ? Window->windowHandle() : nullptr) handle->installEventFilter(Filter);
  }

  QPointer<QWidget> Window;
  QObject* Filter;
};

}  // namespace

void FilterNativeWindow(QWidget* window, QObject* filter) { new NativeWindowWatch(window, filter); }

}  // namespace common
