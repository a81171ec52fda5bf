// SPDX-License-Identifier: GPL-3.0-or-later
// Playing from the keyboard alone: the arrow keys show and move a spot cursor, Space picks under it as a
// click would, Escape or a click hides it, and the ring it draws on the board.
#include "tests/game/board/boardtest.h"

using namespace common;
using namespace talvix;

namespace {
const QString NoBet = QStringLiteral("You must place a bet before starting!");
const QString TooMany = QStringLiteral("You cannot select more than 10 numbers!");
}  // namespace

class TestBoardKeyboard : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void cursorMoves_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("spot");
    const int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down, E = Qt::Key_Escape;
    QTest::newRow("the first arrow shows the cursor on spot 1") << QList<int>{D} << 0;
    QTest::newRow("then it moves") << QList<int>{R, R, R, D} << 12;
    QTest::newRow("stops at the left and top edges") << QList<int>{L, L, U, U} << 0;
    QTest::newRow("stops at the right edge") << QList<int>(12, R) << 9;
    QTest::newRow("stops at the bottom edge") << QList<int>(10, D) << 70;
    QTest::newRow("the far corner") << (QList<int>(12, R) + QList<int>(9, D)) << 79;
    QTest::newRow("a row ends at the edge, not on the next row") << QList<int>{R, L, D, L} << 10;
    QTest::newRow("shown again where it was last") << QList<int>{R, R, R, E, L} << 2;
  }
  void cursorMoves() {
    QFETCH(QList<int>, keys);
    QFETCH(int, spot);
    Board b;
    QCOMPARE(b.Form->SpotCursor(), -1);
    for (int k : keys) b.Key(Qt::Key(k));
    QCOMPARE(b.Form->SpotCursor(), spot);
    QVERIFY(RingIs(b.Surface(), spot, qRgb(255, 255, 255)));
    // Only the spot under the cursor has the ring.
    for (int other : {0, 9, 45, 70, 79})
      if (other != spot) QVERIFY(RingIs(b.Surface(), other, qRgb(0, 0, 0)));
    QCOMPARE(CountPicks(b.State()), 0);
    QVERIFY(b.Boxes.Seen.empty());
  }

  // Right then Space picks a spot as a click does (its sound and counters included); Space again clears it.
  void spacePicksUnderTheCursor() {
    Board b;
    b.Key(Qt::Key_Right);
    b.Key(Qt::Key_Right);
    b.Key(Qt::Key_Space);
    QCOMPARE(b.State().Spot(1), ssPicked);
    QCOMPARE(CountPicks(b.State()), 1);
    QVERIFY(Shows(b.Surface(), SpotCell(1).topLeft(), Picture(QStringLiteral("Image2")), QRect(0, 0, 48, 6)));
    QCOMPARE(ReadRightCounter(b.Surface(), SpotsAnchor(), 3, 4), QStringLiteral("  1"));
    QVERIFY(RingIs(b.Surface(), 1, qRgb(255, 255, 255)));
    QVERIFY(b.Boxes.Seen.empty());
    b.Key(Qt::Key_Space);
    QCOMPARE(CountPicks(b.State()), 0);
  }

  // The pick limit holds under the cursor as under the mouse.
  void eleventhPickRefused() {
    Board b(
        "[CurrentGame]\nSpot_#1=1\nSpot_#2=2\nSpot_#3=3\nSpot_#4=4\nSpot_#5=5\nSpot_#6=6\nSpot_#7=7\nSpot_#8=8\n"
        "Spot_#9=9\nSpot_#10=10\n");
    QCOMPARE(CountPicks(b.State()), 10);
    b.Key(Qt::Key_Down);
    b.Key(Qt::Key_Down);
    b.Key(Qt::Key_Space);
    QCOMPARE(b.Boxes.Texts(), QStringList{TooMany});
    QCOMPARE(b.State().Spot(10), ssOpen);
    // Enter still starts the round while the cursor shows.
    b.Key(Qt::Key_Return);
    QCOMPARE(b.Boxes.Texts(), (QStringList{TooMany, NoBet}));
  }

  void hiding_data() {
    QTest::addColumn<bool>("byClick");
    QTest::newRow("Escape") << false;
    QTest::newRow("a click on the board") << true;
  }
  // Escape or a click hides the cursor and its ring; Space then starts the round again.
  void hiding() {
    QFETCH(bool, byClick);
    Board b;
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Space}) b.Key(k);
    QCOMPARE(b.State().Spot(11), ssPicked);
    if (byClick)
      b.Pick({45});
    else
      b.Key(Qt::Key_Escape);
    QCOMPARE(b.Form->SpotCursor(), -1);
    QVERIFY(RingIs(b.Surface(), 11, qRgb(0, 0, 0)));
    QCOMPARE(CountPicks(b.State()), byClick ? 2 : 1);
    b.Key(Qt::Key_Space);
    QCOMPARE(b.Boxes.Texts(), QStringList{NoBet});
    QCOMPARE(CountPicks(b.State()), byClick ? 2 : 1);
  }

  // The ring is part of the board: a full repaint draws it again, and it never covers a tile.
  void ringSurvivesRepaint() {
    Board b;
    b.Key(Qt::Key_Right);
    b.Form->FormPaint();
    QVERIFY(RingIs(b.Surface(), 0, qRgb(255, 255, 255)));
    QVERIFY(Shows(b.Surface(), SpotCell(0).topLeft(), Picture(QStringLiteral("Image1")), QRect(0, 0, 48, 6)));
    QVERIFY(Shows(b.Surface(), SpotCell(1).topLeft(), Picture(QStringLiteral("Image1")), QRect(0, 0, 48, 6)));
  }

  // What the counters show glyph by glyph is what a screen reader is given, also where a shorter text
  // leaves digits of a longer one standing.
  void counterShown_data() {
    QTest::addColumn<int>("counter");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("shown");
    QTest::newRow("credits lose a digit") << int(ckCredits) << QStringList{"1000", "999  "} << "999";
    QTest::newRow("a win then the bet's opening") << int(ckWinnings) << QStringList{"      12", "0"} << "10";
    QTest::newRow("spots") << int(ckSpots) << QStringList{"  10", "  9"} << "9";
    QTest::newRow("hits 10 then 0") << int(ckHits) << QStringList{"10", "0"} << "10";
  }
  void counterShown() {
    QFETCH(int, counter);
    QFETCH(QStringList, texts);
    QFETCH(QString, shown);
    Board b;
    for (const QString& t : texts) b.Form->PaintCounter(CounterKind(counter), t);
    QCOMPARE(b.Form->CounterShown(CounterKind(counter)), shown);
    b.Form->FormPaint();
    QCOMPARE(b.Form->CounterShown(ckWinnings), QStringLiteral("0"));
    QCOMPARE(b.Form->CounterShown(ckCredits), QStringLiteral("1000"));
  }
};

QTEST_MAIN(TestBoardKeyboard)
#include "test_board_keyboard.moc"
