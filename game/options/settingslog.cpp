// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingslog.h"

// Defines the settings' logging category, which by default passes only critical messages.
Q_LOGGING_CATEGORY(lcSettings, "talvix.settings", QtCriticalMsg)
