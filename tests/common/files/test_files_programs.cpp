// SPDX-License-Identifier: GPL-3.0-or-later
// The file module in the two real programs, each on a private X server and driven by its keys: a file size
// limit makes the write fail (the game's refusal, the installer's copy error) instead of ending the program,
// and leaves the old file, or nothing, where the file goes.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/filebytes.h"

namespace {

// Generous for a loaded machine; a step that ends sooner goes on at once.
constexpr int StepMs = 60000;

QStringList Names(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void Stop(QProcess& p) {
  if (p.state() == QProcess::NotRunning) return;
  p.kill();
  p.waitForFinished(StepMs);
}

// Xvfb on a display it picks itself, with xdotool to find windows and type keys.
class XServer {
 public:
  XServer() {
    Server.setProcessChannelMode(QProcess::SeparateChannels);
    Server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  // Only an abstract socket, which no other server that ends can remove.
                  QStringLiteral("-nolisten"), QStringLiteral("unix")});
    if (!Server.waitForStarted(StepMs)) return;
    const QDeadlineTimer deadline(StepMs);
    while (!Server.canReadLine() && !deadline.hasExpired() && Server.state() == QProcess::Running)
      Server.waitForReadyRead(100);
    const QByteArray line = Server.readLine().trimmed();
    if (line.isEmpty()) return;
    Display = QStringLiteral(":") + QString::fromLatin1(line);
    // The number comes as the server starts listening; it is ready once it answers a client.
    while (!deadline.hasExpired() && !Tool({QStringLiteral("getdisplaygeometry")})) QThread::msleep(100);
  }
  ~XServer() { Stop(Server); }
  bool ok() const { return !Display.isEmpty(); }

  QProcessEnvironment Environment(const QString& home) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), Display);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    // Nothing else of the desktop writes files under the limit: no session bus is started, and the sound
    // library, if it finds a server, keeps its buffers in memory.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + home + QStringLiteral("/none"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + home + QStringLiteral("/none"));
    env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), home + QStringLiteral("/client.conf"));
    return env;
  }

  bool Tool(const QStringList& args, QByteArray* out = nullptr) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), Display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(StepMs)) {
      Stop(p);
      return false;
    }
    if (out) *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }

  // The ids of the shown windows captioned exactly `name`, waiting until there are at least `count`.
  QList<QByteArray> Windows(const QString& name, int count) const {
    const QDeadlineTimer deadline(StepMs);
    QList<QByteArray> ids;
    do {
      QByteArray out;
      Tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QLatin1Char('^') + QRegularExpression::escape(name) + QLatin1Char('$')},
           &out);
      ids = out.split('\n');
      ids.removeAll(QByteArray());
      if (ids.size() >= count) break;
      QThread::msleep(100);
    } while (!deadline.hasExpired());
    return ids;
  }

  // Focuses `window` and types `keys` one after another.
  bool Press(const QByteArray& window, const QStringList& keys) const {
    const QDeadlineTimer deadline(StepMs);
    while (!Tool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window)}))
      if (deadline.hasExpired()) return false;
    for (const QString& key : keys) {
      if (!Tool({QStringLiteral("key"), key})) return false;
      QThread::msleep(200);
    }
    return true;
  }

 private:
  QProcess Server;
  QString Display;
};

