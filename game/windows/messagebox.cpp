// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/messagebox.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "common/windows/placement.h"
#include "game/art/art.h"
#include "game/windows/dialogframe.h"

namespace talvix {

namespace {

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

// Hands the keyboard back to an open box when a window it blocks is activated. A window manager that gives
// the keyboard to whatever is clicked activates the blocked window, which then takes no input: the box
// would stand without the keyboard and Enter would do nothing.
class KeyboardStaysWithBox final : public QObject {
 public:
  explicit KeyboardStaysWithBox(QWidget* box) : Box(box) { qApp->installEventFilter(this); }
  ~KeyboardStaysWithBox() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType() && Blocked(static_cast<QWidget*>(watched)))
      // After the window manager has done with the click that activated the blocked window.
      QTimer::singleShot(0, Box, [box = Box] {
        if (box && box->isVisible()) box->activateWindow();
      });
    return false;
  }

 private:
  // The box is modal to its owner's windows: the chain of windows above it.
  bool Blocked(const QWidget* widget) const {
    if (!Box || !Box->isVisible() || !widget->isWindow()) return false;
    for (const QWidget* above = Box->parentWidget(); above; above = above->parentWidget())
      if (above == widget) return true;
    return false;
  }
  QPointer<QWidget> Box;
};

}  // namespace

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
  KeyboardStaysWithBox keyboard(&box);
  box.exec();
}

}  // namespace talvix
