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
#include "game/windows/memo.h"
#include "game/windows/webbrowsers.h"
#include "game/windows/websettings.h"

namespace talvix {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QIcon& glyph, QSize glyphSize,
                    QRect place) {
  auto* button = new QPushButton(glyph, text, parent);
  button->setObjectName(QLatin1String(name));
  button->setIconSize(glyphSize);
  button->setGeometry(place);
  return button;
}

QIcon PictureIcon(const char* name) { return QIcon(QPixmap::fromImage(Picture(QLatin1String(name)))); }

}  // namespace

TForm3::TForm3(QWidget* parent, WebBrowsers* browsers)
    : QDialog(parent, DialogFrame), Browsers(browsers ? *browsers : DesktopBrowsers()) {
  setObjectName(QStringLiteral("Form3"));
  // Modal over its owner alone, so that the help viewer stays usable beside it.
  setWindowModality(Qt::WindowModal);
  setWindowTitle(TitleShowing(QStringLiteral("Brivant on the Internet [") + WebHost() + QLatin1Char(']')));
  setFixedSize(427, 240);
  setFont(common::SansSerif(11, false));

  // Created in tab order: BitBtn1, BitBtn2, Memo1, BitBtn3.
  BitBtn1 = Button(this, "BitBtn1", QStringLiteral("Internet Explorer"), PictureIcon("browser"), QSize(32, 32),
                   QRect(480, 452, 145, 45));
  BitBtn2 = Button(this, "BitBtn2", ButtonTextShowing(WebAddress()), PictureIcon("browsers"), QSize(66, 33),
                   QRect(112, 188, 305, 45));
  Memo1 = ReadOnlyMemo(this, "Memo1", QRect(8, 8, 409, 161), common::SansSerif(13, false),
                       palette().color(QPalette::Button), Qt::black);
  BitBtn3 = Button(this, "BitBtn3", QStringLiteral("Cancel"), style()->standardIcon(QStyle::SP_DialogCancelButton),
                   QSize(16, 16), QRect(8, 188, 89, 45));
  setTabOrder(BitBtn1, BitBtn2);
  setTabOrder(BitBtn2, Memo1);
  setTabOrder(Memo1, BitBtn3);
  BitBtn2->setDefault(true);
  BitBtn1->setFocus();

  GoToWeb1.Url = QUrl(WebAddress());
  GoToWeb1.EMail = OrderEmail();

  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    if (Requesting) return;
    BitBtn1Click();
    accept();
  });
  connect(BitBtn2, &QPushButton::clicked, this, [this] {
    if (Requesting) return;
    BitBtn2Click();
    accept();
  });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

  FormCreate();
  FitForDesktop(this);
  common::CenterOnScreen(this);
}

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
  Memo1->setPlainText(QString(Memo1Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TForm3::BitBtn2Click() {
  if (Requesting) return;
  const QScopedValueRollback request(Requesting, true);
  GoToWeb1.Url = QUrl(WebAddress());
  if (!Browsers.OpenDefault(GoToWeb1.Url))
    ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Information"),
                   QStringLiteral("Not Able to Load your Web Browser"));
}

void TForm3::BitBtn1Click() { OpenInExplorer(WebAddress()); }

void TForm3::OpenInExplorer(const QString& address) {
  QString error;
  if (!Browsers.StartSecond(address, &error))
    ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Orvanta"), error + QLatin1Char('.'));
}

}  // namespace talvix
