// SPDX-License-Identifier: GPL-3.0-or-later
// The sound effects through a private sound server and its null sink: what the game's process costs at
// rest, how soon after its request a sound reaches the sink's monitor, and how true the spacing of rapid
// requests stays.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>
#include <numbers>
#include <pulse/simple.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "game/sound/sounds.h"
#include "tests/support/wavebytes.h"

using namespace talvix;

namespace {
using Steady = std::chrono::steady_clock;
constexpr int RecordRate = 44100;
constexpr int ChunkFrames = RecordRate / 1000;  // the recorder reads 1 ms at a time

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// A tick like the pay sound's (`decayMs` 4, 60 ms): loud at once, dying away within a few milliseconds;
// with no decay, a steady tone of `ms`.
QByteArray Tick(double decayMs = 4, int ms = 60) {
  const int rate = 22050, samples = rate * ms / 1000;
  QByteArray data;
  for (int i = 0; i < samples; ++i) {
    const double level = decayMs > 0 ? 0.8 * std::exp(-i * 1000.0 / rate / decayMs) : 0.4;
    const double v = level * std::sin(2 * std::numbers::pi * 1000 * i / rate);
    const qint16 s = qToLittleEndian(static_cast<qint16>(v * 32767));
    data.append(reinterpret_cast<const char*>(&s), 2);
  }
  return WaveBytes(data, 1, rate, 2);
}

QString Run(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(Tool(tool.toLatin1().constData()), args);
  p.waitForFinished(5000);
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The context switches of every thread of this process but the calling one: each is a wakeup.
long long OtherThreadsSwitches() {
  const QString self = QString::number(gettid());
  long long sum = 0;
  for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (task == self) continue;
    QFile f(QStringLiteral("/proc/self/task/%1/status").arg(task));
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith("voluntary_ctxt_switches") || line.startsWith("nonvoluntary_ctxt_switches"))
        sum += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
  }
  return sum;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Records the null sink's monitor on a thread of its own. A tick's start is a sample above 0.3 of full
// scale after 2 ms below 0.1. Each start is kept twice: when the read holding it came back (the first
// moment the sound is at the monitor), and where it lies among the samples (the sink's own clock).
class Recorder {
 public:
  struct Start {
    Steady::time_point Arrived;
    double SampleMs;
  };
  bool Open() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, RecordRate, 1};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = ChunkFrames * 2;
    int error = 0;
    Pa = pa_simple_new(nullptr, "bench", PA_STREAM_RECORD, "bench.monitor", "monitor", &spec, nullptr, &attr, &error);
    if (!Pa) return false;
    Thread = std::thread([this] { Loop(); });
    return true;
  }
  ~Recorder() {
    Stop = true;
    if (Thread.joinable()) Thread.join();
    if (Pa) pa_simple_free(Pa);
  }
  std::vector<Start> Take() {
    const std::lock_guard lock(Mutex);
    FirstLoud = LastLoud = -1;
    return std::exchange(Starts, {});
  }
  // How long from the first sample above 0.05 of full scale since the last Take() to the last one.
  double SpanMs() {
    const std::lock_guard lock(Mutex);
    return FirstLoud < 0 ? 0 : double(LastLoud - FirstLoud) * 1000 / RecordRate;
  }

 private:
  void Loop() {
    std::vector<qint16> chunk(ChunkFrames);
    long long n = 0, lastLoud = -1000000;
    bool afterQuiet = false;
    while (!Stop) {
      if (pa_simple_read(Pa, chunk.data(), chunk.size() * 2, nullptr) < 0) return;
      const Steady::time_point now = Steady::now();
      for (const qint16 s : chunk) {
        const double v = std::abs(double(s)) / 32767;
        if (n - lastLoud > RecordRate * 2 / 1000) afterQuiet = true;
        if (v > 0.1) lastLoud = n;
        if (v > 0.05) {
          const std::lock_guard lock(Mutex);
          if (FirstLoud < 0) FirstLoud = n;
          LastLoud = n;
        }
        if (v > 0.3 && afterQuiet) {
          const std::lock_guard lock(Mutex);
          Starts.push_back({now, double(n) * 1000 / RecordRate});
          afterQuiet = false;
        }
        ++n;
      }
    }
  }
  pa_simple* Pa = nullptr;
  std::thread Thread;
  std::atomic<bool> Stop{false};
  std::mutex Mutex;
  std::vector<Start> Starts;
  long long FirstLoud = -1, LastLoud = -1;  // sample numbers
};

