// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A strict reader of desktop entry values, as a desktop reads them: the string escapes first, then the
// quoting of Exec. It refuses what a writer must never produce (an unknown escape, a reserved character
// outside quotes, a field code), so a test that reads a value back also checks that it was written right.

#include <QString>
#include <QStringList>
#include <optional>

// A string value with \s \n \t \r \\ undone; nullopt for any other escape or a trailing backslash.
std::optional<QString> ReadDesktopString(const QString& raw);

// The words of an Exec value as it stands in the file (both layers undone, "%%" read as "%"); nullopt
// when the value breaks the quoting rules or holds a field code.
std::optional<QStringList> ReadExec(const QString& raw);

// The raw value of `key` in the [Desktop Entry] group of the file; nullopt when the key is absent.
std::optional<QString> DesktopEntryValue(const QString& path, const QString& key);
