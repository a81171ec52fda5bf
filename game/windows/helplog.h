// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logging category of the help viewer: a help page that is not found. Warnings show, debug
// output is hidden.

#include <QLoggingCategory>

namespace talvix {

Q_DECLARE_LOGGING_CATEGORY(lcHelp)

}  // namespace talvix
