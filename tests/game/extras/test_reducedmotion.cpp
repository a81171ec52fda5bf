// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's reduced-motion setting from each of its three places: a fake settings portal on a private
// session bus, fake gsettings programs, and kdeglobals files in a fake configuration home.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include "game/extras/reducedmotion.h"
#include "tests/support/filebytes.h"
#include "tests/support/patience.h"

using namespace talvix;

Q_DECLARE_METATYPE(std::optional<bool>)

namespace {
// The empty answer. It must stay apart from false, which means that the source did answer and
// wants motion.
const std::optional<bool> Unknown;

// The fake portal, started on the private bus and stopped by its process id.
class FakePortal {
 public:
  // Starts the helper that lies next to the test program; its error output goes to the test's own
  // log. start() does not wait until the name is on the bus, so call WaitUntilOnTheBus() before
  // asking anything.
  explicit FakePortal(const QStringList& args) {
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/fakeportal"), args);
  }
  // Waits after the kill, so the process is gone when the object is. The bus may still list the
  // name for a moment.
  ~FakePortal() {
    Process.kill();
    Process.waitForFinished(PatienceMs);
  }
  // Asks the bus every 10 ms until the name appears, and gives up early if the helper has ended.
  // qWait() keeps the event loop going, which QProcess needs to notice that end.
  bool WaitUntilOnTheBus() {
    QElapsedTimer t;
    t.start();
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    while (t.elapsed() < PatienceMs) {
      if (bus->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop"))) return true;
      if (Process.state() == QProcess::NotRunning) return false;
      QTest::qWait(10);
    }
    return false;
  }

 private:
  QProcess Process;
};
}  // namespace

class TestReducedMotion : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;

 private slots:
  // A skip here skips the whole class. The fake takes the real portal's name, so on a user's own
  // session bus it would clash with the desktop's portal.
  void initTestCase() {
    if (qEnvironmentVariable("TALVIX_PRIVATE_BUS") != QLatin1String("1"))
      QSKIP("runs only on the private bus of with_session_bus.sh, never on the machine's");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
  }

  void portal_data() {
    QTest::addColumn<QStringList>("args");  // none: no portal at all
    QTest::addColumn<std::optional<bool>>("expected");
    QTest::newRow("no portal") << QStringList() << Unknown;
    QTest::newRow("reduced") << QStringList{"1"} << std::optional<bool>(true);
    QTest::newRow("no preference") << QStringList{"0"} << std::optional<bool>(false);
    // Only 0 and 1 have a meaning here; another number gives no answer and is not read as
    // "reduced".
    QTest::newRow("unknown value") << QStringList{"7"} << Unknown;
    QTest::newRow("not a number") << QStringList{"--text"} << Unknown;
    QTest::newRow("key not found") << QStringList{"--none"} << Unknown;
    QTest::newRow("old portal, reduced") << QStringList{"--old", "1"} << std::optional<bool>(true);
    QTest::newRow("old portal, no preference") << QStringList{"--old", "0"} << std::optional<bool>(false);
  }
  void portal() {
    QFETCH(QStringList, args);
    QFETCH(std::optional<bool>, expected);
    // Optional, so the first row runs with no portal at all. Leaving the function destroys it, and
    // with it the helper.
    std::optional<FakePortal> portal;
    if (!args.isEmpty()) {
      portal.emplace(args);
      QVERIFY(portal->WaitUntilOnTheBus());
    }
    QCOMPARE(PortalReducedMotion(QDBusConnection::sessionBus(), PatienceMs), expected);
  }

