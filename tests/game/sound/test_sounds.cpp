// SPDX-License-Identifier: GPL-3.0-or-later
// The sound effects, played into a private sound server whose only output is a silent sink, and heard
// by recording that sink's monitor.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "game/sound/sounds.h"
#include "tests/support/patience.h"
#include "tests/support/wavebytes.h"

using namespace talvix;

namespace {
const char* const FileNames[] = {"TALVIX0.WAV", "TALVIX1.WAV", "TALVIX2.WAV", "TALVIX3.WAV", "TALVIX4.WAV"};

// Set in the copy of this program that plays with no sound server to reach; holds the tones' folder.
const char* const NoDeviceVariable = "TALVIX_TEST_SOUNDS_NO_DEVICE";
// Set in the copy of this program that plays a damaged file; holds its folder.
const char* const DamagedVariable = "TALVIX_TEST_SOUNDS_DAMAGED";
// Set in the copy of this program that plays through an awkward server; holds the tones' folder, and
// "heard" or "unheard" beside it in `ExpectVariable`.
const char* const AwkwardVariable = "TALVIX_TEST_SOUNDS_AWKWARD";
const char* const ExpectVariable = "TALVIX_TEST_SOUNDS_EXPECT";

constexpr int RecordRate = 44100;
constexpr int WindowSamples = RecordRate / 100;  // 10 ms
// The RMS (of full scale 32767) above which a 10 ms window of the recording counts as sound.
constexpr double Audible = 200.0;
constexpr int ToneMs = 300;  // the length of the stand-in tones
// How much quiet the recording must hold after a sound before the sound counts as ended.
constexpr int QuietAfterMs = 300;

// A tick like the pay sound's: 60 ms that start loud and die away within a few milliseconds, so that
// each start stands out even where it cuts off the tick before.
constexpr int TickMs = 60;
constexpr double TickDecayMs = 4;
// A start is a sample above `TickStart` of full scale after `TickQuietMs` below `TickQuiet`.
constexpr double TickStart = 0.3, TickQuiet = 0.1;
constexpr double TickQuietMs = 2;

// Pitches that are whole multiples of 100 Hz fill the 10 ms windows of the recording with whole
// periods, so each window tells which of them it holds.
constexpr int Pitches[] = {500, 700, 900, 1100, 1300, 1500, 1700, 1900};
// A tune's three parts: a head, a body and a tail of their own pitches, so that what is heard tells
// where a sound was started, cut off and ended.
constexpr int HeadMs = 50, TailMs = 50;
struct Tune {
  int Head, Body, Tail;  // pitches
};
constexpr Tune TuneA{500, 700, 900}, TuneB{1100, 1300, 1500};
// The pitch of the marker sound whose arrival shows that everything asked for before it was heard.
constexpr int MarkerHz = 1900;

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

// One steady or dying part of a sound: `Hz` for `Ms` milliseconds.
struct Part {
  double Hz;
  int Ms;
};

// Mono wave data of sine tones of `rate` frames a second, one part after another, whose header gives
// `headerRate` (0: the same): 16-bit PCM, or 32-bit float (which the decoder refuses); steady, or each
// part dying away with the time constant `decayMs`.
QByteArray Wave(const std::vector<Part>& parts, bool floating = false, double decayMs = 0, int rate = 22050,
                int headerRate = 0) {
  const quint16 bytes = floating ? 4 : 2;
  QByteArray data;
  double phase = 0;  // carried over from part to part, so that a change of pitch makes no click
  for (const Part& part : parts) {
    const int samples = rate * part.Ms / 1000;
    for (int i = 0; i < samples; ++i) {
      const double level = decayMs > 0 ? 0.8 * std::exp(-i * 1000.0 / rate / decayMs) : 0.4;
      const double v = level * std::sin(phase);
      phase += 2 * std::numbers::pi * part.Hz / rate;
      if (floating) {
        const float f = static_cast<float>(v);
        data.append(reinterpret_cast<const char*>(&f), 4);
      } else {
        const qint16 s = qToLittleEndian(static_cast<qint16>(v * 32767));
        data.append(reinterpret_cast<const char*>(&s), 2);
      }
    }
  }
  const int claimed = headerRate ? headerRate : rate;
  return WaveBytes(data, floating ? 3 : 1, static_cast<quint32>(claimed), bytes);
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile::remove(path);
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// `tune` with a body of `bodyMs`.
bool WriteTune(const QString& path, const Tune& tune, int bodyMs) {
  return Write(path, Wave({{double(tune.Head), HeadMs}, {double(tune.Body), bodyMs}, {double(tune.Tail), TailMs}}));
}

// A tick of `hz`; a tick's pitch tells which effect started.
bool WriteTick(const QString& path, double hz = 1000) { return Write(path, Wave({{hz, TickMs}}, false, TickDecayMs)); }

bool Write(const QString& path, Content content, double hz = 700, int ms = ToneMs) {
  QFile::remove(path);
  if (content == Content::Missing) return true;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (content == Content::Tone) return f.write(Wave({{hz, ms}})) > 0;
  if (content == Content::Tick) return f.write(Wave({{1000, TickMs}}, false, TickDecayMs)) > 0;
  if (content == Content::CutShort) return f.write(Wave({{hz, ms}}).chopped(100)) > 0;
  if (content == Content::Float) return f.write(Wave({{hz, ms}}, true)) > 0;
  if (content == Content::Garbage) return f.write("RIFF....WAVEnot really a wave file at all") > 0;
  if (content == Content::Rate1Hz) return f.write(Wave({{hz, 100}}, false, 0, 22050, 1)) > 0;
  if (content == Content::Rate192k) return f.write(Wave({{hz, ms}}, false, 0, 192000)) > 0;
  QByteArray w = Wave({{hz, ms}});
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
    if (!Server.waitForStarted(PatienceMs)) return Server.errorString();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < PatienceMs && Server.state() == QProcess::Running) {
      QProcess ctl;
      ctl.start(Tool("pactl"), {"list", "short", "sinks"});
      if (ctl.waitForFinished(PatienceMs) && ctl.readAllStandardOutput().contains("test")) return {};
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

// The power of `hz` in `count` samples, by Goertzel's recurrence.
double Power(const qint16* s, qsizetype count, double hz) {
  const double k = 2 * std::cos(2 * std::numbers::pi * hz / RecordRate);
  double a = 0, b = 0;
  for (qsizetype i = 0; i < count; ++i) {
    const double next = qFromLittleEndian(s[i]) + k * a - b;
    b = a;
    a = next;
  }
  return a * a + b * b - k * a * b;
}

// Which of `Pitches` is loudest in `count` samples.
int PitchOf(const qint16* s, qsizetype count) {
  int best = 0;
  double most = -1;
  for (int hz : Pitches)
    if (const double p = Power(s, count, hz); p > most) most = p, best = hz;
  return best;
}

// A socket where a sound server would be, which takes each connection and never says a word.
class SilentServer {
 public:
  explicit SilentServer(const QString& path) : Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (Fd < 0 || name.size() >= qsizetype(sizeof(address.sun_path))) return;
    std::copy(name.begin(), name.end(), address.sun_path);
    if (::bind(Fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || ::listen(Fd, 8) != 0) return;
    Listening = true;
    Notifier = std::make_unique<QSocketNotifier>(Fd, QSocketNotifier::Read);
    QObject::connect(Notifier.get(), &QSocketNotifier::activated, [this] {
      if (const int c = ::accept4(Fd, nullptr, nullptr, SOCK_CLOEXEC); c >= 0) Taken.push_back(c);
    });
  }
  ~SilentServer() {
    Notifier.reset();
    for (int c : Taken) ::close(c);
    if (Fd >= 0) ::close(Fd);
  }
  bool Listening = false;

 private:
  int Fd;
  std::unique_ptr<QSocketNotifier> Notifier;
  std::vector<int> Taken;  // the connections, held open
};

// What a recording holds since its case began, window by window of 10 ms.
struct Heard {
  double Loudest = 0;
  std::vector<int> Windows;       // 0 where quiet, else the pitch of `Pitches` that is loudest there
  std::vector<int> StartPitches;  // the pitch of each tick's start, in turn
  int QuietTailMs = 0;            // how long the recording has been quiet at its end

  bool Ended() const { return Loudest > Audible && QuietTailMs >= QuietAfterMs; }
  // The pitches heard in turn, each that held for two windows or more; quiet between them is skipped,
  // as is a window where a cut mixes two.
  std::vector<int> Sequence() const {
    std::vector<int> seq;
    for (std::size_t w = 0; w + 1 < Windows.size(); ++w)
      if (Windows[w] && Windows[w] == Windows[w + 1] && (seq.empty() || seq.back() != Windows[w]))
        seq.push_back(Windows[w]);
    return seq;
  }
  bool Holds(int hz) const { return std::find(Windows.begin(), Windows.end(), hz) != Windows.end(); }
  // The windows as runs of one pitch, "500×5 0×2 700×30", for a failure's message.
  QString Runs() const {
    QStringList runs;
    for (std::size_t w = 0; w < Windows.size();) {
      std::size_t end = w;
      while (end < Windows.size() && Windows[end] == Windows[w]) ++end;
      runs << QStringLiteral("%1×%2").arg(Windows[w]).arg(end - w);
      w = end;
    }
    return runs.join(u' ');
  }
};

QString List(const std::vector<int>& v) {
  QStringList l;
  for (int x : v) l << QString::number(x);
  return l.join(u' ');
}

// Records the null sink's monitor while it lives; each case listens to what came since it began. All
// that is judged lies in the samples, which the sink makes at its own pace: how fast this machine runs
// changes only how long the samples take to arrive.
class Recorder {
 public:
  explicit Recorder(const QString& file) : File(file) {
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
    if (!P.waitForStarted(PatienceMs)) return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < PatienceMs && P.state() == QProcess::Running) {
      if (QFileInfo(File).size() > 0) return true;
      QTest::qWait(10);
    }
    return false;
  }
  void Begin() { From = QFileInfo(File).size() / 2; }
  Heard Listen() const {
    QFile f(File);
    Heard h;
    if (!f.open(QIODevice::ReadOnly) || !f.seek(From * 2)) return h;
    const QByteArray raw = f.readAll();
    const auto* s = reinterpret_cast<const qint16*>(raw.constData());
    const qsizetype count = raw.size() / 2;
    for (qsizetype w = 0; w < count / WindowSamples; ++w) {
      const qint16* window = s + w * WindowSamples;
      double sum = 0;
      for (int i = 0; i < WindowSamples; ++i) {
        const double v = qFromLittleEndian(window[i]);
        sum += v * v;
      }
      const double rms = std::sqrt(sum / WindowSamples);
      h.Loudest = std::max(h.Loudest, rms);
      h.Windows.push_back(rms > Audible ? PitchOf(window, WindowSamples) : 0);
      h.QuietTailMs = rms > Audible ? 0 : h.QuietTailMs + 10;
    }
    const auto quiet = static_cast<qsizetype>(TickQuietMs * RecordRate / 1000);
    qsizetype lastLoud = -quiet - 1;
    bool afterQuiet = false;
    for (qsizetype i = 0; i < count; ++i) {
      const double v = std::abs(static_cast<double>(qFromLittleEndian(s[i]))) / 32767;
      if (i - lastLoud > quiet) afterQuiet = true;
      if (v > TickQuiet) lastLoud = i;
      if (v > TickStart && afterQuiet) {
        h.StartPitches.push_back(PitchOf(s + i, std::min<qsizetype>(WindowSamples, count - i)));
        afterQuiet = false;
      }
    }
    return h;
  }

 private:
  QString File;
  qint64 From = 0;  // the first sample of the case's recording
  QProcess P;
};
}  // namespace

Q_DECLARE_METATYPE(SoundEffect)
Q_DECLARE_METATYPE(Content)

// Runs `function` of this test program in a copy of it that has no sound server to reach, with `env`
// besides; true when it ended well, with its output in `out` and `err`.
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
  const bool finished = child.waitForFinished(PatienceMs);
  if (!finished) Stop(child);
  out = QString::fromLocal8Bit(child.readAllStandardOutput());
  err = QString::fromLocal8Bit(child.readAllStandardError());
  if (!finished)
    qWarning("no end within %d s:\n%s%s", PatienceMs / 1000, qPrintable(out), qPrintable(err));
  else if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
    qWarning("the copy failed:\n%s%s", qPrintable(out), qPrintable(err));
  return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

class TestSounds : public QObject {
  Q_OBJECT

