// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/art/artlog.h"

namespace talvix {

Q_LOGGING_CATEGORY(lcArt, "talvix.art", QtWarningMsg)

}  // namespace talvix
