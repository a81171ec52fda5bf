// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/installdialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace install {

namespace {
// Shows the installer's messages as modal message boxes. The four MessageBoxDialogs methods differ
// only in kind, caption and buttons and all go through this function, which takes the icon from
// IconOf, passes the caption through PlainCaption and blocks until the user answers, returning the
// button chosen.
int Show(QWidget* parent, MessageKind kind, const QString& caption, const QString& text,
         QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
  QMessageBox box(IconOf(kind), PlainCaption(caption), text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  return box.exec();
}
}  // namespace

QMessageBox::Icon IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error:
      return QMessageBox::Critical;
    case MessageKind::Plain:
      return QMessageBox::NoIcon;
    case MessageKind::Information:
    case MessageKind::Question:
      break;
  }
  return QMessageBox::Information;
}

QString PlainCaption(const QString& title) {
  QString out = title;
  // Qt shows a doubled "[*]" as one literal "[*]".
  return out.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

void MessageBoxDialogs::ShowError(QWidget* parent, const QString& message) {
  // The full stop is added here, so callers pass the message without one.
  Show(parent, MessageKind::Error, QApplication::applicationName(), message + QLatin1Char('.'));
}

void MessageBoxDialogs::ShowPlain(QWidget* parent, const QString& caption, const QString& text) {
  Show(parent, MessageKind::Plain, caption, text);
}

void MessageBoxDialogs::ShowInformation(QWidget* parent, const QString& caption, const QString& text) {
  Show(parent, MessageKind::Information, caption, text);
}

bool MessageBoxDialogs::AskYesNo(QWidget* parent, const QString& text) {
  // Any result other than Yes, such as closing the box with Escape, counts as No.
  return Show(parent, MessageKind::Question, QStringLiteral("Information"), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

}  // namespace install
