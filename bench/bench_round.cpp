// SPDX-License-Identifier: GPL-3.0-or-later
// One real round on the real clock through the main window: how close the draw and the count-up come to
// their minimum times, and how much processor time a round takes.
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "game/rules/draw.h"
#include "game/board/tform1.h"

using namespace talvix;

namespace {
// The real tick counter, but a fixed time of day, so the draw is known: a round without the bonus ball
// that the picks below lose.
class FixedDayClock final : public Clock {
 public:
  TimeOfDay UtcTimeOfDay() const override { return Time; }
  std::int64_t Ticks() const override { return Real.Ticks(); }
  TimeOfDay Time;
  SystemClock Real;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Measure {
  double Wall, Cpu;
};

template <typename F>
Measure Run(F&& f) {
  const double cpu0 = CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return {Seconds(std::chrono::steady_clock::now() - t0), CpuSeconds() - cpu0};
}
}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  QApplication app(argc, argv);

  FixedDayClock clock;
  GameState probe;
  for (int ms = 0;; ++ms) {
    clock.Time = {9, 0, ms / 1000, ms % 1000};
    DrawNumbers(probe, clock);
    bool bonus = false;
    for (const DrawnBall& b : probe.Balls) bonus |= b.Number == BonusBall;
    if (!bonus) break;
  }
  TForm1 form(&clock);
  form.show();
  QApplication::processEvents();
  GameState& s = form.Rules.State;
  for (int v = 0, picked = 0; v < SpotCount && picked < 2; ++v) {
    bool drawn = false;
    for (const DrawnBall& b : probe.Balls) drawn |= b.Number == v;
    if (!drawn) {
      s.Spots[static_cast<std::size_t>(v)] = ssPicked;
      ++picked;
    }
  }
  s.Bet = 1; if (qEnvironmentVariableIsSet("NOSOUND")) s.SoundOn = false;
  s.Credits -= 1;

  const Measure draw = Run([&] { form.StartBtnClick(); });
  const Measure countUp = Run([&] { form.Rules.CountUpWin(30); });
  const double countUpPaced = countUp.Wall - 0.5;

  std::printf("round benchmark (offscreen, real clock)\n");
  std::printf("  draw of 20 balls   %7.3f s   minimum 5.350 s   ratio %.4f\n", draw.Wall, draw.Wall / 5.35);
  std::printf("  count-up of 30     %7.3f s   minimum 3.210 s   ratio %.4f (after the 0.5 s pause)\n", countUpPaced,
              countUpPaced / 3.21);
  std::printf("  CPU during draw    %7.3f s   %5.2f %% of wall time\n", draw.Cpu, 100.0 * draw.Cpu / draw.Wall);
  std::printf("  CPU during count-up%7.3f s   %5.2f %% of wall time\n", countUp.Cpu,
              100.0 * countUp.Cpu / countUp.Wall);
  return 0;
}
