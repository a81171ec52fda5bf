// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/tform3.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>

#include "common/windows/placement.h"
#include "game/art/art.h"
#include "game/windows/dialogframe.h"
#include "game/windows/webbrowsers.h"
#include "game/windows/websettings.h"
#include "ui_tform3.h"

namespace talvix {

namespace {
// Builds the web-site window on the controls of tform3.ui and opens the web address from it. The
// constructor dresses the controls, wires the buttons, fills the memo and then fits and centres
// the window. A press on either browser button runs its handler, which hands the address to
// Browsers and reports a failure in a message box, and then closes the window. Requesting ties the
// two buttons together: while a default-browser request is open, neither starts another.
QIcon PictureIcon(const char* name) { return QIcon(QPixmap::fromImage(Picture(QLatin1String(name)))); }
}  // namespace

TForm3::TForm3(QWidget* parent, WebBrowsers* browsers)
    : QDialog(parent, DialogFrame),
      Form(std::make_unique<Ui::TForm3>()),
      Browsers(browsers ? *browsers : DesktopBrowsers()) {
  Form->setupUi(this);
  // What the form cannot say: the caption and the address of the build's settings, the pixel-size faces,
  // the glyphs, and the memo in the colour of the style's buttons.
  setWindowTitle(TitleShowing(QStringLiteral("Brivant on the Internet [") + WebHost() + QLatin1Char(']')));
  setFont(common::SansSerif(11, false));
  Form->BitBtn1->setIcon(PictureIcon("browser"));
  Form->BitBtn2->setIcon(PictureIcon("browsers"));
  Form->BitBtn2->setText(ButtonTextShowing(WebAddress()));
  Form->BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  Form->Memo1->setFont(common::SansSerif(13, false));
  QPalette memo = Form->Memo1->palette();
  // The palette is a copy, so these two roles take effect only once it is set back on the memo
  // below.
  memo.setColor(QPalette::Base, palette().color(QPalette::Button));
  memo.setColor(QPalette::Text, Qt::black);
  Form->Memo1->setPalette(memo);
  Form->BitBtn1->setFocus();

  GoToWeb1.Url = QUrl(WebAddress());
  GoToWeb1.EMail = OrderEmail();

  connect(Form->BitBtn1, &QPushButton::clicked, this, [this] {
    // BitBtn2Click can run an event loop while it waits, so a click may arrive inside it.
    // Returning here also skips accept(), which would close the window under the waiting call.
    if (Requesting) return;
    BitBtn1Click();
    accept();
  });
  connect(Form->BitBtn2, &QPushButton::clicked, this, [this] {
    if (Requesting) return;
    BitBtn2Click();
    accept();
  });
  connect(Form->BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

  FormCreate();
  FitForDesktop(this);
  common::CenterOnScreen(this);
}

// Defined here because deleting Form needs the complete Ui::TForm3, which the header only
// declares.
TForm3::~TForm3() = default;

QString TForm3::Memo1Text() {
  return QStringLiteral(
             "Visit our Internet site where you can download the latest version of any of our over 20 "
             "programs.") +
         QStringLiteral("  Our web site also takes secure orders 24 hours a day.") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("Click the button below to visit our website or the ") + QStringLiteral("\"Cancel\"") +
         QStringLiteral(" button to ") + QStringLiteral("quit without visiting the Brivant Internet site. ");
}

// The memo's lines are separated by "\n" inside the widget.
void TForm3::FormCreate() {
  Form->Memo1->setPlainText(QString(Memo1Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TForm3::BitBtn2Click() {
  if (Requesting) return;
  // Stays true until the method returns, message box included, and is restored on every way out.
  const QScopedValueRollback request(Requesting, true);
  GoToWeb1.Url = QUrl(WebAddress());
  if (!Browsers.OpenDefault(GoToWeb1.Url))
    ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Information"),
                   QStringLiteral("Not Able to Load your Web Browser"));
}

void TForm3::BitBtn1Click() { OpenInExplorer(WebAddress()); }

void TForm3::OpenInExplorer(const QString& address) {
  QString error;
  // The error arrives as program and reason without a full stop, so "prog: No such file or
  // directory" gets its stop here.
  if (!Browsers.StartSecond(address, &error))
    ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Orvanta"), error + QLatin1Char('.'));
}

}  // namespace talvix
