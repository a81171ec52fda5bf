// SPDX-License-Identifier: GPL-3.0-or-later
// One real round on the real clock through the main window: how close the draw and the count-up come to
// their minimum times, how much processor time and how many wake-ups they take (with and without sound,
// and on a screen of ratio 2) beside what as many wake-ups with one small repaint each cost a bare Qt
// window, how late a real wait wakes after its deadline, and the window's start-up time and memory beside
// those of a bare Qt window, each in a fresh process.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "game/board/qtmessagepump.h"
#include "game/board/tform1.h"
#include "game/rules/draw.h"
#include "game/rules/geometry.h"

extern char** environ;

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

// The steady clock in nanoseconds, the same in every process of the machine.
long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long Wakeups() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_nvcsw;
}

struct Measure {
  double Wall, Cpu;
  long Wakeups;
};

template <typename F>
Measure Run(F&& f) {
  const double cpu0 = CpuSeconds();
  const long wakeups0 = Wakeups();
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return {Seconds(std::chrono::steady_clock::now() - t0), CpuSeconds() - cpu0, Wakeups() - wakeups0};
}

// Peak memory of this process, in kB (VmHWM: counted from its own start, unlike the resource usage that
// a spawned child inherits from its parent).
long PeakKb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

// The child's part of the start-up figure: a window shown and painted; prints the time since `spawnedNs`
// (the steady clock) and the peak memory.
int StartOnly(bool game, long long spawnedNs) {
  std::unique_ptr<QWidget> window;
  if (game) {
    window = std::make_unique<TForm1>();
  } else {
    window = std::make_unique<QWidget>();
    window->resize(ClientWidth, ClientHeight);
  }
  window->show();
  QApplication::processEvents();
  window->repaint();
  std::printf("%lld %ld\n", NowNs() - spawnedNs, PeakKb());
  return 0;
}

