// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the game's name, version and icon, the maker's web address and slogan, and an OK button.

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutBox;
}

namespace talvix {

class TAboutBox final : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  // Gives ProgramIcon the application's own icon.
  void FormCreate();

 private:
  // The controls, laid out in taboutbox.ui: Panel1 holding ProgramIcon, ProductName, Version ("Version "
  // and the version of the build), Comments, Label1 and Label2; and OKButton.
  std::unique_ptr<Ui::TAboutBox> Form;
};

}  // namespace talvix
