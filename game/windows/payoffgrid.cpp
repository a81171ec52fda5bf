// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/payoffgrid.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "game/windows/tform2.h"

namespace talvix {

namespace {
// Lays a keyboard cursor over a 10 by 10 table that is painted elsewhere, so the widget itself
// draws nothing but the cursor's frame. Arrow keys go through MoveTo, which changes the cursor,
// repaints and has SayCurrentCell report the new cell; gaining the focus repaints and reports too,
// without moving the cursor.
constexpr int Size = 10;
// The painted table's area in the window's client pixels, every cell's box inside it.
const QRect Area(64, 90, 552, 280);
}  // namespace

PayoffGrid::PayoffGrid(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PayoffGrid"));
  setGeometry(Area);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect PayoffGrid::CellBox(int row, int column) const {
  // TForm2 takes the column first and counts from 1; subtracting Area's corner turns a box at
  // window x 64 into grid x 0.
  return TForm2::CellBox(column + 1, row + 1).translated(-Area.topLeft());
}

void PayoffGrid::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  QPainter p(this);
  p.setPen(QPen(Qt::white, 2));
  // The 2-pixel pen straddles the outline, so the 1-pixel inset keeps the whole stroke inside the
  // cell.
  p.drawRect(CellBox(CursorRow, CursorColumn).adjusted(1, 1, -1, -1));
}

void PayoffGrid::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      MoveTo(CursorRow, CursorColumn - 1);
      return;
    case Qt::Key_Right:
      MoveTo(CursorRow, CursorColumn + 1);
      return;
    case Qt::Key_Up:
      MoveTo(CursorRow - 1, CursorColumn);
      return;
    case Qt::Key_Down:
      MoveTo(CursorRow + 1, CursorColumn);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void PayoffGrid::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
  SayCurrentCell();
}

void PayoffGrid::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void PayoffGrid::MoveTo(int row, int column) {
  // At an edge the cursor stays put without wrapping, and nothing is repainted or reported.
  if (row < 0 || row >= Size || column < 0 || column >= Size) return;
  CursorRow = row;
  CursorColumn = column;
  update();
  SayCurrentCell();
}

void PayoffGrid::SayCurrentCell() {
  if (!QAccessible::isActive()) return;
  QTimer::singleShot(0, this, [this] {
    // The focus may have left before the timer fires; the cursor is also read only now, so quick
    // moves report the latest cell.
    if (!hasFocus()) return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface* cell = cells ? cells->cellAt(CursorRow, CursorColumn) : nullptr;
    if (!cell) return;
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  });
}

}  // namespace talvix
