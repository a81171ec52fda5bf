// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/tfreecd.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/windows/placement.h"
#include "game/art/art.h"
#include "game/windows/dialogframe.h"
#include "ui_tfreecd.h"

namespace talvix {

// Shows the CD offer as fixed text in two memos, with one button that accepts the dialog. The
// constructor sets up the form first, since the later lines reach for its controls, then gives
// them fonts, pictures and colours, and calls FormCreate for the texts before the window is fitted
// and centred.
TFreeCD::TFreeCD(QWidget* parent) : QDialog(parent, DialogFrame), Form(std::make_unique<Ui::TFreeCD>()) {
  Form->setupUi(this);
  // What the form cannot say: the faces at their pixel sizes, the pictures of the art, and the desktop's
  // own colours for the button on the blue window.
  setFont(common::SansSerif(11, false));
  setWindowIcon(QPixmap::fromImage(Picture(QStringLiteral("cd"))));
  for (QLabel* disc : {Form->Image1, Form->Image2}) disc->setPixmap(QPixmap::fromImage(Picture(QStringLiteral("cd"))));
  Form->Button1->setPalette(QApplication::palette(Form->Button1));
  Form->Label1->setFont(common::SansSerif(19, true));
  for (QPlainTextEdit* memo : {Form->Memo1, Form->Memo2}) memo->setFont(common::SansSerif(13, false));
  connect(Form->Button1, &QPushButton::clicked, this, &QDialog::accept);
  Form->Button1->setFocus();

  FormCreate();
  FitForDesktop(this);
  common::CenterOnScreen(this);
}

// Kept out of the header, where Ui::TFreeCD is incomplete and Form could not be deleted.
TFreeCD::~TFreeCD() = default;

void TFreeCD::FormCreate() {
  // The pieces join into one line, so a piece that has a successor ends in a blank: "The CD " and
  // "is free" give "The CD is free".
  Form->Memo1->setPlainText(
      QStringLiteral(
          "Get our latest CD which contains the shareware versions of approximately 20 of our programs.  The CD ") +
      QStringLiteral("is free with any order.  If you are not ordering right now but still want the ") +
      QStringLiteral("CD, you can get it for just a $2 shipping charge ($4 outside the U.S.)."));
  Form->Memo2->setPlainText(
      QStringLiteral("If you don't have a CD-ROM drive, we can send two diskettes with at least 10 of our most ") +
      QStringLiteral("popular programs."));
}

}  // namespace talvix
