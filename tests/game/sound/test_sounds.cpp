// SPDX-License-Identifier: GPL-3.0-or-later
// The sound effects, played into a private sound server whose only output is a silent sink, and heard
// by recording that sink's monitor.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "game/sound/sounds.h"

using namespace talvix;

namespace {
const char* const FileNames[] = {"TALVIX0.WAV", "TALVIX1.WAV", "TALVIX2.WAV", "TALVIX3.WAV", "TALVIX4.WAV"};

// Set in the copy of this program that plays with no sound server to reach; holds the tones' folder.
const char* const NoDeviceVariable = "TALVIX_TEST_SOUNDS_NO_DEVICE";
// Set in the copy of this program that plays a damaged file; holds its folder.
const char* const DamagedVariable = "TALVIX_TEST_SOUNDS_DAMAGED";

constexpr int RecordRate = 44100;
constexpr int WindowSamples = RecordRate / 100;  // 10 ms
// The RMS (of full scale 32767) above which a 10 ms window of the recording counts as sound.
constexpr double Audible = 200.0;
constexpr int ToneMs = 300;  // the length of the stand-in tones

// A tick like the pay sound's: 60 ms that start loud and die away within a few milliseconds, so that
// each start stands out even where it cuts off the tick before.
constexpr int TickMs = 60;
constexpr double TickDecayMs = 4;
// A start is a sample above `TickStart` of full scale after `TickQuietMs` below `TickQuiet`.
constexpr double TickStart = 0.3, TickQuiet = 0.1;
constexpr double TickQuietMs = 2;
// The first sound of a new output may start a little later than the others; the cases that time
// starts begin once it has played one.
// How far the time between two starts may stray from that between their requests: about one block of
// the null sink's output at the recorder's 10 ms, with room for a busy machine. The starts' precision
// itself is measured by the sound benchmark.
constexpr double StartToleranceMs = 12;
// The first start after a rest may come up to one block of the server's output (the recorder asks for
// 10 ms) later than the starts that follow it, which keep their spacing.
constexpr double AfterRestToleranceMs = StartToleranceMs + 10;

// Damaged and hostile files besides the playable ones: a 100 ms tone whose header claims 1 frame a
// second (about 37 minutes), the same tone at 192000 Hz, a data chunk that claims more than the file
// holds, the data chunk before the format chunk, and a file of 20 GB (sparse).
enum class Content {
  Missing,
  Tone,
  Tick,
  Garbage,
  Empty,
  CutShort,
  Float,
  Rate1Hz,
  Rate192k,
  DataPastEnd,
  DataBeforeFormat,
  Huge
};

// Mono wave data of a sine tone of `rate` frames a second, whose header gives `headerRate` (0: the
// same): 16-bit PCM, or 32-bit float (which the decoder refuses); steady, or dying away with the time
// constant `decayMs`.
QByteArray Wave(double hz, int ms, bool floating = false, double decayMs = 0, int rate = 22050, int headerRate = 0) {
  const int samples = rate * ms / 1000;
  const quint16 bytes = floating ? 4 : 2;
  QByteArray data;
  for (int i = 0; i < samples; ++i) {
    const double level = decayMs > 0 ? 0.8 * std::exp(-i * 1000.0 / rate / decayMs) : 0.4;
    const double v = level * std::sin(2 * std::numbers::pi * hz * i / rate);
    if (floating) {
      const float f = static_cast<float>(v);
      data.append(reinterpret_cast<const char*>(&f), 4);
    } else {
      const qint16 s = qToLittleEndian(static_cast<qint16>(v * 32767));
      data.append(reinterpret_cast<const char*>(&s), 2);
    }
  }
  QByteArray w("RIFF");
  auto u32 = [&w](quint32 v) {
    v = qToLittleEndian(v);
    w.append(reinterpret_cast<const char*>(&v), 4);
  };
  auto u16 = [&w](quint16 v) {
    v = qToLittleEndian(v);
    w.append(reinterpret_cast<const char*>(&v), 2);
  };
  u32(static_cast<quint32>(36 + data.size()));
  w.append("WAVEfmt ");
  u32(16);
  u16(floating ? 3 : 1);
  u16(1);
  const int claimed = headerRate ? headerRate : rate;
  u32(static_cast<quint32>(claimed));
  u32(static_cast<quint32>(claimed * bytes));
  u16(bytes);
  u16(static_cast<quint16>(bytes * 8));
  w.append("data");
  u32(static_cast<quint32>(data.size()));
  return w + data;
}

bool Write(const QString& path, Content content, double hz = 660, int ms = ToneMs) {
  QFile::remove(path);
  if (content == Content::Missing) return true;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (content == Content::Tone) return f.write(Wave(hz, ms)) > 0;
  if (content == Content::Tick) return f.write(Wave(1000, TickMs, false, TickDecayMs)) > 0;
  if (content == Content::CutShort) return f.write(Wave(hz, ms).chopped(100)) > 0;
  if (content == Content::Float) return f.write(Wave(hz, ms, true)) > 0;
  if (content == Content::Garbage) return f.write("RIFF....WAVEnot really a wave file at all") > 0;
  if (content == Content::Rate1Hz) return f.write(Wave(hz, 100, false, 0, 22050, 1)) > 0;
  if (content == Content::Rate192k) return f.write(Wave(hz, ms, false, 0, 192000)) > 0;
  QByteArray w = Wave(hz, ms);
  if (content == Content::DataPastEnd) {
    const quint32 claimed = qToLittleEndian(static_cast<quint32>(w.size() - 44 + 100000));
    return f.write(w.replace(40, 4, reinterpret_cast<const char*>(&claimed), 4)) > 0;
  }
  // The format chunk takes bytes 12 to 36, the data chunk the rest.
  if (content == Content::DataBeforeFormat) return f.write(w.left(12) + w.mid(36) + w.mid(12, 24)) > 0;
  if (content == Content::Huge) return f.write(w) > 0 && f.resize(qint64{20} << 30);
  return true;
}

// Children die with this program, so a crashed test leaves no server or recorder behind.
void DieWithParent(QProcess& p) {
  p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void Stop(QProcess& p) {
  if (p.state() == QProcess::NotRunning) return;
  p.terminate();
  if (!p.waitForFinished(3000)) {
    p.kill();
    p.waitForFinished(1000);
  }
}

// The most memory this process has held, in bytes.
qint64 PeakMemory() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return qint64{u.ru_maxrss} * 1024;
}

QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// A private PulseAudio server with one null sink named "test"; this process and its children reach it
// through the environment. Stopped when the guard goes, whatever the outcome of the tests.
class SoundServer {
 public:
  QString Start() {
    if (!Dir.isValid()) return QStringLiteral("no temporary folder");
    const QString runtime = Dir.filePath(QStringLiteral("pulse"));
    qputenv("XDG_RUNTIME_DIR", Dir.path().toLocal8Bit());
    qputenv("HOME", Dir.path().toLocal8Bit());
    qputenv("PULSE_RUNTIME_PATH", runtime.toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + runtime + "/native").toLocal8Bit());
    Server.setProgram(Tool("pulseaudio"));
    // Not a system server, though it may run as root; no configuration of the machine is read.
    Server.setArguments({"-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1", "--disallow-exit",
                         "--use-pid-file=no", "-L", "module-native-protocol-unix", "-L",
                         "module-null-sink sink_name=test"});
    Server.setProcessChannelMode(QProcess::MergedChannels);
    Server.setStandardOutputFile(Dir.filePath(QStringLiteral("server.log")));
    DieWithParent(Server);
    Server.start();
    if (!Server.waitForStarted(5000)) return Server.errorString();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && Server.state() == QProcess::Running) {
      QProcess ctl;
      ctl.start(Tool("pactl"), {"list", "short", "sinks"});
      if (ctl.waitForFinished(3000) && ctl.readAllStandardOutput().contains("test")) return {};
      Stop(ctl);
      QTest::qWait(100);
    }
    return QStringLiteral("the server did not come up:\n") + Log();
  }
  QString Log() const {
    QFile f(Dir.filePath(QStringLiteral("server.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
  }
  ~SoundServer() { Stop(Server); }

 private:
  QTemporaryDir Dir;
  QProcess Server;
};

// What a recording holds: the loudest 10 ms, how long from the first audible window to the last, and
// where ticks start, in milliseconds on the test's clock.
struct Heard {
  double Loudest = 0;
  int SpanMs = 0;
  std::vector<double> StartsMs;
};

QString List(const std::vector<double>& ms) {
  QStringList l;
  for (double v : ms) l << QString::number(v, 'f', 1);
  return l.join(u' ');
}

// Records the null sink's monitor while it lives; each case listens to what came since it began. The
// sink makes samples at the pace of the test's clock, so the samples that have arrived by a moment tell
// how early the first one was made; Look() takes that reading, and the earliest reading places every
// sample on the test's clock, a little late if anything.
class Recorder {
 public:
  Recorder(const QString& file, const QElapsedTimer& clock) : File(file), Clock(clock) {
    P.setProgram(Tool("parec"));
    P.setArguments(
        {"-d", "test.monitor", "--raw", "--format=s16le", "--rate=44100", "--channels=1", "--latency-msec=10"});
    P.setStandardOutputFile(File);
    DieWithParent(P);
  }
  ~Recorder() { Stop(P); }
  // True once samples are arriving.
  bool Start() {
    P.start();
    if (!P.waitForStarted(5000)) return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && P.state() == QProcess::Running) {
      if (QFileInfo(File).size() > 0) return true;
      QTest::qWait(10);
    }
    return false;
  }
  void Look() {
    const double now = static_cast<double>(Clock.nsecsElapsed()) / 1e6;
    const qint64 samples = QFileInfo(File).size() / 2;
    if (samples > 0) FirstMs = std::min(FirstMs, now - static_cast<double>(samples) * 1000 / RecordRate);
  }
  void Begin() {
    Look();
    From = QFileInfo(File).size() / 2;
  }
  Heard Listen() {
    Look();
    QFile f(File);
    Heard h;
    if (!f.open(QIODevice::ReadOnly) || !f.seek(From * 2)) return h;
    const QByteArray raw = f.readAll();
    const auto* s = reinterpret_cast<const qint16*>(raw.constData());
    const qsizetype count = raw.size() / 2;
    qsizetype first = -1, last = -1;
    for (qsizetype w = 0; w < count / WindowSamples; ++w) {
      double sum = 0;
      for (int i = 0; i < WindowSamples; ++i) {
        const double v = qFromLittleEndian(s[w * WindowSamples + i]);
        sum += v * v;
      }
      const double rms = std::sqrt(sum / WindowSamples);
      h.Loudest = std::max(h.Loudest, rms);
      if (rms > Audible) {
        if (first < 0) first = w;
        last = w;
      }
    }
    if (first >= 0) h.SpanMs = static_cast<int>(last - first + 1) * 10;
    const auto quiet = static_cast<qsizetype>(TickQuietMs * RecordRate / 1000);
    qsizetype lastLoud = -quiet - 1;
    bool afterQuiet = false;
    for (qsizetype i = 0; i < count; ++i) {
      const double v = std::abs(static_cast<double>(qFromLittleEndian(s[i]))) / 32767;
      if (i - lastLoud > quiet) afterQuiet = true;
      if (v > TickQuiet) lastLoud = i;
      if (v > TickStart && afterQuiet) {
        h.StartsMs.push_back(FirstMs + static_cast<double>(From + i) * 1000 / RecordRate);
        afterQuiet = false;
      }
    }
    return h;
  }

 private:
  QString File;
  const QElapsedTimer& Clock;
  double FirstMs = std::numeric_limits<double>::max();
  qint64 From = 0;  // the first sample of the case's recording
  QProcess P;
};
}  // namespace

