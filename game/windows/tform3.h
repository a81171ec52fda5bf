// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web-site window: a short text, a button that opens the maker's web address in the default browser,
// Cancel, and a second-browser button that lies outside the client area: never seen, but first in the tab
// order, so Enter or Space pressed at once goes to it.

#include <QDialog>
#include <QUrl>
#include <memory>

namespace Ui {
class TForm3;
}

namespace talvix {

class WebBrowsers;

class TForm3 final : public QDialog {
  Q_OBJECT
 public:
  // `browsers`: the desktop's real ones when null; a given one must outlive the window.
  explicit TForm3(QWidget* parent = nullptr, WebBrowsers* browsers = nullptr);
  ~TForm3() override;

  // The text of Memo1, with its two carriage return and line feed pairs.
  static QString Memo1Text();

  void FormCreate();
  // Opens the web address in the default browser; says so when that fails. The window closes after it.
  // One request at a time: a press of either browser button while the opener decides does nothing.
  void BitBtn2Click();
  // Starts the second browser on the web address; an error box when it cannot. The window closes after it.
  void BitBtn1Click();
  void OpenInExplorer(const QString& address);

  // The default-browser opener's settings. The desktop decides the browser window's state.
  struct GoToWeb {
    QUrl Url;
    QString EMail;
  } GoToWeb1;

 private:
  // The controls, laid out in tform3.ui: Memo1, BitBtn1 (the second browser), BitBtn2 (the default
  // browser) and BitBtn3 (Cancel), created in their tab order.
  std::unique_ptr<Ui::TForm3> Form;

  WebBrowsers& Browsers;
  // The default browser's opener is deciding; presses made meanwhile (a screen reader's press arrives
  // inside the wait) are not requests.
  bool Requesting = false;
};

}  // namespace talvix
