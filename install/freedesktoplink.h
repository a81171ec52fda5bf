// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Program Manager link carried out on the freedesktop.org desktop menu of the user: a group becomes a
// menu folder (a .directory file and a merged .menu file), an item a .desktop entry in that folder.
// Items whose titles give the same file name keep an entry each, the later ones numbered "-2", "-3" and
// so on; a group created again starts afresh, so a second run of a set replaces its entries. Group names
// whose file-name forms meet (a letter beyond ASCII, a blank) keep folders of their own. A program is
// told from a document by its content; an item whose program path holds "%" is refused, since desktops
// look the program up before they read "%%" as "%".
// Folders: the user's data and configuration homes (common::DataHome, common::ConfigHome), read at Open.
// Errors: bool, as on the link's interface: a command it cannot carry out is refused, and the installer
// shows its own failure message; a menu file it could not write leaves a warning in install.menu.

#include "install/programmanagerlink.h"
#include "install/progmancommands.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace install {

class FreedesktopLink final : public ProgramManagerLink {
 public:
  bool Open() override;
  bool Execute(const QString& command) override;
  void Close() override;
  bool IsOpen() const override { return Opened; }
  void NoteInstalledFile(const QString& path) override;

  // After Open: where the link writes.
  const QString& DataHome() const { return DataDir; }
  const QString& ConfigHome() const { return ConfigDir; }

 private:
  bool CreateGroup(const QStringList& args);
  bool AddItem(const QStringList& args);
  bool WriteMenu() const;
  // The program and its arguments: an installed file named at the start of the line is the program,
  // blanks and all (the longest such name); else a line with blanks that as a whole names an existing
  // file or folder; else the words between blanks.
  QStringList CommandWords(const QString& line) const;
  // Gives an installed program by content its owner's execute bit; false when that fails.
  bool MakeRunnable(const QString& path) const;

  bool Opened = false;
  QString DataDir, ConfigDir;
  QString GroupName;           // the name as sent; empty until a group is created
  QString GroupId;             // its file-name form, with the link's prefix
  QStringList InstalledFiles;  // absolute paths, as the installer reported them; kept across Close
  QSet<QString> ItemFiles;     // entry file names (without ".desktop") written since the group was created
};

}  // namespace install