Q_DECLARE_METATYPE(SoundEffect)
Q_DECLARE_METATYPE(Content)

// Runs `function` of this test program in a copy of it that has no sound server to reach, with `env`
// besides; true when it ended well within a minute, with its output in `out` and `err`.
bool RunCopy(const QString& function, QProcessEnvironment env, QString& out, QString& err) {
  const QTemporaryDir empty;
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), empty.path());
  env.insert(QStringLiteral("HOME"), empty.path());
  env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), empty.path());
  env.insert(QStringLiteral("PULSE_SERVER"), "unix:" + empty.path() + "/none");
  QProcess child;
  child.setProcessEnvironment(env);
  DieWithParent(child);
  child.start(QCoreApplication::applicationFilePath(), {function});
  const bool finished = child.waitForFinished(60000);
  if (!finished) Stop(child);
  out = QString::fromLocal8Bit(child.readAllStandardOutput());
  err = QString::fromLocal8Bit(child.readAllStandardError());
  if (!finished)
    qWarning("no end within a minute:\n%s%s", qPrintable(out), qPrintable(err));
  else if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
    qWarning("the copy failed:\n%s%s", qPrintable(out), qPrintable(err));
  return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

class TestSounds : public QObject {
  Q_OBJECT

  std::unique_ptr<SoundServer> Server;
  QTemporaryDir Work;
  QString Tones;  // five short tones, one pitch each, for effects whose shipped file is not at hand
  QElapsedTimer Clock;
  std::unique_ptr<Recorder> Rec;

