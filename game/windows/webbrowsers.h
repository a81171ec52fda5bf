// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two ways the windows open a web address: the desktop's default browser, and a named browser program
// started on its own. Windows take a WebBrowsers so that tests hand in one that only records the calls.

#include <QString>
#include <QUrl>

namespace talvix {

class WebBrowsers {
 public:
  virtual ~WebBrowsers() = default;
  // Asks the desktop to show `address` in its default browser; false when the desktop reports failure.
  virtual bool OpenDefault(const QUrl& address) = 0;
  // Starts the second browser program detached, with `address` as its one argument and no shell between;
  // false when it could not be started, with the platform's message (no full stop) in *error.
  virtual bool StartSecond(const QString& address, QString* error) = 0;
};

// The real browsers: QDesktopServices, and SecondBrowserProgram() looked up on PATH.
WebBrowsers& DesktopBrowsers();

}  // namespace talvix
