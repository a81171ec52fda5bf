// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file's logging category: a settings file not read, a value ignored, a save refused with the
// system's reason. Warnings show, debug output is hidden.

#include <QLoggingCategory>

namespace talvix {

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

}  // namespace talvix
