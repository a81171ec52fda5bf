// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maker's web address, web host, order mail address and slogan, and the second browser program:
// fixed when the game is built (CMake cache variables TALVIX_WEB_ADDRESS, TALVIX_WEB_HOST,
// TALVIX_ORDER_EMAIL, TALVIX_SLOGAN, TALVIX_SECOND_BROWSER).

#include <QString>

namespace talvix {

QString WebAddress();
QString WebHost();
QString OrderEmail();
QString Slogan();
QString SecondBrowserProgram();

}  // namespace talvix
