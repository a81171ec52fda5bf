// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows' controls are their own: tests reach one by its object name, which is its member's name.

#include <QObject>
#include <QtGlobal>

namespace talvix {

// The control `name` of type T in `window`; a missing one ends the test program with its name.
template <class T>
T* Control(const QObject& window, const char* name) {
  T* control = window.findChild<T*>(QLatin1String(name));
  if (!control) qFatal("%s has no control %s", qPrintable(window.objectName()), name);
  return control;
}

}  // namespace talvix
