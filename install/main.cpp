// SPDX-License-Identifier: GPL-3.0-or-later
// The installer program: one copy at a time, its window, the desktop menu as its Program Manager.
#include "common/fonts/fonts.h"
#include "install/freedesktoplink.h"
#include "install/installconfig.h"
#include "install/installdialogs.h"
#include "install/singleinstance.h"
#include "install/textfield.h"
#include "install/tform1.h"

#include <QAccessible>

#include <QApplication>

using namespace common;
using namespace install;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QAccessible::installFactory(TextFieldAccessible);
  common::InstallFonts();
  MessageBoxDialogs dialogs;
  const auto lock = TakeInstanceOrSay(dialogs);
  if (!lock) return 0;
  QApplication::setApplicationName(QStringLiteral("Install Utility"));
  FreedesktopLink link;
  const std::optional<InstallSection> texts = LoadInstallConfig(QApplication::applicationFilePath(), dialogs);
  if (!texts) return 0;
  TForm1 form(QApplication::applicationFilePath(), *texts, &dialogs, &link);
  form.show();
  return QApplication::exec();
}
