// SPDX-License-Identifier: GPL-3.0-or-later
// The extras' Draw Speed through the main window: how long the draw of 20 balls takes on the real clock
// at Half, Normal and Double, against its minimum, the same draw on the virtual clock, whose waits end
// exactly at their deadlines.
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/benchsupport.h"
#include "game/board/tform1.h"
#include "game/extras/extrasconfig.h"
#include "tests/game/rules/drawfixture.h"

using namespace talvix;

namespace {
// One silent round at `speed`, chosen in the Extras menu, with two spots picked that the draw misses and a
// stake of 1, so that nothing is counted up: its length in ms on `clock`.
double DrawMs(const Clock& clock, MessagePump* pump, double speed) {
  auto form = std::make_unique<TForm1>(&clock, pump);
  form->DesktopMotion = false;
  form->SetExtras(true);
  form->Extras.DrawSpeedClick(speed);
  form->show();
  QApplication::processEvents();
  GameState& s = form->Rules.State;
  s.SoundOn = false;
  PickFromDraw(s, clock.UtcTimeOfDay(), 0, 2);
  s.Bet = 1;
  s.Credits -= 1;
  const std::int64_t start = clock.Ticks();
  const auto t0 = std::chrono::steady_clock::now();
  form->StartBtnClick();
  if (pump) return double(clock.Ticks() - start);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The extras' choices go to a folder of the benchmark's own.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  const TimeOfDay day = NoBonusTime();
  std::printf("draw speed benchmark (offscreen, real clock; the minimum is the same draw on the virtual clock)\n");
  const struct {
    const char* Name;
    double Speed;
  } speeds[] = {{"Half", 0.5}, {"Normal", 1}, {"Double", 2}};
  for (const auto& sp : speeds) {
    VirtualScheduler virtualClock(0);
    virtualClock.Time = day;
    const double minimum = DrawMs(virtualClock, &virtualClock, sp.Speed);
    FixedDayClock real(day);
    const double wall = DrawMs(real, nullptr, sp.Speed);
    std::printf("  draw at %-7s %7.3f s   minimum %6.3f s   ratio %.4f\n", sp.Name, wall / 1000, minimum / 1000,
                wall / minimum);
  }
  return 0;
}
