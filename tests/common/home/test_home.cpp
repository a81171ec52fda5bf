// SPDX-License-Identifier: GPL-3.0-or-later
// The home and base folders from the environment: which variables count, and the password database when
// HOME says nothing.
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/home/home.h"

using namespace common;

namespace {
// A variable's value in a row: null leaves it unset.
void SetVariable(const char* name, const QByteArray& value) {
  // A null array and an empty one are different cases: QByteArray() unsets the variable, while
  // QByteArray("") sets it to an empty string, so the rows can test "unset" and "empty" apart.
  if (value.isNull())
    qunsetenv(name);
  else
    qputenv(name, value);
}

// Gives a null string when the effective user has no database entry; folders() then fails its
// check for a leading slash instead of comparing against a made-up folder.
QString DatabaseHome() {
  const passwd* pw = ::getpwuid(::geteuid());
  return pw ? QFile::decodeName(pw->pw_dir) : QString();
}
}  // namespace

// The environment belongs to the whole process, so the first two tests put the old variables back
// through a scope guard, and the last one changes them only in a forked child.
class TestHome : public QObject {
  Q_OBJECT
 private slots:
  // $PW in an expected folder: the effective user's home in the password database.
  void folders_data() {
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("config");  // XDG_CONFIG_HOME
    QTest::addColumn<QByteArray>("data");    // XDG_DATA_HOME
    QTest::addColumn<QString>("expectedHome");
    QTest::addColumn<QString>("expectedConfig");
    QTest::addColumn<QString>("expectedData");
    const QByteArray unset;
    QTest::newRow("HOME alone") << QByteArray("/home/ann") << unset << unset << "/home/ann"
                                << "/home/ann/.config"
                                << "/home/ann/.local/share";
    QTest::newRow("HOME with trailing slashes") << QByteArray("/home/ann//") << unset << unset << "/home/ann"
                                                << "/home/ann/.config"
                                                << "/home/ann/.local/share";
    // The root is the one home whose slash must stay: it comes back as "/", and the folder below
    // it is "/.config", not "//.config".
    QTest::newRow("HOME is the root") << QByteArray("/") << unset << unset << "/"
                                      << "/.config"
                                      << "/.local/share";
    QTest::newRow("base folders set") << QByteArray("/home/ann") << QByteArray("/srv/cfg/") << QByteArray("/srv/data")
                                      << "/home/ann"
                                      << "/srv/cfg"
                                      << "/srv/data";
    QTest::newRow("empty base folders are unset")
        << QByteArray("/home/ann") << QByteArray("") << QByteArray("") << "/home/ann"
        << "/home/ann/.config"
        << "/home/ann/.local/share";
    QTest::newRow("relative base folders are unset")
        << QByteArray("/home/ann") << QByteArray("cfg") << QByteArray("./data") << "/home/ann"
        << "/home/ann/.config"
        << "/home/ann/.local/share";
    QTest::newRow("HOME unset") << unset << unset << unset << "$PW"
                                << "$PW/.config"
                                << "$PW/.local/share";
    QTest::newRow("HOME empty") << QByteArray("") << unset << unset << "$PW"
                                << "$PW/.config"
                                << "$PW/.local/share";
    QTest::newRow("HOME relative") << QByteArray("ann") << unset << unset << "$PW"
                                   << "$PW/.config"
                                   << "$PW/.local/share";
    // The base folders do not depend on where the home came from: the home falls back to the
    // database here while both set variables still count.
    QTest::newRow("HOME unset, base folders set") << unset << QByteArray("/srv/cfg") << QByteArray("/srv/data") << "$PW"
                                                  << "/srv/cfg"
                                                  << "/srv/data";
    QTest::newRow("non-ASCII bytes") << QByteArray("/home/Ren\xC3\xA9") << unset << unset
                                     << QString::fromUtf8("/home/René") << QString::fromUtf8("/home/René/.config")
                                     << QString::fromUtf8("/home/René/.local/share");
  }
  void folders() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, data);
    QFETCH(QString, expectedHome);
    QFETCH(QString, expectedConfig);
    QFETCH(QString, expectedData);
    const QString pw = DatabaseHome();
    // With a database home of "/", the replacement below would make "$PW/.config" into
    // "//.config", which is not the expected form, and a null home would leave only "/.config".
    QVERIFY2(pw.startsWith(u'/') && pw.size() > 1, "the test needs a user whose database home is not the root");
    for (QString* e : {&expectedHome, &expectedConfig, &expectedData}) e->replace(QStringLiteral("$PW"), pw);
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME"),
                     oldData = qgetenv("XDG_DATA_HOME");
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so whether
    // it was set has to be remembered separately.
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME"),
               hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    // A failed QCOMPARE returns from the function at once; the guard still runs then, so one row's
    // variables do not reach the next row or test.
    const auto restore = qScopeGuard([&] {
      qputenv("HOME", oldHome);
      SetVariable("XDG_CONFIG_HOME", hadConfig ? oldConfig : QByteArray());
      SetVariable("XDG_DATA_HOME", hadData ? oldData : QByteArray());
    });
    SetVariable("HOME", home);
    SetVariable("XDG_CONFIG_HOME", config);
    SetVariable("XDG_DATA_HOME", data);
    // The rows run in one process with different variables, so these functions must read the
    // environment on each call; a folder remembered from the first row would fail the later ones.
    QCOMPARE(common::HomeFolder(), expectedHome);
    QCOMPARE(common::ConfigHome(), expectedConfig);
    QCOMPARE(common::DataHome(), expectedData);
  }

  // A name that is not UTF-8 comes back as its bytes, and says that Qt cannot carry it.
  void nativeBytes_data() {
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("config");  // null: unset
    QTest::addColumn<QByteArray>("expectedConfig");
    QTest::addColumn<bool>("carried");
    // The byte E9 opens a three-byte sequence in UTF-8, and here "/.config" follows it instead of
    // continuation bytes, so the name cannot survive a round trip through QString.
    QTest::newRow("Latin-1 home") << QByteArray("/home/h\xE9") << QByteArray() << QByteArray("/home/h\xE9/.config")
                                  << false;
    QTest::newRow("Latin-1 config home") << QByteArray("/home/ann") << QByteArray("/srv/caf\xE9/")
                                         << QByteArray("/srv/caf\xE9") << false;
    QTest::newRow("UTF-8 home") << QByteArray("/home/Ren\xC3\xA9") << QByteArray()
                                << QByteArray("/home/Ren\xC3\xA9/.config") << true;
    // EF BF BD is valid UTF-8 for U+FFFD, the character a decoder puts in place of bad bytes.
    // Finding it in the decoded name therefore does not prove that bytes were lost, and this row
    // expects true.
    QTest::newRow("replacement character itself")
        << QByteArray("/home/h\xEF\xBF\xBD") << QByteArray() << QByteArray("/home/h\xEF\xBF\xBD/.config") << true;
  }
  void nativeBytes() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, expectedConfig);
    QFETCH(bool, carried);
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
      qputenv("HOME", oldHome);
      SetVariable("XDG_CONFIG_HOME", hadConfig ? oldConfig : QByteArray());
    });
    SetVariable("HOME", home);
    SetVariable("XDG_CONFIG_HOME", config);
    QCOMPARE(common::NativeHomeFolder(), home);
    QCOMPARE(common::NativeConfigHome(), expectedConfig);
    QCOMPARE(common::CarriedByQt(common::NativeConfigHome()), carried);
    // With no config variable the config folder is built from the home, so both share one verdict.
    // The row that sets it has the plain home "/home/ann", which is carried although its config
    // folder is not.
    QCOMPARE(common::CarriedByQt(common::NativeHomeFolder()), config.isNull() ? carried : true);
  }

  // The database is asked for the effective user, not for whoever the environment names.
  void databaseOfTheEffectiveUser() {
    if (::geteuid() != 0) QSKIP("needs root to become another user; the other user's home was not looked up");
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) QSKIP("no user nobody in the password database");
    // The lookup's result lies in storage that a later lookup may overwrite, so what is needed
    // from it is copied before anything else asks the database.
    const QByteArray expected = QByteArray(nobody->pw_dir) + "/.config";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // A process that gives up root with setuid cannot take it back, so a child does it and reports
    // through its exit status; the test process stays root.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      qunsetenv("HOME");
      qunsetenv("XDG_CONFIG_HOME");
      // USER names root while the effective user is nobody, so a lookup by the environment's name
      // would find root's home and fail the comparison.
      qputenv("USER", "root");
      // The group must change first, because after setuid the process may no longer change it. The
      // child leaves by _exit, so it neither goes on through the test run nor runs the parent's
      // exit handlers.
      const bool became = ::setgid(gid) == 0 && ::setuid(uid) == 0;
      ::_exit(became && QFile::encodeName(common::ConfigHome()) == expected ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended normally, so this is checked before it
    // is read; 1 then means that the user change failed or the folder differed.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
  }
};

QTEST_GUILESS_MAIN(TestHome)
#include "test_home.moc"
