// SPDX-License-Identifier: GPL-3.0-or-later
// The game started under a low limit of open files: where the hard limit allows, it raises its own limit
// and runs; where it does not, it ends at once with a message and status 1, not with a trap in a library
// beneath it.
#include <sys/resource.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestDescriptors : public QObject {
  Q_OBJECT
 private:
  // The soft limit of open files of the running process `pid`, or -1 while it cannot be read.
  static long SoftLimit(qint64 pid) {
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : limits.readAll().split('\n'))
      if (line.startsWith("Max open files")) return line.mid(26).simplified().split(' ').value(0).toLong();
    return -1;
  }

 private slots:
  void lowLimit_data() {
    QTest::addColumn<int>("soft");
    QTest::addColumn<int>("hard");
    QTest::addColumn<bool>("runs");
    QTest::newRow("hard limit 12") << 12 << 12 << false;
    QTest::newRow("hard limit 40") << 40 << 40 << false;
    QTest::newRow("soft limit 12, hard limit 4096") << 12 << 4096 << true;
  }
  void lowLimit() {
    QFETCH(int, soft);
    QFETCH(int, hard);
    QFETCH(bool, runs);
    rlimit own{};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &own) == 0);
    if (own.rlim_max != RLIM_INFINITY && own.rlim_max < rlim_t(hard)) QSKIP("the hard limit here is lower still");
    QTemporaryDir home;
    QProcess game;
    game.setProgram(QStringLiteral(TALVIX_PROGRAM));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    game.setProcessEnvironment(env);
    game.setChildProcessModifier([soft, hard] {
      const rlimit low{rlim_t(soft), rlim_t(hard)};
      setrlimit(RLIMIT_NOFILE, &low);
    });
    game.start();
    QVERIFY(game.waitForStarted());
    if (runs) {
      // Running with its limit raised past the need, not ended.
      QVERIFY(QTest::qWaitFor([&] { return SoftLimit(game.processId()) >= 64 || game.state() != QProcess::Running; },
                              120'000));
      QCOMPARE(game.state(), QProcess::Running);
      game.kill();
      game.waitForFinished();
      return;
    }
    QVERIFY(game.waitForFinished(120'000));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 1);
    QVERIFY2(game.readAllStandardError().contains("talvix: too few file descriptors"), "no message");
  }
};

QTEST_GUILESS_MAIN(TestDescriptors)
#include "test_descriptors.moc"
