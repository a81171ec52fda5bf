// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/memo.h"

#include <QPlainTextEdit>

namespace talvix {

// Builds a text box owned by `parent`, sets its colours on a copy of its own palette and returns
// it empty, for the caller to fill.
QPlainTextEdit* ReadOnlyMemo(QWidget* parent, const char* name, const QRect& place, const QFont& font,
                             const QColor& background, const QColor& text) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QLatin1String(name));
  memo->setGeometry(place);
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  // With both bars off, nothing shows that text runs on below the box, so `place` must be tall
  // enough for the wrapped text.
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setTabChangesFocus(true);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setFont(font);
  QPalette p = memo->palette();
  p.setColor(QPalette::Base, background);
  p.setColor(QPalette::Text, text);
  memo->setPalette(p);
  return memo;
}

}  // namespace talvix
