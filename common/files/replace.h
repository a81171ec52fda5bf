// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one rule both programs keep before they replace an existing file by renaming a new one over it.
// The rename needs only the folder's permission, so the file's own is checked here: by its permission bits
// for every user, root included, and for a user other than root also by who may write it.
// Errors: none raised; the answer is a bool, and the caller reports the access error in its own way.

#include <QByteArray>
#include <sys/types.h>

namespace common {

// True when the existing regular file at `nativePath`, whose mode is `mode`, may be replaced.
bool MayReplace(const QByteArray& nativePath, mode_t mode);

}  // namespace common
