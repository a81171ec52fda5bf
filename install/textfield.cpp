// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/textfield.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QValidator>

namespace install {

namespace {

// Presents a TextField to assistive software as one editable text. Qt gets the object from
// TextFieldAccessible, then asks interface_cast for the reading and editing sides, which are bases
// of the same object. No text is cached here: calls go to the widget itself, so the answers follow
// what the user types. Insertion and deletion both end in replaceText, where the read-only flag
// and the validator are checked.
class TextFieldInterface final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
 public:
  explicit TextFieldInterface(TextField* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

  TextField* Field() const { return static_cast<TextField*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Field()->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = Field()->isReadOnly();
    s.editable = !s.readOnly;
    s.selectableText = true;
    return s;
  }
  // The two text interfaces are separate bases with their own addresses, and the caller receives a
  // bare void*, so the cast to the matching base has to happen here, while the type is still
  // known.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Field()->hasSelectedText()) return;
    *start = Field()->selectionStart();
    *end = *start + static_cast<int>(Field()->selectedText().size());
  }
  int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Field()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    // QLineEdit takes a length, not an end: offsets 2 and 5 select three characters from 2.
    if (index == 0) Field()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return Field()->cursorPosition(); }
  void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    return start > end ? QString() : Field()->text().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Field()->text().size()); }
  // Measured from the caret, whose box already holds the field's scrolling.
  QRect characterRect(int offset) const override {
    const QString shown = Field()->displayText();
    const QFontMetrics metrics(Field()->font());
    const QRect caret = Field()->CaretRect();
    // The x of character 0, reached by going back from the caret over the width of the text before
    // it; negative once the field has scrolled far enough. With the caret at 40 after five 8-pixel
    // characters this is 0, and offset 2 then lands at 16.
    const int caretX = caret.center().x() - metrics.horizontalAdvance(shown.left(Field()->cursorPosition()));
    const int x = caretX + metrics.horizontalAdvance(shown.left(offset));
    const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 1;
    return QRect(Field()->mapToGlobal(QPoint(x, caret.top())), QSize(width, caret.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
  }
  // Moving the caret makes the line edit scroll it into view; the caret stays there afterwards.
  void scrollToSubstring(int, int end) override { Field()->setCursorPosition(end); }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // QAccessibleEditableTextInterface
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    // setText would change a read-only field too, since that flag stops only the user's editing.
    if (Field()->isReadOnly()) return;
    QString changed = Field()->text();
    changed.replace(start, end - start, text);
    int position = start;
    // The whole resulting text is judged, so "x" inserted at 1 in "abc" is tested as "axbc". An
    // Intermediate verdict passes, as it does while typing.
    if (const QValidator* v = Field()->validator(); v && v->validate(changed, position) == QValidator::Invalid) return;
    Field()->setText(changed);
  }
};

}  // namespace

QAccessibleInterface* TextFieldAccessible(const QString& key, QObject* object) {
  // The cast relies on the key being the object's class name; null leaves other classes to Qt's
  // further lookup.
  if (key == QLatin1String("install::TextField")) return new TextFieldInterface(static_cast<TextField*>(object));
  return nullptr;
}

}  // namespace install
