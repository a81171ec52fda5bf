// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file against the system and against hostile files: a full file system, a save killed
// half-way, and files that are no settings file (a FIFO, a device, a huge file), damaged values, another
// encoding, a read-only file and a linked one. The load never hangs and reads a bounded amount; the save
// leaves the old file or the new one, never a mix, and damages no file it does not own.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <pwd.h>
#include <random>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/ini/inifile.h"
#include "game/settings/settings.h"
#include "tests/game/settings/settingspaths.h"
#include "tests/support/patience.h"
#include "tests/support/filebytes.h"

using namespace common;
using namespace talvix;

namespace {
GameState StateWithCredits(int credits, std::initializer_list<int> spots) {
  GameState s;
  s.Credits = credits;
  for (int n : spots) s.Spots[n - 1] = ssPicked;
  return s;
}

// Reads back what a save left: the credits and the picks, or -1 credits when the file is unusable.
std::pair<int, std::vector<int>> ReadBack(const QString& path) {
  const IniFile ini(path);
  std::vector<int> spots;
  for (int k = 1; k <= 10; ++k) spots.push_back(ini.ReadInteger("CurrentGame", QStringLiteral("Spot_#%1").arg(k), -1));
  return {ini.ReadInteger("CurrentGame", "Credits", -1), spots};
}

// The file's first megabyte, which holds the whole of every file here but the sparse one.
qint64 ResidentBytes(pid_t pid) {
  QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// What a child process wrote, or why it wrote nothing.
struct ChildRun {
  QByteArray Output;
  QString Failure;  // empty when the child ended by itself
};

// Runs `work` in a child process (as the user nobody when asked) and returns what it gave. A child still
// running after a generous deadline, or grown by more than 256 MB, is killed: a read that blocks or never
// ends fails its row instead of hanging the test or filling the machine.
ChildRun RunBounded(const std::function<QByteArray()>& work, const passwd* asUser = nullptr) {
  ChildRun run;
  int fds[2];
  if (::pipe(fds) != 0) return {{}, QStringLiteral("no pipe")};
  const qint64 baseline = ResidentBytes(::getpid());
  const uid_t uid = asUser ? asUser->pw_uid : 0;
  const gid_t gid = asUser ? asUser->pw_gid : 0;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (asUser && (::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(2);
    const QByteArray out = work();
    for (qsizetype done = 0; done < out.size();) {
      const ssize_t n = ::write(fds[1], out.constData() + done, static_cast<std::size_t>(out.size() - done));
      if (n <= 0) ::_exit(3);
      done += n;
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  QElapsedTimer clock;
  clock.start();
  int status = 0;
  while (run.Failure.isEmpty() && ::waitpid(child, &status, WNOHANG) == 0) {
    if (clock.elapsed() > PatienceMs)
      run.Failure = QStringLiteral("still running after %1 s").arg(PatienceMs / 1000);
    else if (ResidentBytes(child) - baseline > (256 << 20))
      run.Failure = QStringLiteral("grew by more than 256 MB");
    else
      ::usleep(5000);
  }
  if (!run.Failure.isEmpty()) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.Failure = QStringLiteral("the child ended with status %1").arg(status);
  }
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) run.Output.append(buffer, n);
  ::close(fds[0]);
  return run;
}

// What stands at TALVIX.INI's place.
enum class Found { File, Fifo, Device, Sparse, ReadOnly, OtherUsersFile, Link };

// Makes `found` at `path`, holding `text` where it holds anything; an empty result, or the reason the
// machine cannot make it.
QString Make(Found found, const QString& path, const QByteArray& text) {
  const QByteArray native = QFile::encodeName(path);
  switch (found) {
    case Found::Fifo:
      return ::mkfifo(native.constData(), 0644) == 0 ? QString() : QStringLiteral("mkfifo failed");
    case Found::Device: {
      // A zero device of the test's own, behind a link as a dotfiles folder would have it: should the
      // save ever replace it, nothing of the system is touched.
      const QByteArray node = QFile::encodeName(QFileInfo(path).dir().filePath(QStringLiteral("zero")));
      if (::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
        return QStringLiteral("cannot make a device node (needs root)");
      return ::symlink("zero", native.constData()) == 0 ? QString() : QStringLiteral("symlink failed");
    }
    case Found::Sparse:
      if (!WriteAll(path, text)) return QStringLiteral("write failed");
      return ::truncate(native.constData(), 100LL << 30) == 0 ? QString() : QStringLiteral("truncate failed");
    case Found::Link: {
      const QString target = QFileInfo(path).dir().filePath(QStringLiteral("../dotfiles/talvix.ini"));
      if (!QDir().mkpath(QFileInfo(target).path()) || !WriteAll(target, text)) return QStringLiteral("write failed");
      ::chmod(QFile::encodeName(target).constData(), 0600);
      return ::symlink("../dotfiles/talvix.ini", native.constData()) == 0 ? QString()
                                                                          : QStringLiteral("symlink failed");
    }
    case Found::File:
    case Found::ReadOnly:
    case Found::OtherUsersFile:
      if (!WriteAll(path, text)) return QStringLiteral("write failed");
      if (found == Found::ReadOnly) ::chmod(native.constData(), 0444);
      if (found == Found::OtherUsersFile) {
        if (::geteuid() != 0) return QStringLiteral("needs root to run as another user");
        // Only the file's own permission may stop the save: the folder lets anyone rename into it.
        ::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0777);
      }
      return QString();
  }
  return QStringLiteral("unknown");
}

// The lines of a save's CurrentGame keys after Credits=957 and Borrowed=1000 with spot 7 picked.
QByteArray SpotLines(const QByteArray& eol) {
  QByteArray out = "Spot_#1=7" + eol;
  for (int k = 2; k <= 10; ++k) out += "Spot_#" + QByteArray::number(k) + "=0" + eol;
  return out;
}

// A small tmpfs of its own, mounted for the test's lifetime.
struct SmallFileSystem {
  QTemporaryDir Dir;
  bool Mounted = false;
  explicit SmallFileSystem(int kilobytes) {
    if (geteuid() != 0) return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    Mounted = mount("tmpfs", Dir.path().toLocal8Bit().constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~SmallFileSystem() {
    if (Mounted) umount2(Dir.path().toLocal8Bit().constData(), MNT_DETACH);
  }
};
}  // namespace
Q_DECLARE_METATYPE(Found)
Q_DECLARE_METATYPE(SettingsSave)

class TestSettingsFaults : public QObject {
  Q_OBJECT
 private slots:
  // Each file through the real load in a child process with a deadline and a memory bound. The state
  // handed in holds the start-up values.
  void hostileLoad_data() {
    QTest::addColumn<Found>("found");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");  // "sound credits borrowed picks"
    const QByteArray defaults = "1 1000 1000 picks:";
    QTest::newRow("FIFO") << Found::Fifo << QByteArray() << defaults;
    QTest::newRow("device") << Found::Device << QByteArray() << defaults;
    QTest::newRow("sparse file of 100 GB") << Found::Sparse << QByteArray("[CurrentGame]\nCredits=5\n") << defaults;
    QTest::newRow("not UTF-8") << Found::File
                               << QByteArray(
                                      "; R\xE9glages d'\xE9t\xE9\r\n[Settings]\r\nSound=0\r\n[CurrentGame]\r\n"
                                      "Note=caf\xE9\r\nCredits=77\r\nSpot_#1=5\r\n")
                               << QByteArray("0 77 1000 picks: 5");
    QTest::newRow("12abc is no number") << Found::File << QByteArray("[CurrentGame]\nCredits=12abc\nBorrowed=7x\n")
                                        << defaults;
    QTest::newRow("0x10 is 16") << Found::File << QByteArray("[CurrentGame]\nCredits=0x10\n")
                                << QByteArray("1 16 1000 picks:");
    QTest::newRow("spots -5 and 33abc skipped")
        << Found::File << QByteArray("[CurrentGame]\nSpot_#1=-5\nSpot_#2=33abc\nSpot_#3=9\n")
        << QByteArray("1 1000 1000 picks: 9");
  }
  void hostileLoad() {
    QFETCH(Found, found);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = SettingsPath(dir.path() + u'/');
    if (const QString why = Make(found, path, text); !why.isEmpty()) QSKIP(qPrintable(why));
    const ChildRun run = RunBounded([&] {
      GameState s;
      LoadSettings(path, s);
      QByteArray out = QByteArray::number(s.SoundOn) + ' ' + QByteArray::number(s.Credits) + ' ' +
                       QByteArray::number(s.Borrowed) + " picks:";
      for (int i = 0; i < SpotCount; ++i)
        if (s.Spots[i] == ssPicked) out += ' ' + QByteArray::number(i + 1);
      return out;
    });
    QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
    QCOMPARE(run.Output, expected);
  }

  // Each save in a child process (as nobody for another user's file), checked byte for byte afterwards.
  // The saved state: sound on, left 10, top 20, 957 credits, 1000 borrowed, spot 7.
  void hostileSave_data() {
    QTest::addColumn<Found>("found");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<SettingsSave>("outcome");
    QTest::addColumn<QByteArray>("after");  // the file's bytes (a link's target's); null: as before
    const QByteArray small = "[CurrentGame]\nCredits=5\n";
    QTest::newRow("Windows-1252 file")
        << Found::File
        << QByteArray(
               "; R\xE9glages d'\xE9t\xE9\r\n[Settings]\r\nSound=0\r\nZoom=caf\xE9\r\n[CurrentGame]\r\n"
               "Credits=5\r\nNote=\x80 \xE9\r\n")
        << SettingsSave::Saved
        << QByteArray(
               "; R\xE9glages d'\xE9t\xE9\r\n[Settings]\r\nSound=1\r\nZoom=caf\xE9\r\nLeft=10\r\nTop=20\r\n"
               "[CurrentGame]\r\nCredits=957\r\nNote=\x80 \xE9\r\nBorrowed=1000\r\n") +
               SpotLines("\r\n");
    QTest::newRow("symbolic link") << Found::Link << QByteArray("[Settings]\nSound=0\n") << SettingsSave::Saved
                                   << QByteArray(
                                          "[Settings]\nSound=1\nLeft=10\nTop=20\n\n[CurrentGame]\nCredits=957\n"
                                          "Borrowed=1000\n") +
                                          SpotLines("\n");
    QTest::newRow("read-only file, root too") << Found::ReadOnly << small << SettingsSave::Failed << QByteArray();
    QTest::newRow("another user's file") << Found::OtherUsersFile << small << SettingsSave::Failed << QByteArray();
    QTest::newRow("FIFO") << Found::Fifo << QByteArray() << SettingsSave::FileRefused << QByteArray();
    QTest::newRow("device") << Found::Device << QByteArray() << SettingsSave::FileRefused << QByteArray();
    QTest::newRow("sparse file of 100 GB") << Found::Sparse << small << SettingsSave::FileRefused << QByteArray();
  }
  void hostileSave() {
    QFETCH(Found, found);
    QFETCH(QByteArray, before);
    QFETCH(SettingsSave, outcome);
    QFETCH(QByteArray, after);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = SettingsPath(folder + u'/');
    if (const QString why = Make(found, path, before); !why.isEmpty()) QSKIP(qPrintable(why));
    const QString target = found == Found::Link ? root.filePath(QStringLiteral("dotfiles/talvix.ini")) : path;
    struct stat old {};
    QVERIFY(::lstat(QFile::encodeName(target).constData(), &old) == 0);
    const passwd* nobody = found == Found::OtherUsersFile ? ::getpwnam("nobody") : nullptr;
    if (found == Found::OtherUsersFile && !nobody) QSKIP("no user nobody to save as");

    const ChildRun run = RunBounded(
        [&] {
          QString error;
          const SettingsSave result = SaveSettings(path, StateWithCredits(957, {7}), 10, 20, &error);
          return QByteArray::number(int(result)) + ' ' + error.toUtf8();
        },
        nobody);
    QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
    const QByteArray message =
        outcome == SettingsSave::Saved ? QByteArray() : "Unable to write to " + QFile::encodeName(path);
    QCOMPARE(run.Output, QByteArray::number(int(outcome)) + ' ' + message);

    struct stat now {};
    QVERIFY(::lstat(QFile::encodeName(target).constData(), &now) == 0);
    QCOMPARE(now.st_mode, old.st_mode);  // the same kind of file with the same permissions
    QCOMPARE(now.st_uid, old.st_uid);
    if (found == Found::Sparse) {
      QCOMPARE(qint64(now.st_size), 100LL << 30);
      QCOMPARE(ReadAll(target, before.size()), before);
    } else if (S_ISREG(now.st_mode)) {
      QCOMPARE(ReadAll(target), after.isNull() ? before : after);
    }
    if (outcome == SettingsSave::Saved) QVERIFY(now.st_ino != old.st_ino);  // replaced in one piece
    if (found == Found::Link || found == Found::Device) {
      QCOMPARE(QFileInfo(path).symLinkTarget(), found == Found::Link ? target : QDir(folder).filePath("zero"));
      QVERIFY(QFileInfo(path).isSymLink());
    }
    // No temporary file is left in either folder.
    const QStringList leftOver =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System) +
        QDir(root.filePath("dotfiles")).entryList(QDir::Files | QDir::Hidden);
    const QStringList expectedEntries = found == Found::Link     ? QStringList{"TALVIX.INI", "talvix.ini"}
                                        : found == Found::Device ? QStringList{"TALVIX.INI", "zero"}
                                                                 : QStringList{"TALVIX.INI"};
    QCOMPARE(leftOver, expectedEntries);
  }

  void fullFileSystemKeepsTheOldFile() {
    SmallFileSystem fs(64);
    if (!fs.Mounted) QSKIP("needs root and permission to mount a tmpfs; the full-disk case was not run");
    const QString path = SettingsPath(fs.Dir.path() + '/');
    QString error;
    QCOMPARE(SaveSettings(path, StateWithCredits(957, {7, 23, 64}), 84, 57, &error), SettingsSave::Saved);

    // Fill every free block, so the next save cannot write its new file.
    QFile filler(fs.Dir.path() + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();

    QCOMPARE(SaveSettings(path, StateWithCredits(12, {1, 2, 3, 4, 5}), 0, 0, &error), SettingsSave::Failed);
    QCOMPARE(error, QStringLiteral("Unable to write to ") + path);
    const auto [credits, spots] = ReadBack(path);
    QCOMPARE(credits, 957);
    QCOMPARE(spots, (std::vector<int>{7, 23, 64, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(QDir(fs.Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary left over
  }

  void killedSaveLeavesOldOrNewFile() {
    QTemporaryDir dir;
    const QString path = SettingsPath(dir.path() + '/');
    const GameState a = StateWithCredits(111, {1, 2, 3});
    const GameState b = StateWithCredits(222222, {80, 79, 78, 77, 76, 75, 74, 73, 72, 71});
    QString error;
    QCOMPARE(SaveSettings(path, a, 1, 1, &error), SettingsSave::Saved);

    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
      const pid_t child = fork();
      QVERIFY(child >= 0);
      if (child == 0) {
        for (bool flip = false;; flip = !flip) SaveSettings(path, flip ? a : b, 1, 1, nullptr);
      }
      usleep(static_cast<useconds_t>(500 + random() % 3000));
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);

      const auto [credits, spots] = ReadBack(path);
      if (credits == 111) {
        QCOMPARE(spots, (std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0}));
      } else {
        QCOMPARE(credits, 222222);
        QCOMPARE(spots, (std::vector<int>{71, 72, 73, 74, 75, 76, 77, 78, 79, 80}));
      }
    }
    // The temporary files the killed saves left are removed by the next save, which leaves none itself.
    QCOMPARE(SaveSettings(path, a, 1, 1, &error), SettingsSave::Saved);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"TALVIX.INI"});
  }

  // A save removes the temporary files of earlier saves that no live process holds, and leaves the one a
  // save still running (another copy of the game) holds locked, and every file not of that exact naming.
  void saveRemovesOnlyDeadTemporaries() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = SettingsPath(dir.path() + '/');
    for (const char* name : {".TALVIX.INI.Dead01", ".TALVIX.INI.Live01", ".TALVIX.INI.keep", "TALVIX.INI.backup"}) {
      QFile f(dir.filePath(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const int live = ::open(QFile::encodeName(dir.filePath(".TALVIX.INI.Live01")).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(live >= 0);
    QVERIFY(::flock(live, LOCK_EX) == 0);
    QString error;
    QCOMPARE(SaveSettings(path, StateWithCredits(5, {}), 1, 1, &error), SettingsSave::Saved);
    ::close(live);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{".TALVIX.INI.Live01", ".TALVIX.INI.keep", "TALVIX.INI", "TALVIX.INI.backup"}));
  }
};

QTEST_GUILESS_MAIN(TestSettingsFaults)
#include "test_settings_faults.moc"
