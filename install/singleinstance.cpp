// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/singleinstance.h"

#include "install/installdialogs.h"

#include <QDir>
#include <QStandardPaths>

namespace install {

// Keeps a second installer from starting by holding a lock file for as long as the returned object
// lives. TakeInstanceOrSay finds the path, tries the lock once without waiting, and shows a
// message when it gets none.
std::unique_ptr<QLockFile> AcquireInstanceLock(const QString& lockPath) {
  auto lock = std::make_unique<QLockFile>(lockPath);
  // Zero turns off expiry by age, so a long installation keeps its lock.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}

std::unique_ptr<QLockFile> TakeInstanceOrSay(InstallDialogs& dialogs) {
  auto lock = AcquireInstanceLock(InstanceLockPath());
  if (!lock)
    dialogs.ShowPlain(nullptr, QStringLiteral("Installation sous Windows"),
                      QStringLiteral("Application déja active !!!"));
  return lock;
}

QString InstanceLockPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + QStringLiteral("/install-utility.lock");
}

}  // namespace install