  double NowMs() const { return static_cast<double>(Clock.nsecsElapsed()) / 1e6; }

  // Waits until `untilMs` on the test's clock while recording. `busy`: handling no events, as the game
  // does between the ticks of a count-up.
  void WaitUntil(double untilMs, bool busy = false) {
    while (NowMs() < untilMs) {
      Rec->Look();
      if (!busy) QTest::qWait(1);
    }
  }
  void Wait(double ms) { WaitUntil(NowMs() + ms); }
  // Plays `effect` once and waits until it has died away; the case then hears only what follows.
  void Settle(SoundEffects& sounds, SoundEffect effect) {
    sounds.Play(effect);
    Wait(ToneMs + 300);
    Rec->Begin();
  }

 private slots:
  void initTestCase() {
    Clock.start();
    if (qEnvironmentVariableIsSet(NoDeviceVariable) || qEnvironmentVariableIsSet(DamagedVariable)) return;
    for (const char* tool : {"pulseaudio", "parec", "pactl"})
      if (Tool(tool).isEmpty())
        QSKIP(qPrintable(QStringLiteral("%1 is not installed (Debian packages pulseaudio, pulseaudio-utils); "
                                        "no sound can be heard")
                             .arg(QLatin1String(tool))));
    QVERIFY(Work.isValid());
    Tones = Work.filePath(QStringLiteral("tones/"));
    QVERIFY(QDir().mkpath(Tones));
    for (int i = 0; i < 5; ++i) QVERIFY(Write(Tones + QLatin1String(FileNames[i]), Content::Tone, 440 + 110 * i));
    Server = std::make_unique<SoundServer>();
    const QString why = Server->Start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    Rec = std::make_unique<Recorder>(Work.filePath(QStringLiteral("monitor.raw")), Clock);
    QVERIFY2(Rec->Start(), "no samples from the recorder");
  }
  // Each case hears only itself: what an earlier one left in the server has played out.
  void init() {
    if (!Rec) return;
    Wait(100);
    Rec->Begin();
  }
  void cleanupTestCase() {
    Rec.reset();
    Server.reset();
  }

