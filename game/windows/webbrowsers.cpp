// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/webbrowsers.h"

#include <QDesktopServices>
#include <QProcess>

#include "game/windows/websettings.h"

namespace talvix {

namespace {

class RealBrowsers final : public WebBrowsers {
 public:
  bool OpenDefault(const QUrl& address) override { return QDesktopServices::openUrl(address); }

  bool StartSecond(const QString& address, QString* error) override {
    QProcess process;
    process.setProgram(SecondBrowserProgram());
    process.setArguments({address});
    if (process.startDetached()) return true;
    if (error) *error = process.errorString();
    return false;
  }
};

}  // namespace

WebBrowsers& DesktopBrowsers() {
  static RealBrowsers browsers;
  return browsers;
}

}  // namespace talvix
