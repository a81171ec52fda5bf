// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logging category of the sound effects: a sound not played, a file that will not play, an output
// that runs silent. Warnings show, debug output is hidden (QT_LOGGING_RULES="talvix.sound.debug=true").

#include <QLoggingCategory>

namespace talvix {

Q_DECLARE_LOGGING_CATEGORY(lcSound)

}  // namespace talvix
