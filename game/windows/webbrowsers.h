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
  // Asks the desktop to show `address` in its default browser; true only when a browser took it (the
  // desktop's opener reported success, or runs on with the browser it started), false when the opener is
  // missing or found no browser. Window events other than the player's input are handled while the opener
  // decides; that input is handled after the call.
  virtual bool OpenDefault(const QUrl& address) = 0;
  // Starts the second browser program detached, with `address` as its one argument and no shell between;
  // false when it could not be started, with the program and the platform's reason in *error ("prog:
  // reason", no full stop).
  virtual bool StartSecond(const QString& address, QString* error) = 0;
};

// The real browsers: the desktop's opener (xdg-open) and SecondBrowserProgram(), both looked up on PATH.
WebBrowsers& DesktopBrowsers();

}  // namespace talvix
