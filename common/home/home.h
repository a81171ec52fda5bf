// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's home and the desktop's base folders, worked out one way for every program of the project.
// A variable that is empty or not an absolute path counts as unset, as the desktop's base directory rules
// ask. Every result is an absolute path without a trailing "/" (except "/" itself), or empty when no home
// can be known.
// Errors: none raised; an empty result means "unknown", and each caller refuses what it cannot place.

#include <QString>

namespace common {

// $HOME when it is an absolute path, else the home folder that the password database gives the effective
// user: without HOME, a program must not take "/" or the current folder for the user's.
QString HomeFolder();

// $XDG_CONFIG_HOME, else HomeFolder() + "/.config".
QString ConfigHome();

// $XDG_DATA_HOME, else HomeFolder() + "/.local/share".
QString DataHome();

}  // namespace common
