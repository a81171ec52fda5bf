// The installer program: one copy at a time, its window, the desktop menu as its Program Manager.
#include "fonts.h"
#include "freedesktoplink.h"
#include "installdialogs.h"
#include "singleinstance.h"
#include "tform1.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  InstallFonts();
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
