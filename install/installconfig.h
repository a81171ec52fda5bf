// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's configuration: what INSTALL.INI and the system say, filled once at start-up and only
// read afterwards.
// Errors: none raised; a missing key or entry gives its default, as the installer's start-up needs a value
// for every field, and entries cut to their limits leave a warning in install.config. Only an INSTALL.INI
// that cannot be read at all ends the program, after its message.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace install {

class InstallDialogs;

inline constexpr int MaxListEntries = 10;
inline constexpr int MaxListText = 40;

struct InstallConfigRecord {
  QString SourceDir;  // ends with "/"; never cut
  QString WinDir;     // no trailing "/"
  QString SysDir;     // no trailing "/"
  QString GroupFile;
  // The numbered lists always hold MaxListEntries texts of at most MaxListText characters; entry i
  // (counted from 1) is index i - 1.
  QStringList ExeNames, ExeTitles, IconNames, IconNumbers;
  int ExeCount = 1;  // 1 to 10
  QStringList WinExeNames, WinExeTitles;
  int WinExeCount = 0;                   // 0 to 10
  QStringList WinDirFiles, SysDirFiles;  // upper-cased, entries kept whole
  std::uint16_t FloppyCount = 1;

  InstallConfigRecord();
};

// The one process-wide record; TForm1::FormCreate fills it.
extern InstallConfigRecord InstallConfig;

// What the section Install gives beyond the record: the texts of the window and a conversion error.
struct InstallSection {
  QString InstallTitle;
  QString Dir;
  QString GroupTitle;
  QString ConversionError;  // empty, or the message the standard error report shows
};

enum class BarListKind {
  ExeName,    // count 1 even when empty
  Counted,    // WinExeName, PutInWinDir, PutInSysDir: an empty value gives count 0
  Uncounted,  // Exetitle, IconName, IconNumber, WinExetitle: no count is made
};

// Splits a "|"-separated value into at most MaxListEntries entries. Returns the count (0 for
// Uncounted). `entries` receives the entries in order; nothing is cut here.
int SplitBarList(const QString& value, BarListKind kind, QStringList& entries);

// Case-insensitive lookup in the name=value list of a section; the first match wins, absent is empty.
QString LookupValue(const QList<QPair<QString, QString>>& section, const QString& name);

// Fills the list and count fields of `config` (not the three folders) from the section's pairs, exactly
// as start-up does, and returns the window texts. Pairs with empty values are ignored.
InstallSection ReadInstallSection(const QList<QPair<QString, QString>>& section, InstallConfigRecord& config);

// Start-up's reading, before the window exists: fills InstallConfig from the system and from the
// INSTALL.INI beside `applicationFilePath` (the installer's own program file), and returns the window's
// texts. nullopt once the plain message has told that INSTALL.INI is missing, not a regular file or too
// large: the program then ends at once.
std::optional<InstallSection> LoadInstallConfig(const QString& applicationFilePath, InstallDialogs& dialogs);

// The user's folders that a run writes below (HOME, or the password database's home without it, and
// XDG_CONFIG_HOME and XDG_DATA_HOME), checked with common::CarriedByQt: the message that refuses the run
// for the first one Qt cannot carry, or empty when all are carried.
QString UncarriedFolderMessage();

// The folder that a Dir value or a typed folder names. A leading "~" (alone or before "/") is the home
// folder and any other relative path is taken from the home folder, so the result never depends on the
// current folder. An absolute path and an empty text are returned as they stand. `home` is absolute.
QString TargetFolder(const QString& dir, const QString& home);

}  // namespace install
