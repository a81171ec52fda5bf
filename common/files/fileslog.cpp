// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files/fileslog.h"

namespace common {

Q_LOGGING_CATEGORY(lcFiles, "common.files", QtWarningMsg)

}  // namespace common
