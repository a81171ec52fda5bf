// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A help page as a screen reader finds it: a document whose children are the page's headings (with their
// level), paragraphs and tables, each table with its cells and the header cells of each cell (the rows
// and columns of <th> cells at the table's top and left). The keyboard's caret reads the page: the part
// that holds it has the focus, so that the screen reader says what kind of part the caret has entered,
// and reads the line at the caret as it moves.

#include <QString>

class QAccessibleInterface;
class QObject;

namespace talvix {

// The interface for `object` when `key` names the help viewer's page; null for any other.
QAccessibleInterface* HelpAccessible(const QString& key, QObject* object);

}  // namespace talvix
