// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extras' settings file, $XDG_CONFIG_HOME/talvix/extras.conf, an INI file of one section [Extras]:
//   Enabled=true|false         the extras as a whole; false (the default) is the classic game
//   Looks=Original|Shapes      the spots' pictures
//   SteadyHits=true|false      hits keep one look instead of flashing; absent: the desktop's reduced motion
//   DrawSpeed=0.5|1|2          the pace of the draw and the bonus spin
//   PlayRounds=5|10|20|50      the rounds that Play Rounds plays
//   LossLimit=0..1000000       Play Rounds stops once it has lost this many credits; 0: no limit
// The classic settings file is never touched by this one.
// Errors: the load never fails: a missing file gives the defaults quietly; a file that cannot or may not be
// read (a folder, FIFO or device in its place, no permission, too large) or a value out of its set gives
// that value's default and a warning in talvix.extras. The save returns whether the file was written and
// leaves a warning with the system's reason when not.

#include <QByteArray>
#include <QString>
#include <optional>

namespace talvix {

class Game;

enum class Looks { Original, Shapes };

struct ExtrasConfig {
  bool Enabled = false;
  talvix::Looks Looks = Looks::Original;
  std::optional<bool> SteadyHits;  // nullopt: follow the desktop
  double DrawSpeed = 1;
  int PlayRounds = 5;
  int LossLimit = 0;
  bool operator==(const ExtrasConfig&) const = default;
};

inline constexpr int PlayRoundChoices[] = {5, 10, 20, 50};
inline constexpr double DrawSpeedChoices[] = {0.5, 1, 2};
inline constexpr int MaxLossLimit = 1'000'000;

// common::NativeConfigHome() + "/talvix/extras.conf", as the bytes that name it; empty when no home can be
// known (then nothing is read or saved).
QByteArray ExtrasConfigPath();

ExtrasConfig LoadExtras(const QByteArray& path);
// Writes the six keys and keeps every other key and section of the file; makes the folder when missing.
// The file is replaced in one piece, so a failed save leaves the old one as it was.
bool SaveExtras(const QByteArray& path, const ExtrasConfig& config);

// Sets the rules' steady hits (the file's choice, else `desktopReducedMotion`, see reducedmotion.h) and
// draw speed from `config`; with the extras off, the classic flashing and pace. Between rounds, as
// Game::SetDrawSpeed asks.
void ApplyToGame(const ExtrasConfig& config, bool desktopReducedMotion, Game& game);

}  // namespace talvix
