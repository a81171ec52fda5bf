// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file's folder and path as text, and the load and the save by such a path: how the tests
// name the files they make. The game itself reaches them by their bytes.

#include <QFile>
#include <QString>

#include "game/settings/settings.h"

namespace talvix {

// SettingsNativeDir(), decoded.
inline QString SettingsWindowsDir() { return QFile::decodeName(SettingsNativeDir()); }

inline QString SettingsPath(const QString& windowsDir) {
  return QFile::decodeName(SettingsNativePath(QFile::encodeName(windowsDir)));
}

inline StoredPosition LoadSettings(const QString& path, GameState& state) {
  return LoadSettings(QFile::encodeName(path), state);
}

inline SettingsSave SaveSettings(const QString& path, const GameState& state, int left, int top, QString* error) {
  return SaveSettings(QFile::encodeName(path), state, left, top, error);
}

}  // namespace talvix
