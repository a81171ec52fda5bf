// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's client area: shows the window's surface and hands the mouse and keys of its own area
// (not those of the picture buttons on it) to the window's handlers.

#include <QWidget>

namespace talvix {

class TForm1;

class ClientArea final : public QWidget {
  Q_OBJECT
 public:
  explicit ClientArea(TForm1& form);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Where this paint goes straight into an image (the window's backing store), the surface copies the
  // region onto it; false, with nothing copied, where it does not.
  bool CopyToBackingStore(const QRegion& region);

  TForm1& Form;
};

}  // namespace talvix
