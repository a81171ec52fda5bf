// SPDX-License-Identifier: GPL-3.0-or-later
// The extras' settings file: its defaults, every key in and out of its set, hostile files in its place,
// and a save that keeps what it does not own.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/extras/extrasconfig.h"
#include "tests/support/filebytes.h"

using namespace talvix;

// Runs LoadExtras and SaveExtras against real files under a temporary folder. A test puts bytes,
// or something that is no regular file, at the settings path, loads it and compares the whole
// ExtrasConfig with the expected one. A load is expected to give a usable config whatever it
// finds, so the refusals are told apart by the warnings that go with them. init() rebuilds the
// folder before a test or data row starts, so nothing written or chmodded by one reaches the next.
Q_DECLARE_METATYPE(talvix::ExtrasConfig)

namespace {
// Starts from the defaults and lets the callback change some fields, so a data row names just what
// should differ. Returning the config by value makes it usable inside the row's expression.
ExtrasConfig With(std::function<void(ExtrasConfig&)> change) {
  ExtrasConfig c;
  change(c);
  return c;
}
// Matches whatever text a warning has. Given to QTest::failOnWarning, it turns a load that should
// be quiet into a failure as soon as it warns.
const QRegularExpression AnyWarning(QStringLiteral(".*"));
}  // namespace

