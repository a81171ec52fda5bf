// SPDX-License-Identifier: GPL-3.0-or-later
// Placing windows by their outer frames on the offscreen platform, whose windows have a frame of their own
// once they are shown: which corners can be seen, sums at the ends of int's range, centring and fitting.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <limits>

#include "common/windows/placement.h"
#include "tests/support/patience.h"

using namespace common;

namespace {
// The ends of int's range feed the rows in which a plain sum of corner and size would overflow,
// which is undefined for signed int.
constexpr int Largest = std::numeric_limits<int>::max();
constexpr int Smallest = std::numeric_limits<int>::min();

// Both areas are read at each call rather than held in constants, because there is no primary
// screen until the application object exists. FreeArea leaves out what the desktop reserves, such
// as panels.
QRect ScreenArea() { return QGuiApplication::primaryScreen()->geometry(); }
QRect FreeArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
}  // namespace

// Qt Test runs a slot once for each row of the _data slot that shares its name. CanBeOnScreen and
// MovedBy are checked on bare numbers; centring and fitting need a real window, shown and then
// measured by frameGeometry().
class TestPlacement : public QObject {
  Q_OBJECT
 private slots:
  // Runs before the other tests, and a failure here keeps them from running, so none of them has
  // to ask again whether windows can be placed.
  void initTestCase() { QVERIFY(CanPlaceWindows()); }

  void canBeOnScreen_data() {
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<bool>("seen");
    const QRect s = ScreenArea();
    QTest::newRow("on the screen") << QPoint(10, 10) << QSize(100, 100) << true;
    QTest::newRow("partly off the left") << QPoint(-50, 10) << QSize(100, 100) << true;
    // QRect::right() is left + width - 1, the last column inside. On a screen 800 wide starting at
    // 0, a corner at 799 is seen and one at 800 is not.
    QTest::newRow("last column of the screen") << QPoint(s.right(), 10) << QSize(100, 100) << true;
    QTest::newRow("just right of the screen") << QPoint(s.right() + 1, 10) << QSize(100, 100) << false;
    // A frame 100 wide at left - 99 ends exactly on the screen's first column; at left - 100 it
    // ends one column short of it.
    QTest::newRow("last column on the first of the screen") << QPoint(s.left() - 99, 10) << QSize(100, 100) << true;
    QTest::newRow("just left of the screen") << QPoint(s.left() - 100, 10) << QSize(100, 100) << false;
    QTest::newRow("last row on the first of the screen") << QPoint(10, s.top() - 99) << QSize(100, 100) << true;
    QTest::newRow("just above the screen") << QPoint(10, s.top() - 100) << QSize(100, 100) << false;
    QTest::newRow("last row of the screen") << QPoint(10, s.bottom()) << QSize(100, 100) << true;
    QTest::newRow("just below the screen") << QPoint(10, s.bottom() + 1) << QSize(100, 100) << false;
    QTest::newRow("an empty frame counts as a pixel") << s.topLeft() << QSize(0, 0) << true;
    QTest::newRow("largest corner") << QPoint(Largest, Largest) << QSize(100, 100) << false;
    // Smallest + Largest is -1, so even the largest frame ends at -2, short of a screen that
    // starts at 0.
    QTest::newRow("smallest corner, largest frame") << QPoint(Smallest, Smallest) << QSize(Largest, Largest) << false;
  }
  void canBeOnScreen() {
    QFETCH(QPoint, corner);
    QFETCH(QSize, outer);
    QFETCH(bool, seen);
    QCOMPARE(CanBeOnScreen(corner, outer), seen);
  }

  void movedBy_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("within range") << QPoint(3, 4) << QPoint(40, -40) << QPoint(43, -36);
    // Each axis is held on its own: x would pass Largest by 30 and stops there, while y still
    // becomes 0 + 40.
    QTest::newRow("held at the largest") << QPoint(Largest - 10, 0) << QPoint(40, 40) << QPoint(Largest, 40);
    QTest::newRow("held at the smallest") << QPoint(5, Smallest + 1) << QPoint(-10, -5) << QPoint(-5, Smallest);
  }
  void movedBy() {
    QFETCH(QPoint, point);
    QFETCH(QPoint, by);
    QFETCH(QPoint, moved);
    QCOMPARE(MovedBy(point, by), moved);
  }

  // Centred by the frame it has once shown, not by the client size known before.
  void centredByOuterFrame() {
    QWidget window;
    window.resize(300, 200);
    CenterOnScreen(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, PatienceMs));
    // Without margins the frame and client sizes would be equal, and centring by the wrong one
    // would pass unnoticed.
    QVERIFY(window.windowHandle()->frameMargins() != QMargins());
    QRect centred(QPoint(0, 0), window.frameGeometry().size());
    centred.moveCenter(ScreenArea().center());
    QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), centred.topLeft(), PatienceMs);
  }

  // The frame lies wholly in the free area, as near to the wanted point as that allows, and the window is
  // made smaller only where it could not fit.
  void fitOnScreen_data() {
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("client");
    const QRect free = FreeArea();
    QTest::newRow("fits where wanted") << QPoint(40, 30) << QSize(300, 200);
    // Only 101 columns remain from this point to the right edge, too few for a client 300 wide.
    QTest::newRow("moved in from the right") << QPoint(free.right() - 100, 30) << QSize(300, 200);
    QTest::newRow("moved down from above") << QPoint(40, free.top() - 500) << QSize(300, 200);
    QTest::newRow("larger than the screen") << QPoint(0, 0) << free.size() + QSize(200, 200);
    QTest::newRow("largest numbers") << QPoint(Largest, Largest) << QSize(300, 200);
  }
  void fitOnScreen() {
    QFETCH(QPoint, wanted);
    QFETCH(QSize, client);
    const QRect free = FreeArea();
    QWidget window;
    window.resize(client);
    FitOnScreen(&window, wanted);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, PatienceMs));
    QTRY_VERIFY_WITH_TIMEOUT(free.contains(window.frameGeometry()), PatienceMs);
    const QRect frame = window.frameGeometry();
    // The upper bound is the last corner at which the frame still fits: with columns 0 to 799 free
    // and a frame 304 wide it is 496, so a wanted 699 becomes 496. The containment check above
    // must come first, as it ensures that qBound's upper bound is not below its lower one.
    QCOMPARE(frame.topLeft(), QPoint(qBound(free.left(), wanted.x(), free.right() + 1 - frame.width()),
                                     qBound(free.top(), wanted.y(), free.bottom() + 1 - frame.height())));
    // Frame width less window width is the side borders, so the sum is the outer width the
    // requested client would need. Where that fits, the size must be untouched.
    if (client.width() + frame.width() - window.width() <= free.width()) QCOMPARE(window.size(), client);
  }
};

QTEST_MAIN(TestPlacement)
#include "test_placement.moc"
