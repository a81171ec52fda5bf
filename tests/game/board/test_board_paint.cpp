// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's surface: spot looks, counters and their places, ball sprites, the full repaint.
#include <QPainter>

#include "game/board/boardsurface.h"
#include "tests/game/board/boardtest.h"
#include "tests/support/patience.h"

using namespace common;
using namespace talvix;

// The enum travels through a column of the spotLooks table, so Qt's metatype system has to know
// it.
Q_DECLARE_METATYPE(SpotState)

namespace {
// What a spot look is expected to show. Filled tells whether the number's box is painted over with
// Face or lets the tile show through.
struct LookColours {
  const char* Tile;
  QRgb Face;
  QRgb Number;
  bool Filled;
};
// The default branch serves ssBonusHit, the one remaining look in the spotLooks table.
LookColours ColoursOf(SpotState look) {
  switch (look) {
    case ssOpen:
      return {"Image1", qRgb(0, 0, 255), qRgb(255, 255, 255), false};
    case ssPicked:
      return {"Image2", qRgb(255, 255, 0), qRgb(0, 0, 0), true};
    case ssDrawn:
      return {"Image7", qRgb(255, 0, 0), qRgb(255, 255, 0), true};
    default:
      return {"Image19", qRgb(0, 128, 0), qRgb(255, 255, 0), true};
  }
}

// The opaque box behind a number: its measured size, centred on (cx, cy) with halves truncated.
QRect NumberBox(const QString& text, const QFont& font, int cx, int cy) {
  const QFontMetrics fm(font);
  // Halving truncates: a width of 19 centred on 24 covers 15 to 33, while a width of 18 covers 15
  // to 32 and so lies one pixel further to the left.
  const int w = fm.horizontalAdvance(text), h = fm.height();
  return QRect(cx - w / 2, cy - h / 2, w, h);
}
}  // namespace

