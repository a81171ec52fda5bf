// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logging category of the shipped pictures: a picture that cannot be loaded. Warnings show, debug
// output is hidden.

#include <QLoggingCategory>

namespace talvix {

Q_DECLARE_LOGGING_CATEGORY(lcArt)

}  // namespace talvix