  // Each effect reaches the speakers, from the shipped file beside the program when there is one.
  void effectIsHeard_data() {
    QTest::addColumn<SoundEffect>("effect");
    QTest::addColumn<QString>("file");
    QTest::newRow("pick") << sePick << "TALVIX0.WAV";
    QTest::newRow("ball") << seBall << "TALVIX1.WAV";
    QTest::newRow("bet") << seBet << "TALVIX2.WAV";
    QTest::newRow("pay") << sePay << "TALVIX3.WAV";
    QTest::newRow("bonus") << seBonus << "TALVIX4.WAV";
  }
  void effectIsHeard() {
    QFETCH(SoundEffect, effect);
    QFETCH(QString, file);
    const QString shipped = QCoreApplication::applicationDirPath() + u'/';
    const QString dir = QFileInfo::exists(shipped + file) ? shipped : Tones;
    SoundEffects sounds(dir);
    QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
    QCOMPARE(sounds.Path(effect), dir + file);
    sounds.Play(effect);
    Wait(400);
    const Heard h = Rec->Listen();
    QVERIFY2(h.Loudest > Audible,
             qPrintable(QStringLiteral("%1: loudest 10 ms had RMS %2").arg(dir + file).arg(h.Loudest)));
    QCOMPARE(beeps.count(), 0);
  }

