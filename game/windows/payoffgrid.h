// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The payoff window's grid for the keyboard: a cell cursor over the painted table, reached by Tab alone and
// moved by the arrows, shown as a frame only while it holds the focus. The mouse passes through it, so that
// a player who never uses the keyboard sees and does exactly what the window alone gives.

#include <QWidget>

namespace talvix {

class PayoffGrid final : public QWidget {
  Q_OBJECT
 public:
  explicit PayoffGrid(QWidget* parent);

  // The cell under the cursor: row r holds r + 1 hits, column c is c + 1 spots.
  int Row() const { return CursorRow; }
  int Column() const { return CursorColumn; }
  // The cell's box in the grid's own pixels.
  QRect CellBox(int row, int column) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void MoveTo(int row, int column);
  // Tells a screen reader that the cell under the cursor holds the focus, after Qt has said so of the grid.
  void SayCurrentCell();

  int CursorRow = 0;
  int CursorColumn = 0;
};

}  // namespace talvix
