// SPDX-License-Identifier: GPL-3.0-or-later
// Playing through the main window with real mouse and key events: picking, clearing, betting, the keys,
// the lit looks of the picture buttons and a full repaint during a round.
#include <QKeyEvent>
#include <QWindow>

#include "game/windows/dialogframe.h"
#include "tests/game/board/boardtest.h"
#include "tests/support/patience.h"

using namespace common;
using namespace talvix;

namespace {
// A key press as the keyboard's auto-repeat sends it while the key is held down.
void RepeatKey(QWidget* w, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, true);
  QApplication::sendEvent(w, &press);
}

bool ShowsTile(const QImage& surface, int index, const char* tile) {
  return Shows(surface, SpotCell(index).topLeft(), Picture(QLatin1String(tile)), QRect(0, 0, 48, 6));
}

int CountState(const GameState& s, SpotState state) {
  return static_cast<int>(std::count(s.Spots.begin(), s.Spots.end(), state));
}

const QString TooMany = QStringLiteral("You cannot select more than 10 numbers!");
const QString NoBet = QStringLiteral("You must place a bet before starting!");
}  // namespace

class TestBoardPlay : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void spotClicks_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("picked");  // spot index, or -1 for none
    QTest::newRow("far corner of spot 1") << QPoint(58, 82) << Qt::LeftButton << 0;
    QTest::newRow("near corner of spot 1") << QPoint(10, 50) << Qt::LeftButton << 0;
    QTest::newRow("gap right of spot 1") << QPoint(59, 50) << Qt::LeftButton << -1;
    QTest::newRow("gap below spot 1") << QPoint(10, 83) << Qt::LeftButton << -1;
    QTest::newRow("far corner of spot 80") << QPoint(544, 348) << Qt::LeftButton << 79;
    QTest::newRow("the ball strip") << QPoint(570, 330) << Qt::LeftButton << -1;
    QTest::newRow("right button") << QPoint(30, 60) << Qt::RightButton << 0;
    QTest::newRow("middle button") << QPoint(250, 250) << Qt::MiddleButton << 54;
  }
  void spotClicks() {
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, picked);
    Board b;
    b.Form->PaintCounter(ckHits, QStringLiteral("8"));
    b.Click(at, button);
    QCOMPARE(CountPicks(b.State()), picked >= 0 ? 1 : 0);
    if (picked >= 0) {
      QCOMPARE(b.State().Spots[static_cast<std::size_t>(picked)], ssPicked);
      QVERIFY(ShowsTile(b.Surface(), picked, "Image2"));
    }
    // Both counters are redrawn, whether a spot was hit or not.
    QCOMPARE(ReadRightCounter(b.Surface(), SpotsAnchor(), 3, 4),
             picked >= 0 ? QStringLiteral("  1") : QStringLiteral("  0"));
    QCOMPARE(ReadRightCounter(b.Surface(), HitsAnchor(), 1, 4), QStringLiteral("0"));
    // A second click on the same spot clears it again.
    b.Click(at, button);
    QCOMPARE(CountPicks(b.State()), 0);
  }

  // With a title bar of its own, the main window is resized by the band along its edges, which lies beside
  // the board, the strip and the picture buttons: a press there asks for the resize, and a press on the board
  // or a button next to it, sent to the window as the desktop sends it, still picks or bets.
  void pressesNearTheFrameEdges_data() {
    QTest::addColumn<QPoint>("at");  // in client coordinates
    QTest::addColumn<int>("edges");
    QTest::addColumn<int>("picked");  // spot index, or -1 for none
    QTest::addColumn<int>("bet");
    QTest::newRow("near corner of spot 1") << QPoint(10, 50) << 0 << 0 << 0;
    QTest::newRow("far corner of spot 10") << QPoint(544, 82) << 0 << 9 << 0;
    QTest::newRow("far corner of spot 80") << QPoint(544, 348) << 0 << 79 << 0;
    QTest::newRow("corner of Bet 1") << QPoint(153, 358) << 0 << -1 << 1;
    QTest::newRow("beside the band, left of the board") << QPoint(ResizeBand, 60) << 0 << -1 << 0;
    QTest::newRow("band left of the board") << QPoint(ResizeBand - 1, 60) << int(Qt::LeftEdge) << -1 << 0;
    QTest::newRow("band right of the strip") << QPoint(ClientWidth - 1, 200) << int(Qt::RightEdge) << -1 << 0;
    QTest::newRow("band below the buttons") << QPoint(300, ClientHeight - ResizeBand) << int(Qt::BottomEdge) << -1 << 0;
  }
  void pressesNearTheFrameEdges() {
    QFETCH(QPoint, at);
    QFETCH(int, edges);
    QFETCH(int, picked);
    QFETCH(int, bet);
    Board b;
    QList<Qt::Edges> asked;
    b.Form = std::make_unique<TForm1>(&b.Pump, &b.Pump);
    OwnTitleBar(b.Form.get(), [&asked](QWindow*, Qt::Edges e) { asked << e; });
    b.Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.Form.get(), PatienceMs));
    QCOMPARE(b.Client()->size(), QSize(ClientWidth, ClientHeight));
    QTest::mouseClick(b.Form->windowHandle(), Qt::LeftButton, {}, b.Client()->mapTo(b.Form.get(), at));
    QCOMPARE(asked, edges ? QList<Qt::Edges>{Qt::Edges(edges)} : QList<Qt::Edges>());
    QCOMPARE(CountPicks(b.State()), picked >= 0 ? 1 : 0);
    if (picked >= 0) QVERIFY(ShowsTile(b.Surface(), picked, "Image2"));
    QCOMPARE(b.State().Bet, bet);
  }

  // The eleventh pick is refused with the notice, centred on the screen, and the board stays as it was.
  void eleventhPick() {
    Board b;
    b.Pick({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    QVERIFY(b.Boxes.Seen.empty());
    b.Pick({11});
    QCOMPARE(b.Boxes.Seen.size(), std::size_t(1));
    const ShownBox& box = b.Boxes.Seen.front();
    QCOMPARE(box.Text, TooMany);
    QCOMPARE(box.Title, QStringLiteral("Information"));
    QCOMPARE(box.Icon, QMessageBox::Information);
    QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.CentredOnScreen);
    QCOMPARE(CountPicks(b.State()), 10);
    QVERIFY(ShowsTile(b.Surface(), 10, "Image1"));
    // Clearing one pick lets another be made.
    b.Pick({10, 11});
    QCOMPARE(b.State().Spots[10], ssPicked);
    QCOMPARE(b.Boxes.Seen.size(), std::size_t(1));
  }

  // After a round the first click on a red spot stops the flashing, opens every red spot and then picks.
  void firstClickAfterRound() {
    Board b;
    b.Pick({1, 2, 3});
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    QTest::mouseClick(b.Button("StartBtn"), Qt::LeftButton);
    QVERIFY(b.Form->Rules.Timer1->Running());
    b.Pump.Idle(1000);
    int red = -1;
    for (int i = 0; i < SpotCount; ++i)
      if (b.State().Spots[static_cast<std::size_t>(i)] == ssDrawn) red = i;
    QVERIFY(red >= 0);
    QVERIFY(ShowsTile(b.Surface(), red, "Image7"));
    b.Click(SpotCell(red).center());
    QVERIFY(!b.Form->Rules.Timer1->Running());
    QCOMPARE(CountState(b.State(), ssDrawn), 0);
    QCOMPARE(b.State().Spots[static_cast<std::size_t>(red)], ssPicked);
    for (int i = 0; i < SpotCount; ++i)
      QVERIFY(
          ShowsTile(b.Surface(), i, b.State().Spots[static_cast<std::size_t>(i)] == ssPicked ? "Image2" : "Image1"));
    QCOMPARE(ReadRightCounter(b.Surface(), HitsAnchor(), 1, 4), QStringLiteral("0"));
    QCOMPARE(ReadRightCounter(b.Surface(), SpotsAnchor(), 3, 4), QStringLiteral("  4"));
  }

  void clearAll() {
    Board b;
    b.Pick({4, 40, 77});
    QTest::mouseClick(b.Button("ClearBtn"), Qt::LeftButton);
    QCOMPARE(CountPicks(b.State()), 0);
    for (int i : {3, 39, 76}) QVERIFY(ShowsTile(b.Surface(), i, "Image1"));
    QCOMPARE(ReadRightCounter(b.Surface(), SpotsAnchor(), 3, 4), QStringLiteral("  0"));
  }

  // Nine clicks on Bet 1 stake nine credits; the tenth stakes the tenth and plays the round.
  void bet1ToTen() {
    Board b;
    b.Pick({12});
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    // 1000 becomes 999 with two blanks over the old fourth digit.
    QCOMPARE(ReadGlyphs(b.Surface(), 10, 5, 2), QStringLiteral("999  "));
    QCOMPARE(ReadRightCounter(b.Surface(), BetAnchor(), 2, 2), QStringLiteral(" 1"));
    for (int i = 2; i <= 9; ++i) QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    QCOMPARE(b.State().Bet, 9);
    QCOMPARE(b.State().Credits, 991);
    QCOMPARE(b.State().LastBet, 0);
    bool ranWithTen = false;
    b.Pump.After(1000, [&] { ranWithTen = b.State().RoundRunning && b.State().Bet == 10; });
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    QVERIFY(ranWithTen);
    QCOMPARE(b.State().LastBet, 10);
    QCOMPARE(b.State().Bet, 0);
    for (int slot = 0; slot < BallCount; ++slot)
      QVERIFY(ShowsBall(b.Surface(), slot, b.State().Balls[static_cast<std::size_t>(slot)].Number) ||
              b.State().Balls[static_cast<std::size_t>(slot)].Number == BonusBall);
  }

  // Bet Max with 4 credits moves them over four steps 0.1 s apart and starts a round with a bet of 4.
  void betMaxWithFourCredits() {
    Board b("[CurrentGame]\nCredits=4\n");
    b.Pick({33});
    QList<QPair<int, int>> seen;  // (bet, credits) at 50, 150, 250, 350 ms
    bool running = false;
    for (int t : {50, 150, 250, 350}) b.Pump.After(t, [&] { seen.append({b.State().Bet, b.State().Credits}); });
    b.Pump.After(450, [&] { running = b.State().RoundRunning && b.State().Bet == 4; });
    QTest::mouseClick(b.Button("BetMax"), Qt::LeftButton);
    const QList<QPair<int, int>> want{{1, 3}, {2, 2}, {3, 1}, {4, 0}};
    QCOMPARE(seen, want);
    QVERIFY(running);
    QCOMPARE(b.State().LastBet, 4);
  }

  void keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("bet");
    QTest::addColumn<int>("picks");
    QTest::addColumn<QStringList>("notices");
    const QStringList none;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << 0 << 2 << QStringList{NoBet};
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 0 << 2 << QStringList{NoBet};
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << 0 << 2 << QStringList{NoBet};
    QTest::newRow("B") << int(Qt::Key_B) << 0 << 1 << 2 << none;
    QTest::newRow("Shift+B") << int(Qt::Key_B) << int(Qt::ShiftModifier) << 1 << 2 << none;
    QTest::newRow("Ctrl+B") << int(Qt::Key_B) << int(Qt::ControlModifier) << 1 << 2 << none;
    QTest::newRow("C") << int(Qt::Key_C) << 0 << 0 << 0 << none;
    QTest::newRow("A does nothing") << int(Qt::Key_A) << 0 << 0 << 2 << none;
    QTest::newRow("Escape does nothing") << int(Qt::Key_Escape) << 0 << 0 << 2 << none;
    QTest::newRow("Q does nothing") << int(Qt::Key_Q) << 0 << 0 << 2 << none;
    QTest::newRow("P does nothing") << int(Qt::Key_P) << 0 << 0 << 2 << none;
  }
  void keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, bet);
    QFETCH(int, picks);
    QFETCH(QStringList, notices);
    Board b;
    b.Pick({8, 18});
    b.Key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(b.State().Bet, bet);
    QCOMPARE(CountPicks(b.State()), picks);
    QCOMPARE(b.Boxes.Texts(), notices);
  }

  void keyM() {
    Board b("[CurrentGame]\nCredits=3\n");
    b.Pick({8});
    b.Key(Qt::Key_M);
    QCOMPARE(b.State().LastBet, 3);
    QVERIFY(!b.State().RoundRunning);
  }

  // Holding B down bets once per repeat; at 10 the round starts and the repeats during it are ignored.
  void heldBDuringRound() {
    Board b;
    b.Pick({50});
    int betDuringRound = -1, creditsDuringRound = -1;
    for (int t = 500; t <= 4500; t += 500)
      b.Pump.After(t, [&] { RepeatKey(b.Client(), Qt::Key_B, QStringLiteral("b")); });
    b.Pump.After(5000, [&] {
      betDuringRound = b.State().Bet;
      creditsDuringRound = b.State().Credits;
    });
    b.Key(Qt::Key_B);
    for (int i = 0; i < 9; ++i) RepeatKey(b.Client(), Qt::Key_B, QStringLiteral("b"));
    QCOMPARE(betDuringRound, 10);
    QCOMPARE(creditsDuringRound, 990);
    QCOMPARE(b.State().LastBet, 10);
    QCOMPARE(b.State().Bet, 0);
  }

  void litLooks_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("lit");
    QTest::newRow("Clear All") << "ClearBtn"
                               << "Image3"
                               << "Image4";
    QTest::newRow("Bet 1") << "Bet1"
                           << "Image12"
                           << "Image13";
    QTest::newRow("Bet Max") << "BetMax"
                             << "Image14"
                             << "Image15";
    QTest::newRow("Start") << "StartBtn"
                           << "Image5"
                           << "Image6";
  }
  // The pointer on a button lights it with exactly its lit picture; on the window's own area it goes dark.
  void litLooks() {
    QFETCH(QString, button);
    QFETCH(QString, normal);
    QFETCH(QString, lit);
    Board b;
    auto* pb = b.Client()->findChild<PictureButton*>(button);
    QVERIFY(pb);
    QVERIFY(!Picture(lit).isNull());
    QCOMPARE(pb->Picture(), Picture(normal));
    QTest::mouseMove(pb, QPoint(5, 5));
    QTRY_COMPARE_WITH_TIMEOUT(pb->Picture(), Picture(lit), PatienceMs);
    QCOMPARE(pb->size(), Picture(lit).size());
    QTest::mouseMove(b.Client(), QPoint(300, 20));
    QTRY_COMPARE_WITH_TIMEOUT(pb->Picture(), Picture(normal), PatienceMs);
  }

  // During a round moving over a button does not light it, and one lit before stays lit until after it.
  void litLooksHoldDuringRound() {
    Board b;
    b.Pick({3});
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    QTest::mouseMove(b.Button("StartBtn"), QPoint(5, 5));
    // A button is lit exactly while it shows its lit picture.
    const auto lit = [&b](const char* button, const char* picture) {
      return b.Button(button)->Picture() == Picture(QLatin1String(picture));
    };
    QTRY_VERIFY_WITH_TIMEOUT(lit("StartBtn", "Image6"), PatienceMs);
    bool betMaxLit = true, startLit = false;
    b.Pump.After(1000, [&] {
      QTest::mouseMove(b.Button("BetMax"), QPoint(5, 5));
      QTest::mouseMove(b.Client(), QPoint(300, 20));
      QApplication::processEvents();
      betMaxLit = lit("BetMax", "Image15");
      startLit = lit("StartBtn", "Image6");
    });
    b.Key(Qt::Key_Space);
    QVERIFY(!betMaxLit);
    QVERIFY(startLit);
    QCOMPARE(b.Button("StartBtn")->Picture(), Picture(QStringLiteral("Image6")));
  }

  // Restoring the window from minimised while balls fall repaints it from the game's state: spots in their
  // stored looks, slots of balls still to land empty, the last stake as the bet; the round goes on.
  void fullRepaintDuringFall() {
    Board b;
    b.Pick({2, 30});
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    QString betBefore, betAfter;
    int landed = -1;
    bool slotsRight = false, spotsRight = false;
    b.Pump.After(2500, [&] {
      betBefore = ReadRightCounter(b.Surface(), BetAnchor(), 1, 2);
      b.Form->showMinimized();
      b.Form->showNormal();
      betAfter = ReadRightCounter(b.Surface(), BetAnchor(), 1, 2);
      const GameState& s = b.State();
      landed = 0;
      slotsRight = true;
      for (int slot = 0; slot < BallCount; ++slot) {
        const DrawnBall& ball = s.Balls[static_cast<std::size_t>(slot)];
        landed += ball.Shown;
        slotsRight &= ShowsBall(b.Surface(), slot, ball.Shown ? ball.Number : EmptySlot);
      }
      spotsRight = true;
      for (int i = 0; i < SpotCount; ++i) {
        const SpotState st = s.Spots[static_cast<std::size_t>(i)];
        spotsRight &= ShowsTile(b.Surface(), i, st == ssOpen ? "Image1" : st == ssPicked ? "Image2" : "Image7");
      }
    });
    b.Key(Qt::Key_Return);
    QCOMPARE(betBefore, QStringLiteral("1"));
    QCOMPARE(betAfter, QStringLiteral("0"));
    QVERIFY(landed > 0 && landed < BallCount);
    QVERIFY(slotsRight);
    QVERIFY(spotsRight);
    QCOMPARE(b.State().LastBet, 1);
    for (const DrawnBall& ball : b.State().Balls) QVERIFY(ball.Shown);
  }

  void ballShownAfterRepaintInItsPause_data() {
    QTest::addColumn<int>("slot");
    QTest::newRow("first ball, the shortest pause") << 0;
    QTest::newRow("a middle ball") << 9;
    QTest::newRow("the last ball") << 19;
  }
  // A full repaint while a ball sits in its landing pause shows that slot empty; once the pause is over,
  // the slot shows the ball for the rest of the round and after it.
  void ballShownAfterRepaintInItsPause() {
    QFETCH(int, slot);
    Board b;
    b.Pick({2, 30});
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    const GameState& s = b.State();
    bool repainted = false, emptyInPause = false;
    bool shownAfterPause = false;
    std::function<void()> watch = [&] {
      const DrawnBall& ball = s.Balls[static_cast<std::size_t>(slot)];
      if (!repainted && s.RoundRunning && !ball.Shown && ShowsBall(b.Surface(), slot, ball.Number)) {
        // Landed, not yet shown: the pause.
        b.Form->showMinimized();
        b.Form->showNormal();
        repainted = true;
        emptyInPause = ShowsBall(b.Surface(), slot, EmptySlot);
      } else if (repainted && ball.Shown && !shownAfterPause) {
        shownAfterPause = ShowsBall(b.Surface(), slot, ball.Number);
      }
      if (s.RoundRunning) b.Pump.After(1, watch);
    };
    b.Pump.After(1, watch);
    b.Key(Qt::Key_Return);
    QVERIFY2(repainted, "the pause after the ball was never seen");
    QVERIFY(emptyInPause);
    QVERIFY(shownAfterPause);
    for (int i = 0; i < BallCount; ++i)
      QVERIFY2(ShowsBall(b.Surface(), i, s.Balls[static_cast<std::size_t>(i)].Number), qPrintable(QString::number(i)));
  }
};

QTEST_MAIN(TestBoardPlay)
#include "test_board_play.moc"
