// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extras' logging category: a settings file or value of the extras ignored, a save refused, a desktop
// setting that could not be read. Warnings show, debug output is hidden.

#include <QLoggingCategory>

namespace talvix {

Q_DECLARE_LOGGING_CATEGORY(lcExtras)

}  // namespace talvix
