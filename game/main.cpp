// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <cstring>

#include "game/art/art.h"
#include "game/access/boardaccessible.h"
#include "game/board/qtmessagepump.h"
#include "game/board/tform1.h"
#include "game/descriptors.h"
#include "game/record/roundlog.h"
#include "game/windows/programstyle.h"
#include "game/windows/statisticsentry.h"
#include "game/windows/version.h"

using namespace talvix;

namespace {

// The names the program shows: on the desktop, and in --help and --version.
void NameTheProgram() {
  // The title the desktop shows for the program. (A display name would also be appended to the caption of
  // every other window, which has captions of its own.)
  QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
  QGuiApplication::setDesktopFileName(QStringLiteral("talvix"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(TalvixVersion));
}

// Whether the command line asks only for a text on the terminal, which needs no display.
bool AsksForText(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i)
    for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
      if (std::strcmp(argv[i], option) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!EnsureDescriptors()) return 1;
  QCommandLineParser options;
  options.setApplicationDescription(QStringLiteral("Orvanta, a keno game for one player."));
  options.addHelpOption();
  options.addVersionOption();
  options.addOption({QStringLiteral("statistics"), QStringLiteral("Show the round statistics on their own.")});
  options.addOption(
      {QStringLiteral("extras"), QStringLiteral("Switch the extras on (the Extras menu) and keep them on.")});
  if (AsksForText(argc, argv)) {
    QCoreApplication terminal(argc, argv);
    NameTheProgram();
    options.process(terminal);  // prints the text and ends the program
    return 0;
  }
  PrepareEventLoop();
  QApplication app(argc, argv);
  NameTheProgram();
  options.process(app);
  QApplication::setWindowIcon(ProgramIcon());
  common::InstallFonts();
  QApplication::setStyle(MakeProgramStyle());
  // Qt asks a factory only if it is installed after the application exists.
  InstallAccessibility();
  if (options.isSet(QStringLiteral("statistics"))) return RunStatistics();
  // Outlives the window, which records every settled round in it.
  RoundLog Log(RoundLogPath(), RoundLog::OpenWhenWritten);
  TForm1 Form1;
  // Each round goes into the log, then into the statistics window if one is open beside the game.
  StatisticsFollower follower(Log, &Form1);
  Form1.Rules.Recorder = &follower;
  if (options.isSet(QStringLiteral("extras"))) Form1.SetExtras(true);
  Form1.show();
  return QApplication::exec();
}
