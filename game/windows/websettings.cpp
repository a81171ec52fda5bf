// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/websettings.h"

namespace talvix {

// Hands out the build-time settings; QStringLiteral takes only a literal, so each macro must
// expand to a quoted string or compilation fails.
QString WebAddress() { return QStringLiteral(TALVIX_WEB_ADDRESS); }
QString WebHost() { return QStringLiteral(TALVIX_WEB_HOST); }
QString OrderEmail() { return QStringLiteral(TALVIX_ORDER_EMAIL); }
QString Slogan() { return QStringLiteral(TALVIX_SLOGAN); }
QString SecondBrowserProgram() { return QStringLiteral(TALVIX_SECOND_BROWSER); }

}  // namespace talvix
