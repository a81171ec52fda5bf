// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The payoff window as a screen reader finds it: its controls, and the painted grid as a table of ten hits
// (rows) by ten spots (columns) whose cells read as drawn ("10 spots, 10 hits: 5000").

#include <QString>

class QAccessibleInterface;
class QObject;

namespace talvix {

// The interface for `object` when `key` names the payoff window's class; null for any other.
QAccessibleInterface* PayoffAccessible(const QString& key, QObject* object);

}  // namespace talvix
