// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/singleinstance.h"

#include <QDir>
#include <QStandardPaths>

namespace install {

std::unique_ptr<QLockFile> AcquireInstanceLock(const QString& lockPath) {
  auto lock = std::make_unique<QLockFile>(lockPath);
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}

QString InstanceLockPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + QStringLiteral("/install-utility.lock");
}

}  // namespace install
