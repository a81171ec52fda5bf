// SPDX-License-Identifier: GPL-3.0-or-later
// One real round on the real clock through the main window: how close the draw and the count-up come to
// their minimum times, how much processor time and how many wake-ups they take (with and without sound,
// and on a screen of ratio 2); beside the silent draw, floors that wake on the draw's own schedule, each
// in processes started together with draws: a bare QWindow with its own QBackingStore copying and
// flushing one falling ball's rectangle per wake-up, a bare QCoreApplication timer and a C loop of
// clock_nanosleep, offscreen and on a private X server; how late a real wait wakes after its deadline; and
// the window's start-up time and memory beside those of a bare Qt window, each in a fresh process.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QBackingStore>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/benchsupport.h"
#include "game/art/art.h"
#include "game/access/boardaccessible.h"
#include "game/board/qtmessagepump.h"
#include "game/board/tform1.h"
#include "game/rules/draw.h"
#include "game/rules/geometry.h"
#include "game/windows/programstyle.h"

extern char** environ;

using namespace talvix;

namespace {
long ThreadSleeps() {
  rusage r{};
  getrusage(RUSAGE_THREAD, &r);
  return r.ru_nvcsw;
}

// The game's own pump, keeping the moment of each wake-up from a wait that slept: the draw's schedule,
// which the floors replay.
class RecordingPump final : public MessagePump {
 public:
  void ProcessMessages() override { Real.ProcessMessages(); }
  void WaitForMessages(std::int64_t deadline) override {
    if (!Recording) return Real.WaitForMessages(deadline);
    const long sleeps = ThreadSleeps();
    Real.WaitForMessages(deadline);
    if (ThreadSleeps() != sleeps) Wakes.push_back(SystemClock::Nanoseconds() - Origin);
  }
  void SleepUntil(std::int64_t deadline) override { Real.SleepUntil(deadline); }
  std::unique_ptr<PumpTimer> CreateTimer(int intervalMs, std::function<void()> tick) override {
    return Real.CreateTimer(intervalMs, std::move(tick));
  }
  void Record() {
    Wakes.clear();
    Origin = SystemClock::Nanoseconds();
    Recording = true;
  }
  std::vector<std::int64_t> Wakes;  // nanoseconds since Record()
  bool Recording = false;