  std::unique_ptr<SoundServer> Server;
  QTemporaryDir Work;
  QString Tones;  // five short tones, one pitch each, for effects whose shipped file is not at hand
  std::unique_ptr<Recorder> Rec;

  // Listens until `done` holds for what has been heard since the case began, or gives up.
  Heard ListenUntil(const std::function<bool(const Heard&)>& done) {
    QElapsedTimer t;
    t.start();
    Heard h = Rec->Listen();
    while (!done(h) && t.elapsed() < PatienceMs) {
      QTest::qWait(20);
      h = Rec->Listen();
    }
    return h;
  }
  Heard ListenToEnd() {
    return ListenUntil([](const Heard& h) { return h.Ended(); });
  }
  // Plays `effect` once and listens until it has died away; the case then hears only what follows.
  bool Settle(SoundEffects& sounds, SoundEffect effect) {
    sounds.PlaySound(effect);
    const bool ended = ListenToEnd().Ended();
    Rec->Begin();
    return ended;
  }

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsSet(NoDeviceVariable) || qEnvironmentVariableIsSet(DamagedVariable) ||
        qEnvironmentVariableIsSet(AwkwardVariable))
      return;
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
    Rec = std::make_unique<Recorder>(Work.filePath(QStringLiteral("monitor.raw")));
    QVERIFY2(Rec->Start(), "no samples from the recorder");
  }
  // Each case hears only itself: each earlier one listened until its sounds had ended.
  void init() {
    if (Rec) Rec->Begin();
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
    sounds.PlaySound(effect);
    const Heard h = ListenToEnd();
    QVERIFY2(h.Ended(), qPrintable(QStringLiteral("%1: loudest 10 ms had RMS %2").arg(dir + file).arg(h.Loudest)));
    QCOMPARE(beeps.count(), 0);
  }

  // A sound plays to its end, however short: its head, its body and its tail are heard in turn.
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
    QVERIFY(WriteTune(base + FileNames[seBall], TuneA, ms));
    SoundEffects sounds(base);
    sounds.PlaySound(seBall);
    const Heard h = ListenToEnd();
    QVERIFY2(List(h.Sequence()) == List({TuneA.Head, TuneA.Body, TuneA.Tail}), qPrintable(h.Runs()));
  }

  // A request cuts off the sound playing: the same effect starts over, another one replaces it, and
  // one whose file is missing leaves only the alert sound. The second request comes once the first
  // sound's body is heard, so the first is cut off before its tail.
  void requestCutsOff_data() {
    QTest::addColumn<SoundEffect>("first");
    QTest::addColumn<SoundEffect>("second");
    QTest::addColumn<bool>("secondPlays");  // false: its file is missing
    QTest::addColumn<QString>("heard");
    const auto heard = [](std::initializer_list<int> pitches) { return List(pitches); };
    QTest::newRow("same effect starts over")
        << sePay << sePay << true << heard({TuneA.Head, TuneA.Body, TuneA.Head, TuneA.Body, TuneA.Tail});
    QTest::newRow("another effect replaces it")
        << seBonus << seBet << true << heard({TuneA.Head, TuneA.Body, TuneB.Head, TuneB.Body, TuneB.Tail});
    QTest::newRow("missing file silences it") << seBonus << sePick << false << heard({TuneA.Head, TuneA.Body});
  }
  void requestCutsOff() {
    QFETCH(SoundEffect, first);
    QFETCH(SoundEffect, second);
    QFETCH(bool, secondPlays);
    QFETCH(QString, heard);
    const QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    QVERIFY(Write(base + FileNames[second], Content::Missing));
    if (secondPlays) QVERIFY(WriteTune(base + FileNames[second], TuneB, 300));
    QVERIFY(WriteTune(base + FileNames[first], TuneA, 3000));
    SoundEffects sounds(base);
    QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
    sounds.PlaySound(first);
    const auto bodyHeard = [](const Heard& got) { return got.Sequence().size() >= 2; };
    QVERIFY2(bodyHeard(ListenUntil(bodyHeard)), "the first sound was not heard");
    sounds.PlaySound(second);
    const Heard h = ListenToEnd();
    QVERIFY2(List(h.Sequence()) == heard, qPrintable(h.Runs()));
    QCOMPARE(beeps.count(), secondPlays ? 0 : 1);
  }

  // A file that is missing, damaged or hostile, when first played or only after it was replaced, gives
  // the alert sound on every request and nothing from the speakers, without taking memory the sound
  // could not need; one that has become playable plays. A hostile file beside the played one changes
  // nothing. A marker sound asked for after the requests shows when all of them have been heard.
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
    QVERIFY(Write(base + FileNames[seBonus], Content::Tone, MarkerHz, 100));
    SoundEffects sounds(base);
    sounds.PlaySound(sePick);
    // Played once as it was, then replaced.
    if (atStart == Content::Tone) QVERIFY(Settle(sounds, seBet));
    QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
    QVERIFY(Write(base + FileNames[seBet], atRequest, 700, 100));
    const int requests = 3;
    for (int i = 0; i < requests; ++i) {
      sounds.PlaySound(seBet);
      QTest::qWait(150);
    }
    QCOMPARE(beeps.count(), plays ? 0 : requests);
    sounds.PlaySound(seBonus);
    const Heard h = ListenUntil([](const Heard& got) { return got.Holds(MarkerHz) && got.Ended(); });
    QVERIFY2(h.Holds(MarkerHz), "the marker was not heard");
    const std::vector<int> seq = h.Sequence();
    QVERIFY2(List(seq) == List(plays ? std::vector<int>{700, MarkerHz} : std::vector<int>{MarkerHz}),
             qPrintable(h.Runs()));
    const qint64 grown = PeakMemory() - memoryBefore;
    QVERIFY2(grown < qint64{64} << 20, qPrintable(QStringLiteral("the peak memory grew by %1 MiB").arg(grown >> 20)));
  }

  // Requests as quick as a win count-up's or Bet Max's, made by a thread that handles no events between
  // them, and requests after short rests that fall at different moments of the output's own rhythm, are
  // each heard as a fresh start of their effect, none lost, in the order asked. The effects take turns,
  // each a tick of its own pitch.
  void requestsEachStart_data() {
    QTest::addColumn<int>("apartMs");
    QTest::addColumn<int>("moreEachMs");  // added to the gap after each request
    QTest::addColumn<bool>("busy");       // handling no events between requests
    QTest::newRow("100 ms apart") << 100 << 0 << true;
    QTest::newRow("50 ms apart") << 50 << 0 << true;
    QTest::newRow("20 ms apart") << 20 << 0 << true;
    QTest::newRow("after rests") << 100 << 7 << false;
  }
  void requestsEachStart() {
    QFETCH(int, apartMs);
    QFETCH(int, moreEachMs);
    QFETCH(bool, busy);
    const QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    const SoundEffect effects[] = {sePay, seBet, seBall};
    const int pitches[] = {900, 1300, 1700};
    for (int i = 0; i < 3; ++i) QVERIFY(WriteTick(base + FileNames[effects[i]], pitches[i]));
    SoundEffects sounds(base);
    QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
    QVERIFY(Settle(sounds, sePay));
    std::vector<int> asked;
    QElapsedTimer gap;
    for (int i = 0; i < 8; ++i) {
      // Each gap is measured from the request before, so that a pause of this process never brings two
      // requests closer than asked.
      const int ms = apartMs + i * moreEachMs;
      if (busy) {
        while (gap.isValid() && gap.elapsed() < ms) {
        }
      } else if (gap.isValid()) {
        QTest::qWait(ms);
      }
      gap.start();
      sounds.PlaySound(effects[i % 3]);
      asked.push_back(pitches[i % 3]);
    }
    const Heard h = ListenToEnd();
    QCOMPARE(List(h.StartPitches), List(asked));
    QCOMPARE(beeps.count(), 0);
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
      for (int i = 0; i < 3; ++i) sounds.PlaySound(seBet);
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

  // With no sound server to reach (no sound card), requests neither hang nor crash; each brings the
  // alert sound, and one warning says why. Checked in a copy of this program, since the logging rules
  // of the environment are read at start.
  void noSoundDevice() {
    const QByteArray tones = qgetenv(NoDeviceVariable);
    if (!tones.isEmpty()) {
      SoundEffects sounds(QString::fromLocal8Bit(tones));
      QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
      // The first request waits for the first connection, whose failure brings its alert sound.
      sounds.PlaySound(sePick);
      QTRY_COMPARE_WITH_TIMEOUT(beeps.count(), 1, PatienceMs);
      for (int i = 0; i < 50; ++i)
        for (SoundEffect e : {sePick, seBall, seBet, sePay, seBonus}) {
          sounds.PlaySound(e);
          QCoreApplication::processEvents();
        }
      QTRY_COMPARE_WITH_TIMEOUT(beeps.count(), 1 + 50 * 5, PatienceMs);
      return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(NoDeviceVariable), Tones);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("talvix.sound.warning=true"));
    QString out, err;
    QVERIFY(RunCopy(QStringLiteral("noSoundDevice"), env, out, err));
    QCOMPARE((out + err).count(QStringLiteral("the alert sound stands in")), 1);
    // Messages through Qt's handler show up in the test log, those of the sound library on stderr.
    const qsizetype lines = err.count(u'\n') + out.count(QStringLiteral("QWARN")) + out.count(QStringLiteral("QDEBUG"));
    QVERIFY2(lines < 10, qPrintable("a message each request:\n" + out + err));
  }

  // Whatever the sound server, its socket or its cookie do, and under a file-size limit below the size
  // of the client library's shared memory pool, the game's thread is never held up: a working server
  // plays the sound; one that never answers brings the alert sound for each request, with one warning,
  // and the program still ends. Each row runs in a copy of this program, which a stuck sound thread
  // must not keep from ending.
  void awkwardServer_data() {
    QTest::addColumn<QString>("server");  // "real", or "silent" for a socket that never answers
    QTest::addColumn<bool>("fifoCookie");
    QTest::addColumn<int>("fileSizeLimitKiB");  // 0: none
    QTest::addColumn<bool>("heard");
    QTest::newRow("real server") << "real" << false << 0 << true;
    QTest::newRow("cookie is a FIFO") << "real" << true << 0 << false;
    QTest::newRow("socket that never answers") << "silent" << false << 0 << false;
    QTest::newRow("file-size limit of 1 MiB") << "real" << false << 1024 << true;
  }
  void awkwardServer() {
    const QByteArray tones = qgetenv(AwkwardVariable);
    if (!tones.isEmpty()) {
      SoundEffects sounds(QString::fromLocal8Bit(tones));
      QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
      if (qgetenv(ExpectVariable) == "heard") {
        sounds.PlaySound(sePick);
        // The parent says when it has heard the sound.
        QFile in;
        QVERIFY(in.open(stdin, QIODevice::ReadOnly));
        in.readLine();
        QCoreApplication::processEvents();
        QCOMPARE(beeps.count(), 0);
        return;
      }
      QElapsedTimer t;
      t.start();
      while (beeps.count() < 3 && t.elapsed() < PatienceMs) {
        sounds.PlaySound(sePick);
        QTest::qWait(50);
      }
      QVERIFY2(beeps.count() >= 3, "no alert sound stood in for the sounds");
      return;
    }
    QFETCH(QString, server);
    QFETCH(bool, fifoCookie);
    QFETCH(int, fileSizeLimitKiB);
    QFETCH(bool, heard);
    const QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(AwkwardVariable), Tones);
    env.insert(QString::fromLatin1(ExpectVariable), heard ? "heard" : "unheard");
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("talvix.sound.warning=true"));
    std::unique_ptr<SilentServer> silent;
    if (server == QLatin1String("silent")) {
      silent = std::make_unique<SilentServer>(dir.filePath(QStringLiteral("native")));
      QVERIFY(silent->Listening);
      env.insert(QStringLiteral("PULSE_SERVER"), "unix:" + dir.filePath(QStringLiteral("native")));
    }
    if (fifoCookie) {
      const QString cookie = dir.filePath(QStringLiteral("cookie"));
      QVERIFY(::mkfifo(QFile::encodeName(cookie).constData(), 0600) == 0);
      env.insert(QStringLiteral("PULSE_COOKIE"), cookie);
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setChildProcessModifier([fileSizeLimitKiB] {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (fileSizeLimitKiB) {
        const rlimit limit{rlim_t(fileSizeLimitKiB) * 1024, rlim_t(fileSizeLimitKiB) * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
    });
    QSignalSpy finished(&child, &QProcess::finished);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("awkwardServer:") + QTest::currentDataTag()});
    QVERIFY(child.waitForStarted(PatienceMs));
    if (heard) {
      const Heard h = ListenToEnd();
      child.write("\n");
      QVERIFY2(h.Ended(), "the sound was not heard");
    }
    // Waiting in the event loop, so that the silent server takes the child's connections.
    if (finished.isEmpty()) finished.wait(PatienceMs);
    const QString all = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
    if (child.state() != QProcess::NotRunning) {
      Stop(child);
      QFAIL(qPrintable("the copy did not end:\n" + all));
    }
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(all));
    QVERIFY2(all.count(QStringLiteral("the alert sound stands in")) == (heard ? 0 : 1), qPrintable(all));
  }
};

QTEST_MAIN(TestSounds)
#include "test_sounds.moc"
