// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's logging categories: warnings show, debug output is hidden.
// Each fallback that the user does not see leaves one warning in the category of its area.

#include <QLoggingCategory>

namespace install {

Q_DECLARE_LOGGING_CATEGORY(lcInstallConfig)  // install.config: INSTALL.INI and the folders worked out
Q_DECLARE_LOGGING_CATEGORY(lcInstallCopy)    // install.copy: listing and copying the diskettes
Q_DECLARE_LOGGING_CATEGORY(lcInstallMenu)    // install.menu: the desktop menu files

}  // namespace install
