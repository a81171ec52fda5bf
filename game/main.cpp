// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QPixmap>

#include "game/access/boardaccessible.h"
#include "game/art/art.h"
#include "game/board/tform1.h"
#include "game/windows/version.h"

using namespace talvix;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The title the desktop shows for the program. (A display name would also be appended to the caption of
  // every other window, which has captions of its own.)
  QApplication::setApplicationName(QStringLiteral("Orvanta"));
  QApplication::setApplicationVersion(QLatin1String(TalvixVersion));
  QApplication::setDesktopFileName(QStringLiteral("talvix"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Orvanta, a keno game for one player."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption extras(QStringLiteral("extras"),
                                  QStringLiteral("Switch the extras on (the Extras menu) and keep them on."));
  parser.addOption(extras);
  parser.process(app);

  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Picture(QStringLiteral("talvix")))));
  common::InstallFonts();
  // Qt asks a factory only if it is installed after the application exists.
  InstallAccessibility();
  TForm1 Form1;
  if (parser.isSet(extras)) Form1.SetExtras(true);
  Form1.show();
  return QApplication::exec();
}