  // A sound plays to its end, however short.
  void wholeSoundIsHeard_data() {
    QTest::addColumn<int>("ms");
    QTest::newRow("click") << 60;
    QTest::newRow("short") << 150;
    QTest::newRow("long") << 800;
  }
  void wholeSoundIsHeard() {
    QFETCH(int, ms);
    const QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    QVERIFY(Write(base + FileNames[seBall], Content::Tone, 550, ms));
    SoundEffects sounds(base);
    sounds.Play(seBall);
    Wait(ms + 300);
    const Heard h = Rec->Listen();
    QVERIFY2(std::abs(h.SpanMs - ms) <= 30,
             qPrintable(QStringLiteral("a %1 ms sound lasted %2 ms").arg(ms).arg(h.SpanMs)));
  }

  // A request cuts off the sound playing: the same effect starts over, another one replaces it, and
  // one whose file is missing leaves only the alert sound.
  void requestCutsOff_data() {
    QTest::addColumn<SoundEffect>("first");
    QTest::addColumn<int>("firstMs");
    QTest::addColumn<SoundEffect>("second");
    QTest::addColumn<int>("secondMs");  // 0: its file is missing
    QTest::newRow("same effect starts over") << sePay << 1000 << sePay << 1000;
    QTest::newRow("another effect replaces it") << seBonus << 2000 << seBet << 300;
    QTest::newRow("missing file silences it") << seBonus << 2000 << sePick << 0;
  }
  void requestCutsOff() {
    QFETCH(SoundEffect, first);
    QFETCH(int, firstMs);
    QFETCH(SoundEffect, second);
    QFETCH(int, secondMs);
    const int delay = 500;
    const QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    QVERIFY(Write(base + FileNames[second], secondMs ? Content::Tone : Content::Missing, 880, secondMs));
    QVERIFY(Write(base + FileNames[first], Content::Tone, 440, firstMs));
    SoundEffects sounds(base);
    QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
    sounds.Play(first);
    Wait(delay);
    sounds.Play(second);
    Wait(secondMs + 300);
    const Heard h = Rec->Listen();
    const int expected = delay + secondMs;
    QVERIFY2(std::abs(h.SpanMs - expected) <= 30,
             qPrintable(QStringLiteral("sound lasted %1 ms, expected about %2 ms").arg(h.SpanMs).arg(expected)));
    QCOMPARE(beeps.count(), secondMs ? 0 : 1);
  }

