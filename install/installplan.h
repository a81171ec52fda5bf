// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one diskette's run does, worked out apart from the window: for each file of the listing, where it
// is read, where it is put and the permission bits it gets.

#include "install/filecopy.h"
#include "install/installconfig.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace install {

// Which folder a file goes to.
enum class CopyFolder {
  Target,  // the folder the player chose, made before the first diskette
  WinDir,  // InstallConfig.WinDir, made when its first file comes
  SysDir,  // InstallConfig.SysDir, made when its first file comes
};

struct PlannedCopy {
  QString Name;       // the found name, as the status line shows it
  QByteArray Source;  // SourceDir + the found name, in the file system's bytes
  CopyFolder Into;
  QString Folder;  // the folder that Into names
  // Folder + "/" + the stored name; nullopt when a compressed file's header claims a name that is not a
  // plain file name, which ends the run when that file's turn comes.
  std::optional<QByteArray> Destination;
  mode_t Mode;
};

// The stored name of the file at `source` (the plan's Source), whose found name is `foundName` (both in the
// file system's bytes); nullopt as for Destination.
using StoredNameLookup =
    std::function<std::optional<QByteArray>(const QByteArray& source, const QByteArray& foundName)>;

// The copies of one diskette, in listing order. The installer's own files (INSTALL.EXE, INSTALL.INI in
// any case, and `ownName`, the running program's file name) are left out; a name in WinDirFiles goes to
// WinDir, else one in SysDirFiles to SysDir (both compared without regard to case), else to
// `targetFolder`. Reads nothing itself: `storedName` gives each stored name.
QList<PlannedCopy> PlanDiskette(const QList<SourceEntry>& listing, const InstallConfigRecord& config,
                                const QString& targetFolder, const QString& ownName,
                                const StoredNameLookup& storedName);

}  // namespace install
