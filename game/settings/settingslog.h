// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file's logging category: a settings file not read, a value ignored. Quiet unless turned on
// (QT_LOGGING_RULES="talvix.settings.warning=true").

#include <QLoggingCategory>

namespace talvix {

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

}  // namespace talvix