  // A file that is missing, damaged or hostile, when first played or only after it was replaced, gives
  // the alert sound on every request and nothing from the speakers, without taking memory the sound
  // could not need; one that has become playable plays. A hostile file beside the played one changes
  // nothing.
  void unplayableFileBeeps_data() {
    QTest::addColumn<Content>("atStart");
    QTest::addColumn<Content>("atRequest");
    QTest::addColumn<Content>("pickFile");
    QTest::addColumn<bool>("plays");
    const Content none = Content::Missing;
    QTest::newRow("missing") << Content::Missing << Content::Missing << none << false;
    QTest::newRow("not a wave") << Content::Garbage << Content::Garbage << none << false;
    QTest::newRow("empty") << Content::Empty << Content::Empty << none << false;
    QTest::newRow("cut short") << Content::CutShort << Content::CutShort << none << false;
    QTest::newRow("float samples") << Content::Float << Content::Float << none << false;
    QTest::newRow("1 Hz") << Content::Rate1Hz << Content::Rate1Hz << none << false;
    QTest::newRow("data past the end") << Content::DataPastEnd << Content::DataPastEnd << none << false;
    QTest::newRow("data before format") << Content::DataBeforeFormat << Content::DataBeforeFormat << none << false;
    QTest::newRow("huge") << Content::Huge << Content::Huge << none << false;
    QTest::newRow("192000 Hz") << Content::Rate192k << Content::Rate192k << none << true;
    QTest::newRow("192000 Hz beside 1 Hz") << Content::Rate192k << Content::Rate192k << Content::Rate1Hz << true;
    QTest::newRow("deleted after start") << Content::Tone << Content::Missing << none << false;
    QTest::newRow("broken after start") << Content::Tone << Content::Garbage << none << false;
    QTest::newRow("cut short after start") << Content::Tone << Content::CutShort << none << false;
    QTest::newRow("1 Hz after start") << Content::Tone << Content::Rate1Hz << none << false;
    QTest::newRow("repaired after start") << Content::Garbage << Content::Tone << none << true;
    QTest::newRow("added after start") << Content::Missing << Content::Tone << none << true;
  }
  void unplayableFileBeeps() {
    QFETCH(Content, atStart);
    QFETCH(Content, atRequest);
    QFETCH(Content, pickFile);
    QFETCH(bool, plays);
    const QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    const qint64 memoryBefore = PeakMemory();
    QVERIFY(Write(base + FileNames[seBet], atStart));
    QVERIFY(Write(base + FileNames[sePick], pickFile));
    SoundEffects sounds(base);
    sounds.Play(sePick);
    if (atStart != atRequest) {
      // Played once as it was, then replaced.
      sounds.Play(seBet);
      Wait(ToneMs + 100);
      Rec->Begin();
    }
    QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
    QVERIFY(Write(base + FileNames[seBet], atRequest, 660, 100));
    const int requests = 3;
    for (int i = 0; i < requests; ++i) {
      sounds.Play(seBet);
      Wait(150);
    }
    QCOMPARE(beeps.count(), plays ? 0 : requests);
    const Heard h = Rec->Listen();
    QCOMPARE(h.Loudest > Audible, plays);
    const qint64 grown = PeakMemory() - memoryBefore;
    QVERIFY2(grown < qint64{64} << 20, qPrintable(QStringLiteral("the peak memory grew by %1 MiB").arg(grown >> 20)));
  }

  // Requests as quick as a win count-up's or Bet Max's, made by a thread that handles no events between
  // them, are each heard as a fresh start of the sound, as far apart as the requests were.
  void rapidRequestsEachStart_data() {
    QTest::addColumn<int>("apartMs");
    QTest::newRow("100 ms apart") << 100;
    QTest::newRow("50 ms apart") << 50;
    QTest::newRow("20 ms apart") << 20;
  }
  void rapidRequestsEachStart() {
    QFETCH(int, apartMs);
    const QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    QVERIFY(Write(base + FileNames[sePay], Content::Tick));
    SoundEffects sounds(base);
    QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
    Settle(sounds, sePay);
    std::vector<double> asked;
    const double first = NowMs();
    for (int i = 0; i < 8; ++i) {
      WaitUntil(first + i * apartMs, true);
      asked.push_back(NowMs());
      sounds.Play(sePay);
    }
    Wait(200);
    const Heard h = Rec->Listen();
    const QString seen = QStringLiteral("requests at %1\nstarts heard at %2").arg(List(asked), List(h.StartsMs));
    QVERIFY2(h.StartsMs.size() == asked.size(), qPrintable(seen));
    for (std::size_t i = 1; i < asked.size(); ++i)
      QVERIFY2(std::abs((h.StartsMs[i] - h.StartsMs[i - 1]) - (asked[i] - asked[i - 1])) <=
                   (i == 1 ? AfterRestToleranceMs : StartToleranceMs),
               qPrintable(seen));
    QCOMPARE(beeps.count(), 0);
  }

