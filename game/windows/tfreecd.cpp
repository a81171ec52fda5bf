// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/tfreecd.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/windows/placement.h"
#include "game/art/art.h"
#include "game/windows/dialogframe.h"
#include "game/windows/memo.h"

namespace talvix {

namespace {

// Builds a fixed-size dialog with a heading between two pictures, two memos one below the other
// and an OK button that accepts it. The window and both memos share this blue, so the borderless
// memo boxes merge with the background and only their white text stands out. The constructor
// creates the controls first, then has the memos filled, and last has the window fitted and
// centred.
const QColor Blue(0, 0, 255);

// Only `x` varies, which keeps both pictures on one line. At 9 and 385 they end at 41 and 417,
// leaving margins of 9 and 10 pixels in the 427 pixel wide window.
QLabel* DiscPicture(QWidget* parent, const char* name, int x) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(x, 12, 32, 32);
  label->setPixmap(QPixmap::fromImage(Picture(QStringLiteral("cd"))));
  return label;
}

}  // namespace

TFreeCD::TFreeCD(QWidget* parent) : QDialog(parent, DialogFrame) {
  setObjectName(QStringLiteral("FreeCD"));
  // Modal over its owner alone, so that the help viewer stays usable beside it.
  setWindowModality(Qt::WindowModal);
  setWindowTitle(QStringLiteral("Get a FREE CD from Brivant"));
  setWindowIcon(QPixmap::fromImage(Picture(QStringLiteral("cd"))));
  setFixedSize(427, 273);
  setFont(common::SansSerif(11, false));
  QPalette p = palette();
  p.setColor(QPalette::Window, Blue);
  setPalette(p);
  setAutoFillBackground(true);

  // Button1 is created first: it is first in the tab order.
  Button1 = new QPushButton(QStringLiteral("&OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(145, 232, 136, 33);
  Button1->setPalette(QApplication::palette(Button1));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

  Image1 = DiscPicture(this, "Image1", 9);
  Image2 = DiscPicture(this, "Image2", 385);

  Label1 = new QLabel(QStringLiteral("Free CD"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText);
  // Spans 48 to 377, between the pictures' inner edges at 41 and 385, so the centred heading
  // cannot run into them.
  Label1->setGeometry(48, 16, 329, 33);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setFont(common::SansSerif(19, true));
  // Starts from the label's current palette, so that only the text colour changes.
  QPalette yellow = Label1->palette();
  yellow.setColor(QPalette::WindowText, Qt::yellow);
  Label1->setPalette(yellow);

  Memo1 = ReadOnlyMemo(this, "Memo1", QRect(9, 76, 408, 89), common::SansSerif(13, false), Blue, Qt::white);
  Memo2 = ReadOnlyMemo(this, "Memo2", QRect(9, 164, 408, 69), common::SansSerif(13, false), Blue, Qt::white);
  // The memos take keyboard focus too, so they are placed after the button in reading order.
  setTabOrder(Button1, Memo1);
  setTabOrder(Memo1, Memo2);
  Button1->setFocus();

  // Needs both memos to exist, because it writes straight into them.
  FormCreate();
  FitForDesktop(this);
  common::CenterOnScreen(this);
}

void TFreeCD::FormCreate() {
  // setPlainText replaces the whole content, so a repeated call leaves the same text. The pieces
  // are joined as they stand, so each but the last must end in a space.
  Memo1->setPlainText(
      QStringLiteral(
          "Get our latest CD which contains the shareware versions of approximately 20 of our programs.  The CD ") +
      QStringLiteral("is free with any order.  If you are not ordering right now but still want the ") +
      QStringLiteral("CD, you can get it for just a $2 shipping charge ($4 outside the U.S.)."));
  Memo2->setPlainText(
      QStringLiteral("If you don't have a CD-ROM drive, we can send two diskettes with at least 10 of our most ") +
      QStringLiteral("popular programs."));
}

}  // namespace talvix
