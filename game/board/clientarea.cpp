#include "clientarea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "tform1.h"

ClientArea::ClientArea(TForm1& form) : QWidget(&form), Form(form) {
  setObjectName(QStringLiteral("Form1"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Everything is drawn from the surface; Qt need not erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect r = event->rect();
  p.fillRect(r, Qt::black);
  p.drawImage(r.topLeft(), Form.Surface(), r);
}

void ClientArea::resizeEvent(QResizeEvent*) { Form.ClientResized(size()); }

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
