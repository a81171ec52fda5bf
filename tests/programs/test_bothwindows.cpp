// SPDX-License-Identifier: GPL-3.0-or-later
// One program that holds the game's main window and the installer's window: the two classes of the same
// name live in their programs' namespaces, so both link side by side and each keeps its own behaviour.

#include <QtTest>

#include "game/board/tform1.h"
#include "install/tform1.h"
#include "tests/support/virtualscheduler.h"
#include "tests/install/installtestsupport.h"

class TestBothWindows : public QObject {
  Q_OBJECT

 private slots:
  void eachWindowIsItsOwnProgramsWindow() {
    install::InstallFixture fx;  // a temporary home for both programs' files
    QVERIFY(fx.IsValid());
    fx.WriteIni("InstallTitle=Orvanta\n");

    talvix::VirtualScheduler pump{1'000'000};
    talvix::TForm1 game(&pump, &pump);
    install::FakeDialogs dialogs;
    install::RecordingLink link;
    std::unique_ptr<install::TForm1> installer = fx.Start(dialogs, link);

    QCOMPARE(game.windowTitle(), QStringLiteral("Orvanta"));
    QCOMPARE(installer->windowTitle(), QStringLiteral("Orvanta Setup"));
    QCOMPARE(QString::fromLatin1(game.metaObject()->className()), QStringLiteral("talvix::TForm1"));
    QCOMPARE(QString::fromLatin1(installer->metaObject()->className()), QStringLiteral("install::TForm1"));
  }
};

QTEST_MAIN(TestBothWindows)
#include "test_bothwindows.moc"
