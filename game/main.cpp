// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "game/art/art.h"
#include "game/board/boardaccessible.h"
#include "game/board/qtmessagepump.h"
#include "game/board/tform1.h"
#include "game/descriptors.h"

using namespace talvix;

int main(int argc, char* argv[]) {
  if (!EnsureDescriptors()) return 1;
  PrepareEventLoop();
  QApplication app(argc, argv);
  // The title the desktop shows for the program. (A display name would also be appended to the caption of
  // every other window, which has captions of its own.)
  QApplication::setApplicationName(QStringLiteral("Orvanta"));
  QApplication::setDesktopFileName(QStringLiteral("talvix"));
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Picture(QStringLiteral("talvix")))));
  common::InstallFonts();
  // Qt asks a factory only if it is installed after the application exists.
  InstallAccessibility();
  TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
