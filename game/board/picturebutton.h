// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture that works as a button on the main window: it shows the picture it holds, reports a left click
// and every mouse move over it (mouse tracking is on), and has no look of its own beyond the picture.

#include <QImage>
#include <QWidget>

#include "game/access/boardview.h"

namespace talvix {

class PictureButton final : public QWidget, public ButtonView {
  Q_OBJECT
 public:
  PictureButton(const QString& name, QRect place, QWidget* parent);

  const QImage& Picture() const { return Shown; }
  // Copies `picture` over the whole button; the button shows the result at once.
  void CopyPicture(const QImage& picture);
  // Holds what it shows at device pixel ratio `ratio` from now on (the next CopyPicture fills it).
  void SetRatio(qreal ratio);
  void SetKeys(const QString& keys) { KeyNames = keys; }

  // ButtonView
  QString Keys() const override { return KeyNames; }
  void Press() override { emit Click(); }

 signals:
  void Click();
  void MouseMove();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QImage Shown;
  QString KeyNames;
  bool Pressed = false;
};

}  // namespace talvix
