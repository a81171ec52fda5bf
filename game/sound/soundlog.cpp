// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sound/soundlog.h"

namespace talvix {

Q_LOGGING_CATEGORY(lcSound, "talvix.sound", QtWarningMsg)

}  // namespace talvix
