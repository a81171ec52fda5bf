#pragma once
// The settings file TALVIX.INI: the sound switch, the main window's position, the credits and the favourite
// spots, read once at start-up and written once at close.

#include <QString>

#include "gamestate.h"

// WindowsDir: $XDG_CONFIG_HOME + "/", else $HOME + "/.config/" (always ending in "/"). An empty or relative
// XDG_CONFIG_HOME counts as unset, as the desktop's base directory rules ask.
QString SettingsWindowsDir();
// WindowsDir + "TALVIX.INI".
QString SettingsPath(const QString& windowsDir);

// The load: fills SoundOn, Credits, Borrowed and the favourite spots of `state` and the start position;
// `state` holds its start-up values; defaultLeft/defaultTop are the centred position already worked out by
// the caller. Never fails: a missing file, key or number gives the default. Spot numbers outside 1..80 are
// skipped, and the board never gets more than MaxPicks picks.
void LoadSettings(const QString& path, GameState& state, int& startLeft, int& startTop, int defaultLeft,
                  int defaultTop);

// The save: writes all keys; false with *error = "Unable to write to " + path when the system refuses (the
// caller shows it with a full stop appended). Creates the folder when missing. The file is replaced in one
// piece, so a failed save leaves the old file as it was; its other sections, keys and comments are kept.
bool SaveSettings(const QString& path, const GameState& state, int left, int top, QString* error);
