// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/installlog.h"

namespace install {

Q_LOGGING_CATEGORY(lcInstallConfig, "install.config", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcInstallCopy, "install.copy", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcInstallMenu, "install.menu", QtCriticalMsg)

}  // namespace install
