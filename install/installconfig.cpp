// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/installconfig.h"

#include "common/home/home.h"
#include "common/ini/inifile.h"
#include "install/installdialogs.h"
#include "install/installlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace install {

// Turns the Install section of INSTALL.INI and the user's folders into the process-wide record and
// the texts of the window. LoadInstallConfig resets the record, sets its three folders and passes
// the non-empty pairs to ReadInstallSection, which looks up each key, splits bar lists with
// SplitBarList and stores the numbered ones through StoreTexts. The reset has to come first, since
// the later steps write into the same record. TargetFolder and UncarriedFolderMessage stand apart
// from this path and leave the record alone.
InstallConfigRecord InstallConfig;

namespace {

// Ten empty texts rather than an empty list, so that entry i can be read at index i - 1 without a
// size check.
QStringList EmptyList() {
  QStringList l;
  for (int i = 0; i < MaxListEntries; ++i) l.append(QString());
  return l;
}

// Stores split entries into a fixed list of MaxListEntries texts, each cut to MaxListText characters.
void StoreTexts(const QStringList& entries, QStringList& target) {
  // Starting from empty texts removes what an earlier reading left in places the new list does not
  // reach.
  target = EmptyList();
  for (int i = 0; i < entries.size() && i < MaxListEntries; ++i) {
    if (entries[i].size() > MaxListText)
      qCWarning(lcInstallConfig) << "list entry cut to" << MaxListText << "characters:" << entries[i];
    target[i] = entries[i].left(MaxListText);
  }
}

// A key, "=" and its value are limited to 255 characters together. Only texts are cut: a value that names
// a folder, a file or a command line is kept whole, since a cut path names another file.
QString CutText(const QString& key, const QString& value) {
  // The 1 is for "=": with the key InstallTitle (12 characters) the value may have 255 - 12 - 1 =
  // 242.
  const int limit = 255 - int(key.size()) - 1;
  if (value.size() > limit) qCWarning(lcInstallConfig) << "value of" << key << "cut to" << limit << "characters";
  return value.left(limit);
}

}  // namespace

InstallConfigRecord::InstallConfigRecord()
    : ExeNames(EmptyList()),
      ExeTitles(EmptyList()),
      IconNames(EmptyList()),
      IconNumbers(EmptyList()),
      WinExeNames(EmptyList()),
      WinExeTitles(EmptyList()) {}

int SplitBarList(const QString& value, BarListKind kind, QStringList& entries) {
  entries.clear();
  // A value without a bar is one entry, even when it is empty; only Counted drops the empty entry
  // again, so that an absent PutInWinDir puts no empty name into WinDirFiles.
  if (!value.contains(QLatin1Char('|'))) {
    entries.append(value);
    switch (kind) {
      case BarListKind::ExeName:
        return 1;
      case BarListKind::Counted:
        if (value.isEmpty()) {
          entries.clear();
          return 0;
        }
        return 1;
      case BarListKind::Uncounted:
        return 0;
    }
  }
  int count = 0;
  QString rest = value;
  // The loop ends when nothing is left after a bar, so "A||B" gives "A", "" and "B" (count 3),
  // while "A|" gives only "A" (count 1).
  while (!rest.isEmpty()) {
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
      entries.append(rest.left(bar));
      rest = rest.mid(bar + 1);
    } else {
      entries.append(rest);
      rest.clear();
    }
    ++count;
    // Stops at the tenth entry; a bar right after it with nothing behind leaves no warning.
    if (count == MaxListEntries) {
      if (!rest.isEmpty()) qCWarning(lcInstallConfig) << "list entries beyond" << MaxListEntries << "ignored:" << rest;
      break;
    }
  }
  return kind == BarListKind::Uncounted ? 0 : count;
}

