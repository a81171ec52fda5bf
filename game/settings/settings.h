// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file TALVIX.INI: the sound switch, the main window's position, the credits and the favourite
// spots, read once at start-up and written once at close.
// Errors: the load never fails, since every value has its default; the save returns a status, because a
// refused save either keeps the window open for another try or lets it close, and the caller shows why.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "game/rules/gamestate.h"

namespace talvix {

// WindowsDir: the user's configuration home (common::NativeConfigHome) with "/" appended, as the bytes that
// name it; empty when no home can be known. The load and the save reach the file by these bytes, so a
// folder whose name is not UTF-8 is the folder used.
QByteArray SettingsNativeDir();
// WindowsDir + "TALVIX.INI".
QByteArray SettingsNativePath(const QByteArray& nativeDir);

enum class SettingsSave {
  Saved,
  // The system refused a write, or the file may not be read or written by this user, or a folder stands
  // in its place: the close is abandoned, and a later close tries again.
  Failed,
  // The file is none the game may read or replace (a FIFO, device or socket, a file too large to be
  // settings, a path that is not absolute): it is left as it is, and the close goes ahead, since no later
  // close could save either.
  FileRefused,
};

// The window's position as the file holds it: a coordinate that is missing or not a number is nullopt, so
// that the caller puts its own default in its place.
struct StoredPosition {
  std::optional<int> Left;
  std::optional<int> Top;
};

// The load, from one reading of the file: fills SoundOn, Credits, Borrowed and the favourite spots of
// `state`, which holds its start-up values, and returns the stored position. Never fails: a missing file,
// key or number gives the default. Spot numbers outside 1..80 are skipped, and the board never gets more
// than MaxPicks picks. A file that is not a regular file or is too large is not read (every value takes its
// default); it never blocks the load.
StoredPosition LoadSettings(const QByteArray& nativePath, GameState& state);

// The values a save writes: the sound switch, the position, the credits, and the favourite spots in
// ascending order, 0 for each key left over. Two saves of equal values write the same file.
struct SettingsValues {
  bool SoundOn = true;
  int Left = 0;
  int Top = 0;
  std::int32_t Credits = 0;
  std::int32_t Borrowed = 0;
  std::array<int, MaxPicks> Spots{};
  bool operator==(const SettingsValues&) const = default;
};
// Picking allows at most MaxPicks spots; should more be marked, only the first MaxPicks are taken.
SettingsValues ValuesToSave(const GameState& state, int left, int top);

// The save: writes all keys. Unless Saved, *error = "Unable to write to " + path (the caller shows it with
// a full stop appended). Creates the folder when missing. The file is replaced in one piece, so a failed
// save leaves the old file as it was; its other sections, keys and comments are kept byte for byte. A
// file without write permission is refused for every user, root included.
SettingsSave SaveSettings(const QByteArray& nativePath, const GameState& state, int left, int top, QString* error);

}  // namespace talvix
