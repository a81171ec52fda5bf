// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only, borderless memo of the information windows: wraps its text at its width, shows no scroll
// bars, and passes Tab on to the next control.

#include <QColor>
#include <QFont>

class QPlainTextEdit;
class QRect;
class QWidget;

namespace talvix {

QPlainTextEdit* ReadOnlyMemo(QWidget* parent, const char* name, const QRect& place, const QFont& font,
                             const QColor& background, const QColor& text);

}  // namespace talvix
