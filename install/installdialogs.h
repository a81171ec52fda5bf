// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's modal prompts and messages, behind an interface so that a test answers them while the
// real window runs. Texts and captions are the caller's; each operation fixes the icon and the buttons.
// Every text and caption is shown as it stands, never read as markup: most of them hold outside text.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace install {

// `title` for QWidget::setWindowTitle, which would otherwise take a "[*]" in it for the place of the
// modified mark and drop it.
QString PlainCaption(const QString& title);

// The kinds of message the installer shows, each with its icon.
enum class MessageKind {
  Error,        // the standard error report
  Plain,        // a message without icon
  Information,  // a message with the information icon
  Question,     // the Yes/No prompt, with the information icon
};
QMessageBox::Icon IconOf(MessageKind kind);

class InstallDialogs {
 public:
  virtual ~InstallDialogs() = default;
  // The standard error report: stop icon, OK, captioned with the application title, text + ".".
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
  // A message dialog without icon and with OK.
  virtual void ShowPlain(QWidget* parent, const QString& caption, const QString& text) = 0;
  // A message box with the information icon and OK.
  virtual void ShowInformation(QWidget* parent, const QString& caption, const QString& text) = 0;
  // The information dialog with Yes and No, captioned "Information"; true only for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
};

// The real dialogs: QMessageBox.
class MessageBoxDialogs final : public InstallDialogs {
 public:
  void ShowError(QWidget* parent, const QString& message) override;
  void ShowPlain(QWidget* parent, const QString& caption, const QString& text) override;
  void ShowInformation(QWidget* parent, const QString& caption, const QString& text) override;
  bool AskYesNo(QWidget* parent, const QString& text) override;
};

}  // namespace install
