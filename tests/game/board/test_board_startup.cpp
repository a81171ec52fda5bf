// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's start-up, its settings from one run to the next, and its closing.
#include <QCloseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <sys/stat.h>

#include "tests/game/board/boardtest.h"
#include "game/windows/helpviewer.h"
#include "tests/support/patience.h"

using namespace common;
using namespace talvix;

namespace {
QString FileText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

class TestBoardStartup : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    InstallFonts();
    // The run registered for a low screen must really have one.
    const QByteArray want = qgetenv("TALVIX_TEST_SCREEN_HEIGHT");
    if (!want.isEmpty()) QCOMPARE(QGuiApplication::primaryScreen()->geometry().height(), want.toInt());
  }

  void withoutSettingsFile() {
    Board b;
    const GameState& s = b.State();
    QCOMPARE(s.Credits, 1000);
    QCOMPARE(s.Borrowed, 1000);
    QCOMPARE(s.Bet, 0);
    QCOMPARE(s.LastBet, 0);
    QVERIFY(s.SoundOn);
    QVERIFY(b.Action("Sound1")->isChecked());
    QCOMPARE(CountPicks(s), 0);
    QCOMPARE(b.Form->WindowsDir, b.Config.path() + QLatin1Char('/'));
    QCOMPARE(b.Form->ProgramDir, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QCOMPARE(HelpFile(), b.Form->ProgramDir + QStringLiteral("TALVIX.HLP"));

    // Twenty distinct balls, each shown in its slot in its own colour.
    QSet<int> values;
    for (int slot = 0; slot < BallCount; ++slot) {
      const DrawnBall& ball = s.Balls[static_cast<std::size_t>(slot)];
      QVERIFY(ball.Shown);
      QVERIFY(ball.Number >= 0 && ball.Number <= BonusBall);
      values.insert(ball.Number);
      QVERIFY2(ShowsBall(b.Surface(), slot, ball.Number), qPrintable(QString::number(slot)));
    }
    QCOMPARE(values.size(), BallCount);

    // The status line and the board.
    QCOMPARE(ReadGlyphs(b.Surface(), 10, 4, 2), QStringLiteral("1000"));
    QCOMPARE(ReadRightCounter(b.Surface(), SpotsAnchor(), 3, 4), QStringLiteral("  0"));
    QCOMPARE(ReadRightCounter(b.Surface(), ClientWidth - 106, 1, 2), QStringLiteral("0"));
    for (int i : {0, 45, 79})
      QVERIFY(Shows(b.Surface(), SpotCell(i).topLeft(), Picture(QStringLiteral("Image1")), QRect(0, 0, 48, 6)));
  }

  void windowFrame() {
    Board b;
    QCOMPARE(b.Form->windowTitle(), QStringLiteral("Orvanta"));
    QCOMPARE(b.Client()->size(), QSize(ClientWidth, ClientHeight));
    QCOMPARE(b.Surface().size(), QSize(ClientWidth, ClientHeight));
    const Qt::WindowFlags f = b.Form->windowFlags();
    QVERIFY(f & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
    QVERIFY(f & Qt::WindowCloseButtonHint);
    // The creation size is the smallest: every place on the board is fixed at it.
    const QSize created = b.Form->size();
    QCOMPARE(b.Form->minimumSize(), created);
    b.Form->resize(created - QSize(100, 100));
    QCOMPARE(b.Form->size(), created);
    QCOMPARE(b.Client()->size(), QSize(ClientWidth, ClientHeight));
  }

  // Centred on the whole screen by the window's outer size, halves truncated toward zero; at the top on a
  // screen less than 500 pixels high. (Registered once more with a screen of 800 × 480.)
  void centredStartPosition() {
    Board b;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QSize outer = b.Form->frameGeometry().size();
    const QPoint want((screen.width() - outer.width()) / 2,
                      screen.height() < 500 ? 0 : (screen.height() - outer.height()) / 2);
    QCOMPARE(QPoint(b.Form->StartLeft, b.Form->StartTop), want);
    QCOMPARE(b.Form->pos(), want);
  }

  // Picks, credits, the sound switch and the position made in one run are there in the next.
  void secondRunKeepsTheGame() {
    Board b;
    b.Pick({7, 23, 64});
    b.Action("Sound1")->trigger();
    b.Action("N1001")->trigger();
    b.Form->move(40, 30);
    QTRY_COMPARE_WITH_TIMEOUT(b.Form->pos(), QPoint(40, 30), PatienceMs);
    QVERIFY(b.Form->close());
    b.Form.reset();

    b.Open();
    const GameState& s = b.State();
    QCOMPARE(CountPicks(s), 3);
    for (int n : {7, 23, 64}) QCOMPARE(s.Spots[static_cast<std::size_t>(n - 1)], ssPicked);
    QCOMPARE(s.Credits, 1100);
    QCOMPARE(s.Borrowed, 1100);
    QVERIFY(!s.SoundOn);
    QVERIFY(!b.Action("Sound1")->isChecked());
    QCOMPARE(QPoint(b.Form->StartLeft, b.Form->StartTop), QPoint(40, 30));
    QCOMPARE(ReadRightCounter(b.Surface(), SpotsAnchor(), 3, 4), QStringLiteral("  3"));
    QVERIFY(Shows(b.Surface(), SpotCell(22).topLeft(), Picture(QStringLiteral("Image2")), QRect(0, 0, 48, 6)));
  }

  // A save that the system refuses shows the error box and keeps the window open.
  void failedSaveKeepsWindowOpen() {
    Board b;
    QVERIFY(QDir(b.Config.path()).mkdir(QStringLiteral("TALVIX.INI")));
    QVERIFY(!b.Form->close());
    QVERIFY(b.Form->isVisible());
    QCOMPARE(b.Boxes.Seen.size(), std::size_t(1));
    const ShownBox& box = b.Boxes.Seen.front();
    QCOMPARE(box.Title, QStringLiteral("Orvanta"));
    QCOMPARE(box.Text, QStringLiteral("Unable to write to %1.").arg(SettingsFile(b.Config)));
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.Buttons.size(), 1);
    // Once the folder is writable again, the next close saves and closes.
    QVERIFY(QDir(b.Config.path()).rmdir(QStringLiteral("TALVIX.INI")));
    QVERIFY(b.Form->close());
    QVERIFY(FileText(SettingsFile(b.Config)).contains(QStringLiteral("Credits=1000")));
  }

  // A save that can never succeed: the first close keeps the window open; a second close with nothing
  // changed shows the message once more and closes; a change in between keeps the window open again.
  void unmendableSaveLetsTheWindowGo_data() {
    QTest::addColumn<bool>("changeBetween");
    QTest::newRow("nothing changed") << false;
    QTest::newRow("a spot picked in between") << true;
  }
  void unmendableSaveLetsTheWindowGo() {
    QFETCH(bool, changeBetween);
    Board b;
    QVERIFY(QDir(b.Config.path()).mkdir(QStringLiteral("TALVIX.INI")));
    QVERIFY(!b.Form->close());
    if (changeBetween) {
      b.Pick({5});
      QVERIFY(!b.Form->close());
      QCOMPARE(b.Boxes.Seen.size(), std::size_t(2));
    }
    QVERIFY(b.Form->close());
    QVERIFY(!b.Form->isVisible());
    const std::size_t boxes = changeBetween ? 3 : 2;
    QCOMPARE(b.Boxes.Seen.size(), boxes);
    for (const ShownBox& box : b.Boxes.Seen)
      QCOMPARE(box.Text, QStringLiteral("Unable to write to %1.").arg(SettingsFile(b.Config)));
    QVERIFY(QFileInfo(SettingsFile(b.Config)).isDir());
  }

  // A FIFO in the settings file's place neither holds up the start nor keeps the window from closing: the
  // game starts from the defaults, says at the close that it could not save, and leaves the FIFO alone.
  void fifoInTheFilesPlace() {
    Board b;
    QVERIFY(b.Form->close());
    b.Form.reset();
    const QByteArray fifo = QFile::encodeName(SettingsFile(b.Config));
    QVERIFY(QFile::remove(SettingsFile(b.Config)));
    QVERIFY(::mkfifo(fifo.constData(), 0644) == 0);
    b.Open();
    QCOMPARE(b.State().Credits, 1000);
    QVERIFY(b.Form->isVisible());
    QVERIFY(b.Form->close());
    QVERIFY(!b.Form->isVisible());
    QCOMPARE(b.Boxes.Seen.size(), std::size_t(1));
    QCOMPARE(b.Boxes.Seen.front().Text, QStringLiteral("Unable to write to %1.").arg(SettingsFile(b.Config)));
    QCOMPARE(b.Boxes.Seen.front().Icon, QMessageBox::Critical);
    struct stat st {};
    QVERIFY(::lstat(fifo.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
  }

  // Closing during a round saves the values of that moment at once; the round plays on in the window to
  // its end, and only then does the window close.
  void closeDuringRoundSavesAndEndsAfterIt() {
    Board b;
    b.Pick({5});
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    QString savedDuringRound;
    bool visibleAfterClose = false, runningAfterClose = false;
    b.Pump.After(1500, [&] {
      b.Action("Exit1")->trigger();
      savedDuringRound = FileText(SettingsFile(b.Config));
      visibleAfterClose = b.Form->isVisible();
      runningAfterClose = b.State().RoundRunning;
    });
    b.Key(Qt::Key_Return);
    QVERIFY(runningAfterClose);
    QVERIFY(visibleAfterClose);
    QVERIFY(savedDuringRound.contains(QStringLiteral("Credits=999")));
    QVERIFY(savedDuringRound.contains(QStringLiteral("Spot_#1=5")));
    QVERIFY(!b.State().RoundRunning);
    QCOMPARE(b.State().LastBet, 1);
    for (const DrawnBall& ball : b.State().Balls) QVERIFY(ball.Shown);
    QVERIFY(!b.Form->isVisible());
    QCOMPARE(FileText(SettingsFile(b.Config)), savedDuringRound);
  }

  // With the sound switched off no sound file is opened, at start-up or by the clicks that make sounds;
  // with it on, they are. Seen by tracing the file opens of a copy of this program.
  void soundSwitchOpensFiles_data() {
    QTest::addColumn<QByteArray>("sound");
    QTest::newRow("off") << QByteArray("0");
    QTest::newRow("on") << QByteArray("1");
  }
  void soundSwitchOpensFiles() {
    const QByteArray copy = qgetenv("TALVIX_TEST_SOUND_SWITCH");
    if (!copy.isEmpty()) {
      Board b("[Settings]\nSound=" + copy + "\n");
      b.Pick({5});
      QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
      return;
    }
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) QSKIP("strace is not installed (Debian package strace)");
    QFETCH(QByteArray, sound);
    const QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("opens"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALVIX_TEST_SOUND_SWITCH"), QString::fromLatin1(sound));
    // The leak checker cannot run under the tracer.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(strace, {"-f", "-qq", "-e", "trace=open,openat,openat2", "-o", log, QCoreApplication::applicationFilePath(),
                     QStringLiteral("soundSwitchOpensFiles:") + QLatin1String(QTest::currentDataTag())});
    QVERIFY(p.waitForFinished(PatienceMs));
    const QString out = QString::fromLocal8Bit(p.readAll());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(out));
    const QString opens = FileText(log);
    // The trace sees the game's own opens.
    QVERIFY2(opens.contains(QStringLiteral("/TALVIX.INI\"")), qPrintable(out + opens.right(2000)));
    const qsizetype waves = opens.count(QRegularExpression(QStringLiteral("/TALVIX[0-4]\\.WAV\"")));
    if (sound == "0")
      QCOMPARE(waves, 0);
    else
      QVERIFY2(waves >= 2, qPrintable(opens.right(2000)));
  }
};

QTEST_MAIN(TestBoardStartup)
#include "test_board_startup.moc"