// Empty values are skipped before the names are compared, so a key given first without a value and
// later with one yields the later value.
QString LookupValue(const QList<QPair<QString, QString>>& section, const QString& name) {
  for (const auto& [key, value] : section)
    if (!value.isEmpty() && key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return QString();
}

InstallSection ReadInstallSection(const QList<QPair<QString, QString>>& section, InstallConfigRecord& config) {
  InstallSection out;
  auto value = [&](const char* key) { return LookupValue(section, QLatin1String(key)); };
  out.InstallTitle = CutText(QStringLiteral("InstallTitle"), value("InstallTitle"));
  out.Dir = value("Dir");
  out.GroupTitle = CutText(QStringLiteral("GroupTitle"), value("GroupTitle"));
  config.GroupFile = value("GroupFile");

  QStringList entries;
  // An absent ExeName still gives count 1 with an empty first entry, which keeps ExeCount in its
  // range of 1 to 10.
  config.ExeCount = SplitBarList(value("ExeName"), BarListKind::ExeName, entries);
  StoreTexts(entries, config.ExeNames);
  // The whole value is cut before it is split, so an overlong list loses its last titles;
  // StoreTexts then cuts each remaining title on its own.
  SplitBarList(CutText(QStringLiteral("Exetitle"), value("Exetitle")), BarListKind::Uncounted, entries);
  StoreTexts(entries, config.ExeTitles);
  SplitBarList(value("IconName"), BarListKind::Uncounted, entries);
  StoreTexts(entries, config.IconNames);
  SplitBarList(CutText(QStringLiteral("IconNumber"), value("IconNumber")), BarListKind::Uncounted, entries);
  StoreTexts(entries, config.IconNumbers);
  config.WinExeCount = SplitBarList(value("WinExeName"), BarListKind::Counted, entries);
  StoreTexts(entries, config.WinExeNames);
  // Ten empty texts from a fresh record: without them, titles from an earlier reading would remain
  // when WinExeCount is 0 and the block below is skipped.
  config.WinExeTitles = InstallConfigRecord().WinExeTitles;
  if (config.WinExeCount > 0) {
    SplitBarList(CutText(QStringLiteral("WinExetitle"), value("WinExetitle")), BarListKind::Uncounted, entries);
    StoreTexts(entries, config.WinExeTitles);
  }

  // Only a to z become capitals, as the diskettes' file system spells names.
  auto upperAscii = [](QString s) {
    for (QChar& c : s)
      if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return s;
  };
  config.WinDirFiles.clear();
  config.SysDirFiles.clear();
  // These two lists bypass StoreTexts: they hold just the entries found, uncut, because a
  // shortened name would no longer match a file in PlanDiskette.
  SplitBarList(upperAscii(value("PutInWinDir")), BarListKind::Counted, entries);
  config.WinDirFiles.append(entries);
  SplitBarList(upperAscii(value("PutInSysDir")), BarListKind::Counted, entries);
  config.SysDirFiles.append(entries);

  config.FloppyCount = 1;
  const QString floppies = value("NumberOfFloppys");
  if (!floppies.isEmpty()) {
    // Only the first three characters count, so "1234" is read as 123. The largest result is 999,
    // which fits the 16-bit field. Text that is no number, or a negative one, sets ConversionError
    // and leaves the count at 1.
    const QString text = floppies.left(3);
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok)
      out.ConversionError = QStringLiteral("'%1' is not a valid integer value").arg(text);
    else if (n < 0)
      out.ConversionError = QStringLiteral("Range check error");
    else
      config.FloppyCount = static_cast<std::uint16_t>(n);
  }
  return out;
}

std::optional<InstallSection> LoadInstallConfig(const QString& applicationFilePath, InstallDialogs& dialogs) {
  InstallConfig = InstallConfigRecord();
  const QString home = common::HomeFolder();
  InstallConfig.WinDir = common::ConfigHome();
  InstallConfig.SysDir = home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.local/lib"));
  InstallConfig.SourceDir = QFileInfo(applicationFilePath).absolutePath();
  if (!InstallConfig.SourceDir.endsWith(QLatin1Char('/'))) InstallConfig.SourceDir += QLatin1Char('/');

  const common::IniFile ini(InstallConfig.SourceDir + QStringLiteral("INSTALL.INI"));
  const common::FileResult::Kind read = ini.readResult().Status;
  if (read == common::FileResult::Missing || read == common::FileResult::NotRegular ||
      read == common::FileResult::TooLarge) {
    dialogs.ShowPlain(nullptr, QFileInfo(applicationFilePath).fileName(),
                      read == common::FileResult::TooLarge
                          ? QStringLiteral("Installation was impossible , INSTALL.INI is too large !!")
                          : QStringLiteral("Installation was impossible , INSTALL.INI was not found !!"));
    return std::nullopt;
  }
  QList<QPair<QString, QString>> section;
  for (const auto& pair : ini.ReadSection(QStringLiteral("Install")))
    if (!pair.second.isEmpty()) section.append(pair);
  return ReadInstallSection(section, InstallConfig);
}

QString UncarriedFolderMessage() {
  // The native bytes are tested, since a name that Qt cannot carry is already changed once
  // decoded. HOME is named as the source only when it holds an absolute path.
  const QList<QPair<QByteArray, const char*>> folders = {
      {common::NativeHomeFolder(), qgetenv("HOME").startsWith('/') ? "HOME" : "the password database"},
      {common::NativeConfigHome(), "XDG_CONFIG_HOME"},
      {common::NativeDataHome(), "XDG_DATA_HOME"}};
  for (const auto& [bytes, source] : folders)
    if (!common::CarriedByQt(bytes))
      return QStringLiteral("Cannot use the folder %1 named by %2: its name is not in the system's character set")
          .arg(QFile::decodeName(bytes), QLatin1String(source));
  return QString();
}

QString TargetFolder(const QString& dir, const QString& home) {
  if (dir.isEmpty() || dir.startsWith(QLatin1Char('/')) || home.isEmpty()) return dir;
  // Dropping the final "/" keeps the joins below from doubling it: with home "/", "games" becomes
  // "/games". With home "/home/u", both "~/games" and "games" give "/home/u/games", and "~x" is an
  // ordinary relative name, giving "/home/u/~x".
  const QString base = home.endsWith(QLatin1Char('/')) ? home.chopped(1) : home;
  if (dir == QLatin1String("~")) return home;
  if (dir.startsWith(QLatin1String("~/"))) return base + dir.mid(1);
  return base + QLatin1Char('/') + dir;
}

}  // namespace install
