// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: what a load makes of a file, what a save writes, a refused save, and where the file lies.
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/settings/settings.h"
#include "tests/game/settings/settingspaths.h"
#include "game/settings/settingslog.h"
#include "tests/support/filebytes.h"

using namespace talvix;

namespace {
// The load reports a missing coordinate as not stored, and the tests put these in its place. No
// row of load_data() stores 312 or 0, so a default can't be mistaken for a stored value.
constexpr int DefaultLeft = 312;
constexpr int DefaultTop = 0;

// A board written as "picks: 5 10 23; drawn: 7 8" with spot numbers 1..80.
GameState Board(const QString& fixture) {
  GameState s;
  // Each part between semicolons carries its own label. A later part overwrites an earlier one
  // where both name the same spot.
  for (const QString& part : fixture.split(u';', Qt::SkipEmptyParts)) {
    // Skipping empty parts drops the blank after a semicolon. Otherwise the first word of " drawn:
    // 7 8" would be empty and its spots would count as picked.
    const QStringList words = part.split(u' ', Qt::SkipEmptyParts);
    const SpotState look = words.value(0) == QStringLiteral("drawn:") ? ssDrawn : ssPicked;
    // Spot numbers start at 1 and the array at 0, so spot 80 is Spots[79]. Fixtures must keep to
    // 1..80: a word that is no number converts to 0 and would index -1.
    for (const QString& n : words.mid(1)) s.Spots[n.toInt() - 1] = look;
  }
  return s;
}

// The picked spots as "picks: 5 10 23".
QString Picks(const GameState& s) {
  // The result is ascending whatever order the spots were marked in, so "picks: 80 3 41" comes
  // back as "picks: 3 41 80". Drawn spots are left out, and a board without picks gives "picks:"
  // with no blank after it.
  QString out = QStringLiteral("picks:");
  for (int i = 0; i < SpotCount; ++i)
    if (s.Spots[i] == ssPicked) out += u' ' + QString::number(i + 1);
  return out;
}

// The whole file a save writes with the given spot keys, in the order of the keys' first writing.
QByteArray FreshFile(int sound, int left, int top, int credits, int borrowed, std::initializer_list<int> spots) {
  QByteArray out = "[Settings]\nSound=" + QByteArray::number(sound) + "\nLeft=" + QByteArray::number(left) +
                   "\nTop=" + QByteArray::number(top) + "\n\n[CurrentGame]\nCredits=" + QByteArray::number(credits) +
                   "\nBorrowed=" + QByteArray::number(borrowed) + "\n";
  int k = 1;
  // A key's number is the position in the list, so {3, 41} gives Spot_#1=3 and Spot_#2=41. Nothing
  // is padded: a caller expecting all ten keys must pass the zeros too.
  for (int n : spots) out += "Spot_#" + QByteArray::number(k++) + "=" + QByteArray::number(n) + "\n";
  return out;
}

// FolderIsFile puts a regular file where the settings folder should be, so nothing can be created
// below it. ReadOnlyFolder has a real folder with an old settings file in it, but takes no new
// entries.
enum class Failure { FolderIsFile, ReadOnlyFolder };
}  // namespace
// Lets the enum be a column type of a data table. The macro specialises a Qt template, so it
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Failure)

