// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/installlog.h"

namespace install {

// Defines the three logging categories, whose default threshold lets warnings through and hides
// debug output.
Q_LOGGING_CATEGORY(lcInstallConfig, "install.config", QtWarningMsg)
Q_LOGGING_CATEGORY(lcInstallCopy, "install.copy", QtWarningMsg)
Q_LOGGING_CATEGORY(lcInstallMenu, "install.menu", QtWarningMsg)

}  // namespace install