void SleepMs(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

// Waits busily, as the game does between the steps of a count-up, handling no events.
void BusyUntil(Steady::time_point t) {
  while (Steady::now() < t) {
  }
}

struct Latency {
  double Median = 0, Most = 0, Least = 0;
  int Heard = 0, Asked = 0;
};

Latency Summary(std::vector<double> ms, int asked) {
  Latency l;
  l.Asked = asked;
  l.Heard = static_cast<int>(ms.size());
  if (ms.empty()) return l;
  std::sort(ms.begin(), ms.end());
  l.Median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
  l.Most = ms.back();
  l.Least = ms.front();
  return l;
}

// Requests at `apartMs` from one another (a rest of 1.2 s before each when 0); the latency of each from
// its request to its start's arrival at the monitor, and the largest error of the spacing of the starts
// by the sink's clock against that of the requests.
struct Burst {
  Latency Late;
  double SpacingErrorMs = -1;
};

// `skip`: how many of the first requests count only for the spacing, not the latency.
Burst Requests(const std::function<void()>& play, Recorder& rec, int count, int apartMs, std::size_t skip = 0) {
  std::vector<Steady::time_point> asked;
  rec.Take();
  Steady::time_point next = Steady::now();
  for (int i = 0; i < count; ++i) {
    if (apartMs == 0) {
      SleepMs(1200);
      next = Steady::now();
    }
    BusyUntil(next);
    asked.push_back(Steady::now());
    play();
    next += std::chrono::milliseconds(apartMs);
  }
  SleepMs(300);
  const std::vector<Recorder::Start> starts = rec.Take();
  Burst b;
  std::vector<double> late;
  // Each request's start is the first heard after it and before the next request.
  std::size_t s = 0;
  for (std::size_t i = 0; i < asked.size(); ++i) {
    while (s < starts.size() && starts[s].Arrived < asked[i]) ++s;
    const Steady::time_point end =
        i + 1 < asked.size() ? asked[i + 1] + std::chrono::milliseconds(40) : Steady::time_point::max();
    if (s < starts.size() && starts[s].Arrived < end) {
      if (i >= skip) late.push_back(Ms(starts[s].Arrived - asked[i]));
      ++s;
    }
  }
  b.Late = Summary(late, count - static_cast<int>(skip));
  if (starts.size() == asked.size()) {
    b.SpacingErrorMs = 0;
    for (std::size_t i = 1; i < asked.size(); ++i)
      b.SpacingErrorMs = std::max(
          b.SpacingErrorMs, std::abs((starts[i].SampleMs - starts[i - 1].SampleMs) - Ms(asked[i] - asked[i - 1])));
  }
  return b;
}

class Server {
 public:
  QString Start(const QString& dir) {
    const QString runtime = dir + QStringLiteral("/pulse");
    qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
    qputenv("HOME", dir.toLocal8Bit());
    qputenv("PULSE_RUNTIME_PATH", runtime.toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + runtime + "/native").toLocal8Bit());
    P.setProgram(Tool("pulseaudio"));
    P.setArguments(QStringList{"-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1", "--use-pid-file=no",
                               "-L", "module-native-protocol-unix", "-L", "module-null-sink sink_name=bench", "-L",
                               "module-suspend-on-idle timeout=1"});
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.setStandardOutputFile(dir + QStringLiteral("/server.log"));
    P.start();
    if (!P.waitForStarted(5000)) return P.errorString();
    for (int i = 0; i < 100 && P.state() == QProcess::Running; ++i) {
      if (Run(QStringLiteral("pactl"), {"list", "short", "sinks"}).contains(QStringLiteral("bench"))) return {};
      SleepMs(100);
    }
    return QStringLiteral("the sound server did not come up");
  }
  ~Server() {
    if (P.state() == QProcess::NotRunning) return;
    P.terminate();
    if (!P.waitForFinished(3000)) P.kill(), P.waitForFinished(1000);
  }

 private:
  QProcess P;
};

