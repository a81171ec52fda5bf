// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rule that only one installer runs at a time for a user: a lock file in the user's runtime folder.

#include <QLockFile>
#include <QString>
#include <memory>

namespace install {

// The lock of `lockPath`, held while the returned object lives; null when another running process holds
// it. A lock left behind by a process that has ended is taken over.
std::unique_ptr<QLockFile> AcquireInstanceLock(const QString& lockPath);

class InstallDialogs;

// The lock of InstanceLockPath(); null after telling the user that another copy runs.
std::unique_ptr<QLockFile> TakeInstanceOrSay(InstallDialogs& dialogs);

// The lock file's place: the runtime folder, else the temporary folder.
QString InstanceLockPath();

}  // namespace install
