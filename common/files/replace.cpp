// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files/replace.h"

#include <unistd.h>

namespace common {

bool MayReplace(const QByteArray& nativePath, mode_t mode) {
  // A file of mode 0444 fails the first test, so root is refused too.
  return (mode & 0222) != 0 && (::geteuid() == 0 || ::access(nativePath.constData(), W_OK) == 0);
}

}  // namespace common
