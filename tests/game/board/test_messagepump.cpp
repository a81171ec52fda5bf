// SPDX-License-Identifier: GPL-3.0-or-later
// The real message pump on the real clock: a wait returns at its deadline and not before it, unless a
// message came first, which it handles. No test here asserts how late a wait may be.
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include "game/board/qtmessagepump.h"
#include "game/rules/clock.h"

using namespace talvix;

class TestMessagePump : public QObject {
  Q_OBJECT
 private slots:
  void waitEndsAtDeadline_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("afterCutShortWait");
    QTest::newRow("1 ms") << 1 << false;
    QTest::newRow("2 ms") << 2 << false;
    QTest::newRow("25 ms") << 25 << false;
    QTest::newRow("25 ms, after a wait a message ended") << 25 << true;
  }
  // With nothing else to handle, one wait blocks until the clock has reached the deadline.
  void waitEndsAtDeadline() {
    QFETCH(int, ms);
    QFETCH(bool, afterCutShortWait);
    QtMessagePump pump;
    SystemClock clock;
    if (afterCutShortWait) {
      // The first wait's timer would expire during the sleep below, had the second wait not set it anew.
      bool handled = false;
      QTimer::singleShot(0, [&] { handled = true; });
      const std::int64_t first = clock.Ticks() + 10;
      while (!handled) pump.WaitForMessages(first);
      pump.SleepUntil(first + 2);
    }
    QCoreApplication::processEvents();
    const std::int64_t deadline = clock.Ticks() + ms;
    pump.WaitForMessages(deadline);
    QVERIFY2(clock.Ticks() >= deadline, qPrintable(QString::number(deadline - clock.Ticks())));
  }

  // A message ends a long wait, handled; a deadline already past handles what is pending and returns.
  void messagesEndTheWait() {
    QtMessagePump pump;
    SystemClock clock;
    int handled = 0;
    QTimer::singleShot(0, [&] { ++handled; });
    const std::int64_t deadline = clock.Ticks() + 600'000;
    while (handled == 0 && clock.Ticks() < deadline) pump.WaitForMessages(deadline);
    QCOMPARE(handled, 1);
    QVERIFY(clock.Ticks() < deadline);

    QTimer::singleShot(0, [&] { ++handled; });
    pump.WaitForMessages(clock.Ticks() - 1);
    QCOMPARE(handled, 2);
  }

  // The sleep between two credits of the count-up returns at its deadline, handling nothing.
  void sleepEndsAtDeadline() {
    QtMessagePump pump;
    SystemClock clock;
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    const std::int64_t deadline = clock.Ticks() + 3;
    pump.SleepUntil(deadline);
    QVERIFY(clock.Ticks() >= deadline);
    QVERIFY(!handled);
  }

  // The ticks are the monotonic clock's milliseconds, the grid that the waits wake on.
  void ticksAreMonotonicMilliseconds() {
    SystemClock clock;
    const std::int64_t before = SystemClock::Nanoseconds();
    const std::int64_t ticks = clock.Ticks();
    const std::int64_t after = SystemClock::Nanoseconds();
    QVERIFY(ticks >= before / SystemClock::NanosecondsPerTick);
    QVERIFY(ticks <= after / SystemClock::NanosecondsPerTick);
  }
};

QTEST_GUILESS_MAIN(TestMessagePump)
#include "test_messagepump.moc"
