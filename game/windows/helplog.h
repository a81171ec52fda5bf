// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logging category of the help viewer: a help page that is not found. Quiet unless turned on
// (QT_LOGGING_RULES="talvix.help.warning=true").

#include <QLoggingCategory>

namespace talvix {

Q_DECLARE_LOGGING_CATEGORY(lcHelp)

}  // namespace talvix
