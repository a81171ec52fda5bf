// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of desktop menu files that outside text reaches: file names made from titles, string values
// and the quoting of Exec.

#include <QString>
#include <QStringList>

namespace install {

// A file-name form of a group name or title: ASCII letters, digits, "." and "_" only, never starting with
// ".", never empty, at most 64 characters. It can name no other folder and no hidden file.
QString SafeFileName(const QString& text);

// A value of type string or localestring: "\" → "\\", newline → "\n", tab → "\t", CR → "\r", and every other
// control character dropped, so a value can never end its line or start a key of its own.
QString EscapeDesktopString(const QString& value);

// One argument of Exec, before the string escape: quoted when it holds a reserved character, with
// '"', '`', '$' and '\' escaped inside the quotes; '%' doubled.
QString QuoteExecArgument(const QString& argument);

// The whole Exec value for an argument list, both escapes applied.
QString ExecValue(const QStringList& arguments);

// Splits an item's command line into words at blanks.
QStringList SplitCommandLine(const QString& commandLine);

}  // namespace install
