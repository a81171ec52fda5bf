// SPDX-License-Identifier: GPL-3.0-or-later
#include "artlog.h"

Q_LOGGING_CATEGORY(lcArt, "talvix.art", QtCriticalMsg)
