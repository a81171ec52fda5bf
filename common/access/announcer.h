// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Says a message that comes without a change of focus (a hit, the round's outcome) to the screen reader,
// politely, after what it is saying. From Qt 6.8 on it is an announcement event; below, where neither the
// event nor a screen reader that speaks it exists, a notification object of `context`'s window is shown,
// which screen readers speak as it appears. Does nothing, and costs nothing, with no assistive technology.

#include <QString>

class QObject;
class QAccessibleInterface;

namespace common {

// True while an assistive technology reads the program, as the platform tells Qt (and Qt its observers).
bool AccessActive();

void Announce(QObject* context, const QString& text);

// The notification object that carries the announcements of `context` (below Qt 6.8), made on first use and
// kept as long as `context`; null from Qt 6.8 on, or while no assistive technology is active.
QAccessibleInterface* AnnouncementObject(QObject* context);

}  // namespace common
