// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of an accessible object's interface that an object without a QObject of its own, without
// children and with no text to set gives alike.

#include <QAccessible>
#include <QAccessibleInterface>

namespace common {

class LeafInterface : public QAccessibleInterface {
 public:
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
};

}  // namespace common