class TestSettings : public QObject {
  Q_OBJECT
 private slots:
  void load_data() {
    QTest::addColumn<QByteArray>("file");  // null: no file
    QTest::addColumn<bool>("sound");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("credits");
    QTest::addColumn<int>("borrowed");
    QTest::addColumn<QString>("picks");
    // The state handed in holds 640 credits, 1200 borrowed and sound off: the first two are the defaults,
    // the sound's default is on whatever the state held.
    QTest::newRow("no file") << QByteArray() << true << DefaultLeft << DefaultTop << 640 << 1200 << "picks:";
    // An empty but non-null array makes load() write a file of zero bytes, while the null array of
    // the row above leaves the file out.
    QTest::newRow("empty file") << QByteArray("") << true << DefaultLeft << DefaultTop << 640 << 1200 << "picks:";
    QTest::newRow("Sound 0 is off") << QByteArray("[Settings]\nSound=0\n") << false << DefaultLeft << DefaultTop << 640
                                    << 1200 << "picks:";
    QTest::newRow("Sound 7 is on") << QByteArray("[Settings]\nSound=7\n") << true << DefaultLeft << DefaultTop << 640
                                   << 1200 << "picks:";
    QTest::newRow("Sound yes is the default, on")
        << QByteArray("[Settings]\nSound=yes\n") << true << DefaultLeft << DefaultTop << 640 << 1200 << "picks:";
    // The lower-case section and key also show that names are matched without regard to case.
    QTest::newRow("Sound -1 is on") << QByteArray("[settings]\nsound=-1\n") << true << DefaultLeft << DefaultTop << 640
                                    << 1200 << "picks:";
    QTest::newRow("position taken as it stands, off screen too")
        << QByteArray("[Settings]\nLeft=-40\nTop=5000\n") << true << -40 << 5000 << 640 << 1200 << "picks:";
    // The two coordinates are judged separately: a bad Top doesn't cost the valid Left.
    QTest::newRow("Left stored, Top not a number")
        << QByteArray("[Settings]\nLeft=7\nTop=high\n") << true << 7 << DefaultTop << 640 << 1200 << "picks:";
    QTest::newRow("position keys in the wrong section are not read")
        << QByteArray("[CurrentGame]\nLeft=5\nTop=6\n") << true << DefaultLeft << DefaultTop << 640 << 1200 << "picks:";
    QTest::newRow("Credits 0x10 is 16") << QByteArray("[CurrentGame]\nCredits=0x10\nBorrowed=-3\n") << true
                                        << DefaultLeft << DefaultTop << 16 << -3 << "picks:";
    // The 32-bit range is -2147483648 to 2147483647, so Borrowed lies just one below it. An
    // accepted value would have been wrapped or clamped; the state's 640 and 1200 must stay
    // instead.
    QTest::newRow("beyond 32 bits keeps the state's values")
        << QByteArray("[CurrentGame]\nCredits=99999999999\nBorrowed=-2147483649\n") << true << DefaultLeft << DefaultTop
        << 640 << 1200 << "picks:";
    QTest::newRow("not a number keeps the state's values")
        << QByteArray("[CurrentGame]\nCredits=lots\nBorrowed=\n") << true << DefaultLeft << DefaultTop << 640 << 1200
        << "picks:";
    // 80 is the last valid spot and 81 the first one past the board. The repeated 12 marks its
    // spot once, and a skipped key doesn't stop the ones after it from being read.
    QTest::newRow("spots 0, -5, 12 twice, 81 and 80")
        << QByteArray("[CurrentGame]\nSpot_#1=12\nSpot_#2=12\nSpot_#3=0\nSpot_#4=-5\nSpot_#5=81\nSpot_#6=80\n") << true
        << DefaultLeft << DefaultTop << 640 << 1200 << "picks: 12 80";
    // Both values are the largest 32-bit integer, once in decimal and once in hex. They parse as
    // numbers, so only a check against the board's size keeps them from becoming an index.
    QTest::newRow("spot far off the board") << QByteArray("[CurrentGame]\nSpot_#1=2147483647\nSpot_#2=0x7FFFFFFF\n")
                                            << true << DefaultLeft << DefaultTop << 640 << 1200 << "picks:";
    // Spot_#01 is a different key from Spot_#1 although the number is the same, so 13 must not
    // show up among the picks, nor may 11 or 12.
    QTest::newRow("ten spots, keys beyond ten ignored")
        << QByteArray(
               "[CurrentGame]\nSpot_#1=1\nSpot_#2=2\nSpot_#3=3\nSpot_#4=4\nSpot_#5=5\nSpot_#6=6\n"
               "Spot_#7=7\nSpot_#8=8\nSpot_#9=9\nSpot_#10=10\nSpot_#11=11\nSpot_#0=12\nSpot_#01=13\n")
        << true << DefaultLeft << DefaultTop << 640 << 1200 << "picks: 1 2 3 4 5 6 7 8 9 10";
    QTest::newRow("spots 7 23 64, 957 credits, read back")
        << FreshFile(1, 84, 57, 957, 1000, {7, 23, 64, 0, 0, 0, 0, 0, 0, 0}) << true << 84 << 57 << 957 << 1000
        << "picks: 7 23 64";
  }
  void load() {
    QFETCH(QByteArray, file);
    QFETCH(bool, sound);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, credits);
    QFETCH(int, borrowed);
    QFETCH(QString, picks);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = SettingsPath(dir.path() + u'/');
    // Tests for null, not for empty, since the empty file is a case of its own.
    if (!file.isNull()) QVERIFY(WriteAll(path, file));

