// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/dialogframe.h"

#include <QWidget>

#include "common/windows/placement.h"
#include "game/windows/followowner.h"

namespace talvix {

// Adapts windows to the desktop and keeps Qt's markers in outside text literal. A parent may be a
// nested widget, so its top-level window is followed; without a parent, none is.
void FitForDesktop(QWidget* window) {
  if (!common::CanPlaceWindows()) OwnTitleBar(window);
  if (QWidget* owner = window->parentWidget()) FollowOwner(window, owner->window());
}

QString TitleShowing(const QString& text) {
  // Qt shows a doubled mark as one: "a[*]" goes in as "a[*][*]".
  return QString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString ButtonTextShowing(const QString& text) { return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace talvix
