// The settings file when the system fails the save: a full file system and a save killed half-way. In
// both the file is the old one or the new one, never a mix, and a refused save says so.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <random>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "inifile.h"
#include "settings.h"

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

class TestSettingsFaults : public QObject {
  Q_OBJECT
 private slots:
  void fullFileSystemKeepsTheOldFile() {
    SmallFileSystem fs(64);
    if (!fs.Mounted) QSKIP("needs root and permission to mount a tmpfs; the full-disk case was not run");
    const QString path = SettingsPath(fs.Dir.path() + '/');
    QString error;
    QVERIFY(SaveSettings(path, StateWithCredits(957, {7, 23, 64}), 84, 57, &error));

    // Fill every free block, so the next save cannot write its new file.
    QFile filler(fs.Dir.path() + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();

    QVERIFY(!SaveSettings(path, StateWithCredits(12, {1, 2, 3, 4, 5}), 0, 0, &error));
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
    QVERIFY(SaveSettings(path, a, 1, 1, &error));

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
  }
};

QTEST_GUILESS_MAIN(TestSettingsFaults)
#include "test_settings_faults.moc"
