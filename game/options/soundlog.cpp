// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundlog.h"

// Defines the sound logging category, which by default passes only critical messages.
Q_LOGGING_CATEGORY(lcSound, "talvix.sound", QtCriticalMsg)
