// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/installdialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace install {

namespace {
int Show(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
         QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
  QMessageBox box(icon, PlainCaption(caption), text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  return box.exec();
}
}  // namespace

QString PlainCaption(const QString& title) {
  QString out = title;
  return out.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

void MessageBoxDialogs::ShowError(QWidget* parent, const QString& message) {
  Show(parent, QMessageBox::Critical, QApplication::applicationName(), message + QLatin1Char('.'));
}

void MessageBoxDialogs::ShowPlain(QWidget* parent, const QString& caption, const QString& text) {
  Show(parent, QMessageBox::NoIcon, caption, text);
}

void MessageBoxDialogs::ShowInformation(QWidget* parent, const QString& caption, const QString& text) {
  Show(parent, QMessageBox::Information, caption, text);
}

bool MessageBoxDialogs::AskYesNo(QWidget* parent, const QString& text) {
  return Show(parent, QMessageBox::Information, QStringLiteral("Information"), text,
              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace install
