// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Free CD window: the offer of the maker's CD (or diskettes) of shareware, and an OK button.

#include <QDialog>
#include <memory>

namespace Ui {
class TFreeCD;
}

namespace talvix {

class TFreeCD final : public QDialog {
  Q_OBJECT
 public:
  explicit TFreeCD(QWidget* parent = nullptr);
  ~TFreeCD() override;

  // Fills the two memos; each holds one paragraph without line breaks and wraps it at its width.
  void FormCreate();

 private:
  // The controls, laid out in tfreecd.ui: Image1, Image2, Label1, Memo1, Memo2 and Button1.
  std::unique_ptr<Ui::TFreeCD> Form;
};

}  // namespace talvix
