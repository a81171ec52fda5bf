// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/access/payoffaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWindow>
#include <vector>

#include "common/access/leafinterface.h"
#include "game/access/readonlytable.h"
#include "game/windows/dialogframe.h"
#include "game/windows/payoffgrid.h"
#include "game/windows/tform2.h"

namespace talvix {

namespace {
// Presents the payoff grid to screen readers as a read-only table of ten rows by ten columns.
// PayoffAccessible builds the table, whose constructor makes and registers its cells. A cell
// stores only its indexes and a reference to its table; text, position and focus are worked out
// from the form and the grid at each call, so there is no copy to refresh. The table's destructor
// deletes the cells, which must not be used after it.
constexpr int Size = 10;  // spots and hits, 1 to 10

// Declared ahead because each class names the other; cell methods that use the table are defined
// after its full definition.
class PayoffTable;

class PayoffCell final : public common::LeafInterface, public QAccessibleTableCellInterface {
 public:
  PayoffCell(const PayoffTable& table, int row, int column) : Table(table), Row(row), Column(column) {}
  bool isValid() const override;
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override;
  // The cast selects the right base subobject: with two bases, a plain `this` turned into void*
  // could point at the wrong one.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }

  // QAccessibleTableCellInterface
  bool isSelected() const override { return false; }
  // No header cells are given; the cell's own name carries its spots and hits instead.
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return Column; }
  int rowIndex() const override { return Row; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override;

 private:
  const PayoffTable& Table;
  int Row, Column;
};

// The keyboard's grid, read as the table. Every cell is made with the table and kept by its id, so that no
// valid index ever finds no cell.
class PayoffTable final : public QAccessibleWidget, public ReadOnlyTable {
 public:
  explicit PayoffTable(PayoffGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {
    for (int row = 0; row < Size; ++row)
      for (int column = 0; column < Size; ++column) {
        auto* cell = new PayoffCell(*this, row, column);
        Cells.push_back(cell);
        // Registering hands the cell to Qt's accessibility cache, which owns it from then on, so
        // the destructor deletes by id and not by pointer.
        Ids.push_back(QAccessible::registerAccessibleInterface(cell));
      }
  }
  ~PayoffTable() override {
    for (QAccessible::Id id : Ids) QAccessible::deleteAccessibleInterface(id);
  }

  const PayoffGrid& Grid() const { return *static_cast<const PayoffGrid*>(widget()); }
  // The cast is unchecked: the grid's top-level window must be a TForm2.
  const TForm2& Form() const { return *static_cast<const TForm2*>(widget()->window()); }
  bool Focused(int row, int column) const {
    return Grid().hasFocus() && Grid().Row() == row && Grid().Column() == column;
  }

  QAccessibleInterface* child(int index) const override {
    return index >= 0 && index < Size * Size ? Cells[static_cast<std::size_t>(index)] : nullptr;
  }
  int childCount() const override { return Size * Size; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < Size * Size; ++i)
      if (Cells[static_cast<std::size_t>(i)] == child) return i;
    return -1;
  }
  // Takes screen coordinates, as the cells' rectangles do. A cell with an empty rectangle contains
  // no point and is never found.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (PayoffCell* c : Cells)
      if (c->rect().contains(x, y)) return c;
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return Grid().hasFocus() ? cellAt(Grid().Row(), Grid().Column()) : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QStringLiteral("Payoffs");
    if (t == QAccessible::Description) return QStringLiteral("credits paid for a bet of one credit, by spots and hits");
    return {};
  }
  QRect rect() const override {
    // Both corners belong to the rectangle: (70, 64) to (610, 360) gives 541 by 297 pixels.
    const QRect r(QPoint(54 + 16, 64), QPoint(54 * Size + 70, 27 * Size + 70 + 20));
    return QRect(Form().mapToGlobal(r.topLeft() + ClientOrigin(&Form())), r.size());
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Other requests go to the base class, so the interfaces it offers for a widget stay
    // available.
    return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                               : QAccessibleWidget::interface_cast(type);
  }

  // QAccessibleTableInterface: row r holds r + 1 hits, column c is c + 1 spots.
  QAccessibleInterface* cellAt(int row, int column) const override {
    // Each index is checked by itself, since the product alone would hide a bad column: row 0,
    // column 12 would give 12, which is row 1, column 2.
    if (row < 0 || row >= Size || column < 0 || column >= Size) return nullptr;
    return Cells[static_cast<std::size_t>(row * Size + column)];
  }
  QString columnDescription(int column) const override { return Spots(column + 1); }
  int columnCount() const override { return Size; }
  QString rowDescription(int row) const override { return Hits(row + 1); }
  int rowCount() const override { return Size; }

  static QString Spots(int n) { return n == 1 ? QStringLiteral("1 spot") : QStringLiteral("%1 spots").arg(n); }
  static QString Hits(int n) { return n == 1 ? QStringLiteral("1 hit") : QStringLiteral("%1 hits").arg(n); }

 private:
  // Borrowed pointers in row-major order, so row 2, column 3 is at 23; the entry of Ids at the
  // same index frees the cell.
  std::vector<PayoffCell*> Cells;
  std::vector<QAccessible::Id> Ids;
};

bool PayoffCell::isValid() const { return Table.isValid(); }
QWindow* PayoffCell::window() const { return Table.window(); }
// Qt wants a non-const pointer, while the cell keeps a const reference to a table that was not
// created const.
QAccessibleInterface* PayoffCell::parent() const { return const_cast<PayoffTable*>(&Table); }
QAccessibleInterface* PayoffCell::table() const { return const_cast<PayoffTable*>(&Table); }

QString PayoffCell::text(QAccessible::Text t) const {
  if (t != QAccessible::Name) return {};
  // The form counts from 1 and takes spots first, so row 2, column 4 asks for 5 spots and 3 hits.
  const QString shown = TForm2::CellText(Column + 1, Row + 1);
  // A blank cell gets no name, rather than a label with no payoff after it.
  if (shown.isEmpty()) return {};
  return QStringLiteral("%1, %2: %3").arg(PayoffTable::Spots(Column + 1), PayoffTable::Hits(Row + 1), shown);
}

QRect PayoffCell::rect() const {
  const QRect local = Table.Form().CellRect(Column + 1, Row + 1);
  if (local.isEmpty()) return {};
  return QRect(Table.Form().mapToGlobal(local.topLeft() + ClientOrigin(&Table.Form())), local.size());
}

QAccessible::State PayoffCell::state() const {
  QAccessible::State s;
  s.readOnly = true;
  s.focusable = true;
  s.focused = Table.Focused(Row, Column);
  return s;
}

}  // namespace

// The key alone decides the cast, so an object passed with this key must really be a PayoffGrid.
QAccessibleInterface* PayoffAccessible(const QString& key, QObject* object) {
  if (key == QLatin1String("talvix::PayoffGrid")) return new PayoffTable(static_cast<PayoffGrid*>(object));
  return nullptr;
}

}  // namespace talvix