// Runs this program with `args` (QT_SCALE_FACTOR=2 added to its environment when `hidpi`) and returns
// what it printed.
std::string SpawnAndRead(const char* self, std::vector<std::string> args, bool hidpi) {
  std::vector<char*> argv{const_cast<char*>(self)};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  std::string scale = "QT_SCALE_FACTOR=2";
  if (hidpi) env.push_back(scale.data());
  env.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  const int spawnError = posix_spawn(&pid, self, &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  if (spawnError == 0) waitpid(pid, nullptr, 0);
  return text;
}

struct Start {
  double Seconds = 0;
  double PeakMb = 0;
};

// Runs this program as `--start-only game|bare NS` and reads what it printed.
Start SpawnStart(const char* self, const char* what) {
  const std::string text = SpawnAndRead(self, {"--start-only", what, std::to_string(NowNs())}, false);
  long long ns = 0;
  long kb = 0;
  if (std::sscanf(text.c_str(), "%lld %ld", &ns, &kb) != 2) return {};
  return {double(ns) / 1e9, double(kb) / 1024};
}

// A window on the fixed day's clock with two spots picked that the draw misses and a stake of 1.
struct Round {
  FixedDayClock Clock;
  std::unique_ptr<TForm1> Form;

  Round() {
    GameState probe;
    for (int ms = 0;; ++ms) {
      Clock.Time = {9, 0, ms / 1000, ms % 1000};
      DrawNumbers(probe, Clock);
      bool bonus = false;
      for (const DrawnBall& b : probe.Balls) bonus |= b.Number == BonusBall;
      if (!bonus) break;
    }
    Form = std::make_unique<TForm1>(&Clock);
    Form->show();
    QApplication::processEvents();
    GameState& s = Form->Rules.State;
    for (int v = 0, picked = 0; v < SpotCount && picked < 2; ++v) {
      bool drawn = false;
      for (const DrawnBall& b : probe.Balls) drawn |= b.Number == v;
      if (!drawn) {
        s.Spots[static_cast<std::size_t>(v)] = ssPicked;
        ++picked;
      }
    }
    s.Bet = 1;
    s.Credits -= 1;
  }
};

// The child's part of the high-dpi figure: one silent draw; prints its processor time, wall time and
// wake-ups.
int SilentDrawOnly() {
  Round round;
  round.Form->Rules.State.SoundOn = false;
  const Measure m = Run([&] { round.Form->StartBtnClick(); });
  std::printf("%f %f %ld\n", m.Cpu, m.Wall, m.Wakeups);
  return 0;
}

// The child's part of the floor figure: as many wake-ups as the silent draw, 30 ms apart, through the
// game's message pump on a bare window, each repainting one rectangle of a falling ball's size: what Qt
// costs for a frame that draws almost nothing. Prints its processor time, wall time and wake-ups.
int FloorOnly() {
  QWidget window;
  window.resize(ClientWidth, ClientHeight);
  window.show();
  QApplication::processEvents();
  SystemClock clock;
  QtMessagePump pump;
  const Measure m = Run([&] {
    for (int i = 0; i < 177; ++i) {
      const std::int64_t deadline = clock.Ticks() + 30;
      while (clock.Ticks() < deadline) pump.WaitForMessages(deadline);
      window.update(QRect(10, 10 + i % 10 * 31, 31, 62));
      pump.ProcessMessages();
    }
  });
  std::printf("%f %f %ld\n", m.Cpu, m.Wall, m.Wakeups);
  return 0;
}

// Runs this program as `mode` and reads the processor time, wall time and wake-ups it printed.
Measure SpawnMeasure(const char* self, const char* mode, bool hidpi) {
  Measure m{1, 0, 0};
  std::sscanf(SpawnAndRead(self, {mode}, hidpi).c_str(), "%lf %lf %ld", &m.Cpu, &m.Wall, &m.Wakeups);
  return m;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  // A sound server of the session is kept, so that the round with sound plays through it.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  QApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--start-only") == 0)
    return StartOnly(std::strcmp(argv[2], "game") == 0, std::atoll(argv[3]));

  if (argc == 2 && std::strcmp(argv[1], "--silent-draw-only") == 0) return SilentDrawOnly();
  if (argc == 2 && std::strcmp(argv[1], "--floor-only") == 0) return FloorOnly();

  Round round;
  const Clock& clock = round.Clock;
  TForm1& form = *round.Form;
  GameState& s = form.Rules.State;

  const Measure draw = Run([&] { form.StartBtnClick(); });
  const Measure countUp = Run([&] { form.Rules.CountUpWin(30); });
  const double countUpPaced = countUp.Wall - 0.5;
  // The same round once more without sound: what the board costs on its own. Start repeats the stake.
  s.SoundOn = false;
  const Measure silent = Run([&] { form.StartBtnClick(); });

  std::printf("round benchmark (offscreen, real clock)\n");
  std::printf("  draw of 20 balls   %7.3f s   minimum 5.350 s   ratio %.4f (goal 1.003)\n", draw.Wall,
              draw.Wall / 5.35);
  std::printf("  count-up of 30     %7.3f s   minimum 3.210 s   ratio %.4f (goal 1.002; after the 0.5 s pause)\n",
              countUpPaced, countUpPaced / 3.21);
  std::printf("  CPU during draw    %7.3f s   %5.2f %% of wall time (goal 0.5 %%), %ld wake-ups\n", draw.Cpu,
              100.0 * draw.Cpu / draw.Wall, draw.Wakeups);
  std::printf("  the same, silent   %7.3f s   %5.2f %% of wall time, %ld wake-ups\n", silent.Cpu,
              100.0 * silent.Cpu / silent.Wall, silent.Wakeups);
  std::printf("  CPU during count-up%7.3f s   %5.2f %% of wall time, %ld wake-ups\n", countUp.Cpu,
              100.0 * countUp.Cpu / countUp.Wall, countUp.Wakeups);
  const Measure hidpi = SpawnMeasure(argv[0], "--silent-draw-only", true);
  std::printf("  the same, ratio 2  %7.3f s   %5.2f %% of wall time, %ld wake-ups\n", hidpi.Cpu,
              100.0 * hidpi.Cpu / hidpi.Wall, hidpi.Wakeups);
  const Measure floor = SpawnMeasure(argv[0], "--floor-only", false);
  std::printf("  floor: bare window %7.3f s   %5.2f %% of wall time, %ld wake-ups, one small repaint each\n", floor.Cpu,
              100.0 * floor.Cpu / floor.Wall, floor.Wakeups);

  // How late the real waits wake: 200 waits of 5 ms, each to its own deadline.
  {
    QtMessagePump pump;
    std::vector<double> late;
    for (int i = 0; i < 200; ++i) {
      const std::int64_t deadline = clock.Ticks() + 5;
      while (clock.Ticks() < deadline) pump.WaitForMessages(deadline);
      late.push_back(double(SystemClock::Nanoseconds() - deadline * SystemClock::NanosecondsPerTick) / 1000);
    }
    std::sort(late.begin(), late.end());
    std::printf("  a wait wakes after its deadline by %.0f µs (median), %.0f µs (99th percentile), %.0f µs (most)\n",
                late[late.size() / 2], late[late.size() * 99 / 100], late.back());
  }

  // Start-up and memory: medians of five fresh processes each, taken by turns.
  std::vector<double> gameTime, bareTime, gamePeak, barePeak;
  for (int i = 0; i < 5; ++i) {
    const Start g = SpawnStart(argv[0], "game");
    const Start b = SpawnStart(argv[0], "bare");
    gameTime.push_back(g.Seconds);
    bareTime.push_back(b.Seconds);
    gamePeak.push_back(g.PeakMb);
    barePeak.push_back(b.PeakMb);
  }
  const double gt = Median(gameTime), bt = Median(bareTime), gm = Median(gamePeak), bm = Median(barePeak);
  std::printf("  start-up           %7.3f s   bare Qt window %.3f s   ratio %.3f\n", gt, bt, gt / bt);
  std::printf("  peak memory        %7.1f MB  bare Qt window %.1f MB  ratio %.3f\n", gm, bm, gm / bm);
  return 0;
}
