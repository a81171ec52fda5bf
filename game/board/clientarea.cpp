// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/clientarea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "game/art/art.h"
#include "game/board/tform1.h"

namespace talvix {

ClientArea::ClientArea(TForm1& form) : QWidget(&form), Form(form) {
  setObjectName(QStringLiteral("Client"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Everything is drawn from the surface; Qt need not erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent* event) {
  // A screen of another ratio that announced itself by no event of its own.
  if (Form.Surface().devicePixelRatio() != devicePixelRatioF()) Form.ClientResized(size());
  const QImage& surface = Form.Surface();
  if (CopyToBackingStore(event->region())) return;
  QPainter p(this);
  // Rectangle by rectangle: a ball and a counter changed in one frame are two small copies, not the
  // stretch of the board between them.
  for (const QRect& r : event->region()) DrawPicture(p, r, surface, r);
  // Only a size the surface has not caught up with yet leaves a part that it does not cover.
  for (const QRect& r : event->region() - QRect(QPoint(0, 0), surface.deviceIndependentSize().toSize()))
    p.fillRect(r, Qt::black);
}

bool ClientArea::CopyToBackingStore(const QRegion& region) {
  QPoint offset;
  QPaintDevice* device = redirected(&offset);
  if (!device || device->devType() != QInternal::Image || sharedPainter()) return false;
  return Form.DrawingSurface().CopyToBackingStore(*static_cast<QImage*>(device), offset, region);
}

void ClientArea::resizeEvent(QResizeEvent*) { Form.ClientResized(size()); }

bool ClientArea::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // Moved to a screen of another device pixel ratio: the surface is drawn anew at the new resolution.
  if (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
      || event->type() == QEvent::DevicePixelRatioChange
#endif
  )
    Form.ClientResized(size());
  return handled;
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  Form.FormMouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  Form.FormMouseMove(event->modifiers(), at.x(), at.y());
}

void ClientArea::keyPressEvent(QKeyEvent* event) {
  Form.FormKeyDown(*event);
  // The key is not marked as handled.
  event->ignore();
}

}  // namespace talvix
