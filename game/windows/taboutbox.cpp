// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/taboutbox.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QtMath>
#include <qdrawutil.h>

#include "common/windows/placement.h"
#include "game/art/art.h"
#include "game/windows/bevelpanel.h"
#include "game/windows/dialogframe.h"
#include "game/windows/version.h"
#include "game/windows/websettings.h"
#include "ui_taboutbox.h"

namespace talvix {

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  qDrawShadePanel(&p, rect(), palette(), true, 1);
  qDrawShadePanel(&p, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, DialogFrame), Form(std::make_unique<Ui::TAboutBox>()) {
  Form->setupUi(this);
  // What the form cannot say: the pixel-size faces, the texts of the build's settings, the sizes that follow
  // from them, and the OK glyph.
  setFont(common::SansSerif(11, false));
  Form->ProductName->setFont(common::SansSerif(24, true));
  Form->Version->setFont(common::SansSerif(11, false));
  Form->Version->setText(QStringLiteral("Version ") + QLatin1String(TalvixVersion));
  Form->Comments->setFont(common::SansSerif(13, false));
  Form->Label1->setFont(common::SansSerif(11, true));
  Form->Label1->setText(WebAddress());
  for (QLabel* label : {Form->ProductName, Form->Version, Form->Label1}) label->adjustSize();

  // Along the panel's bottom edge, inside its bevels, as wide as the panel. High enough for the ink of the
  // descenders, which reaches below the descent the font reports, and a pixel of smoothing below it.
  QLabel* slogan = Form->Label2;
  slogan->setFont(common::SansSerif(11, false));
  slogan->setText(Slogan());
  const QFontMetricsF metrics(slogan->font());
  const int sloganHeight =
      qCeil(metrics.ascent() + qMax(metrics.descent(), metrics.boundingRect(Slogan()).bottom())) + 1;
  const int bevel = BevelPanel::BevelWidth;
  slogan->setGeometry(bevel, Form->Panel1->height() - bevel - sloganHeight, Form->Panel1->width() - 2 * bevel,
                      sloganHeight);

  Form->OKButton->setIcon(Glyph(QStringLiteral("OkGlyph")));
  Form->OKButton->setFont(common::SansSerif(11, true));
  Form->OKButton->setFocus();
  connect(Form->OKButton, &QPushButton::clicked, this, &QDialog::accept);

  FormCreate();
  FitForDesktop(this);
  common::CenterOnScreen(this);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate() { Form->ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32)); }

}  // namespace talvix
