// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/helplog.h"

namespace talvix {

Q_LOGGING_CATEGORY(lcHelp, "talvix.help", QtWarningMsg)

}  // namespace talvix
