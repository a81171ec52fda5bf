// SPDX-License-Identifier: GPL-3.0-or-later
// The real message pump on the real clock: a wait returns at its deadline and not before it, unless a
// message came first, which it handles; so also where the kernel refuses to set its timer and Qt's timers
// stand in. No test here asserts how late a wait may be.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "game/board/qtmessagepump.h"
#include "game/rules/clock.h"

using namespace talvix;

namespace {
// A pump whose kernel timer is set as on a working system, or refused every time.
std::unique_ptr<QtMessagePump> MakePump(bool kernelTimerRefused) {
  if (!kernelTimerRefused) return std::make_unique<QtMessagePump>();
  return std::make_unique<QtMessagePump>([](int, std::int64_t) { return EINVAL; });
}

int pumpWarnings = 0;
QtMessageHandler previousHandler = nullptr;
void CountPumpWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && context.category && std::strcmp(context.category, "talvix.pump") == 0) ++pumpWarnings;
  previousHandler(type, context, text);
}
}  // namespace

class TestMessagePump : public QObject {
  Q_OBJECT
 private slots:
  void waitEndsAtDeadline_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("afterCutShortWait");
    QTest::addColumn<bool>("kernelTimerRefused");
    for (const bool refused : {false, true}) {
      const char* how = refused ? ", kernel timer refused" : "";
      QTest::addRow("1 ms%s", how) << 1 << false << refused;
      QTest::addRow("2 ms%s", how) << 2 << false << refused;
      QTest::addRow("25 ms%s", how) << 25 << false << refused;
      QTest::addRow("25 ms, after a wait a message ended%s", how) << 25 << true << refused;
    }
  }
  // With nothing else to handle, one wait blocks until the clock has reached the deadline.
  void waitEndsAtDeadline() {
    QFETCH(int, ms);
    QFETCH(bool, afterCutShortWait);
    QFETCH(bool, kernelTimerRefused);
    const std::unique_ptr<QtMessagePump> owned = MakePump(kernelTimerRefused);
    QtMessagePump& pump = *owned;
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

  void messagesEndTheWait_data() {
    QTest::addColumn<bool>("kernelTimerRefused");
    QTest::newRow("kernel timer") << false;
    QTest::newRow("kernel timer refused") << true;
  }
  // A message ends a long wait, handled; a deadline already past handles what is pending and returns.
  void messagesEndTheWait() {
    QFETCH(bool, kernelTimerRefused);
    const std::unique_ptr<QtMessagePump> owned = MakePump(kernelTimerRefused);
    QtMessagePump& pump = *owned;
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

  // The timer of a wait that a message ended still expires, later, while the program idles in its event
  // loop: the loop then wakes for it once and goes back to sleep, rather than finding it ready on every turn.
  void expiredTimerOfAnEndedWaitLetsTheLoopSleep() {
    QtMessagePump pump;
    SystemClock clock;
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    while (!handled) pump.WaitForMessages(clock.Ticks() + 20);
    int wakes = 0;
    QEventLoop idle;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &idle, [&] { ++wakes; });
    QTimer::singleShot(100, &idle, &QEventLoop::quit);
    idle.exec();
    QVERIFY2(wakes < 20, qPrintable(QString::number(wakes)));
  }

  // A kernel that refuses the timer for every wait leaves one warning, not one per wait, and none where
  // it sets them.
  void refusedTimerWarnsOnce_data() {
    QTest::addColumn<bool>("kernelTimerRefused");
    QTest::addColumn<int>("warnings");
    QTest::newRow("kernel timer") << false << 0;
    QTest::newRow("kernel timer refused") << true << 1;
  }
  void refusedTimerWarnsOnce() {
    QFETCH(bool, kernelTimerRefused);
    QFETCH(int, warnings);
    pumpWarnings = 0;
    previousHandler = qInstallMessageHandler(CountPumpWarnings);
    {
      const std::unique_ptr<QtMessagePump> pump = MakePump(kernelTimerRefused);
      SystemClock clock;
      for (int i = 0; i < 3; ++i) {
        const std::int64_t deadline = clock.Ticks() + 2;
        while (clock.Ticks() < deadline) pump->WaitForMessages(deadline);
      }
    }
    qInstallMessageHandler(previousHandler);
    QCOMPARE(pumpWarnings, warnings);
  }

  void tickRidesOnAWait_data() {
    QTest::addColumn<bool>("messageFirst");
    QTest::newRow("the wait ends at its deadline") << false;
    QTest::newRow("a message ends the wait early") << true;
  }
  // A periodic tick that falls due a little before a wait's deadline comes at that wait's wake-up: late,
  // never early, not lost where a message ended the wait first, and the timer runs on at its interval.
  void tickRidesOnAWait() {
    QFETCH(bool, messageFirst);
    QtMessagePump pump;
    SystemClock clock;
    std::vector<std::int64_t> ticks;
    const std::unique_ptr<PumpTimer> timer = pump.CreateTimer(50, [&] { ticks.push_back(SystemClock::Nanoseconds()); });
    const std::int64_t deadline = clock.Ticks() + 55;
    timer->SetRunning(true);
    if (messageFirst) QTimer::singleShot(0, [] {});
    while (clock.Ticks() < deadline) pump.WaitForMessages(deadline);
    QVERIFY(!ticks.empty());
    QVERIFY2(ticks[0] >= deadline * SystemClock::NanosecondsPerTick, "the tick did not wait for the wake-up");
    QVERIFY(timer->Running());

    const std::int64_t patience = clock.Ticks() + 60'000;
    while (ticks.size() < 2 && clock.Ticks() < patience) pump.WaitForMessages(patience);
    QCOMPARE(int(ticks.size()), 2);
    QVERIFY2(ticks[1] - ticks[0] >= 50'000'000, qPrintable(QString::number(ticks[1] - ticks[0])));
    timer->SetRunning(false);
    QVERIFY(!timer->Running());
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
