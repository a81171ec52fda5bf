// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game says its messages to a screen reader through the announcer both programs share.

#include "common/access/announcer.h"

namespace talvix {
using common::AccessActive;
using common::Announce;
using common::AnnouncementObject;
}  // namespace talvix
