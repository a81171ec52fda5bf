// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QPixmap>

#include "game/art/art.h"
#include "game/access/boardaccessible.h"
#include "game/board/qtmessagepump.h"
#include "game/board/tform1.h"
#include "game/descriptors.h"
#include "game/record/roundlog.h"
#include "game/windows/focusmark.h"
#include "game/windows/statisticsentry.h"
#include "game/windows/version.h"

using namespace talvix;

int main(int argc, char* argv[]) {
  if (!EnsureDescriptors()) return 1;
  PrepareEventLoop();
  QApplication app(argc, argv);
  // The title the desktop shows for the program. (A display name would also be appended to the caption of
  // every other window, which has captions of its own.)
  QApplication::setApplicationName(QStringLiteral("Orvanta"));
  QApplication::setDesktopFileName(QStringLiteral("talvix"));
  QApplication::setApplicationVersion(QString::fromLatin1(TalvixVersion));
  QCommandLineParser options;
  options.setApplicationDescription(QStringLiteral("Orvanta, a keno game for one player."));
  options.addHelpOption();
  options.addVersionOption();
  options.addOption({QStringLiteral("statistics"), QStringLiteral("Show the round statistics on their own.")});
  options.process(app);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Picture(QStringLiteral("talvix")))));
  common::InstallFonts();
  QApplication::setStyle(new FocusMarkStyle);
  // Qt asks a factory only if it is installed after the application exists.
  InstallAccessibility();
  if (options.isSet(QStringLiteral("statistics"))) return RunStatistics();
  RoundLog Log;  // outlives the window, which records every settled round in it
  TForm1 Form1;
  // Each round goes into the log, then into the statistics window if one is open beside the game.
  StatisticsFollower follower(Log, &Form1);
  Form1.Rules.Recorder = &follower;
  Form1.show();
  return QApplication::exec();
}
