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
#include <cmath>
#include <csignal>
#include <memory>
#include <numbers>
#include <sys/prctl.h>

#include "sounds.h"

namespace {
const char* const FileNames[] = {"TALVIX0.WAV", "TALVIX1.WAV", "TALVIX2.WAV", "TALVIX3.WAV", "TALVIX4.WAV"};

// Set in the copy of this program that plays with no sound server to reach; holds the tones' folder.
const char* const NoDeviceVariable = "TALVIX_TEST_SOUNDS_NO_DEVICE";

constexpr int RecordRate = 44100;
constexpr int WindowSamples = RecordRate / 100;  // 10 ms
// The RMS (of full scale 32767) above which a 10 ms window of the recording counts as sound.
constexpr double Audible = 200.0;
constexpr int ToneMs = 300;  // the length of the stand-in tones

enum class Content { Missing, Tone, Garbage, Empty, CutShort, Float };

// Mono wave data of a sine tone: 16-bit PCM, or 32-bit float (which the decoder refuses).
QByteArray Wave(double hz, int ms, bool floating = false) {
  const int rate = 22050;
  const int samples = rate * ms / 1000;
  const quint16 bytes = floating ? 4 : 2;
  QByteArray data;
  for (int i = 0; i < samples; ++i) {
    const double v = 0.4 * std::sin(2 * std::numbers::pi * hz * i / rate);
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
  u32(rate);
  u32(static_cast<quint32>(rate * bytes));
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
  if (content == Content::CutShort) return f.write(Wave(hz, ms).chopped(100)) > 0;
  if (content == Content::Float) return f.write(Wave(hz, ms, true)) > 0;
  if (content == Content::Garbage) return f.write("RIFF....WAVEnot really a wave file at all") > 0;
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

// What a recording holds: the loudest 10 ms, and how long from the first audible window to the last.
struct Heard {
  double Loudest = 0;
  int SpanMs = 0;
};

// Records the null sink's monitor while it lives.
class Recorder {
 public:
  explicit Recorder(const QString& file) : File(file) {
    P.setProgram(Tool("parec"));
    P.setArguments({"-d", "test.monitor", "--raw", "--format=s16le", "--rate=44100", "--channels=1",
                    "--latency-msec=20"});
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
  Heard Finish() {
    Stop(P);
    QFile f(File);
    Heard h;
    if (!f.open(QIODevice::ReadOnly)) return h;
    const QByteArray raw = f.readAll();
    const auto* s = reinterpret_cast<const qint16*>(raw.constData());
    const qsizetype windows = raw.size() / 2 / WindowSamples;
    qsizetype first = -1, last = -1;
    for (qsizetype w = 0; w < windows; ++w) {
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
    return h;
  }

 private:
  QString File;
  QProcess P;
};
}  // namespace

Q_DECLARE_METATYPE(SoundEffect)
Q_DECLARE_METATYPE(Content)

class TestSounds : public QObject {
  Q_OBJECT

  std::unique_ptr<SoundServer> Server;
  QTemporaryDir Work;
  QString Tones;  // five short tones, one pitch each, for effects whose shipped file is not at hand
  int Recordings = 0;

  std::unique_ptr<Recorder> Record() {
    auto r = std::make_unique<Recorder>(Work.filePath(QStringLiteral("rec%1.raw").arg(++Recordings)));
    if (!r->Start()) return nullptr;
    return r;
  }

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsSet(NoDeviceVariable)) return;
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
  }
  void cleanupTestCase() { Server.reset(); }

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
    auto rec = Record();
    QVERIFY(rec);
    SoundEffects sounds(dir);
    QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
    QCOMPARE(sounds.Path(effect), dir + file);
    sounds.Play(effect);
    QTest::qWait(1000);
    const Heard h = rec->Finish();
    QVERIFY2(h.Loudest > Audible, qPrintable(QStringLiteral("%1: loudest 10 ms had RMS %2").arg(dir + file).arg(h.Loudest)));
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
    QTest::qWait(200);
    auto rec = Record();
    QVERIFY(rec);
    sounds.Play(seBall);
    QTest::qWait(ms + 800);
    const Heard h = rec->Finish();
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
    QTest::qWait(200);  // both files loaded
    auto rec = Record();
    QVERIFY(rec);
    sounds.Play(first);
    QTest::qWait(delay);
    sounds.Play(second);
    QTest::qWait(std::max(firstMs - delay, secondMs) + 800);
    const Heard h = rec->Finish();
    const int expected = delay + secondMs;
    QVERIFY2(std::abs(h.SpanMs - expected) <= 60,
             qPrintable(QStringLiteral("sound lasted %1 ms, expected about %2 ms").arg(h.SpanMs).arg(expected)));
    QCOMPARE(beeps.count(), secondMs ? 0 : 1);
  }

  // A file that is missing or cannot be played, at start-up or only by the time of the request, gives
  // the alert sound on every request and nothing from the speakers; one that has become playable plays.
  void unplayableFileBeeps_data() {
    QTest::addColumn<Content>("atStart");
    QTest::addColumn<Content>("atRequest");
    QTest::addColumn<bool>("plays");
    QTest::newRow("missing") << Content::Missing << Content::Missing << false;
    QTest::newRow("not a wave") << Content::Garbage << Content::Garbage << false;
    QTest::newRow("empty") << Content::Empty << Content::Empty << false;
    QTest::newRow("cut short") << Content::CutShort << Content::CutShort << false;
    QTest::newRow("float samples") << Content::Float << Content::Float << false;
    QTest::newRow("deleted after start") << Content::Tone << Content::Missing << false;
    QTest::newRow("broken after start") << Content::Tone << Content::Garbage << false;
    QTest::newRow("cut short after start") << Content::Tone << Content::CutShort << false;
    QTest::newRow("repaired after start") << Content::Garbage << Content::Tone << true;
    QTest::newRow("added after start") << Content::Missing << Content::Tone << true;
  }
  void unplayableFileBeeps() {
    QFETCH(Content, atStart);
    QFETCH(Content, atRequest);
    QFETCH(bool, plays);
    const QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    QVERIFY(Write(base + FileNames[seBet], atStart));
    SoundEffects sounds(base);
    QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
    QTest::qWait(200);
    QVERIFY(Write(base + FileNames[seBet], atRequest, 660, 200));
    auto rec = Record();
    QVERIFY(rec);
    const int requests = 3;
    for (int i = 0; i < requests; ++i) {
      QElapsedTimer t;
      t.start();
      sounds.Play(seBet);
      QVERIFY2(t.elapsed() < 100, qPrintable(QStringLiteral("Play took %1 ms").arg(t.elapsed())));
      QTest::qWait(300);
    }
    QTRY_COMPARE_WITH_TIMEOUT(beeps.count(), plays ? 0 : requests, 2000);
    const Heard h = rec->Finish();
    QCOMPARE(h.Loudest > Audible, plays);
  }

  // A win count-up requests the pay sound every 10 ms: each request returns at once, none brings the
  // alert sound, and the last one is heard to its end.
  void rapidRequestsDoNotWait() {
    SoundEffects sounds(Tones);
    QSignalSpy beeps(&sounds, &SoundEffects::Beeped);
    QTest::qWait(200);
    auto rec = Record();
    QVERIFY(rec);
    qint64 inPlay = 0;
    const int requests = 100;
    for (int i = 0; i < requests; ++i) {
      QElapsedTimer t;
      t.start();
      sounds.Play(sePay);
      inPlay += t.nsecsElapsed();
      QTest::qWait(10);
    }
    QTest::qWait(ToneMs + 800);
    const Heard h = rec->Finish();
    QVERIFY2(inPlay / 1000000 < requests * 5, qPrintable(QStringLiteral("%1 requests took %2 ms in Play").arg(requests).arg(inPlay / 1000000)));
    QVERIFY2(h.Loudest > Audible, qPrintable(QStringLiteral("loudest 10 ms had RMS %1").arg(h.Loudest)));
    QVERIFY2(h.SpanMs >= ToneMs - 50, qPrintable(QStringLiteral("sound lasted only %1 ms").arg(h.SpanMs)));
    QCOMPARE(beeps.count(), 0);
  }

  // With no sound server to reach (no sound card), requests neither hang, crash, nor write a line each.
  // Checked in a copy of this program, since a process connects to its sound server only once.
  void noSoundDevice() {
    const QByteArray tones = qgetenv(NoDeviceVariable);
    if (!tones.isEmpty()) {
      SoundEffects sounds(QString::fromLocal8Bit(tones));
      QElapsedTimer t;
      t.start();
      for (int i = 0; i < 50; ++i)
        for (SoundEffect e : {sePick, seBall, seBet, sePay, seBonus}) {
          sounds.Play(e);
          QCoreApplication::processEvents();
        }
      QVERIFY2(t.elapsed() < 5000, qPrintable(QStringLiteral("250 requests took %1 ms").arg(t.elapsed())));
      return;
    }
    const QTemporaryDir empty;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(NoDeviceVariable), Tones);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), empty.path());
    env.insert(QStringLiteral("HOME"), empty.path());
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), empty.path());
    env.insert(QStringLiteral("PULSE_SERVER"), "unix:" + empty.path() + "/none");
    child.setProcessEnvironment(env);
    DieWithParent(child);
    child.start(QCoreApplication::applicationFilePath(), {"noSoundDevice"});
    const bool finished = child.waitForFinished(60000);
    if (!finished) Stop(child);
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(finished, qPrintable("no end within a minute:\n" + out + err));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(out + err));
    // Messages through Qt's handler show up in the test log, those of the sound library on stderr.
    const qsizetype lines = err.count(u'\n') + out.count(QStringLiteral("QWARN")) + out.count(QStringLiteral("QDEBUG"));
    QVERIFY2(lines < 10, qPrintable("a message each request:\n" + out + err));
  }
};

QTEST_MAIN(TestSounds)
#include "test_sounds.moc"
