// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's home and the desktop's base folders, worked out one way for every program of the project.
// A variable that is empty or not an absolute path counts as unset, as the desktop's base directory rules
// ask. Every result is an absolute path without a trailing "/" (except "/" itself), or empty when no home
// can be known.
//
// The Native* functions give the folder as the bytes the environment or the password database hold, which
// need not be UTF-8; a program opens and writes files by those bytes. The QString functions give the same
// folder decoded, for showing and for Qt's own file classes; a name that is not UTF-8 does not survive the
// decoding (CarriedByQt is false), and a program must then not use the QString to reach the folder: it
// either keeps to the bytes or says in its failure message that the folder's name cannot be used.
// Errors: none raised; an empty result means "unknown", and each caller refuses what it cannot place.

#include <QByteArray>
#include <QString>

namespace common {

// $HOME when it is an absolute path, else the home folder that the password database gives the effective
// user: without HOME, a program must not take "/" or the current folder for the user's.
QByteArray NativeHomeFolder();
// $XDG_CONFIG_HOME, else NativeHomeFolder() + "/.config".
QByteArray NativeConfigHome();
// $XDG_DATA_HOME, else NativeHomeFolder() + "/.local/share".
QByteArray NativeDataHome();

// True when `native` decodes to a QString that encodes back to the very same bytes, so that Qt's file
// classes given the QString reach the same file.
bool CarriedByQt(const QByteArray& native);

// The folders above, decoded.
QString HomeFolder();
QString ConfigHome();
QString DataHome();

}  // namespace common
