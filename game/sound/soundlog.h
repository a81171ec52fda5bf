// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logging category of the sound effects: a sound not played, a file that will not play, an output
// that runs silent. Quiet unless turned on, e.g. QT_LOGGING_RULES="talvix.sound.warning=true".

#include <QLoggingCategory>

namespace talvix {

Q_DECLARE_LOGGING_CATEGORY(lcSound)

}  // namespace talvix
