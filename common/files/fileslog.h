// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logging category of the shared file module: a left-over temporary file that cannot be removed.
// Warnings show, debug output is hidden.

#include <QLoggingCategory>

namespace common {

Q_DECLARE_LOGGING_CATEGORY(lcFiles)

}  // namespace common
