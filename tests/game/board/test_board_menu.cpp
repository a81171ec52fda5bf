// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu: its items in order, and the commands that the window carries out.
#include "tests/game/board/boardtest.h"
#include "game/windows/helpviewer.h"

using namespace common;
using namespace talvix;

namespace {
QStringList Names(const QList<QAction*>& actions) {
  QStringList t;
  for (const QAction* a : actions) t << a->objectName();
  return t;
}
}  // namespace

class TestBoardMenu : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void menuBar() {
    Board b;
    const QList<QAction*> bar = b.MenuBar()->actions();
    QCOMPARE(Texts(bar), (QStringList{"&File", "&Options", "&Borrow Credits", "&Winnings", "&View Payoffs", "&Help"}));
    QCOMPARE(bar[3], b.Action("Winnings1"));
    QCOMPARE(bar[4], b.Action("ViewPayoffs1"));
    QVERIFY(!bar[3]->menu() && !bar[4]->menu());
  }

  // Alt alone gives the menu bar the keyboard with its first title shown as under it; Escape gives the
  // keyboard back and the bar looks as it did. A title under the mouse alone changes nothing.
  void altShowsFirstTitle() {
    Board b;
    b.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(b.Form.get(), PatienceMs));
    QMenuBar* bar = b.MenuBar();
    const QList<QAction*> titles = bar->actions();
    const QImage before = bar->grab().toImage();
    QTest::mouseMove(bar, bar->actionGeometry(titles[1]).center());
    QCOMPARE(bar->grab().toImage(), before);
    QTest::mouseMove(b.Client(), QPoint(300, 200));
    QTest::keyPress(b.Client(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(b.Client(), Qt::Key_Alt, Qt::NoModifier);
    QTRY_VERIFY_WITH_TIMEOUT(bar->hasFocus(), PatienceMs);
    QCOMPARE(bar->activeAction(), titles[0]);
    const QImage held = bar->grab().toImage();
    const qreal ratio = held.devicePixelRatio();
    const auto part = [ratio](const QImage& image, QRect r) {
      return image.copy(QRectF(QRectF(r).topLeft() * ratio, QRectF(r).size() * ratio).toRect());
    };
    const QRect first = bar->actionGeometry(titles[0]);
    QVERIFY(part(held, first) != part(before, first));
    for (qsizetype i = 1; i < titles.size(); ++i) {
      const QRect other = bar->actionGeometry(titles[i]);
      QCOMPARE(part(held, other), part(before, other));
    }
    QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!bar->hasFocus(), PatienceMs);
    QCOMPARE(bar->grab().toImage(), before);
  }

  void menus_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("File") << "File1" << QStringList{"&New Game", "-", "E&xit"}
                          << QStringList{"NewGame1", "N3", "Exit1"};
    QTest::newRow("Options") << "Options1" << QStringList{"&Sound"} << QStringList{"Sound1"};
    QTest::newRow("Borrow Credits") << "BorrowCredits1" << QStringList{"1,000", "100", "10", "1"}
                                    << QStringList{"N10001", "N1001", "N101", "N11"};
    QTest::newRow("Help") << "Help1" << QStringList{"&About Orvanta",   "-",        "Orvanta &Manual",
                                                    "Brivant &Catalog", "&Free CD", "&Secure Online Orders"}
                          << QStringList{"About1",          "N1",      "KenoManual1",
                                         "BrivantCatalog1", "FreeCD1", "SecureOnlineOrders1"};
  }
  void menus() {
    QFETCH(QString, menu);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, names);
    Board b;
    auto* m = b.MenuBar()->findChild<QMenu*>(menu);
    QVERIFY(m);
    QCOMPARE(Texts(m->actions()), texts);
    QCOMPARE(Names(m->actions()), names);
    for (const QAction* a : m->actions()) QVERIFY(a->shortcut().isEmpty());
    QCOMPARE(b.Action("Sound1")->isCheckable(), true);
  }

  // New Game while balls fall changes nothing.
  void newGameDuringRound() {
    Board b;
    b.Pick({9, 19});
    b.Action("N1001")->trigger();
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    GameState before, after;
    b.Pump.After(1500, [&] {
      before = b.State();
      b.Action("NewGame1")->trigger();
      after = b.State();
    });
    b.Key(Qt::Key_Return);
    QCOMPARE(after.Credits, before.Credits);
    QCOMPARE(after.Borrowed, 1100);
    QVERIFY(after.Spots == before.Spots);
    QCOMPARE(after.Hits, before.Hits);
    QVERIFY(after.RoundRunning);
  }

  // New Game after three Bet 1 clicks: 1000 credits, all picks gone, the bet of 3 still placed; the next
  // round plays it without taking more credits. The full repaint shows the last stake, 0, as the bet.
  void newGameKeepsPlacedBet() {
    Board b;
    b.Pick({1, 2});
    b.Action("N10001")->trigger();
    for (int i = 0; i < 3; ++i) QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    b.Action("NewGame1")->trigger();
    QCOMPARE(b.State().Credits, 1000);
    QCOMPARE(b.State().Borrowed, 1000);
    QCOMPARE(b.State().Bet, 3);
    QCOMPARE(CountPicks(b.State()), 0);
    QCOMPARE(ReadGlyphs(b.Surface(), 10, 5, 2), QStringLiteral("1000 "));
    QCOMPARE(ReadRightCounter(b.Surface(), BetAnchor(), 1, 2), QStringLiteral("0"));
    QCOMPARE(ReadRightCounter(b.Surface(), SpotsAnchor(), 3, 4), QStringLiteral("  0"));
    for (int i : {0, 1})
      QVERIFY(Shows(b.Surface(), SpotCell(i).topLeft(), Picture(QStringLiteral("Image1")), QRect(0, 0, 48, 6)));
    b.Pick({5});
    int creditsDuringRound = -1;
    b.Pump.After(1000, [&] { creditsDuringRound = b.State().Credits; });
    b.Key(Qt::Key_Return);
    QCOMPARE(creditsDuringRound, 1000);
    QCOMPARE(b.State().LastBet, 3);
  }

  void newGameStartsFromBlack_data() {
    QTest::addColumn<int>("borrowings");
    QTest::addColumn<QString>("winnings");
    QTest::newRow("after borrowing 1,000 ten times") << 10 << QString();
    QTest::newRow("after a win of 54") << 0 << QStringLiteral("      54");
  }
  // New Game's full repaint starts from the client area in black: wider numbers drawn before leave no digit
  // behind in the credits or the winnings counter.
  void newGameStartsFromBlack() {
    QFETCH(int, borrowings);
    QFETCH(QString, winnings);
    Board b;
    for (int i = 0; i < borrowings; ++i) b.Action("N10001")->trigger();
    if (!winnings.isEmpty()) b.Form->PaintCounter(ckWinnings, winnings);
    b.Action("NewGame1")->trigger();
    QCOMPARE(ReadGlyphs(b.Surface(), 10, 6, 2), QStringLiteral("1000  "));
    QCOMPARE(ReadRightCounter(b.Surface(), ClientWidth - 106, 6, 2), QStringLiteral("     0"));
  }

  void borrowing_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("amount");
    QTest::newRow("1,000") << "N10001" << 1000;
    QTest::newRow("100") << "N1001" << 100;
    QTest::newRow("10") << "N101" << 10;
    QTest::newRow("1") << "N11" << 1;
  }
  // Borrowing adds to the credits and to the borrowed total and redraws only the credits counter, with
  // four blanks after the number.
  void borrowing() {
    QFETCH(QString, item);
    QFETCH(int, amount);
    Board b;
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    b.Form->PaintCounter(QStringLiteral("88888888"), 10, CounterTop, true, 2);
    const QImage before = b.Surface().copy();
    b.MenuBar()->findChild<QAction*>(item)->trigger();
    QCOMPARE(b.State().Credits, 999 + amount);
    QCOMPARE(b.State().Borrowed, 1000 + amount);
    const QString text = QString::number(999 + amount) + QStringLiteral("    ");
    QCOMPARE(ReadGlyphs(b.Surface(), 10, int(text.size()), 2), text);
    // Nothing right of the credits counter changed.
    const int end = 10 + 15 * int(text.size());
    QCOMPARE(b.Surface().copy(end, 0, ClientWidth - end, ClientHeight),
             before.copy(end, 0, ClientWidth - end, ClientHeight));
  }

  // The check mark and the switch agree, before and after each toggle.
  void soundSwitch() {
    Board b;
    for (bool on : {false, true, false}) {
      b.Action("Sound1")->trigger();
      QCOMPARE(b.State().SoundOn, on);
      QCOMPARE(b.Action("Sound1")->isChecked(), on);
    }
  }

  // The report in an information box with one OK; its line breaks show as line breaks.
  void winningsReport() {
    Board b;
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    b.Action("Winnings1")->trigger();
    QCOMPARE(b.Boxes.Seen.size(), std::size_t(1));
    const ShownBox& box = b.Boxes.Seen.front();
    QCOMPARE(box.Title, QStringLiteral("Information"));
    QCOMPARE(box.Icon, QMessageBox::Information);
    QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
    // One Bet 1 click before Start counts the staked credit as lost.
    QCOMPARE(box.Text, QStringLiteral("You have lost 1 credit.\n\nCredits: 999    Borrowed: 1000\n\n"
                                      "Note:  Starting credits are considered borrowed."));
  }

  void modalWindows_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("View Payoffs") << "ViewPayoffs1"
                                  << "talvix::TForm2";
    QTest::newRow("About") << "About1"
                           << "talvix::TAboutBox";
    QTest::newRow("Free CD") << "FreeCD1"
                             << "talvix::TFreeCD";
    QTest::newRow("Secure Online Orders") << "SecureOnlineOrders1"
                                          << "talvix::TForm3";
  }
  void modalWindows() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    Board b;
    b.MenuBar()->findChild<QAction*>(item)->trigger();
    QCOMPARE(b.Boxes.Seen.size(), std::size_t(1));
    QCOMPARE(b.Boxes.Seen.front().ClassName, window);
  }

  // F1 and the manual use the game's help file, also after the catalogue was opened.
  void help() {
    Board b;
    const QString manual = b.Form->ProgramDir + QStringLiteral("TALVIX.HLP");
    b.Action("BrivantCatalog1")->trigger();
    QVERIFY(CurrentHelpViewer());
    QCOMPARE(CurrentHelpViewer()->PageFile(), HelpContentsPage(b.Form->ProgramDir + QStringLiteral("CATALOG.HLP")));
    QCOMPARE(HelpFile(), manual);
    b.Key(Qt::Key_F1);
    QCOMPARE(CurrentHelpViewer()->PageFile(), HelpTopicPage(manual, 41002));
    b.Action("KenoManual1")->trigger();
    QCOMPARE(CurrentHelpViewer()->PageFile(), HelpContentsPage(manual));
  }

  // Exit saves the game as it stands, with the window's position.
  void exitSaves() {
    Board b;
    b.Pick({80, 3, 41});
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    b.Action("Sound1")->trigger();
    const QPoint at = b.Form->pos();
    b.Action("Exit1")->trigger();
    QVERIFY(!b.Form->isVisible());
    QFile f(SettingsFile(b.Config));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (const QString& line :
         {QStringLiteral("Sound=0"), QStringLiteral("Left=%1").arg(at.x()), QStringLiteral("Top=%1").arg(at.y()),
          QStringLiteral("Credits=999"), QStringLiteral("Borrowed=1000"), QStringLiteral("Spot_#1=3"),
          QStringLiteral("Spot_#2=41"), QStringLiteral("Spot_#3=80"), QStringLiteral("Spot_#4=0")})
      QVERIFY2(text.contains(line), qPrintable(line));
  }
};

QTEST_MAIN(TestBoardMenu)
#include "test_board_menu.moc"