    GameState state;
    state.Credits = 640;
    state.Borrowed = 1200;
    // The opposite of the default, so a load that leaves the sound untouched fails the rows that
    // expect it on.
    state.SoundOn = false;
    const StoredPosition stored = LoadSettings(path, state);
    QCOMPARE(state.SoundOn, sound);
    // The caller's default stands in for a coordinate not stored.
    QCOMPARE(stored.Left.value_or(DefaultLeft), left);
    QCOMPARE(stored.Top.value_or(DefaultTop), top);
    QCOMPARE(state.Credits, credits);
    QCOMPARE(state.Borrowed, borrowed);
    QCOMPARE(Picks(state), picks);
  }

  // A value the load ignores and a file it does not read leave one warning each in talvix.settings, a
  // category that is quiet unless turned on.
  void warnings_data() {
    QTest::addColumn<QByteArray>("file");       // null: a folder in the file's place
    QTest::addColumn<QStringList>("warnings");  // patterns, in order
    // Spots 0 and -5 mark nothing and stay silent, unlike 81, which is reported as off the board.
    QTest::newRow("valid values, no warning")
        << QByteArray("[Settings]\nSound=0\n[CurrentGame]\nCredits=0x10\nSpot_#1=0\nSpot_#2=-5\nSpot_#3=80\n")
        << QStringList{};
    // The 640 in the second pattern is the credits value that warnings() puts into the state; the
    // two must change together.
    QTest::newRow("values that are no numbers")
        << QByteArray("[Settings]\nLeft=1.5\n[CurrentGame]\nCredits=12abc\n")
        << QStringList{"\\[Settings\\] Left=1.5 is not a number; the centred position is used$",
                       "\\[CurrentGame\\] Credits=12abc is not a number; the default 640 is used$"};
    QTest::newRow("spot off the board") << QByteArray("[CurrentGame]\nSpot_#1=81\n")
                                        << QStringList{"Spot_#1=81 is off the board; skipped$"};
    // The end of the pattern is the system's own text for EISDIR.
    QTest::newRow("folder in the file's place")
        << QByteArray() << QStringList{"TALVIX.INI is not read: Is a directory$"};
  }
  void warnings() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, warnings);
    // Shown by default: no logging rules are set here.
    QVERIFY(lcSettings().isWarningEnabled());
    QVERIFY(!lcSettings().isDebugEnabled());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = SettingsPath(dir.path() + u'/');
    if (file.isNull())
      QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("TALVIX.INI")));
    else
      QVERIFY(WriteAll(path, file));
    // Each expected message must be announced before the load. One that then fails to arrive fails
    // the test.
    for (const QString& w : warnings) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(w));
    // The pattern matches any warning with text in it. Announced messages are taken out first, so
    // this catches just the surplus ones, and a row with an empty list demands silence.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    GameState state;
    state.Credits = 640;
    LoadSettings(path, state);
  }

  void save_data() {
    QTest::addColumn<QByteArray>("existing");  // null: no file and no folder yet
    QTest::addColumn<QString>("board");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("stored");  // the picks the next run reads back
    // The expected bytes are spelled out here instead of built by FreshFile(), so the layout is
    // also checked independently of that helper.
    QTest::newRow("spots 7 23 64, folder created")
        << QByteArray() << "picks: 7 23 64" << true << 84 << 57
        << QByteArray(
               "[Settings]\nSound=1\nLeft=84\nTop=57\n\n[CurrentGame]\nCredits=957\nBorrowed=1000\n"
               "Spot_#1=7\nSpot_#2=23\nSpot_#3=64\nSpot_#4=0\nSpot_#5=0\nSpot_#6=0\nSpot_#7=0\n"
               "Spot_#8=0\nSpot_#9=0\nSpot_#10=0\n")
        << "picks: 7 23 64";
    QTest::newRow("spots 80, 3, 41 ascending; drawn spots not stored")
        << QByteArray() << "picks: 80 3 41; drawn: 1 10 79" << false << -20 << 0
        << FreshFile(0, -20, 0, 957, 1000, {3, 41, 80, 0, 0, 0, 0, 0, 0, 0}) << "picks: 3 41 80";
    QTest::newRow("more than ten marked: the first ten")
        << QByteArray() << "picks: 1 2 3 4 5 6 7 8 9 10 11" << true << 0 << 0
        << FreshFile(1, 0, 0, 957, 1000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) << "picks: 1 2 3 4 5 6 7 8 9 10";
    // The old file has picks 5, 6 and 7 and the new board only 2: Spot_#2 and Spot_#3 must become
    // 0, or 6 and 7 would return in the next run. Existing keys change in place, missing ones go
    // to the end of their section, and the CRLF line ends stay.
    QTest::newRow("earlier run's keys reset; other sections and comments kept")
        << QByteArray(
               "; my notes\r\n[Extra]\r\nx = 1\r\n\r\n[settings]\r\nsound=0\r\nZoom=2\r\n\r\n"
               "[CurrentGame]\r\nSpot_#1=5\r\nSpot_#2=6\r\nSpot_#3=7\r\n; end\r\n")
        << "picks: 2" << true << 10 << 20
        << QByteArray(
               "; my notes\r\n[Extra]\r\nx = 1\r\n\r\n[settings]\r\nSound=1\r\nZoom=2\r\nLeft=10\r\nTop=20\r\n"
               "\r\n[CurrentGame]\r\nSpot_#1=2\r\nSpot_#2=0\r\nSpot_#3=0\r\n; end\r\nCredits=957\r\n"
               "Borrowed=1000\r\nSpot_#4=0\r\nSpot_#5=0\r\nSpot_#6=0\r\nSpot_#7=0\r\nSpot_#8=0\r\n"
               "Spot_#9=0\r\nSpot_#10=0\r\n")
        << "picks: 2";
  }
  void save() {
    QFETCH(QByteArray, existing);
    QFETCH(QString, board);
    QFETCH(bool, sound);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QByteArray, expected);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Without an existing file neither "config" nor "sub" exists, so the save has to create both
    // levels.
    const QString folder = existing.isNull() ? dir.filePath("config/sub") : dir.path();
    const QString path = SettingsPath(folder + u'/');
    if (!existing.isNull()) QVERIFY(WriteAll(path, existing));

    GameState state = Board(board);
    state.SoundOn = sound;
    state.Credits = 957;
    state.Borrowed = 1000;
    // Shows in the failure message if a save fails without giving a reason.
    QString error = QStringLiteral("<unset>");
    QVERIFY2(SaveSettings(path, state, left, top, &error) == SettingsSave::Saved, qPrintable(error));
    QCOMPARE(ReadAll(path), expected);

    // The next run reads back what was saved, without the drawn spots.
    GameState next;
    const StoredPosition position = LoadSettings(path, next);
    QCOMPARE(next.SoundOn, sound);
    // -1 stands for a coordinate that was not stored; no row saves -1, so a lost coordinate can't
    // pass as a match.
    QCOMPARE(QList<int>({position.Left.value_or(-1), position.Top.value_or(-1), next.Credits, next.Borrowed}),
             QList<int>({left, top, 957, 1000}));
    QCOMPARE(Picks(next), stored);
  }

  void refusedSaveKeepsTheOldFile_data() {
    QTest::addColumn<Failure>("failure");
    QTest::newRow("folder is a regular file") << Failure::FolderIsFile;
    QTest::newRow("read-only folder") << Failure::ReadOnlyFolder;
  }
  void refusedSaveKeepsTheOldFile() {
    QFETCH(Failure, failure);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old = "[CurrentGame]\nCredits=5\n";
    QString folder = dir.filePath("config");
    QString oldFile;
    if (failure == Failure::FolderIsFile) {
      oldFile = folder;  // the settings' folder name is taken by a file
    } else {
      QVERIFY(QDir().mkpath(folder));
      oldFile = SettingsPath(folder + u'/');
    }
    // The old file has to be written before the folder turns read-only below.
    QVERIFY(WriteAll(oldFile, old));
    const QByteArray mountPoint = folder.toLocal8Bit();
    bool mounted = false;
    // Runs on every way out, a failed check or a skip included. It is declared after dir and
    // therefore runs before dir's destructor, which needs the folder unmounted and writable to
    // delete it.
    const auto restore = qScopeGuard([&] {
      if (mounted) umount2(mountPoint.constData(), MNT_DETACH);
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (failure == Failure::ReadOnlyFolder) {
      if (geteuid() != 0) {
        // Read and execute still let the old file be found and opened, but without the write bit
        // no entry can be created, renamed or removed.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
      } else {
        // Permission bits do not stop root: the folder is made read-only for everyone by a read-only bind
        // mount of itself.
        mounted = mount(mountPoint.constData(), mountPoint.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (!mounted) QSKIP("running as root without permission to mount: the read-only folder was not tried");
        // A second call is needed because Linux ignores the read-only flag when a bind mount is
        // first made; it takes effect only on a remount.
        QVERIFY(mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0);
      }
    }

    const QString path = SettingsPath(folder + u'/');
    QString error;
    QCOMPARE(SaveSettings(path, Board("picks: 1 2"), 0, 0, &error), SettingsSave::Failed);
    QCOMPARE(error, QStringLiteral("Unable to write to ") + path);
    QCOMPARE(ReadAll(oldFile), old);
  }

  // $PW in an expected folder: the home the password database gives.
  void windowsDir_data() {
    QTest::addColumn<QByteArray>("home");  // null: unset
    QTest::addColumn<QByteArray>("xdg");   // null: unset
    QTest::addColumn<QString>("expected");
    const QByteArray player = "/home/player";
    QTest::newRow("unset") << player << QByteArray() << "/home/player/.config/";
    QTest::newRow("set") << player << QByteArray("/srv/cfg") << "/srv/cfg/";
    QTest::newRow("set with its slash") << player << QByteArray("/srv/cfg/") << "/srv/cfg/";
    QTest::newRow("empty counts as unset") << player << QByteArray("") << "/home/player/.config/";
    QTest::newRow("relative counts as unset") << player << QByteArray("cfg") << "/home/player/.config/";
    QTest::newRow("HOME unset: the password database") << QByteArray() << QByteArray() << "$PW/.config/";
    QTest::newRow("HOME empty: the password database") << QByteArray("") << QByteArray() << "$PW/.config/";
  }
  void windowsDir() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    const passwd* pw = ::getpwuid(::geteuid());
    // A home of just "/" is ruled out as well, since "$PW/.config/" would then expand to a path
    // with two leading slashes.
    QVERIFY(pw && pw->pw_dir[0] == '/' && pw->pw_dir[1] != 0);
    expected.replace(QStringLiteral("$PW"), QFile::decodeName(pw->pw_dir));
    const QByteArray oldHome = qgetenv("HOME");
    // Kept apart from the value because qgetenv() returns an empty array for an unset variable
    // too, and the restore must tell the two cases apart.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    // The environment belongs to the whole process, so a value left behind would reach the tests
    // that run after this one.
    const auto restore = qScopeGuard([&] {
      qputenv("HOME", oldHome);
      if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
      else
        qunsetenv("XDG_CONFIG_HOME");
    });
    // Null removes the variable and an empty array sets it to nothing: two separate rows that
    // should both lead to the password database.
    if (home.isNull())
      qunsetenv("HOME");
    else
      qputenv("HOME", home);
    if (xdg.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", xdg);
    QCOMPARE(SettingsWindowsDir(), expected);
    QCOMPARE(SettingsPath(SettingsWindowsDir()), expected + "TALVIX.INI");
  }

  // A configuration folder whose name is not UTF-8 is the folder used, by its bytes: the settings in it are
  // read, and the save replaces them there, making no folder of a decoded name beside it.
  void folderNameNotUtf8_data() {
    QTest::addColumn<QByteArray>("name");
    // A lone E9 byte is not valid UTF-8, so decoding the name and encoding it again would not give
    // the same byte back. The next row holds the same letter as valid UTF-8, which survives that
    // round trip.
    QTest::newRow("Latin-1") << QByteArray("caf\xE9");
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9");
  }
  void folderNameNotUtf8() {
    QFETCH(QByteArray, name);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The name is joined as bytes and never passes through a QString, which could not carry it
    // unchanged.
    const QByteArray folder = QFile::encodeName(root.path()) + '/' + name;
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    const QByteArray ini = folder + "/TALVIX.INI";
    QFile file;
    // The file is opened by its byte path with the system call, and QFile only receives the
    // descriptor; its own file names are QStrings. AutoCloseHandle makes close() release the
    // descriptor as well.
    const int fd = ::open(ini.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    QVERIFY(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    file.write("[CurrentGame]\nCredits=77\nSpot_#1=9\n");
    file.close();
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
      if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
      else
        qunsetenv("XDG_CONFIG_HOME");
    });
    qputenv("XDG_CONFIG_HOME", folder);
    QCOMPARE(SettingsNativeDir(), folder + '/');
    GameState state;
    // A byte path picks the game's own LoadSettings(), not the decoding overload from
    // settingspaths.h.
    LoadSettings(SettingsNativePath(SettingsNativeDir()), state);
    QCOMPARE(state.Credits, 77);
    QCOMPARE(Picks(state), QStringLiteral("picks: 9"));
    state.Credits = 88;
    QString error;
    QCOMPARE(SaveSettings(SettingsNativePath(SettingsNativeDir()), state, 1, 2, &error), SettingsSave::Saved);
    GameState again;
    // Reads through the path built above, not the one the game worked out. A save that went to
    // another folder would leave the old 77 here.
    LoadSettings(ini, again);
    QCOMPARE(again.Credits, 88);
    // Listed by bytes: Qt's listing leaves out a name that is not UTF-8.
    QList<QByteArray> names;
    if (DIR* d = ::opendir(QFile::encodeName(root.path()).constData())) {
      while (const dirent* e = ::readdir(d))
        if (e->d_name != QByteArray(".") && e->d_name != QByteArray("..")) names.append(e->d_name);
      ::closedir(d);
    }
    // Exactly one entry may exist: a folder created under a decoded name would appear as a second.
    QCOMPARE(names, QList<QByteArray>{name});
    // The file goes first because rmdir() removes only an empty folder. Its success also shows
    // that the save left no temporary file behind.
    QVERIFY(::unlink(ini.constData()) == 0 && ::rmdir(folder.constData()) == 0);  // names QDir cannot remove
  }
};

// Provides a main() with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
