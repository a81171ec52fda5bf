#pragma once
// The Program Manager link carried out on the freedesktop.org desktop menu of the user: a group becomes a
// menu folder (a .directory file and a merged .menu file), an item a .desktop entry in that folder.
// Items whose titles give the same file name keep an entry each, the later ones numbered "-2", "-3" and
// so on; a group created again starts afresh, so a second run of a set replaces its entries.
// Folders: the user's data and configuration homes (common::DataHome, common::ConfigHome), read at Open.

#include "programmanagerlink.h"
#include "progmancommands.h"

#include <QSet>
#include <QString>

class FreedesktopLink final : public ProgramManagerLink {
 public:
  bool Open() override;
  bool Execute(const QString& command) override;
  void Close() override;
  bool IsOpen() const override { return Opened; }

  // After Open: where the link writes.
  const QString& DataHome() const { return DataDir; }
  const QString& ConfigHome() const { return ConfigDir; }

 private:
  bool CreateGroup(const QStringList& args);
  bool AddItem(const QStringList& args);
  bool WriteMenu() const;

  bool Opened = false;
  QString DataDir, ConfigDir;
  QString GroupName;  // the name as sent; empty until a group is created
  QString GroupId;    // its file-name form, with the link's prefix
  QSet<QString> ItemFiles;  // entry file names (without ".desktop") written since the group was created
};
