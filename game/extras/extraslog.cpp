// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/extras/extraslog.h"

namespace talvix {

Q_LOGGING_CATEGORY(lcExtras, "talvix.extras", QtWarningMsg)

}  // namespace talvix
