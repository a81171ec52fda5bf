// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of a table's interface that a table read but never selected in gives: no caption or summary of
// its own, no cell, row or column selected, none selectable, no model to follow.

#include <QAccessible>

namespace talvix {

class ReadOnlyTable : public QAccessibleTableInterface {
 public:
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}
};

}  // namespace talvix
