// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/installplan.h"

#include <QFile>

namespace install {

QList<PlannedCopy> PlanDiskette(const QList<SourceEntry>& listing, const InstallConfigRecord& config,
                                const QString& targetFolder, const QString& ownName,
                                const StoredNameLookup& storedName) {
  QList<PlannedCopy> plan;
  const QByteArray sourceDir = QFile::encodeName(config.SourceDir);
  for (const SourceEntry& entry : listing) {
    if (entry.Name.compare(QLatin1String("INSTALL.EXE"), Qt::CaseInsensitive) == 0 ||
        entry.Name.compare(QLatin1String("INSTALL.INI"), Qt::CaseInsensitive) == 0 || entry.Name == ownName)
      continue;
    const CopyFolder into = config.WinDirFiles.contains(entry.Name, Qt::CaseInsensitive)   ? CopyFolder::WinDir
                            : config.SysDirFiles.contains(entry.Name, Qt::CaseInsensitive) ? CopyFolder::SysDir
                                                                                           : CopyFolder::Target;
    const QString folder = into == CopyFolder::WinDir   ? config.WinDir
                           : into == CopyFolder::SysDir ? config.SysDir
                                                        : targetFolder;
    const QByteArray source = sourceDir + entry.NativeName;
    std::optional<QByteArray> destination = storedName(source, entry.NativeName);
    if (destination) {
      const QString separator = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
      destination->prepend(QFile::encodeName(folder + separator));
    }
    plan.append({entry.Name, source, into, folder, destination, entry.Attributes});
  }
  return plan;
}

}  // namespace install
