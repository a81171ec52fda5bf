// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/picturebutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "game/art/art.h"

namespace talvix {

// Keeps its own copy of the last picture at the screen's resolution and paints from it, so a
// repaint needs nothing from the owner. CopyPicture draws into that copy and schedules the paint.
// SetRatio swaps in a black copy when the ratio differs, so CopyPicture has to follow it.
PictureButton::PictureButton(const QString& name, QRect place, QWidget* parent)
    : QWidget(parent), Shown(place.size(), QImage::Format_RGB32) {
  setObjectName(name);
  setGeometry(place);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  Shown.fill(Qt::black);
}

void PictureButton::CopyPicture(const QImage& picture) {
  QPainter p(&Shown);
  DrawPicture(p, rect(), picture);
  p.end();
  update();
}

void PictureButton::SetRatio(qreal ratio) {
  if (ratio == Shown.devicePixelRatio()) return;
  // Rounded up so that a fractional ratio still covers the last pixels: 111 wide at 1.25 gives
  // 139.
  Shown = QImage(qCeil(width() * ratio), qCeil(height() * ratio), QImage::Format_RGB32);
  Shown.setDevicePixelRatio(ratio);
  Shown.fill(Qt::black);
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawPicture(p, rect(), Shown);
}

// A click is a left press and release on the button, as a player expects of a button.
void PictureButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Pressed = true;
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Pressed) return;
  // Cleared before Click goes out, since its handler may process further mouse events.
  Pressed = false;
  if (rect().contains(event->position().toPoint())) emit Click();
}

void PictureButton::mouseMoveEvent(QMouseEvent*) { emit MouseMove(); }

}  // namespace talvix