// A program started with its file size limited to `bytes`, its output going to pipes (a pipe has no size
// limit).
void StartLimited(QProcess& p, const QString& program, const QProcessEnvironment& env, rlim_t bytes) {
  p.setProcessEnvironment(env);
  p.setChildProcessModifier([bytes] {
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  p.start(program, {});
  p.waitForStarted(StepMs);
}

QString Program(const char* name) { return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(name); }

bool MakeHome(const QString& home) {
  return QDir().mkpath(home + QStringLiteral("/run")) && QDir().mkpath(home + QStringLiteral("/.config")) &&
         QFile::setPermissions(home + QStringLiteral("/run"),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
         WriteAll(home + QStringLiteral("/client.conf"), "enable-shm = no\nautospawn = no\n");
}

}  // namespace

// The file system's own names in `folder`: Qt's listing leaves out a name that is not UTF-8.
QList<QByteArray> NativeNames(const QByteArray& folder) {
  QList<QByteArray> names;
  if (DIR* d = ::opendir(folder.constData())) {
    while (const dirent* e = ::readdir(d))
      if (e->d_name != QByteArray(".") && e->d_name != QByteArray("..")) names.append(e->d_name);
    ::closedir(d);
  }
  return names;
}

class TestFilesPrograms : public QObject {
  Q_OBJECT

  // Each test's own X server and scratch folder, with a player's home in it.
  std::unique_ptr<XServer> X;
  std::unique_ptr<QTemporaryDir> Dir;
  QString Home;

  // Waits for the game's window and chooses File > Exit there.
  bool ChooseExit(QProcess& game) {
    const QList<QByteArray> main = X->Windows(QStringLiteral("Orvanta"), 1);
    if (main.size() != 1) {
      qWarning("no game window: %s", game.readAllStandardError().constData());
      return false;
    }
    return X->Press(main[0], {QStringLiteral("alt+f"), QStringLiteral("x")});
  }

 private slots:
  void init() {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
        QSKIP(qPrintable(QStringLiteral("%1 is missing").arg(QLatin1String(tool))));
    for (const char* program : {"talvix", "install"})
      if (!QFileInfo::exists(Program(program))) QSKIP("the programs are not built");
    X = std::make_unique<XServer>();
    QVERIFY(X->ok());
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    Home = Dir->filePath(QStringLiteral("home"));
    QVERIFY(MakeHome(Home));
  }
  void cleanup() {
    Dir.reset();
    X.reset();
  }

  // The game closed under a file size limit smaller than its settings: the refusal box comes, the game
  // keeps running, and TALVIX.INI is the old one with no temporary file beside it.
  void gameSaveUnderFileSizeLimit() {
    const QString ini = Home + QStringLiteral("/.config/TALVIX.INI");
    const QByteArray old = "[Settings]\nSound=0\n[CurrentGame]\nCredits=4321\n";
    QVERIFY(WriteAll(ini, old));
    QProcess game;
    StartLimited(game, Program("talvix"), X->Environment(Home), 100);
    const auto stop = qScopeGuard([&] { Stop(game); });
    QVERIFY(ChooseExit(game));
    QVERIFY2(X->Windows(QStringLiteral("Orvanta"), 2).size() == 2, "no refusal box came");
    QVERIFY2(!game.waitForFinished(500), "the game ended");
    QCOMPARE(ReadAll(ini), old);
    QCOMPARE(Names(Home + QStringLiteral("/.config")), QStringList{QStringLiteral("TALVIX.INI")});
    QVERIFY(game.readAllStandardError().contains("TALVIX.INI is not saved: File too large"));
  }

  // The game with a configuration folder whose name is not UTF-8 (set by its bytes, under a UTF-8 locale):
  // it reads the settings there, and its save at File > Exit replaces them there, making no other folder.
  void gameInFolderNotUtf8() {
    const QByteArray root = QFile::encodeName(Dir->filePath(QStringLiteral("cfg")));
    const QByteArray folder = root + "/caf\xE9";
    QVERIFY(QDir().mkpath(QFile::decodeName(root)) && ::mkdir(folder.constData(), 0700) == 0);
    const QByteArray ini = folder + "/TALVIX.INI";
    {
      QFile f;
      const int fd = ::open(ini.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      QVERIFY(fd >= 0 && f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
      f.write("[CurrentGame]\nCredits=77\n");
    }
    QProcessEnvironment env = X->Environment(Home);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    QProcess game;
    game.setProcessEnvironment(env);
    // The environment of a QProcess is text; the shell puts the byte in.
    game.start(QStringLiteral("/bin/sh"),
               {QStringLiteral("-c"), QStringLiteral("XDG_CONFIG_HOME=\"$1/caf$(printf '\\351')\" exec \"$2\""),
                QStringLiteral("sh"), QFile::decodeName(root), Program("talvix")});
    const auto stop = qScopeGuard([&] { Stop(game); });
    QVERIFY(ChooseExit(game));
    QVERIFY2(game.waitForFinished(StepMs), "the game did not end at File > Exit");
    QFile saved;
    const int fd = ::open(ini.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0 && saved.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    const QByteArray text = saved.readAll();
    QVERIFY2(text.contains("Credits=77\n") && text.contains("Left="), text.constData());
    QCOMPARE(NativeNames(root), QList<QByteArray>{"caf\xE9"});
    QVERIFY(::unlink(ini.constData()) == 0 && ::rmdir(folder.constData()) == 0);  // names QDir cannot remove
  }

  // The installer copying a file larger than its file size limit: "Error while copying files !!", the
  // installer keeps running, and nothing half-written is left in the target.
  void installerCopyUnderFileSizeLimit() {
    const QString disk = Dir->filePath(QStringLiteral("disk1"));
    const QString target = Dir->filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(disk) && QDir().mkpath(target));
    QVERIFY(QFile::copy(Program("install"), disk + QStringLiteral("/install")));
    QVERIFY(WriteAll(disk + QStringLiteral("/INSTALL.INI"),
                     "[Install]\nInstallTitle=Big\nDir=" + QFile::encodeName(target) + "\nGroupTitle=Big\n"));
    QVERIFY(WriteAll(disk + QStringLiteral("/BIG.DAT"), QByteArray(379 * 1024, 'b')));
    QProcess installer;
    StartLimited(installer, disk + QStringLiteral("/install"), X->Environment(Home), 100 * 1024);
    const auto stop = qScopeGuard([&] { Stop(installer); });
    const QList<QByteArray> setup = X->Windows(QStringLiteral("Big Setup"), 1);
    QVERIFY2(setup.size() == 1, installer.readAllStandardError().constData());
    QVERIFY(X->Press(setup[0], {QStringLiteral("Return")}));
    QVERIFY2(X->Windows(QStringLiteral("Install Utility"), 1).size() == 1, "no error box came");
    QVERIFY2(!installer.waitForFinished(500), "the installer ended");
    QCOMPARE(Names(target), QStringList{});
  }
};

QTEST_GUILESS_MAIN(TestFilesPrograms)
#include "test_files_programs.moc"
