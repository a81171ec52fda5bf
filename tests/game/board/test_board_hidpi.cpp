// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on screens of device pixel ratio 1, 1.5 and 2 (registered with three such screens): the
// window moved to each draws its surface at that screen's resolution, from the pictures of the set for it.
#include <QWindow>
#include <QtMath>

#include "tests/game/board/boardtest.h"
#include "tests/support/patience.h"

using namespace common;
using namespace talvix;

namespace {
QScreen* ScreenOfRatio(qreal ratio) {
  for (QScreen* s : QGuiApplication::screens())
    if (qFuzzyCompare(s->devicePixelRatio(), ratio)) return s;
  return nullptr;
}

// Pairs of neighbouring device pixels that differ although a 1x picture enlarged to `ratio` would have
// given both the colour of the same logical pixel: detail only a drawing at the device resolution has.
int FinerThanLogical(const QImage& image, QRect device, qreal ratio) {
  int count = 0;
  for (int y = device.top(); y <= device.bottom(); ++y)
    for (int x = device.left(); x < device.right(); ++x)
      if (qFloor(x / ratio) == qFloor((x + 1) / ratio) && image.pixel(x, y) != image.pixel(x + 1, y)) ++count;
  return count;
}

QRect Device(QRect logical, qreal ratio) {
  return QRect(qFloor(logical.x() * ratio), qFloor(logical.y() * ratio), qFloor(logical.width() * ratio),
               qFloor(logical.height() * ratio));
}
}  // namespace

class TestBoardHidpi : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    InstallFonts();
    for (qreal ratio : {1.0, 1.5, 2.0}) QVERIFY2(ScreenOfRatio(ratio), qPrintable(QString::number(ratio)));
  }

  void drawnAtScreenRatio_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
  }
  // Started on the screen of ratio 1 and moved to the other one: the surface is device-sized, and the spot
  // numbers, the counters, the balls' numbers and the button words hold detail finer than a logical pixel.
  void drawnAtScreenRatio() {
    QFETCH(qreal, ratio);
    Board b;
    QCOMPARE(b.Form->devicePixelRatioF(), 1.0);
    b.Form->windowHandle()->setScreen(ScreenOfRatio(ratio));
    QTRY_COMPARE_WITH_TIMEOUT(b.Form->devicePixelRatioF(), ratio, PatienceMs);
    const QImage& s = b.Surface();
    QTRY_COMPARE_WITH_TIMEOUT(s.devicePixelRatio(), ratio, PatienceMs);
    QCOMPARE(s.size(), QSize(qCeil(ClientWidth * ratio), qCeil(ClientHeight * ratio)));
    // Logical places are unchanged: the winnings counter still follows the client width.
    QCOMPARE(s.deviceIndependentSize().toSize().width(), ClientWidth);

    const struct {
      const char* What;
      const QImage& Image;
      QRect Logical;
    } parts[] = {
        {"spot 48", s, SpotCell(47)},
        {"credits counter", s, QRect(10, CounterTop, 60, 20)},
        {"strip slot 0", s, StripSlot(0)},
        {"Clear All", b.Button("ClearBtn")->Picture(), b.Button("ClearBtn")->rect()},
    };
    for (const auto& part : parts) {
      const int finer = FinerThanLogical(part.Image, Device(part.Logical, ratio), ratio);
      if (ratio == 1)
        QCOMPARE(finer, 0);
      else
        QVERIFY2(finer >= 10, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(part.What)).arg(finer)));
    }
    // At ratio 2 the tiles, the glyphs and the button words come from the 2x set unchanged.
    if (ratio == 2) {
      const auto same = [](const QImage& got, QPoint at, const QImage& want, QRect from) {
        for (int y = 0; y < from.height(); ++y)
          for (int x = 0; x < from.width(); ++x)
            if (got.pixel(at.x() + x, at.y() + y) != want.pixel(from.x() + x, from.y() + y)) return false;
        return true;
      };
      QVERIFY(same(s, SpotCell(0).topLeft() * 2, Picture(QStringLiteral("Image1"), 2), QRect(0, 0, 96, 12)));
      QVERIFY(same(s, QPoint(10, CounterTop) * 2, Picture(QStringLiteral("Digits"), 2), QRect(32, 84, 30, 40)));
      QVERIFY(same(b.Button("ClearBtn")->Picture(), QPoint(0, 0), Picture(QStringLiteral("Image3"), 2),
                   QRect(0, 0, 220, 64)));
    }

    // Back on the first screen, the surface is the 1x picture again.
    b.Form->windowHandle()->setScreen(ScreenOfRatio(1));
    QTRY_COMPARE_WITH_TIMEOUT(b.Surface().devicePixelRatio(), 1.0, PatienceMs);
    QCOMPARE(b.Surface().size(), QSize(ClientWidth, ClientHeight));
    QVERIFY(Shows(b.Surface(), SpotCell(0).topLeft(), Picture(QStringLiteral("Image1")), QRect(0, 0, 48, 6)));
  }

  // The spot cursor's ring fills its whole 2-pixel band at the screen's resolution, leaves the tiles beside
  // it untouched, and moves off without a trace.
  void cursorRingAtScreenRatio_data() { drawnAtScreenRatio_data(); }
  void cursorRingAtScreenRatio() {
    QFETCH(qreal, ratio);
    Board b;
    b.Form->windowHandle()->setScreen(ScreenOfRatio(ratio));
    QTRY_COMPARE_WITH_TIMEOUT(b.Surface().devicePixelRatio(), ratio, PatienceMs);
    const QImage before = b.Surface().copy();
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}) b.Key(k);
    QVERIFY(RingIs(b.Surface(), 11, qRgb(255, 255, 255)));
    for (int spot : {11, 12}) {
      const QRect cell = Device(SpotCell(spot), ratio);
      QCOMPARE(b.Surface().copy(cell), before.copy(cell));
    }
    b.Key(Qt::Key_Right);
    QVERIFY(RingIs(b.Surface(), 11, qRgb(0, 0, 0)));
    QVERIFY(RingIs(b.Surface(), 12, qRgb(255, 255, 255)));
  }

  // Every picture of the board has its 2x set: twice the size, drawn anew rather than enlarged.
  void twiceSetDrawn_data() {
    QTest::addColumn<QString>("name");
    for (const char* n : {"Image1",  "Image2",  "Image7", "Image19",     "Image8",     "Image9",    "Image11",
                          "Image16", "Image3",  "Image4", "Image5",      "Image6",     "Image12",   "Image13",
                          "Image14", "Image15", "Digits", "PayoffSpots", "PayoffHits", "HelpGlyph", "OkGlyph"})
      QTest::newRow(n) << QString::fromLatin1(n);
  }
  void twiceSetDrawn() {
    QFETCH(QString, name);
    const QImage& one = Picture(name);
    const QImage& two = Picture(name, 2);
    QCOMPARE(two.devicePixelRatio(), 2.0);
    QCOMPARE(two.size(), one.size() * 2);
    QVERIFY(FinerThanLogical(two, two.rect(), 2) > 0);
  }
};

QTEST_MAIN(TestBoardHidpi)
#include "test_board_hidpi.moc"
