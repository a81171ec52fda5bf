// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the game's name, version and icon, the maker's web address and slogan, and an OK button.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace talvix {

class TAboutBox final : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // Gives ProgramIcon the application's own icon.
  void FormCreate();

 private:
  // The controls, each with its name as its object name.
  QFrame* Panel1 = nullptr;
  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;  // "Version " and the version of the build
  QLabel* Comments = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* OKButton = nullptr;
};

}  // namespace talvix
