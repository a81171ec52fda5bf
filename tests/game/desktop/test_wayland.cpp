// SPDX-License-Identifier: GPL-3.0-or-later
// The game on a Wayland compositor (run by with_weston.sh): the window is shown and a round is played
// through it, and Exit writes the settings with the stored Left and Top kept, since no program learns
// there where its window is.
#include <QGuiApplication>

#include "tests/game/board/boardtest.h"
#include "tests/support/patience.h"

using namespace common;
using namespace talvix;

namespace {
QString FileText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

class TestWayland : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    InstallFonts();
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
  }

  void playsAndKeepsStoredPlace() {
    Board b("[Settings]\nSound=0\nLeft=84\nTop=57\n[CurrentGame]\nCredits=500\nBorrowed=1000\n");
    QVERIFY(QTest::qWaitForWindowExposed(b.Form.get(), PatienceMs));
    QCOMPARE(QPoint(b.Form->StartLeft, b.Form->StartTop), QPoint(84, 57));
    QCOMPARE(ReadGlyphs(b.Surface(), 10, 3, 2), QStringLiteral("500"));

    b.Pick({3, 17, 40, 62, 77});
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    b.Key(Qt::Key_Return);
    const GameState& s = b.State();
    QVERIFY(!s.RoundRunning);
    QCOMPARE(s.LastBet, 1);
    QCOMPARE(s.Bet, 0);
    for (const DrawnBall& ball : s.Balls) QVERIFY(ball.Shown);
    QVERIFY2(b.Boxes.Seen.empty(), qPrintable(b.Boxes.Texts().join(QLatin1Char('|'))));
    QCOMPARE(ReadGlyphs(b.Surface(), 10, 4, 2).trimmed(), QString::number(s.Credits));

    QVERIFY(b.Form->close());
    const QString saved = FileText(SettingsFile(b.Config));
    QVERIFY2(saved.contains(QStringLiteral("Left=84")) && saved.contains(QStringLiteral("Top=57")), qPrintable(saved));
    QVERIFY(saved.contains(QStringLiteral("Credits=%1").arg(s.Credits)));
    QVERIFY(saved.contains(QStringLiteral("Spot_#1=3")));
  }
};

QTEST_MAIN(TestWayland)
#include "test_wayland.moc"