 private:
  QtMessagePump Real;
  std::int64_t Origin = 0;
};

std::vector<std::int64_t> ReadSchedule(const char* path) {
  std::vector<std::int64_t> wakes;
  std::ifstream in(path);
  for (std::int64_t ns; in >> ns;) wakes.push_back(ns);
  return wakes;
}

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

// The child's part of the start-up figure: a window shown and painted (the game's, with what the program
// does before it: icon, fonts, style, accessibility; a bare one; or a bare one showing one line of text,
// which needs the system's fonts as the board does); prints the time since `spawnedNs` (the steady clock)
// and the peak memory.
int StartOnly(const char* what, long long spawnedNs) {
  std::unique_ptr<QWidget> window;
  if (std::strcmp(what, "game") == 0) {
    QApplication::setWindowIcon(ProgramIcon());
    common::InstallFonts();
    QApplication::setStyle(MakeProgramStyle());
    InstallAccessibility();
    window = std::make_unique<TForm1>();
  } else if (std::strcmp(what, "text") == 0) {
    window = std::make_unique<QLabel>(QStringLiteral("Credits:"));
    window->resize(ClientWidth, ClientHeight);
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

// A child started and not yet waited for: its process and the read end of its output.
struct Child {
  pid_t Pid = 0;
  int Out = -1;
};

// Starts `program` with `args`, its environment with each NAME=value of `env` put in, and its output
// into a pipe.
Child Spawn(const char* program, std::vector<std::string> args, const std::vector<std::string>& env) {
  std::vector<char*> argv{const_cast<char*>(program)};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> own(env);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    const bool replaced = std::any_of(own.begin(), own.end(), [&](const std::string& o) {
      return entry.substr(0, entry.find('=') + 1) == o.substr(0, o.find('=') + 1);
    });
    if (!replaced) envp.push_back(*e);
  }
  for (std::string& o : own) envp.push_back(o.data());
  envp.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  Child child;
  const int spawnError = posix_spawn(&child.Pid, program, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawnError != 0) {
    close(out[0]);
    return {};
  }
  child.Out = out[0];
  return child;
}

// Reads what `child` printed until it ends, and waits for it.
std::string Finish(Child child) {
  std::string text;
  if (child.Out < 0) return text;
  char buffer[256];
  for (ssize_t n; (n = read(child.Out, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(child.Out);
  waitpid(child.Pid, nullptr, 0);
  return text;
}

std::string SpawnAndRead(const char* self, std::vector<std::string> args, bool hidpi) {
  return Finish(
      Spawn(self, std::move(args), hidpi ? std::vector<std::string>{"QT_SCALE_FACTOR=2"} : std::vector<std::string>{}));
}

Measure ReadMeasure(const std::string& text) {
  Measure m{0, 0, 0};
  if (std::sscanf(text.c_str(), "%lf %lf %ld", &m.Cpu, &m.Wall, &m.Wakeups) != 3) m = {0, 0, 0};
  return m;
}

struct Start {
  double Seconds = 0;
  double PeakMb = 0;
};

// Runs this program as `--start-only game|bare NS` and reads what it printed.
Start SpawnStart(const char* self, const char* what) {
  // The bare window with Qt's own choices of event loop.
  std::vector<std::string> args{"--start-only", what, std::to_string(NowNs())};
  if (std::strcmp(what, "game") != 0) args.push_back("--qt-defaults");
  const std::string text = SpawnAndRead(self, std::move(args), false);
  long long ns = 0;
  long kb = 0;
  if (std::sscanf(text.c_str(), "%lld %ld", &ns, &kb) != 2) return {};
  return {double(ns) / 1e9, double(kb) / 1024};
}

// A window on the fixed day's clock with two spots picked that the draw misses and a stake of 1.
struct Round {
  FixedDayClock Clock;
  RecordingPump Pump;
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
    Form = std::make_unique<TForm1>(&Clock, &Pump);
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

// The floors' children: each wakes at the moments of `schedule` (nanoseconds from its start) and prints
// its processor time, wall time and wake-ups.
// A C loop: clock_nanosleep to each moment.
int FloorC(const std::vector<std::int64_t>& schedule) {
  const Measure m = Run([&] {
    const std::int64_t origin = SystemClock::Nanoseconds();
    for (const std::int64_t at : schedule) {
      const std::int64_t ns = origin + at;
      const timespec t{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
      }
    }
  });
  std::printf("%f %f %ld\n", m.Cpu, m.Wall, m.Wakeups);
  return 0;
}

// Qt's event loop woken by one precise timer per moment; `frame` runs at each.
template <typename F>
Measure QtTimerLoop(const std::vector<std::int64_t>& schedule, F&& frame) {
  return Run([&] {
    const std::int64_t origin = SystemClock::Nanoseconds();
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    bool woken = false;
    QObject::connect(&wake, &QTimer::timeout, [&] { woken = true; });
    for (const std::int64_t at : schedule) {
      const std::int64_t left = origin + at - SystemClock::Nanoseconds();
      if (left > 0) {
        woken = false;
        wake.start(static_cast<int>((left + 999'999) / 1'000'000));
        while (!woken) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      }
      frame();
    }
  });
}

int FloorTimer(int argc, char* argv[], const std::vector<std::int64_t>& schedule) {
  QCoreApplication app(argc, argv);
  const Measure m = QtTimerLoop(schedule, [] {});
  std::printf("%f %f %ld\n", m.Cpu, m.Wall, m.Wakeups);
  return 0;
}

// A bare window of the board's size with its own backing store, shown.
struct BareWindow {
  QWindow Window;
  QBackingStore Store{&Window};

  BareWindow() {
    Window.resize(ClientWidth, ClientHeight);
    Window.show();
    Store.resize(Window.size());
  }
  // Copies `picture` to `at` and flushes that rectangle.
  void Show(const QImage& picture, QPoint at) {
    const QRect r(at, picture.size());
    Store.beginPaint(r);
    QPainter(Store.paintDevice()).drawImage(at, picture);
    Store.endPaint();
    Store.flush(r);
  }
};

// The bare window: one falling ball's rectangle copied and flushed per wake-up, what Qt costs for a
// frame that draws almost nothing.
int FloorWindow(int argc, char* argv[], const std::vector<std::int64_t>& schedule) {
  QGuiApplication app(argc, argv);
  BareWindow bare;
  QImage board(bare.Window.size(), QImage::Format_RGB32);
  board.fill(Qt::darkGreen);
  bare.Show(board, QPoint(0, 0));
  QImage ball(31, 62, QImage::Format_RGB32);
  ball.fill(Qt::yellow);
  int i = 0;
  const Measure m = QtTimerLoop(schedule, [&] { bare.Show(ball, QPoint(10, 10 + i++ % 10 * 31)); });
  std::printf("%f %f %ld\n", m.Cpu, m.Wall, m.Wakeups);
  return 0;
}

// Runs this program as `mode` and reads the processor time, wall time and wake-ups it printed.
Measure SpawnMeasure(const char* self, const char* mode, bool hidpi) {
  return ReadMeasure(SpawnAndRead(self, {mode}, hidpi));
}

// The median of `v` and its range, as "1.23 (1.10-1.40)".
std::string Spread(std::vector<double> v) {
  if (v.empty()) return "-";
  std::sort(v.begin(), v.end());
  char text[64];
  std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", v[v.size() / 2], v.front(), v.back());
  return text;
}

// A private X server started with -displayfd: its process and its display's name, or no process.
struct XServer {
  pid_t Pid = 0;
  std::string Display;
};

XServer StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "1024x768x24"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  XServer x;
  if (posix_spawnp(&x.Pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) x.Pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string number;
  char c;
  while (x.Pid && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (x.Pid && number.empty()) {
    kill(x.Pid, SIGTERM);
    waitpid(x.Pid, nullptr, 0);
    return {};
  }
  x.Display = ":" + number;
  return x;
}

// Processes of each kind in a trial: their mean sways less with the machine's own wake-ups than one
// process's few milliseconds of CPU, and costs no more time, as they mostly sleep.
constexpr int Copies = 3;

// Starts Copies processes of `program` with `args` and `env`, or none where not `wanted`.
std::vector<Child> SpawnCopies(const char* program, const std::vector<std::string>& args,
                               const std::vector<std::string>& env, bool wanted = true) {
  std::vector<Child> children;
  for (int i = 0; wanted && i < Copies; ++i) children.push_back(Spawn(program, args, env));
  return children;
}

// The mean of what `children` printed, once each has ended; zero where none was started or one printed
// nothing.
Measure FinishMean(const std::vector<Child>& children) {
  Measure sum{0, 0, 0};
  bool failed = children.empty();
  for (const Child& child : children) {
    const Measure m = ReadMeasure(Finish(child));
    failed |= m.Cpu <= 0;
    sum = {sum.Wall + m.Wall, sum.Cpu + m.Cpu, sum.Wakeups + m.Wakeups};
  }
  if (failed) return {0, 0, 0};
  const double n = double(children.size());
  return {sum.Wall / n, sum.Cpu / n, static_cast<long>(double(sum.Wakeups) / n)};
}

// One trial: silent draws and the floors on the draw's schedule, Copies of each, all started together;
// the window's floor has `floorEnv` too. A floor not asked for stays zero.
struct Trial {
  Measure Draw, QtDefaultsDraw, Window, Timer, C;
};

Trial RunTogether(const char* self, const std::string& schedule, const std::vector<std::string>& env,
                  const std::vector<std::string>& floorEnv, bool otherFloors) {
  std::vector<std::string> windowEnv(env);
  windowEnv.insert(windowEnv.end(), floorEnv.begin(), floorEnv.end());
  const std::vector<Child> draw = SpawnCopies(self, {"--silent-draw-only"}, env);
  const std::vector<Child> qtDefaultsDraw = SpawnCopies(self, {"--silent-draw-only", "--qt-defaults"}, env);
  const std::vector<Child> window = SpawnCopies(self, {"--floor-window", schedule}, windowEnv);
  const std::vector<Child> timer = SpawnCopies(self, {"--floor-timer", schedule}, env, otherFloors);
  const std::vector<Child> c = SpawnCopies(self, {"--floor-c", schedule}, env, otherFloors);
  Trial t;
  t.Draw = FinishMean(draw);
  t.QtDefaultsDraw = FinishMean(qtDefaultsDraw);
  t.Window = FinishMean(window);
  t.Timer = FinishMean(timer);
  t.C = FinishMean(c);
  return t;
}

// The child of the whole-window figure: 50 repaints of the whole bare window, each flushed and waited
// for by a round trip to the display, as a full repaint of the board is; prints CPU and wall time.
int FullRepaints(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  BareWindow bare;
  QImage board(bare.Window.size(), QImage::Format_RGB32);
  QCoreApplication::processEvents();
  const Measure m = Run([&] {
    for (int i = 0; i < 50; ++i) {
      board.fill(i % 2 ? Qt::darkGreen : Qt::darkBlue);
      bare.Show(board, QPoint(0, 0));
      QCoreApplication::processEvents();
      QGuiApplication::sync();
    }
  });
  std::printf("%f %f 50\n", m.Cpu, m.Wall);
  return 0;
}

// Prints the figures of `trials`: each process's CPU per wake-up of the draw's schedule of `wakes`, and
// the draw's CPU over each floor's.
void PrintFloors(const char* where, const std::vector<Trial>& trials, std::size_t wakes, bool otherFloors) {
  const auto PerWake = [wakes](const Measure& m) { return 1e6 * m.Cpu / double(wakes); };
  std::vector<double> draw, qtDefaultsDraw, window, timer, c, overWindow, qtDefaultsOverWindow, overTimer, overC,
      qtDefaultsOverC;
  std::size_t failed = 0;
  for (const Trial& t : trials) {
    if (t.Draw.Cpu <= 0 || t.QtDefaultsDraw.Cpu <= 0 || t.Window.Cpu <= 0 ||
        (otherFloors && (t.Timer.Cpu <= 0 || t.C.Cpu <= 0))) {
      ++failed;
      continue;
    }
    draw.push_back(PerWake(t.Draw));
    qtDefaultsDraw.push_back(PerWake(t.QtDefaultsDraw));
    window.push_back(PerWake(t.Window));
    overWindow.push_back(t.Draw.Cpu / t.Window.Cpu);
    qtDefaultsOverWindow.push_back(t.QtDefaultsDraw.Cpu / t.Window.Cpu);
    if (!otherFloors) continue;
    timer.push_back(PerWake(t.Timer));
    c.push_back(PerWake(t.C));
    overTimer.push_back(t.Draw.Cpu / t.Timer.Cpu);
    overC.push_back(t.Draw.Cpu / t.C.Cpu);
    qtDefaultsOverC.push_back(t.QtDefaultsDraw.Cpu / t.C.Cpu);
  }
  std::printf("  %s, %zu trials (%zu failed), median (range), µs of CPU per wake-up:\n", where, trials.size() - failed,
              failed);
  if (draw.empty()) return;
  std::printf("    silent draw %s, with Qt's own event loop choices %s; bare QWindow + QBackingStore %s\n",
              Spread(draw).c_str(), Spread(qtDefaultsDraw).c_str(), Spread(window).c_str());
  if (otherFloors)
    std::printf("    bare QCoreApplication timer %s; C clock_nanosleep loop %s\n", Spread(timer).c_str(),
                Spread(c).c_str());
  std::printf("    draw CPU ÷ bare window %s (goal 1.2); with Qt's choices %s\n", Spread(overWindow).c_str(),
              Spread(qtDefaultsOverWindow).c_str());
  if (otherFloors)
    std::printf("    draw CPU ÷ Qt timer %s; ÷ C loop %s (goal 2.5); with Qt's choices ÷ C loop %s\n",
                Spread(overTimer).c_str(), Spread(overC).c_str(), Spread(qtDefaultsOverC).c_str());
}
}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  // A sound server of the session is kept, so that the round with sound plays through it.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  if (argc == 3 && std::strcmp(argv[1], "--floor-c") == 0) return FloorC(ReadSchedule(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "--floor-timer") == 0) return FloorTimer(argc, argv, ReadSchedule(argv[2]));
  if (argc == 2 && std::strcmp(argv[1], "--full-repaints") == 0) return FullRepaints(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--floor-window") == 0) return FloorWindow(argc, argv, ReadSchedule(argv[2]));
  // The game's choices of event loop, or with --qt-defaults last Qt's own, to measure what they save.
  const bool qtDefaults = argc > 1 && std::strcmp(argv[argc - 1], "--qt-defaults") == 0;
  if (qtDefaults) --argc;
  const bool glibChosen = qEnvironmentVariableIsSet("QT_NO_GLIB");
  const bool shmChosen = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
  if (!qtDefaults) PrepareEventLoop();
  QApplication app(argc, argv);
  // Qt has read them; each child chooses for itself.
  if (!glibChosen) qunsetenv("QT_NO_GLIB");
  if (!shmChosen) qunsetenv("QT_XCB_NO_MITSHM");
  if (argc == 4 && std::strcmp(argv[1], "--start-only") == 0) return StartOnly(argv[2], std::atoll(argv[3]));

  if (argc == 2 && std::strcmp(argv[1], "--silent-draw-only") == 0) return SilentDrawOnly();

  Round round;
  const Clock& clock = round.Clock;
  TForm1& form = *round.Form;
  GameState& s = form.Rules.State;

  const Measure draw = Run([&] { form.StartBtnClick(); });
  const Measure countUp = Run([&] { form.Rules.CountUpWin(30); });
  const double countUpPaced = countUp.Wall - 0.5;
  // The same round once more without sound: what the board costs on its own. Start repeats the stake.
  s.SoundOn = false;
  round.Pump.Record();
  const Measure silent = Run([&] { form.StartBtnClick(); });
  round.Pump.Recording = false;
  const std::string schedule = home.filePath(QStringLiteral("schedule")).toStdString();
  {
    std::ofstream out(schedule);
    for (const std::int64_t ns : round.Pump.Wakes) out << ns << '\n';
  }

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

  // The floors: the draw's own schedule of wake-ups, each floor in processes started with silent draws.
  std::printf(
      "  floors: the silent draw's %zu wake-ups; in each trial %d processes of every kind started together with %d "
      "silent draws, their mean taken\n",
      round.Pump.Wakes.size(), Copies, Copies);
  constexpr int Trials = 7;
  {
    std::vector<Trial> trials;
    for (int i = 0; i < Trials; ++i) trials.push_back(RunTogether(argv[0], schedule, {}, {}, true));
    PrintFloors("offscreen", trials, round.Pump.Wakes.size(), true);
  }
  if (const XServer x = StartXvfb(); x.Pid) {
    const std::vector<std::string> env{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Display};
    std::vector<Trial> trials;
    for (int i = 0; i < Trials; ++i)
      trials.push_back(RunTogether(argv[0], schedule, env, {"QT_XCB_NO_MITSHM=1"}, false));
    PrintFloors("X11 (Xvfb), the floor without shared-memory images", trials, round.Pump.Wakes.size(), false);
    std::vector<double> shm, socket, shmCpu, socketCpu;
    for (int i = 0; i < Trials; ++i) {
      std::vector<std::string> withShm(env), withoutShm(env);
      withoutShm.push_back("QT_XCB_NO_MITSHM=1");
      const Child a = Spawn(argv[0], {"--full-repaints"}, withShm);
      const Child b = Spawn(argv[0], {"--full-repaints"}, withoutShm);
      const Measure ma = ReadMeasure(Finish(a)), mb = ReadMeasure(Finish(b));
      shm.push_back(ma.Wall * 1e6 / 50);
      socket.push_back(mb.Wall * 1e6 / 50);
      shmCpu.push_back(ma.Cpu * 1e6 / 50);
      socketCpu.push_back(mb.Cpu * 1e6 / 50);
    }
    std::printf(
        "    a whole-window repaint flushed to the server, µs of wall (CPU) time: shared-memory images %s (%s), "
        "over the socket %s (%s)\n",
        Spread(shm).c_str(), Spread(shmCpu).c_str(), Spread(socket).c_str(), Spread(socketCpu).c_str());
    kill(x.Pid, SIGTERM);
    waitpid(x.Pid, nullptr, 0);
  } else {
    std::printf("  X11: no Xvfb could be started, no figures\n");
  }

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
  std::vector<double> gameTime, bareTime, textTime, gamePeak, barePeak, textPeak;
  for (int i = 0; i < 5; ++i) {
    const Start g = SpawnStart(argv[0], "game");
    const Start b = SpawnStart(argv[0], "bare");
    const Start t = SpawnStart(argv[0], "text");
    gameTime.push_back(g.Seconds);
    bareTime.push_back(b.Seconds);
    textTime.push_back(t.Seconds);
    gamePeak.push_back(g.PeakMb);
    barePeak.push_back(b.PeakMb);
    textPeak.push_back(t.PeakMb);
  }
  const double gt = Median(gameTime), bt = Median(bareTime), tt = Median(textTime);
  const double gm = Median(gamePeak), bm = Median(barePeak), tm = Median(textPeak);
  std::printf(
      "  start-up           %7.3f s   bare Qt window %.3f s   ratio %.3f (goal 1.3); one with a line of text "
      "%.3f s, ratio %.3f\n",
      gt, bt, gt / bt, tt, gt / tt);
  std::printf(
      "  peak memory        %7.1f MB  bare Qt window %.1f MB  ratio %.3f (goal 1.2); one with a line of text "
      "%.1f MB, ratio %.3f\n",
      gm, bm, gm / bm, tm, gm / tm);
  return 0;
}
