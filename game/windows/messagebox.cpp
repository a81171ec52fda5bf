// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/messagebox.h"

#include <QPushButton>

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
  box.exec();
}

}  // namespace talvix
