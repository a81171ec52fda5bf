// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's one-line fields, and how a screen reader reads them. Qt's own reading of a line edit
// gives every character its own empty run of text attributes, and a screen reader that joins those runs
// into the spans it speaks drops the last character ("Orvant" for "Orvanta"); here the whole text is one run.

#include <QLineEdit>
#include <QString>

class QAccessibleInterface;
class QObject;

namespace install {

class TextField final : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  // The caret's box in widget pixels, where the reading of the text places its characters from.
  QRect CaretRect() const { return cursorRect(); }
};

// The interface for `object` when `key` names TextField; null for any other. For QAccessible::installFactory.
QAccessibleInterface* TextFieldAccessible(const QString& key, QObject* object);

}  // namespace install
