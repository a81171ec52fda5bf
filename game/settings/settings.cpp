// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/settings/settings.h"

#include <QFile>
#include <sys/stat.h>

#include "common/files/files.h"
#include "common/home/home.h"
#include "common/ini/inifile.h"
#include "game/settings/settingslog.h"

namespace talvix {

namespace {
const QString SettingsSection = QStringLiteral("Settings");
const QString GameSection = QStringLiteral("CurrentGame");

QString SpotKey(int k) { return QStringLiteral("Spot_#") + QString::number(k); }

// A missing key gives nullopt in silence; a value that is not a number gives it with a warning that names
// what is used instead.
std::optional<std::int32_t> ReadStored(const common::IniFile& ini, const QString& section, const QString& key,
                                       const QString& fallback) {
  const std::optional<QString> text = ini.Value(section, key);
  if (!text) return std::nullopt;
  const std::optional<std::int32_t> n = common::ParseIniInteger(*text);
  if (!n)
    qCWarning(lcSettings).noquote() << ini.path() << "[" + section + "]" << key + "=" + *text << "is not a number;"
                                    << fallback << "is used";
  return n;
}

std::int32_t ReadSetting(const common::IniFile& ini, const QString& section, const QString& key,
                         std::int32_t defaultValue) {
  return ReadStored(ini, section, key, QStringLiteral("the default ") + QString::number(defaultValue))
      .value_or(defaultValue);
}
}  // namespace

QByteArray SettingsNativeDir() {
  const QByteArray dir = common::NativeConfigHome();
  if (dir.isEmpty()) return dir;
  return dir.endsWith('/') ? dir : dir + '/';
}

QByteArray SettingsNativePath(const QByteArray& nativeDir) { return nativeDir + "TALVIX.INI"; }

StoredPosition LoadSettings(const QByteArray& nativePath, GameState& state) {
  // A relative path would name a file in whatever folder the game was started from.
  const common::IniFile ini = common::IniFile::AtNativePath(nativePath.startsWith('/') ? nativePath : QByteArray());
  const QString path = QFile::decodeName(nativePath);
  if (ini.readResult().refused())
    qCWarning(lcSettings).noquote() << path << "is not read:" << ini.readResult().Reason();
  state.SoundOn = ReadSetting(ini, SettingsSection, QStringLiteral("Sound"), 1) != 0;
  const StoredPosition position{
      ReadStored(ini, SettingsSection, QStringLiteral("Left"), QStringLiteral("the centred position")),
      ReadStored(ini, SettingsSection, QStringLiteral("Top"), QStringLiteral("the centred position"))};
  state.Credits = ReadSetting(ini, GameSection, QStringLiteral("Credits"), state.Credits);
  state.Borrowed = ReadSetting(ini, GameSection, QStringLiteral("Borrowed"), state.Borrowed);
  for (int k = 1; k <= MaxPicks; ++k) {
    const std::int32_t n = ReadSetting(ini, GameSection, SpotKey(k), 0);
    // A number off the board must never reach the spots.
    if (n > SpotCount)
      qCWarning(lcSettings).noquote() << path << SpotKey(k) + "=" + QString::number(n) << "is off the board; skipped";
    if (n < 1 || n > SpotCount || CountPicks(state) >= MaxPicks) continue;
    state.Spots[n - 1] = ssPicked;
  }
  return position;
}

SettingsValues ValuesToSave(const GameState& state, int left, int top) {
  SettingsValues v{state.SoundOn, left, top, state.Credits, state.Borrowed, {}};
  std::size_t k = 0;
  for (int spot = 0; spot < SpotCount && k < v.Spots.size(); ++spot)
    if (state.Spots[spot] == ssPicked) v.Spots[k++] = spot + 1;
  return v;
}

SettingsSave SaveSettings(const QByteArray& nativePath, const GameState& state, int left, int top, QString* error) {
  // Shown as well as Qt can decode it; the file itself is reached by its bytes.
  const QString path = QFile::decodeName(nativePath);
  // The box shows the path only; the system's reason goes to the log.
  auto outcome = [&](SettingsSave result, const QString& reason = QString()) {
    if (result == SettingsSave::Saved) return result;
    qCWarning(lcSettings).noquote() << path << "is not saved:" << reason;
    if (error) *error = QStringLiteral("Unable to write to ") + path;
    return result;
  };
  if (!nativePath.startsWith('/')) return outcome(SettingsSave::FileRefused, QStringLiteral("not an absolute path"));
  // Read again at the close, so that lines another program changed meanwhile are kept.
  common::IniFile ini = common::IniFile::AtNativePath(nativePath);
  // A folder in the file's place is refused by the rename below, as a file in the folder's place is.
  struct stat st {};
  const bool folderInPlace = ::stat(nativePath.constData(), &st) == 0 && S_ISDIR(st.st_mode);
  const common::FileResult::Kind read = ini.readResult().Status;
  if (read == common::FileResult::TooLarge || (read == common::FileResult::NotRegular && !folderInPlace))
    return outcome(SettingsSave::FileRefused, ini.readResult().Reason());
  const SettingsValues values = ValuesToSave(state, left, top);
  ini.WriteInteger(SettingsSection, QStringLiteral("Sound"), values.SoundOn ? 1 : 0);
  ini.WriteInteger(SettingsSection, QStringLiteral("Left"), values.Left);
  ini.WriteInteger(SettingsSection, QStringLiteral("Top"), values.Top);
  ini.WriteInteger(GameSection, QStringLiteral("Credits"), values.Credits);
  ini.WriteInteger(GameSection, QStringLiteral("Borrowed"), values.Borrowed);
  // Every key, the zeros too, so that picks of an earlier run never linger.
  for (int k = 1; k <= MaxPicks; ++k) ini.WriteInteger(GameSection, SpotKey(k), values.Spots[k - 1]);

  const QByteArray folder = nativePath.left(nativePath.lastIndexOf('/'));
  if (const int e = common::MakeFolders(folder.isEmpty() ? QByteArray("/") : folder))
    return outcome(SettingsSave::Failed,
                   QStringLiteral("cannot make the folder %1: %2")
                       .arg(QFile::decodeName(folder), common::FileResult{common::FileResult::Failed, e}.Reason()));
  QString reason;
  return ini.Save(&reason) ? SettingsSave::Saved : outcome(SettingsSave::Failed, reason);
}

}  // namespace talvix
