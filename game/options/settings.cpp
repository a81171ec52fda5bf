/*
 * Carries the sound switch, window position, credits, borrowed amount and picked spots between the
 * game state and an INI file. Loading and saving name their keys separately, so a key changed in
 * one must change in the other. Loading uses the state's own credits and borrowed amount as
 * defaults, so the caller must fill them first. Saving sets its keys before a single Save call.
 */
#include "settings.h"

#include <QDir>
#include <QFileInfo>

#include "inifile.h"

namespace {
const QString SettingsSection = QStringLiteral("Settings");
const QString GameSection = QStringLiteral("CurrentGame");

// k counts the stored picks from 1 and is not a board number: Spot_#1 with the value 17 marks
// Spots[16].
QString SpotKey(int k) { return QStringLiteral("Spot_#") + QString::number(k); }
}  // namespace

QString SettingsWindowsDir() {
  QString dir = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (dir.isEmpty() || QDir::isRelativePath(dir)) dir = QDir::homePath() + QStringLiteral("/.config");
  return dir.endsWith(u'/') ? dir : dir + u'/';
}

QString SettingsPath(const QString& windowsDir) { return windowsDir + QStringLiteral("TALVIX.INI"); }

void LoadSettings(const QString& path, GameState& state, int& startLeft, int& startTop, int defaultLeft,
                  int defaultTop) {
  const IniFile ini(path);
  state.SoundOn = ini.ReadInteger(SettingsSection, QStringLiteral("Sound"), 1) != 0;
  startLeft = ini.ReadInteger(SettingsSection, QStringLiteral("Left"), defaultLeft);
  startTop = ini.ReadInteger(SettingsSection, QStringLiteral("Top"), defaultTop);
  state.Credits = ini.ReadInteger(GameSection, QStringLiteral("Credits"), state.Credits);
  state.Borrowed = ini.ReadInteger(GameSection, QStringLiteral("Borrowed"), state.Borrowed);
  for (int k = 1; k <= MaxPicks; ++k) {
    // A missing key reads as 0 and is dropped by the range test, just like the zeros SaveSettings
    // writes for unused keys.
    const std::int32_t n = ini.ReadInteger(GameSection, SpotKey(k), 0);
    // A number off the board must never reach the spots.
    if (n < 1 || n > SpotCount || CountPicks(state) >= MaxPicks) continue;
    state.Spots[n - 1] = ssPicked;
  }
}

bool SaveSettings(const QString& path, const GameState& state, int left, int top, QString* error) {
  IniFile ini(path);
  ini.WriteInteger(SettingsSection, QStringLiteral("Sound"), state.SoundOn ? 1 : 0);
  ini.WriteInteger(SettingsSection, QStringLiteral("Left"), left);
  ini.WriteInteger(SettingsSection, QStringLiteral("Top"), top);
  ini.WriteInteger(GameSection, QStringLiteral("Credits"), state.Credits);
  ini.WriteInteger(GameSection, QStringLiteral("Borrowed"), state.Borrowed);

  // Ascending spot numbers, then 0 for every key left over so that picks of an earlier run never linger.
  // Picking allows at most MaxPicks spots; should more be marked, only the first MaxPicks are stored.
  int k = 1;
  for (int spot = 0; spot < SpotCount && k <= MaxPicks; ++spot)
    if (state.Spots[spot] == ssPicked) ini.WriteInteger(GameSection, SpotKey(k++), spot + 1);
  // With spots 3 and 17 picked, the loop above writes Spot_#1=3 and Spot_#2=17 and leaves k at 3,
  // so zeros start at Spot_#3.
  for (; k <= MaxPicks; ++k) ini.WriteInteger(GameSection, SpotKey(k), 0);

  // The folder must exist before the file is written; if it cannot be made, Save is not tried.
  const bool saved = QDir().mkpath(QFileInfo(path).absolutePath()) && ini.Save();
  if (!saved && error) *error = QStringLiteral("Unable to write to ") + path;
  return saved;
}
