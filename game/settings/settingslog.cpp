// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/settings/settingslog.h"

namespace talvix {

Q_LOGGING_CATEGORY(lcSettings, "talvix.settings", QtWarningMsg)

}  // namespace talvix