  // Every sound starts as soon after its request as every other, wherever the request falls in the
  // output's own rhythm. The time is measured to the sample made by the sound server, on the test's clock.
  void soundStartsAtOnce() {
    const QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    QVERIFY(Write(base + FileNames[sePay], Content::Tick));
    SoundEffects sounds(base);
    Settle(sounds, sePay);
    std::vector<double> asked;
    for (int i = 0; i < 6; ++i) {
      // Requests fall at different moments of the output's own rhythm.
      Wait(100 + 7 * i);
      asked.push_back(NowMs());
      sounds.Play(sePay);
    }
    Wait(200);
    const Heard h = Rec->Listen();
    QVERIFY2(h.StartsMs.size() == asked.size(),
             qPrintable(QStringLiteral("requests at %1\nstarts heard at %2").arg(List(asked), List(h.StartsMs))));
    std::vector<double> latency;
    for (std::size_t i = 0; i < asked.size(); ++i) latency.push_back(h.StartsMs[i] - asked[i]);
    const auto [least, most] = std::minmax_element(latency.begin(), latency.end());
    const QString seen = QStringLiteral("from request to sound, ms: %1").arg(List(latency));
    QVERIFY2(*most - *least <= StartToleranceMs, qPrintable(seen));
  }

  // A damaged file leaves one warning in the sound's logging category, shown unless turned off.
  // Checked in a copy of this program, since the logging rules of the environment are read at start.
  void damagedFileWarns_data() {
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("turnedOn");
    QTest::newRow("by default") << QString() << true;
    QTest::newRow("turned off") << QStringLiteral("talvix.sound.warning=false") << false;
  }
  void damagedFileWarns() {
    const QByteArray folder = qgetenv(DamagedVariable);
    if (!folder.isEmpty()) {
      SoundEffects sounds(QString::fromLocal8Bit(folder));
      for (int i = 0; i < 3; ++i) sounds.Play(seBet);
      return;
    }
    QFETCH(QString, rules);
    QFETCH(bool, turnedOn);
    const QTemporaryDir dir;
    QVERIFY(Write(dir.filePath(QLatin1String(FileNames[seBet])), Content::Garbage));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(DamagedVariable), dir.path());
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isEmpty()) env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    QString out, err;
    QVERIFY(RunCopy(QStringLiteral("damagedFileWarns:by default"), env, out, err));
    const QString all = out + err;
    QCOMPARE(all.count(QStringLiteral("TALVIX2.WAV will not play")), turnedOn ? 1 : 0);
    if (turnedOn)
      QVERIFY2(all.contains(QStringLiteral("talvix.sound")) || all.contains(QStringLiteral("QWARN")), qPrintable(all));
  }

  // With no sound server to reach (no sound card), requests neither hang, crash, nor write a line each.
  // Checked in a copy of this program, since a process connects to its sound server only once.
  void noSoundDevice() {
    const QByteArray tones = qgetenv(NoDeviceVariable);
    if (!tones.isEmpty()) {
      SoundEffects sounds(QString::fromLocal8Bit(tones));
      QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
      for (int i = 0; i < 50; ++i)
        for (SoundEffect e : {sePick, seBall, seBet, sePay, seBonus}) {
          sounds.Play(e);
          QCoreApplication::processEvents();
        }
      QCOMPARE(beeps.count(), 0);
      return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(NoDeviceVariable), Tones);
    QString out, err;
    QVERIFY(RunCopy(QStringLiteral("noSoundDevice"), env, out, err));
    // Messages through Qt's handler show up in the test log, those of the sound library on stderr.
    const qsizetype lines = err.count(u'\n') + out.count(QStringLiteral("QWARN")) + out.count(QStringLiteral("QDEBUG"));
    QVERIFY2(lines < 10, qPrintable("a message each request:\n" + out + err));
  }
};

QTEST_MAIN(TestSounds)
#include "test_sounds.moc"
