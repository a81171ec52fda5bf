// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/webbrowsers.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "game/windows/weblog.h"
#include "game/windows/websettings.h"

namespace talvix {

namespace {

// The desktop's opener of addresses. It ends at once with its verdict where the desktop hands the address
// on, and with a failure where no browser can be found; where it starts a browser itself, it ends only
// with that browser.
const QString Opener = QStringLiteral("xdg-open");
// Still running after this long, the opener has started a browser and waits for it.
constexpr int OpenerVerdictMs = 5000;

class RealBrowsers final : public WebBrowsers {
 public:
  bool OpenDefault(const QUrl& address) override {
    auto* opener = new QProcess;
    opener->setProgram(Opener);
    opener->setArguments({address.toString(QUrl::FullyEncoded)});
    // A browser started by the opener inherits its channels; nothing may wait for a reader.
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    opener->start();
    if (!opener->waitForStarted()) {
      qCWarning(lcWeb) << Opener << "could not be started:" << opener->errorString();
      delete opener;
      return false;
    }
    QEventLoop verdict;
    QTimer::singleShot(OpenerVerdictMs, &verdict, &QEventLoop::quit);
    QObject::connect(opener, &QProcess::finished, &verdict, &QEventLoop::quit);
    // The player's input waits until the verdict: a window closed or a link clicked meanwhile would delete
    // or re-enter the window that asked, while it is still inside this call.
    if (opener->state() != QProcess::NotRunning) verdict.exec(QEventLoop::ExcludeUserInputEvents);
    if (opener->state() != QProcess::NotRunning) {
      // A browser runs in its place: both are left to run on.
      QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
      return true;
    }
    const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
    if (!opened) qCWarning(lcWeb) << Opener << "found no browser for" << address << "exit code" << opener->exitCode();
    delete opener;
    return opened;
  }

  bool StartSecond(const QString& address, QString* error) override {
    QProcess process;
    process.setProgram(SecondBrowserProgram());
    process.setArguments({address});
    if (process.startDetached()) return true;
    if (error) {
      // Qt names the system call that failed ("execve: No such file or directory"); the player is told
      // which program could not be started.
      const QString reason = process.errorString();
      const qsizetype colon = reason.indexOf(QStringLiteral(": "));
      *error = SecondBrowserProgram() + QStringLiteral(": ") + (colon >= 0 ? reason.mid(colon + 2) : reason);
    }
    return false;
  }
};

}  // namespace

WebBrowsers& DesktopBrowsers() {
  static RealBrowsers browsers;
  return browsers;
}

}  // namespace talvix
