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
#include "game/windows/dialogframe.h"
#include "game/windows/version.h"
#include "game/windows/websettings.h"

namespace talvix {

namespace {

// Lays out a fixed-size dialog at absolute pixel positions: a bevelled panel holds the icon and
// the text labels, and the OK button sits below it on the dialog itself. The labels share one
// helper for name, font and colour. The panel paints its own edge, and the bottom label is placed
// clear of that edge by the same width. The icon is filled in once its label exists, and the
// finished window is then passed on for fitting and centring.
constexpr int BevelWidth = 2;  // a lowered outer and a raised inner bevel of one pixel each

class BevelPanel final : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  // Replaces QFrame's own painting, so a frame shape set on the panel would not show. The second
  // ring is inset by one pixel to lie inside the first: on a 281 by 161 panel it is 279 by 159 at
  // (1, 1). No fill is given, so the interior keeps the panel's background.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    qDrawShadePanel(&p, rect(), palette(), true, 1);
    qDrawShadePanel(&p, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
  }
};

QLabel* TextLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, const QColor& colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  // Shows the text literally; by default QLabel guesses whether a text is rich text and would
  // interpret tags in it.
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, DialogFrame) {
  setObjectName(QStringLiteral("AboutBox"));
  // Modal over its owner alone, so that the help viewer stays usable beside it.
  setWindowModality(Qt::WindowModal);
  setWindowTitle(QStringLiteral("About Orvanta"));
  setFixedSize(298, 213);
  setFont(common::SansSerif(11, false));

  Panel1 = new BevelPanel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(8, 8, 281, 161);

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setGeometry(8, 8, 32, 32);
  // An icon may supply a pixmap smaller than the size asked for; this stretches it to the label's
  // 32 by 32 box.
  ProgramIcon->setScaledContents(true);

  ProductName = TextLabel(Panel1, "ProductName", QStringLiteral("Orvanta"), common::SansSerif(24, true), Qt::red);
  ProductName->move(48, 8);
  // Must follow the font and text, since the size is computed from both; move() sets only the
  // corner.
  ProductName->adjustSize();

  Version = TextLabel(Panel1, "Version", QStringLiteral("Version ") + QLatin1String(TalvixVersion),
                      common::SansSerif(11, false), Qt::black);
  Version->move(48, 44);
  Version->adjustSize();

  Comments = TextLabel(Panel1, "Comments", QStringLiteral("Visit Brivant on the Internet:"),
                       common::SansSerif(13, false), Qt::red);
  Comments->setGeometry(8, 80, 265, 25);
  Comments->setWordWrap(true);
  Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Label1 = TextLabel(Panel1, "Label1", WebAddress(), common::SansSerif(11, true), Qt::black);
  Label1->move(24, 104);
  Label1->adjustSize();

  // Along the panel's bottom edge, inside its bevels, as wide as the panel. High enough for the ink of the
  // descenders, which reaches below the descent the font reports, and a pixel of smoothing below it.
  Label2 = TextLabel(Panel1, "Label2", Slogan(), common::SansSerif(11, false), Qt::blue);
  Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  const QFontMetricsF slogan(Label2->font());
  // Both descent and ink bottom are measured down from the baseline, and the larger wins. With an
  // ascent of 10.2, a descent of 2.6 and ink down to 3.1, the height is ceil(13.3) + 1 = 15, which
  // puts the label's top at 161 - 2 - 15 = 144.
  const int sloganHeight = qCeil(slogan.ascent() + qMax(slogan.descent(), slogan.boundingRect(Slogan()).bottom())) + 1;
  Label2->setGeometry(BevelWidth, Panel1->height() - BevelWidth - sloganHeight, Panel1->width() - 2 * BevelWidth,
                      sloganHeight);

  OKButton = new QPushButton(Glyph(QStringLiteral("OkGlyph")), QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(111, 178, 77, 27);
  OKButton->setFont(common::SansSerif(11, true));
  OKButton->setDefault(true);
  OKButton->setFocus();
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  // Writes to ProgramIcon, so it can run only after that label is created.
  FormCreate();
  FitForDesktop(this);
  common::CenterOnScreen(this);
}

// Without an application icon the pixmap is null and the label stays blank.
void TAboutBox::FormCreate() { ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32)); }

}  // namespace talvix