class TestExtrasConfig : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;
  QString Path() const { return Dir.filePath(QStringLiteral("talvix/extras.conf")); }
  // The same file as Path(), as the encoded bytes that LoadExtras, SaveExtras and the POSIX calls
  // take.
  QByteArray NativePath() const { return QFile::encodeName(Path()); }

 private slots:
  // QtTest calls this before a test function and again before a data row. removeRecursively()
  // takes away Dir itself with its content, so mkpath() has to make both levels anew. A file left
  // with mode 0 still goes, because unlinking needs rights on the folder and not on the file.
  void init() {
    QDir(Dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(Dir.filePath(QStringLiteral("talvix"))));
  }

  void pathFollowsTheConfigurationHome() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Dir.path()));
    QCOMPARE(ExtrasConfigPath(), NativePath());
    // A relative XDG_CONFIG_HOME counts as unset, so the path falls back to .config under HOME.
    // Both variables stay changed for the rest of the process; the other tests don't notice, as
    // they hand over the path themselves.
    qputenv("XDG_CONFIG_HOME", "relative/is/unset");
    qputenv("HOME", "/home/somebody");
    QCOMPARE(ExtrasConfigPath(), QByteArray("/home/somebody/.config/talvix/extras.conf"));
  }

  // Having no file is the normal case, not an error: the load must give the defaults without a
  // warning, unlike the unreadable things in notAFile().
  void missingFileGivesTheClassicGameQuietly() {
    QTest::failOnWarning(AnyWarning);
    const ExtrasConfig c = LoadExtras(NativePath());
    QCOMPARE(c, ExtrasConfig{});
    // The comparison above would hold for any defaults, so the values themselves are pinned here.
    // An empty SteadyHits means that no choice was made, which is not the same as false.
    QVERIFY(!c.Enabled);
    QCOMPARE(c.Looks, Looks::Original);
    QVERIFY(!c.SteadyHits.has_value());
    QCOMPARE(c.DrawSpeed, 1.0);
    QCOMPARE(c.PlayRounds, 5);
    QCOMPARE(c.LossLimit, 0);
  }

  // A bad value costs only its own key: that key keeps its default, a warning names it, and the
  // other keys in the file still count.
  void values_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ExtrasConfig>("expected");
    QTest::addColumn<QString>("warning");  // a pattern the load must log, or empty for none

    // No value here equals its default, so a key that was not read would show. SteadyHits=false
    // qualifies too, since its default is empty.
    QTest::newRow("all set")
        << QByteArray(
               "[Extras]\nEnabled=true\nLooks=Shapes\nSteadyHits=false\nDrawSpeed=2\nPlayRounds=50\nLossLimit=100\n")
        << With([](ExtrasConfig& c) {
             c.Enabled = true;
             c.Looks = Looks::Shapes;
             c.SteadyHits = false;
             c.DrawSpeed = 2;
             c.PlayRounds = 50;
             c.LossLimit = 100;
           })
        << QString();
    QTest::newRow("half speed, steady") << QByteArray("[Extras]\nDrawSpeed=0.5\nSteadyHits=true\nPlayRounds=10\n")
                                        << With([](ExtrasConfig& c) {
                                             c.DrawSpeed = 0.5;
                                             c.SteadyHits = true;
                                             c.PlayRounds = 10;
                                           })
                                        << QString();
    // The right keys under the wrong section headers are ignored, and without a warning.
    QTest::newRow("other sections only") << QByteArray("[Settings]\nEnabled=true\n[General]\nLooks=Shapes\n")
                                         << ExtrasConfig{} << QString();
    // Enabled stays at false while Looks on the following line is still taken, which shows that
    // reading goes on after a refusal.
    QTest::newRow("enabled garbage") << QByteArray("[Extras]\nEnabled=yes please\nLooks=Shapes\n")
                                     << With([](ExtrasConfig& c) { c.Looks = Looks::Shapes; })
                                     << QStringLiteral("Enabled=yes please");
    // The pattern ends at the equals sign, so the row does not fix how the markup in the value
    // appears in the log.
    QTest::newRow("looks unknown") << QByteArray("[Extras]\nEnabled=true\nLooks=<b>Neon</b>\n")
                                   << With([](ExtrasConfig& c) { c.Enabled = true; }) << QStringLiteral("Looks=");
    // A plain number outside the set goes back to 1.0; it is not moved to the nearest allowed
    // speed, 2.
    QTest::newRow("speed off its set") << QByteArray("[Extras]\nDrawSpeed=3\n") << ExtrasConfig{}
                                       << QStringLiteral("DrawSpeed=3");
    // 1e308 is still a finite double, so parsing it succeeds and the refusal has to come from the
    // check against the set.
    QTest::newRow("speed huge") << QByteArray("[Extras]\nDrawSpeed=1e308\n") << ExtrasConfig{}
                                << QStringLiteral("DrawSpeed=");
    // NaN makes every ordering comparison false, so a check of the form "too small or too large"
    // would let it through.
    QTest::newRow("speed not a number") << QByteArray("[Extras]\nDrawSpeed=nan\n") << ExtrasConfig{}
                                        << QStringLiteral("DrawSpeed=nan");
    QTest::newRow("rounds off its set") << QByteArray("[Extras]\nPlayRounds=7\n") << ExtrasConfig{}
                                        << QStringLiteral("PlayRounds=7");
    // Twenty nines are more than 64 bits can hold, so the number must be refused and not wrapped.
    QTest::newRow("rounds huge") << QByteArray("[Extras]\nPlayRounds=99999999999999999999\n") << ExtrasConfig{}
                                 << QStringLiteral("PlayRounds=");
    QTest::newRow("loss limit negative") << QByteArray("[Extras]\nLossLimit=-5\n") << ExtrasConfig{}
                                         << QStringLiteral("LossLimit=-5");
    // 4000000000 fits in 64 bits but not in a signed 32-bit int, where it would wrap to
    // -294967296.
    QTest::newRow("loss limit huge") << QByteArray("[Extras]\nLossLimit=4000000000\n") << ExtrasConfig{}
                                     << QStringLiteral("LossLimit=4000000000");
    // The length is given because the first byte is zero: without it the QByteArray would stop
    // there and the file would be empty.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[Extras\n=\n\x01\x02==\n", 16) << ExtrasConfig{}
                                    << QString();
  }
  void values() {
    QFETCH(QByteArray, text);
    QFETCH(ExtrasConfig, expected);
    QFETCH(QString, warning);
    QVERIFY(WriteAll(Path(), text));
    // An empty pattern forbids warnings. Otherwise ignoreMessage() both swallows the matching
    // warning and fails the row if none comes. The pattern is escaped, so characters such as a dot
    // stand for themselves, and it may match anywhere in the message.
    if (warning.isEmpty())
      QTest::failOnWarning(AnyWarning);
    else
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
    QCOMPARE(LoadExtras(NativePath()), expected);
  }

  void notAFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("too large") << "large";
    QTest::newRow("unreadable") << "unreadable";
  }
  void notAFile() {
    QFETCH(QString, kind);
    const QByteArray path = NativePath();
    if (kind == "folder") QVERIFY(QDir().mkpath(Path()));
    // Opening a FIFO for reading blocks until a writer appears, so a load that simply opened the
    // path would hang here.
    if (kind == "fifo") QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    // The file starts with a valid Enabled=true and goes on for 1048576 bytes of filler. Getting
    // the defaults back shows that it is refused whole, not read up to some limit.
    if (kind == "large") QVERIFY(WriteAll(Path(), "[Extras]\nEnabled=true\n" + QByteArray(1 << 20, '#')));
    if (kind == "unreadable") {
      QVERIFY(WriteAll(Path(), "[Extras]\nEnabled=true\n"));
      QCOMPARE(::chmod(path.constData(), 0), 0);
      // Root reads any file: the load then runs as the user nobody in a child, which exits with 0 when it
      // got the defaults and a warning.
      if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) QSKIP("no user nobody to read as");
        // QTemporaryDir makes its folder for the owner alone. Both levels are opened up, so that
        // what stops nobody is the mode of the file and not that of a folder above it.
        QCOMPARE(::chmod(QFile::encodeName(Dir.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(Dir.filePath(QStringLiteral("talvix"))).constData(), 0755), 0);
        const pid_t child = ::fork();
        if (child == 0) {
          // The group goes first, because after setuid() the process no longer has the right to
          // change it. Exit code 2 tells a failed change of user from a wrong load, which gives 1.
          // The child leaves through _exit(), so it runs none of the parent's exit handlers and
          // flushes none of its buffers.
          if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
          // Static, because the message handler is a plain function pointer and its lambda can
          // therefore capture nothing.
          static bool warned = false;
          qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            warned = warned || (type == QtWarningMsg && text.contains(QLatin1String("is not read")));
          });
          ::_exit(LoadExtras(path) == ExtrasConfig{} && warned ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child ended by a signal has no exit code, so this must hold before WEXITSTATUS means
        // anything.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        // The parent is still root and could read the file, so the checks below would not hold for
        // it.
        return;
      }
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not read")));
    QCOMPARE(LoadExtras(path), ExtrasConfig{});
    // Nor is anything but a regular file replaced by a save.
    if (kind == "folder" || kind == "fifo") {
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not saved")));
      QVERIFY(!SaveExtras(path, ExtrasConfig{}));
      struct stat st {};
      // lstat() looks at the entry itself without opening it. A save that renamed a new file over
      // the path would have replaced the FIFO, and the type shows whether that happened.
      QCOMPARE(::lstat(path.constData(), &st), 0);
      QVERIFY(kind == "folder" ? S_ISDIR(st.st_mode) : S_ISFIFO(st.st_mode));
    }
  }

  void saveRoundTripsAndKeepsOtherKeys() {
    const QByteArray before =
        "; the player's own note\n[General]\nMine=1\n[Extras]\nEnabled=false\nFuture=kept\n[Other]\nX=y\n";
    QVERIFY(WriteAll(Path(), before));
    // Differs from the defaults in all six fields, so a field that is not written, or not read
    // back, breaks the comparison.
    const ExtrasConfig c = With([](ExtrasConfig& x) {
      x.Enabled = true;
      x.Looks = Looks::Shapes;
      x.SteadyHits = true;
      x.DrawSpeed = 0.5;
      x.PlayRounds = 20;
      x.LossLimit = 30;
    });
    // Set before the save and both loads, so the unknown key Future must not bring a warning
    // either.
    QTest::failOnWarning(AnyWarning);
    QVERIFY(SaveExtras(NativePath(), c));
    QCOMPARE(LoadExtras(NativePath()), c);
    const QByteArray after = ReadAll(Path());
    for (const char* kept : {"Mine=1", "Future=kept", "[Other]", "X=y"}) QVERIFY2(after.contains(kept), after);
    // Pins the written form of the number, which a round trip alone would not show.
    QVERIFY(after.contains("DrawSpeed=0.5"));
    // Following the desktop again removes the key rather than writing a value.
    ExtrasConfig follow = c;
    follow.SteadyHits.reset();
    // The first save wrote SteadyHits=true, so the key's absence now means that this save took it
    // out.
    QVERIFY(SaveExtras(NativePath(), follow));
    QVERIFY(!ReadAll(Path()).contains("SteadyHits"));
    QCOMPARE(LoadExtras(NativePath()), follow);
  }

  void saveMakesTheFolderAndNothingElse() {
    // Undoes part of init(): only the top folder is made again, so the save has to create talvix
    // itself.
    QDir(Dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(Dir.path()));
    QVERIFY(SaveExtras(NativePath(), ExtrasConfig{}));
    // Hidden entries are listed too, so a temporary file left behind by the save would show at
    // either level.
    QCOMPARE(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("talvix")});
    QCOMPARE(
        QDir(Dir.filePath(QStringLiteral("talvix"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("extras.conf")});
    QCOMPARE(LoadExtras(NativePath()), ExtrasConfig{});
  }
};

QTEST_GUILESS_MAIN(TestExtrasConfig)
#include "test_extrasconfig.moc"
