// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a Program Manager request: one or more bracketed commands such as
// [CreateGroup(name,file)][AddItem("a, b",title)]. Names match without regard to case; parentheses are
// optional for a command without arguments; an argument in double quotes may hold commas, brackets and
// parentheses; blanks around an unquoted argument are dropped; backslashes are literal.
// Errors: std::optional; a request that is not well formed has no commands and is refused whole.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace install {

struct ProgmanCommand {
  QString Name;
  QStringList Arguments;
};

// nullopt when the request is not well formed; then no command of it may run.
std::optional<QList<ProgmanCommand>> ParseProgmanRequest(const QString& request);

// The requests the installer sends, their fields inserted as they stand and separated by "," alone; an
// empty group file or icon field is left out with its comma.
QString GroupCommand(const QString& groupName, const QString& groupFile);
QString ItemCommand(const QString& commandLine, const QString& title, const QString& iconFile = QString(),
                    const QString& iconIndex = QString());

// `field` as one argument of a request: unchanged when the reader takes it back as it stands, else in
// double quotes. A field holding '"' cannot be quoted and is returned unchanged; the reader then refuses it.
QString ProgmanField(const QString& field);

}  // namespace install