void Print(const char* what, const Latency& l) {
  std::printf("  %-36s median %6.1f ms   largest %6.1f ms   spread %5.1f ms   (%d of %d heard)\n", what, l.Median,
              l.Most, l.Most - l.Least, l.Heard, l.Asked);
}
}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dir;
  qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
  QApplication app(argc, argv);
  std::printf("sound benchmark (private sound server, null sink)\n");
  if (Tool("pulseaudio").isEmpty() || Tool("pactl").isEmpty()) {
    std::printf("  skipped: pulseaudio and pactl are not installed\n");
    return 0;
  }
  Server server;
  const QString why = server.Start(dir.path());
  if (!why.isEmpty()) {
    std::printf("  skipped: %s\n", qPrintable(why));
    return 0;
  }
  QFile wave(dir.filePath(QStringLiteral("TALVIX3.WAV")));
  if (!wave.open(QIODevice::WriteOnly) || wave.write(Tick()) < 0) return 1;
  wave.close();

  SoundEffects sounds(dir.path());
  // The first sound, made while the server still settles the output's latency, can keep the stream
  // running for two seconds; a game's first sound comes later. The rest is measured after the second.
  sounds.PlaySound(sePay);
  SleepMs(3000);
  sounds.PlaySound(sePay);
  SleepMs(1500);
  const long long switches0 = OtherThreadsSwitches();
  const double cpu0 = CpuSeconds();
  const Steady::time_point t0 = Steady::now();
  SleepMs(10000);
  const double restS = Ms(Steady::now() - t0) / 1000;
  const double wakeups = double(OtherThreadsSwitches() - switches0) / restS;
  const double cpu = (CpuSeconds() - cpu0) / restS * 100;
  const QString inputs = Run(QStringLiteral("pactl"), {"list", "sink-inputs"});
  const QString sinks = Run(QStringLiteral("pactl"), {"list", "short", "sinks"});
  std::printf("  at rest over %.1f s: %.2f wakeups/s, CPU %.3f %% of a core\n", restS, wakeups, cpu);
  std::printf("  streams in the server at rest: %lld (%lld corked); the null sink is %s\n",
              static_cast<long long>(inputs.count(QStringLiteral("Sink Input #"))),
              static_cast<long long>(inputs.count(QStringLiteral("Corked: yes"))),
              sinks.contains(QStringLiteral("SUSPENDED")) ? "suspended" : "not suspended");

  Recorder rec;
  if (!rec.Open()) {
    std::printf("  no recording of the monitor\n");
    return 1;
  }
  SleepMs(500);
  const auto pay = [&sounds] { sounds.PlaySound(sePay); };
  Print("latency of a sound after a rest", Requests(pay, rec, 20, 0).Late);
  Print("latency within a burst 50 ms apart", Requests(pay, rec, 21, 50, 1).Late);
  const Burst ticks = Requests(pay, rec, 8, 50);
  const Burst bets = Requests(pay, rec, 10, 100);
  std::printf("  spacing error of 8 pay ticks 50 ms apart:  largest %.2f ms\n", ticks.SpacingErrorMs);
  std::printf("  spacing error of 10 bets 100 ms apart:     largest %.2f ms\n", bets.SpacingErrorMs);

  // How long a sound is heard: whole, and cut off by the next request.
  const auto tone = [&dir](const char* name, int ms) {
    QFile f(dir.filePath(QLatin1String(name)));
    return f.open(QIODevice::WriteOnly) && f.write(Tick(0, ms)) > 0;
  };
  for (const int ms : {60, 150, 800}) {
    if (!tone("TALVIX1.WAV", ms)) return 1;
    rec.Take();
    sounds.PlaySound(seBall);
    SleepMs(ms + 500);
    std::printf("  a %3d ms sound is heard for %6.1f ms\n", ms, rec.SpanMs());
  }
  if (!tone("TALVIX4.WAV", 1000) || !tone("TALVIX2.WAV", 300)) return 1;
  rec.Take();
  sounds.PlaySound(seBonus);
  SleepMs(500);
  sounds.PlaySound(seBet);
  SleepMs(800);
  std::printf("  1000 ms cut off after 500 ms by 300 ms: heard for %6.1f ms (about 800)\n", rec.SpanMs());

  // What a request costs the game's thread: a look at the file and a hand-over to the sound thread.
  constexpr int requests = 1000;
  const Steady::time_point r0 = Steady::now();
  for (int i = 0; i < requests; ++i) sounds.PlaySound(sePay);
  std::printf("  a request takes the game's thread %.1f us\n", Ms(Steady::now() - r0) * 1000 / requests);
  return 0;
}