class TestBoardPaint : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this once before the first test, so the fonts are there before a number is
  // painted or measured.
  void initTestCase() { InstallFonts(); }

  void spotLooks_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<SpotState>("look");
    // These indices give the numbers 1, 10 and 80: one and two digits, at both ends of the top row
    // and at the last spot.
    for (int index : {0, 9, 79})
      for (SpotState look : {ssOpen, ssPicked, ssDrawn, ssBonusHit})
        QTest::addRow("spot %d look %d", index, int(look)) << index << look;
  }
  // The cell shows the tile outside the number's box; inside it, the face (or the tile, for the open
  // look) around ink that holds the number's colour and is centred on the tile's point (24, 16).
  void spotLooks() {
    QFETCH(int, index);
    QFETCH(SpotState, look);
    Board b;
    b.Form->PaintSpot(index, look);
    const LookColours want = ColoursOf(look);
    const QImage& tile = Picture(QLatin1String(want.Tile));
    QVERIFY(!tile.isNull());
    // Ties the table to the picture itself: a filled box in another shade than its tile would
    // stand out on the spot.
    QCOMPARE(tile.pixel(3, 3), want.Face);
    const QRect cell = SpotCell(index);
    const QImage& s = b.Surface();
    // The box is in tile coordinates, like x and y in the loop below; only reading the surface
    // adds the cell's corner.
    const QRect box = NumberBox(QString::number(index + 1), SansSerif(16, true), 24, 16);
    QRect ink;
    int numberPixels = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) {
        const QRgb got = s.pixel(cell.left() + x, cell.top() + y);
        const QRgb ground = want.Filled && box.contains(x, y) ? want.Face : tile.pixel(x, y);
        if (!box.contains(x, y)) {
          if (got != ground) QFAIL(qPrintable(QStringLiteral("tile differs at %1,%2").arg(x).arg(y)));
          continue;
        }
        // Any departure from the ground counts as ink, blended glyph edges included, but only
        // pixels of the exact number colour are counted.
        if (got == ground) continue;
        // The rectangle starts out null, and uniting it with the first pixel gives just that
        // pixel; later ones stretch it to the bounds of the ink.
        ink |= QRect(x, y, 1, 1);
        numberPixels += got == want.Number;
      }
    QVERIFY2(numberPixels >= 10, qPrintable(QString::number(numberPixels)));
    // The ink need not fill the measured box evenly. Digits leave the room below the baseline
    // empty, so the vertical check allows more.
    QVERIFY(qAbs(ink.center().x() - 24) <= 2);
    QVERIFY(qAbs(ink.center().y() - 16) <= 3);
    // Nothing outside the cell was touched.
    QCOMPARE(s.pixel(cell.left() - 1, cell.top() + 5), qRgb(0, 0, 0));
    // QRect's right() and bottom() are the last column and row inside, so one more is the first
    // pixel of the gap.
    QCOMPARE(s.pixel(cell.right() + 1, cell.top() + 5), qRgb(0, 0, 0));
    QCOMPARE(s.pixel(cell.left() + 5, cell.bottom() + 1), qRgb(0, 0, 0));
  }

  void spotNumbersAreTheFontsText_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<SpotState>("look");
    for (const qreal ratio : {1.0, 1.25, 2.0})
      for (SpotState look : {ssOpen, ssPicked}) QTest::addRow("ratio %g look %d", ratio, int(look)) << ratio << look;
  }
  // Each of the 80 numbers, laid out once, stands pixel for pixel where the font draws it as a text, on
  // the face of its measured size centred on the tile's point (24, 16).
  void spotNumbersAreTheFontsText() {
    QFETCH(qreal, ratio);
    QFETCH(SpotState, look);
    BoardSurface surface(QSize(ClientWidth, ClientHeight), ratio);
    const LookColours colours = ColoursOf(look);
    const QFont font = SansSerif(16, true);
    const QFontMetrics fm(font);
    for (int index = 0; index < SpotCount; ++index) {
      surface.PaintSpot(index, look);
      const QString text = QString::number(index + 1);
      QImage want = surface.Canvas(QSize(48, 32));
      QPainter p(&want);
      DrawPicture(p, QRect(0, 0, 48, 32), Picture(QLatin1String(colours.Tile), ratio));
      const QRect box = NumberBox(text, font, 24, 16);
      if (colours.Filled) p.fillRect(box, QColor::fromRgb(colours.Face));
      p.setFont(font);
      p.setPen(QColor::fromRgb(colours.Number));
      p.drawText(box.left(), box.top() + fm.ascent(), text);
      p.end();
      const QRect cell = SpotCell(index);
      const QImage got =
          surface.Image().copy(QRect(cell.topLeft() * ratio, want.size())).convertToFormat(want.format());
      QVERIFY2(got == want, qPrintable(text));
    }
  }

  void counters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("row");
    // Left edge of the first glyph. Glyphs are 15 pixels apart and a right-aligned x is where the
    // last one starts, so three glyphs at 200 begin at 200 - 2 * 15 = 170.
    QTest::addColumn<int>("readFrom");
    QTest::addColumn<QString>("shows");
    QTest::newRow("credits 1000 then 999 and two blanks") << "999  " << 10 << true << 2 << 10 << "999  ";
    QTest::newRow("spots: 3 with two blanks before it") << "  3" << 200 << false << 4 << 170 << "  3";
    QTest::newRow("winnings: six blanks and 0") << "      0" << 526 << false << 2 << 436 << "      0";
    QTest::newRow("right-aligned digits end at the anchor") << "12" << 300 << false << 6 << 285 << "12";
  }
  // Each counter overwrites what stood there: a wide number first, then the text.
  void counters() {
    QFETCH(QString, text);
    QFETCH(int, x);
    QFETCH(bool, left);
    QFETCH(int, row);
    QFETCH(int, readFrom);
    QFETCH(QString, shows);
    Board b;
    // Eight glyphs are one more than the longest text in the table, so an 8 always remains for the
    // last check. Blanks in the text must wipe out the 8s beneath them.
    b.Form->PaintCounter(QStringLiteral("88888888"), readFrom, CounterTop, true, row);
    b.Form->PaintCounter(text, x, CounterTop, left, row);
    QCOMPARE(ReadGlyphs(b.Surface(), readFrom, int(shows.size()), row), shows);
    // The glyph after the text was left alone.
    QCOMPARE(ReadGlyphs(b.Surface(), readFrom + 15 * int(shows.size()), 1, row), QStringLiteral("8"));
  }

  // A shorter text painted over a longer one leaves the longer one's other glyphs standing, as the
  // screen reader is told: a counter is overwritten, never cleared.
  void shorterOverLonger_data() {
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("longer");
    QTest::addColumn<QString>("shorter");
    QTest::addColumn<QString>("shows");
    QTest::newRow("credits, left-aligned") << int(ckCredits) << "12345"
                                           << "99"
                                           << "99345";
    QTest::newRow("winnings") << int(ckWinnings) << "1234"
                              << "7"
                              << "1237";
    QTest::newRow("spots") << int(ckSpots) << "10"
                           << "9"
                           << "19";
    QTest::newRow("bet") << int(ckBet) << "10"
                         << "5"
                         << "15";
    QTest::newRow("hits") << int(ckHits) << "10"
                          << "0"
                          << "10";
  }
  void shorterOverLonger() {
    QFETCH(int, counter);
    QFETCH(QString, longer);
    QFETCH(QString, shorter);
    QFETCH(QString, shows);
    Board b;
    const auto kind = CounterKind(counter);
    b.Form->PaintCounter(kind, longer);
    b.Form->PaintCounter(kind, shorter);
    const int n = int(shows.size());
    const QImage& s = b.Surface();
    const QString read = kind == ckCredits    ? ReadGlyphs(s, 10, n, 2)
                         : kind == ckWinnings ? ReadRightCounter(s, ClientWidth - 106, n, 2)
                         : kind == ckSpots    ? ReadRightCounter(s, SpotsAnchor(), n, 4)
                         : kind == ckBet      ? ReadRightCounter(s, BetAnchor(), n, 2)
                                              : ReadRightCounter(s, HitsAnchor(), n, 4);
    QCOMPARE(read, shows);
    QCOMPARE(b.Form->CounterShown(kind), shows);
  }

  // The dot advances by 4 pixels instead of 15. Right-aligned at 300, the 5 starts at 300, the dot
  // at 296 and the 1 at 281.
  void dotGlyph_data() {
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("one");
    QTest::addColumn<int>("dot");
    QTest::addColumn<int>("five");
    QTest::newRow("left-aligned at 100") << true << 100 << 115 << 119;
    QTest::newRow("right-aligned at 300") << false << 281 << 296 << 300;
  }
  void dotGlyph() {
    QFETCH(bool, left);
    QFETCH(int, one);
    QFETCH(int, dot);
    QFETCH(int, five);
    Board b;
    b.Form->PaintCounter(QStringLiteral("1.5"), left ? 100 : 300, CounterTop, left, 3);
    const QImage& digits = Picture(QStringLiteral("Digits"));
    QVERIFY(Shows(b.Surface(), QPoint(one, CounterTop), digits, GlyphSource(QLatin1Char('1'), 3)));
    QVERIFY(Shows(b.Surface(), QPoint(dot, CounterTop), digits, GlyphSource(QLatin1Char('.'), 3)));
    QVERIFY(Shows(b.Surface(), QPoint(five, CounterTop), digits, GlyphSource(QLatin1Char('5'), 3)));
  }

  // The winnings label ends 90 pixels and the counter's last glyph starts 106 pixels left of the client's
  // right edge, at 632 and after widening the window.
  void winningsFollowsWidth_data() {
    QTest::addColumn<int>("widen");
    QTest::newRow("creation width") << 0;
    QTest::newRow("widened by 100") << 100;
  }
  void winningsFollowsWidth() {
    QFETCH(int, widen);
    Board b;
    if (widen) {
      b.Form->resize(b.Form->width() + widen, b.Form->height());
      // The new size may arrive only with later events, so the test waits for the client before it
      // measures the surface.
      QTRY_COMPARE_WITH_TIMEOUT(b.Client()->width(), ClientWidth + widen, PatienceMs);
    }
    const int w = b.Surface().width();
    QCOMPARE(w, ClientWidth + widen);
    b.Form->PaintCounter(ckWinnings, QStringLiteral("      7"));
    QCOMPARE(ReadRightCounter(b.Surface(), w - 106, 7, 2), QStringLiteral("      7"));
    // Starting values that any white pixel replaces; if none is found, labelRight stays -1 and the
    // check on the label's right end fails.
    int labelLeft = w, labelRight = -1;
    for (int y = 2; y < 16; ++y)
      for (int x = w - 180; x < w; ++x)
        if (Near(b.Surface().pixel(x, y), qRgb(255, 255, 255))) {
          labelLeft = std::min(labelLeft, x);
          labelRight = std::max(labelRight, x);
        }
    QVERIFY(labelRight < w - 90);
    // At width 632 the last white column must lie from 539 to 541; the slack is for blank space at
    // the right of the final glyph.
    QVERIFY(labelRight >= w - 90 - 3);
    QVERIFY(labelLeft >= w - 90 - LabelWidth(QStringLiteral("Winnings:")));
  }

  // The full repaint shows "0" as the winnings and the last stake as the bet, whatever was drawn before.
  void fullRepaintQuirks() {
    Board b;
    b.State().LastBet = 5;
    b.State().Bet = 2;
    b.State().Credits = 640;
    b.Form->PaintCounter(ckWinnings, QStringLiteral("      12"));
    b.Form->FormPaint();
    const QImage& s = b.Surface();
    QCOMPARE(ReadGlyphs(s, 10, 4, 2), QStringLiteral("640 "));
    QCOMPARE(ReadRightCounter(s, ClientWidth - 106, 2, 2), QStringLiteral(" 0"));
    QCOMPARE(ReadRightCounter(s, BetAnchor(), 2, 2), QStringLiteral(" 5"));
    QCOMPARE(ReadRightCounter(s, SpotsAnchor(), 3, 4), QStringLiteral("  0"));
    QCOMPARE(ReadRightCounter(s, HitsAnchor(), 1, 4), QStringLiteral("0"));
    // The labels are white on black at their places.
    for (int x : {10, 130, 260, 380}) {
      bool white = false;
      for (int y = 2; y < 16; ++y)
        for (int dx = 0; dx < 8; ++dx) white |= Near(s.pixel(x + dx, y), qRgb(255, 255, 255));
      QVERIFY2(white, qPrintable(QString::number(x)));
    }
  }

  void ballSprites_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QRgb>("ink");
    QTest::addColumn<QRgb>("paper");
    QTest::newRow("value 0: red ball, number 1") << 0 << "Image8" << qRgb(255, 255, 0) << qRgb(255, 0, 0);
    QTest::newRow("value 79: yellow ball, number 80") << 79 << "Image9" << qRgb(0, 0, 0) << qRgb(255, 255, 0);
    QTest::newRow("value 80: the bonus ball, no number") << 80 << "Image11" << QRgb(0) << QRgb(0);
    QTest::newRow("an empty slot") << EmptySlot << "Image10" << QRgb(0) << QRgb(0);
  }
  void ballSprites() {
    QFETCH(int, value);
    QFETCH(QString, picture);
    QFETCH(QRgb, ink);
    QFETCH(QRgb, paper);
    Board b;
    b.State().Balls[3] = DrawnBall{true, value};
    b.Form->PaintStripSlot(3);
    const QImage& pic = Picture(picture);
    QVERIFY(!pic.isNull());
    const QPoint at = StripSlot(3).topLeft();
    QCOMPARE(at, QPoint(592, 293));
    if (value >= 80) {
      QVERIFY(Shows(b.Surface(), at, pic));
      return;
    }
    const QRect box = NumberBox(QString::number(value + 1), SansSerif(11, false), 16, 15);
    int inked = 0;
    for (int y = 0; y < 31; ++y)
      for (int x = 0; x < 31; ++x) {
        const QRgb got = b.Surface().pixel(at.x() + x, at.y() + y);
        if (!box.contains(x, y))
          QCOMPARE(got, pic.pixel(x, y));
        else
          inked += Near(got, ink);
      }
    QVERIFY(inked >= 5);
    QCOMPARE(b.Surface().pixel(at.x() + box.left(), at.y() + box.top()), paper);
  }

  // A fall's last step leaves its ball in the slot, and the slot's paint after the pause finds it there;
  // whatever painted over the slot meanwhile, or another ball for it, is painted over again.
  void landedBallInItsSlot_data() {
    QTest::addColumn<QString>("between");
    QTest::newRow("nothing: the fall's ball stays") << "nothing";
    QTest::newRow("a full repaint, the slot shown empty") << "full repaint";
    QTest::newRow("a bonus frame over the slot") << "bonus frame";
    QTest::newRow("another ball for the slot") << "another ball";
  }
  void landedBallInItsSlot() {
    QFETCH(QString, between);
    Board b;
    const int slot = 4;
    int value = 12;
    DrawnBall& ball = b.State().Balls[slot];
    ball = DrawnBall{false, value};
    b.Form->PrepareFall(value);
    b.Form->PaintFallStep(StripSlot(slot).left(), StripSlot(slot).top() - 31);
    QVERIFY(ShowsBall(b.Surface(), slot, value));
    if (between == QLatin1String("full repaint")) {
      b.Form->FormPaint();
      QVERIFY(ShowsBall(b.Surface(), slot, 99));
    } else if (between == QLatin1String("bonus frame")) {
      b.Form->PaintBonusFrame(slot, 1);
    } else if (between == QLatin1String("another ball")) {
      value = 41;
    }
    ball = DrawnBall{true, value};
    b.Form->PaintStripSlot(slot);
    QVERIFY(ShowsBall(b.Surface(), slot, value));
  }

  // A fall step is on the screen when it returns, before any event is handled: its rectangle shows what the
  // surface holds there, black above the falling ball. (Also run on a private X server at ratios 1 and 2, where
  // the screen is the server's.)
  void fallStepShownAtOnce_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("value");
    QTest::newRow("red ball landing in slot 0") << 0 << StripSlot(0).top() - 31 << 0;
    QTest::newRow("yellow ball landing in slot 19") << 19 << StripSlot(19).top() - 31 << 41;
    QTest::newRow("the bonus ball landing in slot 7") << 7 << StripSlot(7).top() - 31 << int(BonusBall);
    QTest::newRow("a ball at its third step towards slot 5") << 5 << 62 << 12;
  }
  void fallStepShownAtOnce() {
    QFETCH(int, slot);
    QFETCH(int, top);
    QFETCH(int, value);
    Board b;
    QCoreApplication::processEvents();
    const QRect step(StripSlot(slot).left(), top, 31, 62);
    // Two steps, the second over the first, as a ball falls.
    b.Form->PrepareFall(value);
    b.Form->PaintFallStep(step.left(), step.top() + 31);
    b.Form->PaintFallStep(step.left(), step.top());
    // The whole screen, not the window: a platform may answer for its own window from the backing store.
    const QImage screen = b.Form->screen()->grabWindow(0).toImage();
    const QImage& s = b.Surface();
    const int r = qRound(s.devicePixelRatio());
    const QPoint client = (b.Client()->mapToGlobal(QPoint(0, 0)) - b.Form->screen()->geometry().topLeft()) * r;
    const QRect device(step.topLeft() * r, step.size() * r);
    for (int y = device.top(); y <= device.bottom(); ++y)
      for (int x = device.left(); x <= device.right(); ++x) {
        QCOMPARE(QColor(screen.pixel(client + QPoint(x, y))), QColor(s.pixel(x, y)));
        if (y < device.top() + 31 * r) QCOMPARE(s.pixel(x, y), qRgb(0, 0, 0));
      }
    QVERIFY(s.pixel(device.center().x(), device.bottom() - 15 * r) != qRgb(0, 0, 0));
    if (r == 1 && step.bottom() == StripSlot(slot).bottom()) QVERIFY(ShowsBall(s, slot, value));
  }
};

// The generated main creates the application object before the tests run, as widgets require.
QTEST_MAIN(TestBoardPaint)
#include "test_board_paint.moc"
