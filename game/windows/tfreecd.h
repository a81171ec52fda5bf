// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Free CD window: the offer of the maker's CD (or diskettes) of shareware, and an OK button.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace talvix {

class TFreeCD final : public QDialog {
  Q_OBJECT
 public:
  explicit TFreeCD(QWidget* parent = nullptr);

  // Fills the two memos; each holds one paragraph without line breaks and wraps it at its width.
  void FormCreate();

 private:
  QLabel* Image1 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Label1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QPushButton* Button1 = nullptr;
};

}  // namespace talvix
