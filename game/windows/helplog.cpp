// SPDX-License-Identifier: GPL-3.0-or-later
#include "helplog.h"

Q_LOGGING_CATEGORY(lcHelp, "talvix.help", QtCriticalMsg)
