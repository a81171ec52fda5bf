// SPDX-License-Identifier: GPL-3.0-or-later
// The installer program: one copy at a time, its window, the desktop menu as its Program Manager.
#include "common/fonts/fonts.h"
#include "install/freedesktoplink.h"
#include "install/installdialogs.h"
#include "install/singleinstance.h"
#include "install/tform1.h"

#include <QApplication>
#include <QMessageBox>

using namespace common;
using namespace install;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  common::InstallFonts();
  const auto lock = AcquireInstanceLock(InstanceLockPath());
  if (!lock) {
    QMessageBox::information(nullptr, QStringLiteral("Installation sous Windows"),
                             QStringLiteral("Application déja active !!!"));
    return 0;
  }
  QApplication::setApplicationName(QStringLiteral("Install Utility"));
  MessageBoxDialogs dialogs;
  FreedesktopLink link;
  TForm1 form(QApplication::applicationFilePath(), &dialogs, &link);
  if (!form.Loaded()) return 0;
  form.show();
  return QApplication::exec();
}