  void gsettings_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<std::optional<bool>>("expected");
    // A program that answers is given all the patience a busy machine may need; the one that never
    // answers, the game's own second.
    QTest::newRow("animations off") << QByteArray("echo false") << std::optional<bool>(true);
    QTest::newRow("animations on") << QByteArray("echo true") << std::optional<bool>(false);
    QTest::newRow("no such schema") << QByteArray("echo 'No such schema' >&2; exit 1") << Unknown;
    QTest::newRow("nonsense") << QByteArray("echo 'perhaps; rm -rf /'") << Unknown;
    // exec puts sleep in the shell's place, so killing the program on timeout leaves no sleep
    // running on its own.
    QTest::newRow("never answers") << QByteArray("exec sleep 60") << Unknown;
  }
  void gsettings() {
    QFETCH(QByteArray, script);
    QFETCH(std::optional<bool>, expected);
    const QString program = Dir.filePath(QStringLiteral("gsettings"));
    const QString argsFile = Dir.filePath(QStringLiteral("args"));
    QFile::remove(argsFile);
    // The script first writes its arguments to a file, with a bar after each, and then runs the
    // row's command. That way the call can be checked as well as the reading of its output.
    QVERIFY(
        WriteAll(program, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + QFile::encodeName(argsFile) + "'\n" + script + "\n"));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const bool never = script.startsWith("exec sleep");
    QCOMPARE(GnomeReducedMotion(program, never ? DesktopAnswerMs : PatienceMs), expected);
    if (never) return;  // killed, perhaps before it wrote its arguments
    QFile args(argsFile);
    QVERIFY(args.open(QIODevice::ReadOnly));
    // The bars show where one argument ends, so this pins exactly three, in this order.
    QCOMPARE(args.readAll(), QByteArray("get|org.gnome.desktop.interface|enable-animations|"));
  }

  void gsettingsMissing() { QCOMPARE(GnomeReducedMotion(Dir.filePath(QStringLiteral("no-such-program"))), Unknown); }

  void kdeglobals_data() {
    QTest::addColumn<QByteArray>("text");  // "<fifo>" puts a FIFO in the file's place; empty: no file
    QTest::addColumn<std::optional<bool>>("expected");
    QTest::newRow("no file") << QByteArray() << Unknown;
    QTest::newRow("animations off") << QByteArray("[General]\nX=1\n[KDE]\nAnimationDurationFactor=0\n")
                                    << std::optional<bool>(true);
    QTest::newRow("normal") << QByteArray("[KDE]\nAnimationDurationFactor=1\n") << std::optional<bool>(false);
    // A factor below 1 shortens animations but keeps them. Only 0 turns them off and counts as
    // reduced.
    QTest::newRow("faster") << QByteArray("[KDE]\nAnimationDurationFactor=0.25\n") << std::optional<bool>(false);
    QTest::newRow("other section") << QByteArray("[General]\nAnimationDurationFactor=0\n") << Unknown;
    QTest::newRow("nonsense") << QByteArray("[KDE]\nAnimationDurationFactor=slow\n") << Unknown;
    // A negative factor parses as a number but makes no sense as a duration, so it gives no
    // answer.
    QTest::newRow("negative") << QByteArray("[KDE]\nAnimationDurationFactor=-1\n") << Unknown;
    QTest::newRow("fifo") << QByteArray("<fifo>") << Unknown;
  }
  void kdeglobals() {
    QFETCH(QByteArray, text);
    QFETCH(std::optional<bool>, expected);
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("kdeglobals"));
    // The FIFO has no writer, so a reader that simply opened it would block and the test would
    // hang.
    if (text == "<fifo>")
      QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (!text.isEmpty())
      QVERIFY(WriteAll(path, text));
    QCOMPARE(KdeReducedMotion(QFile::encodeName(home.path())), expected);
  }

  void desktopTakesThePortalFirst() {
    QTemporaryDir home;
    // The file says reduced while the portal below says no preference, so the result shows which
    // of the two was heard.
    QVERIFY(WriteAll(home.filePath(QStringLiteral("kdeglobals")), "[KDE]\nAnimationDurationFactor=0\n"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    {
      FakePortal portal({QStringLiteral("0")});
      QVERIFY(portal.WaitUntilOnTheBus());
      QCOMPARE(DesktopReducedMotion(), false);
    }
    // Without a portal, KDE's own file answers on KDE.
    QElapsedTimer t;
    t.start();
    // The bus drops the name only once it sees the helper's connection close, so asking at once
    // could still find the portal listed.
    while (QDBusConnection::sessionBus().interface()->isServiceRegistered(
               QStringLiteral("org.freedesktop.portal.Desktop")) &&
           t.elapsed() < PatienceMs)
      QTest::qWait(10);
    QCOMPARE(DesktopReducedMotion(), true);
  }
};

QTEST_GUILESS_MAIN(TestReducedMotion)
#include "test_reducedmotion.moc"
