// SPDX-License-Identifier: GPL-3.0-or-later
// The game on a Wayland compositor (run by with_weston.sh): the window is shown and a round is played
// through it, and Exit writes the settings with the stored Left and Top kept, since no program learns
// there where its window is. Each window shows the frame of its kind, read back from the screen: the
// compositor frame Qt would draw (with every button) is replaced by the window's own title bar.
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <cstring>

#include "game/windows/dialogframe.h"
#include "game/windows/taboutbox.h"
#include "game/windows/tform2.h"

#include "tests/game/board/boardtest.h"
#include "tests/game/windows/titlebarbuttons.h"
#include "tests/support/patience.h"

using namespace common;
using namespace talvix;

namespace {
QString FileText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
// The screen as the compositor shows it, read by weston's screenshooter; null when it cannot be read.
QImage Screen() {
  QTemporaryDir dir;
  QProcess shooter;
  shooter.setWorkingDirectory(dir.path());
  shooter.start(QStringLiteral("weston-screenshooter"), QStringList());
  if (!shooter.waitForFinished(60000)) return {};
  const QStringList shots = QDir(dir.path()).entryList({QStringLiteral("*.png")});
  return shots.isEmpty() ? QImage() : QImage(dir.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

// True when `part` stands somewhere on `screen`, pixel for pixel.
bool OnScreen(const QImage& screen, const QImage& part) {
  if (screen.isNull() || part.isNull()) return false;
  for (int y = 0; y + part.height() <= screen.height(); ++y)
    for (int x = 0; x + part.width() <= screen.width(); ++x) {
      if (screen.pixel(x, y) != part.pixel(0, 0)) continue;
      bool same = true;
      for (int py = 0; same && py < part.height(); ++py)
        same = std::memcmp(screen.constScanLine(y + py) + 4 * x, part.constScanLine(py), 4 * part.width()) == 0;
      if (same) return true;
    }
  return false;
}

// True once the screen shows `window` as it draws itself; waits, as a loaded machine may take a while.
bool ShownAsDrawn(QWidget* window) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    QCoreApplication::processEvents();
    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (OnScreen(Screen(), drawn)) return true;
    QTest::qWait(100);
  }
  return false;
}

// Empty when `window` has no frame of the compositor's, its own title bar has `buttons`, the pointer on its
// right edge shows the resize cursor exactly when it is `sizeable`, and the screen shows the window as it
// draws itself, title bar included; else what is wrong. Waits, as a loaded machine
// may take a while to show a window.
QString FrameProblem(QWidget* window, Qt::WindowFlags buttons, bool sizeable) {
  if (!QTest::qWaitForWindowExposed(window, PatienceMs)) return QStringLiteral("not shown");
  if (window->windowHandle()->frameMargins() != QMargins()) return QStringLiteral("framed by the compositor");
  if (OwnTitleBarButtons(window) != buttons)
    return QStringLiteral("title bar buttons %1").arg(int(OwnTitleBarButtons(window)), 0, 16);
  QTest::mouseMove(window->windowHandle(), QPoint(window->width() - 1, window->height() / 2));
  if ((window->windowHandle()->cursor().shape() == Qt::SizeHorCursor) != sizeable)
    return QStringLiteral("cursor %1 on the right edge").arg(int(window->windowHandle()->cursor().shape()));
  return ShownAsDrawn(window) ? QString() : QStringLiteral("the screen never showed the window as drawn");
}

}  // namespace

class TestWayland : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    InstallFonts();
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
  }

  void framesOfEveryKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("sizeable");
    const int close = Qt::WindowCloseButtonHint;
    QTest::newRow("main window: minimise and close") << "main" << (close | int(Qt::WindowMinimizeButtonHint)) << true;
    QTest::newRow("payoff window: close alone") << "payoffs" << close << false;
    QTest::newRow("About box: dialog frame") << "about" << close << false;
    QTest::newRow("notice: frame and caption") << "notice" << close << false;
  }
  void framesOfEveryKind() {
    QFETCH(QString, kind);
    QFETCH(int, buttons);
    QFETCH(bool, sizeable);
    if (QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter")).isEmpty())
      QSKIP("weston-screenshooter is missing");
    Board b;
    QString problem = QStringLiteral("nothing looked at");
    if (kind == QLatin1String("main")) {
      problem = FrameProblem(b.Form.get(), Qt::WindowFlags(buttons), sizeable);
    } else if (kind == QLatin1String("payoffs") || kind == QLatin1String("about")) {
      // Opened as the menu opens them: modal, for as long as they are looked at.
      std::unique_ptr<QDialog> window;
      if (kind == QLatin1String("payoffs"))
        window = std::make_unique<TForm2>(QPoint(0, 0), b.Form.get());
      else
        window = std::make_unique<TAboutBox>(b.Form.get());
      b.Boxes.Before = [&](QWidget* shown) {
        if (shown == window.get()) problem = FrameProblem(shown, Qt::WindowFlags(buttons), sizeable);
      };
      window->exec();
    } else {
      QString caption;
      b.Boxes.Before = [&](QWidget* box) {
        caption = box->windowTitle();
        problem = FrameProblem(box, Qt::WindowFlags(buttons), sizeable);
      };
      b.Key(Qt::Key_Return);  // Start with no spot picked
      QCOMPARE(caption, QStringLiteral("Information"));
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void playsAndKeepsStoredPlace() {
    Board b("[Settings]\nSound=0\nLeft=84\nTop=57\n[CurrentGame]\nCredits=500\nBorrowed=1000\n");
    QVERIFY(QTest::qWaitForWindowExposed(b.Form.get(), PatienceMs));
    QCOMPARE(QPoint(b.Form->StartLeft, b.Form->StartTop), QPoint(84, 57));
    // Below its own title bar the board keeps its size.
    QCOMPARE(b.Client()->size(), QSize(ClientWidth, ClientHeight));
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
    // The round's frames went into the compositor's buffers piece by piece: none was left behind.
    if (!QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter")).isEmpty())
      QVERIFY(ShownAsDrawn(b.Form.get()));

    QVERIFY(b.Form->close());
    const QString saved = FileText(SettingsFile(b.Config));
    QVERIFY2(saved.contains(QStringLiteral("Left=84")) && saved.contains(QStringLiteral("Top=57")), qPrintable(saved));
    QVERIFY(saved.contains(QStringLiteral("Credits=%1").arg(s.Credits)));
    QVERIFY(saved.contains(QStringLiteral("Spot_#1=3")));
  }
};

QTEST_MAIN(TestWayland)
#include "test_wayland.moc"
