// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logging category of the shipped pictures: a picture that cannot be loaded. Quiet unless turned on
// (QT_LOGGING_RULES="talvix.art.warning=true").

#include <QLoggingCategory>

namespace talvix {

Q_DECLARE_LOGGING_CATEGORY(lcArt)

}  // namespace talvix
