// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/installdialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace install {

namespace {
void Show(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
  box.exec();
}
}  // namespace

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
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Yes | QMessageBox::No,
                  parent);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace install
