// SPDX-License-Identifier: GPL-3.0-or-later
// The shared file module: what the bounded reader reads and refuses, what the replace-by-rename writer
// replaces and keeps, the file size limit, and which left-over temporary files a clean-up removes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QScopeGuard>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/sysmacros.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/files/files.h"
#include "tests/support/filebytes.h"

using common::FileResult;
using common::Links;

namespace {

// Runs the reader, the replacing writer, the clean-up and the folder maker of common against real
// files in temporary folders, and compares both the returned status and what is left on disk. The
// _data functions supply rows to the test of the same name. Options gives the writers one shared
// temporary prefix, which the checks for left-over files look for. The size limit test starts this
// same program again as a child; the environment variable named here carries the target path and
// tells the child which role it has.
constexpr char ChildVariable[] = "TEST_FILES_WRITE_UNDER_LIMIT";

// The returned bytes are a temporary: constData() of it holds until the end of the full
// expression, long enough for a system call but not for a stored pointer.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Looks at a link itself, not at its target. The result includes the file type bits, so callers
// mask it with 0777 to compare permissions; 0 means that nothing could be examined.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(Native(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// Every name in `folder`, hidden ones included.
QStringList Names(const QString& folder) {
  // Temporary names begin with a dot, so without Hidden a left-over would go unseen; System adds
  // FIFOs, devices and dangling links. The order by name lets callers compare with a sorted list.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// No call here passes a mode, so the permissions come from the file being replaced or from the
// umask, as the rows of replace_data expect.
common::ReplaceOptions Options(Links links = Links::Follow, std::optional<mode_t> mode = std::nullopt) {
  return {".t-", links, mode};
}

// What read() sets up at the path before it calls the reader.
enum class Found { File, Folder, Fifo, Device, Missing, BelowAFile, LinkToFile, DanglingLink, LinkLoop, Unreadable };

}  // namespace
// Test columns carry these types as meta-types, and the macro specialises a global template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Found)
Q_DECLARE_METATYPE(Links)
Q_DECLARE_METATYPE(FileResult::Kind)

class TestFiles : public QObject {
  Q_OBJECT
 private slots:
  // The reader takes a regular file up to its bound and nothing else, without ever blocking.
  void read_data() {
    // The size is that of the content read() writes, and matters only where a regular file is
    // made; the bound is the 1000 read() passes.
    QTest::addColumn<Found>("found");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<Links>("links");
    QTest::addColumn<FileResult::Kind>("status");
    QTest::addColumn<int>("errnum");
    QTest::newRow("empty file") << Found::File << qint64(0) << Links::Follow << FileResult::Ok << 0;
    QTest::newRow("file at the bound") << Found::File << qint64(1000) << Links::Follow << FileResult::Ok << 0;
    // With the row above this fixes the bound as inclusive: 1000 bytes are read, 1001 are refused.
    QTest::newRow("file one byte past the bound")
        << Found::File << qint64(1001) << Links::Follow << FileResult::TooLarge << EFBIG;
    QTest::newRow("folder") << Found::Folder << qint64(0) << Links::Follow << FileResult::NotRegular << EISDIR;
    QTest::newRow("FIFO, never opened") << Found::Fifo << qint64(0) << Links::Follow << FileResult::NotRegular << 0;
    QTest::newRow("endless device") << Found::Device << qint64(0) << Links::Follow << FileResult::NotRegular << 0;
    QTest::newRow("nothing there") << Found::Missing << qint64(0) << Links::Follow << FileResult::Missing << ENOENT;
    // The system says ENOTDIR here, not ENOENT, yet the status is Missing as well: nothing can
    // exist below a regular file.
    QTest::newRow("below a regular file")
        << Found::BelowAFile << qint64(0) << Links::Follow << FileResult::Missing << ENOTDIR;
    QTest::newRow("link followed") << Found::LinkToFile << qint64(10) << Links::Follow << FileResult::Ok << 0;
    // Shares ELOOP with the link to itself below, but not the status: a link that may not be
    // followed is NotRegular, while a loop met in following is Failed. Callers cannot tell the two
    // apart by errno alone.
    QTest::newRow("link kept") << Found::LinkToFile << qint64(10) << Links::Keep << FileResult::NotRegular << ELOOP;
    QTest::newRow("link to nothing") << Found::DanglingLink << qint64(0) << Links::Follow << FileResult::Missing
                                     << ENOENT;
    QTest::newRow("link to itself") << Found::LinkLoop << qint64(0) << Links::Follow << FileResult::Failed << ELOOP;
    QTest::newRow("no read permission") << Found::Unreadable << qint64(10) << Links::Follow << FileResult::Failed
                                        << EACCES;
  }
  void read() {
    QFETCH(Found, found);
    QFETCH(qint64, size);
    QFETCH(Links, links);
    QFETCH(FileResult::Kind, status);
    QFETCH(int, errnum);
    if (found == Found::Unreadable && ::geteuid() == 0) QSKIP("root reads every file");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("file"));
    const QByteArray content(static_cast<qsizetype>(size), 'x');
    QString path = file;
    switch (found) {
      case Found::File:
      case Found::Unreadable:
        QVERIFY(WriteAll(file, content));
        // The permissions go only after the content is written, as mode 0 would stop this process
        // from opening the file to write it.
        if (found == Found::Unreadable) QVERIFY(::chmod(Native(file).constData(), 0) == 0);
        break;
      case Found::Folder:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("file")));
        break;
      case Found::Fifo:
        QVERIFY(::mkfifo(Native(file).constData(), 0600) == 0);
        break;
      case Found::Device:
        // Lies outside the temporary folder and has no end of file, so a reader that read until
        // the end would never return.
        path = QStringLiteral("/dev/zero");
        break;
      case Found::Missing:
        break;
      case Found::BelowAFile:
        QVERIFY(WriteAll(file, content));
        path = file + QStringLiteral("/below");
        break;
      case Found::LinkToFile:
      case Found::DanglingLink:
        // The two cases differ only in whether the target is made. The link's text is the relative
        // "file", which the system resolves from the folder of the link.
        if (found == Found::LinkToFile) QVERIFY(WriteAll(file, content));
        path = dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(QStringLiteral("file"), path));
        break;
      case Found::LinkLoop:
        // The link bears the name it points to, so resolving it never ends and the system gives
        // ELOOP.
        QVERIFY(QFile::link(QStringLiteral("file"), file));
        break;
    }
    const common::FileBytes read = common::ReadRegularFile(Native(path), 1000, links);
    QCOMPARE(read.Result.Status, status);
    QCOMPARE(read.Result.Errno, errnum);
    // A refused file yields no bytes at all: the one of 1001 bytes must not come back cut to 1000.
    QCOMPARE(read.Bytes, status == FileResult::Ok ? content : QByteArray());
    // Worded as the system words the errno; a FIFO or a device, which no errno names, by its kind.
    if (status != FileResult::Ok)
      QCOMPARE(read.Result.Reason(),
               errnum ? QString::fromLocal8Bit(std::strerror(errnum)) : QStringLiteral("Not a regular file"));
  }

  // What stands at the path and what the writer makes of it. After every case the folder holds no
  // temporary file.
  void replace_data() {
    QTest::addColumn<QString>("before");  // "file MODE", "link", "folder" or "none"
    QTest::addColumn<Links>("links");
    QTest::addColumn<bool>("writerFails");
    QTest::addColumn<FileResult::Kind>("status");
    QTest::addColumn<int>("errnum");
    QTest::addColumn<QString>("after");  // "new MODE", "old", "link to new", "folder", "none"
    // The bits a newly created file gets: a umask of 022 leaves 0644, which makes the expected
    // text "new 644". It is written in octal because replace() reads it back in base 8.
    const mode_t m = ~common::CurrentUmask() & 0666;
    const QString fresh = QStringLiteral("new %1").arg(m, 0, 8);
    QTest::newRow("no file: made with the umask's bits")
        << "none" << Links::Follow << false << FileResult::Ok << 0 << fresh;
    QTest::newRow("existing file keeps its bits")
        << "file 600" << Links::Follow << false << FileResult::Ok << 0 << "new 600";
    // A rename needs write permission on the folder, not on the file it replaces, so it would
    // succeed here; the refusal has to come from a check of the file itself.
    QTest::newRow("read-only file refused")
        << "file 444" << Links::Follow << false << FileResult::Failed << EACCES << "old";
    QTest::newRow("read-only file refused, link kept")
        << "file 444" << Links::Keep << false << FileResult::Failed << EACCES << "old";
    QTest::newRow("link followed: the file it names is replaced")
        << "link" << Links::Follow << false << FileResult::Ok << 0 << "link to new";
    // The new file takes the umask's bits, as if nothing had stood there, and not those of the
    // link's target.
    QTest::newRow("link kept: replaced by the file itself")
        << "link" << Links::Keep << false << FileResult::Ok << 0 << fresh;
    QTest::newRow("folder refused") << "folder" << Links::Follow << false << FileResult::NotRegular << EISDIR
                                    << "folder";
    // Same errno as the row above but another status: with Links::Follow the folder is recognised
    // as the wrong kind, with Links::Keep it is reported as a plain failure.
    QTest::newRow("folder refused by the rename")
        << "folder" << Links::Keep << false << FileResult::Failed << EISDIR << "folder";
    QTest::newRow("writer fails: old file kept")
        << "file 644" << Links::Follow << true << FileResult::Failed << ENOSPC << "old";
    QTest::newRow("writer fails: no file made")
        << "none" << Links::Follow << true << FileResult::Failed << ENOSPC << "none";
  }
  void replace() {
    QFETCH(QString, before);
    QFETCH(Links, links);
    QFETCH(bool, writerFails);
    QFETCH(FileResult::Kind, status);
    QFETCH(int, errnum);
    QFETCH(QString, after);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("TALVIX.INI"));
    const QString target = dir.filePath(QStringLiteral("target.ini"));
    if (before.startsWith(QStringLiteral("file "))) {
      QVERIFY(WriteAll(path, "old"));
      // Skips the five characters of "file " and reads the rest as octal: "file 600" sets 0600.
      QVERIFY(::chmod(Native(path).constData(), static_cast<mode_t>(before.mid(5).toUInt(nullptr, 8))) == 0);
    } else if (before == QStringLiteral("link")) {
      QVERIFY(WriteAll(target, "old"));
      QVERIFY(QFile::link(QStringLiteral("target.ini"), path));
    } else if (before == QStringLiteral("folder")) {
      QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("TALVIX.INI")));
    }
    const FileResult r = common::ReplaceFile(
        Native(path),
        [writerFails](int fd) {
          // The bytes are written even when the row wants a failure, so a failing writer leaves a
          // filled temporary file, which must neither replace the old one nor stay behind.
          const FileResult w = common::WriteAll(fd, "new");
          return writerFails ? FileResult{FileResult::Failed, ENOSPC} : w;
        },
        Options(links));
    QCOMPARE(r.Status, status);
    QCOMPARE(r.Errno, errnum);
    const QFileInfo info(path);
    if (after.startsWith(QStringLiteral("new "))) {
      // QFileInfo and ReadAll would see the same content through a link, so only this check shows
      // that the path is now a file of its own.
      QVERIFY(!info.isSymLink());
      QCOMPARE(ReadAll(path), QByteArray("new"));
      QCOMPARE(ModeOf(path) & 0777, static_cast<mode_t>(after.mid(4).toUInt(nullptr, 8)));
    } else if (after == QStringLiteral("old")) {
      QCOMPARE(ReadAll(path), QByteArray("old"));
    } else if (after == QStringLiteral("link to new")) {
      QVERIFY(info.isSymLink());
      QCOMPARE(ReadAll(target), QByteArray("new"));
    } else if (after == QStringLiteral("folder")) {
      QVERIFY(info.isDir());
    } else {
      QVERIFY(!info.exists());
    }
    // Replacing the link itself must leave the file it pointed to untouched.
    if (before == QStringLiteral("link") && links == Links::Keep) QCOMPARE(ReadAll(target), QByteArray("old"));
    for (const QString& name : Names(dir.path()))
      QVERIFY2(!name.startsWith(QStringLiteral(".t-")), qPrintable(name + " left behind"));
  }

  // Under a file size limit a write beyond it fails with EFBIG: the process lives on, the old file is
  // kept and no temporary file is left. Run in a child process that has the limit.
  void fileSizeLimit() {
    // The child's role: the parent set the variable, so this run does only the limited write,
    // prints the outcome and returns before it reaches the code that would start another child.
    if (const QByteArray path = qgetenv(ChildVariable); !path.isEmpty()) {
      const FileResult r = common::ReplaceFile(path, QByteArray(64 * 1024, 'n'), Options());
      // The parent searches for this exact wording. Standard output is a pipe there, to which the
      // file size limit does not apply.
      printf("status %d errno %d\n", int(r.Status), r.Errno);
      return;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("TALVIX.INI"));
    QVERIFY(WriteAll(path, "old"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildVariable), path);
    child.setProcessEnvironment(env);
    // Runs in the child between fork and exec, so the parent keeps its own limit while the child's
    // program inherits this one. The 65536 bytes it writes go well past 4096.
    child.setChildProcessModifier([] {
      const rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    // Naming the test function makes the child run that one alone, not the whole suite.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("fileSizeLimit")});
    QVERIFY(child.waitForFinished(120000));
    // By default a write past the limit raises SIGXFSZ, which ends the process; a normal exit
    // shows that the writer did not die of it.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // The 4 is the number of a FileResult::Kind value, so reordering that enum changes the text to
    // look for here.
    QVERIFY2(child.readAllStandardOutput().contains(QByteArray("status 4 errno ") + QByteArray::number(EFBIG)),
             "the write beyond the limit was not reported as EFBIG");
    QCOMPARE(ReadAll(path), QByteArray("old"));
    QCOMPARE(Names(dir.path()), QStringList{QStringLiteral("TALVIX.INI")});
  }

  // A clean-up removes only unlocked regular files of exactly its naming; a file a live writer holds
  // locked stays, and so does everything else.
  void staleTemporaries() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Near misses of the naming, which is the prefix and six letters or digits: five characters,
    // seven, an underscore, another prefix. The last has the right form and stays only because it
    // is locked.
    const QStringList kept = {QStringLiteral(".t-Ab12C"), QStringLiteral(".t-Ab12Cd7"), QStringLiteral(".t-Ab_2Cd"),
                              QStringLiteral(".u-Ab12Cd"), QStringLiteral(".t-Live01")};
    for (const QString& name : kept + QStringList{QStringLiteral(".t-Dead01"), QStringLiteral(".t-Dead02")})
      QVERIFY(WriteAll(dir.filePath(name), "x"));
    // A folder and a link whose names fit the naming exactly, so only their kind can spare them.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".t-Fold01")));
    QVERIFY(QFile::link(QStringLiteral(".t-Live01"), dir.filePath(QStringLiteral(".t-Link01"))));
    // A lock of another open file description, as a writer in another process holds it.
    const int live = ::open(Native(dir.filePath(QStringLiteral(".t-Live01"))).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(live >= 0);
    // flock belongs to the open file description, so the clean-up's own open of the file conflicts
    // with this lock even within one process. The descriptor must stay open until the clean-up has
    // returned, as closing it drops the lock.
    QVERIFY(::flock(live, LOCK_EX) == 0);
    common::RemoveStaleTemporaries(Native(dir.path()), ".t-");
    ::close(live);
    QStringList expected = kept + QStringList{QStringLiteral(".t-Fold01"), QStringLiteral(".t-Link01")};
    // The expected names were gathered by group, while Names returns them in order.
    expected.sort();
    QCOMPARE(Names(dir.path()), expected);
  }

  // Whatever else bears a temporary file's name is looked at, never opened: the folder's watch sees no open
  // of it, and a FIFO cannot hold the clean-up up.
  void cleanUpOpensNoOtherKindOfFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList others = {QStringLiteral(".t-Fifo01"), QStringLiteral(".t-Fold01")};
    QVERIFY(::mkfifo(Native(dir.filePath(others[0])).constData(), 0600) == 0);
    QVERIFY(QDir(dir.path()).mkdir(others[1]));
    if (::geteuid() == 0) {  // a node of the null device, which only root may make
      others.append(QStringLiteral(".t-Node01"));
      QVERIFY(::mknod(Native(dir.filePath(others[2])).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0);
    }
    QVERIFY(WriteAll(dir.filePath(QStringLiteral(".t-Dead01")), "x"));
    // Non-blocking, so that the reading loop below ends with an error once the queue is empty
    // instead of waiting for further events.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    // Added only after the files are made, since writing .t-Dead01 opens it too and would be
    // counted as an open by the clean-up.
    QVERIFY(::inotify_add_watch(watch, Native(dir.path()).constData(), IN_OPEN) >= 0);
    common::RemoveStaleTemporaries(Native(dir.path()), ".t-");
    QStringList opened;
    // The events are read in place through a cast pointer, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        // An event about the watched folder itself has no name and a length of 0; opening the
        // folder to list it is allowed.
        if (event->len > 0) opened.append(QFile::decodeName(event->name));
        // Records vary in size, and len counts the name with its padding of zero bytes:
        // ".t-Dead01" takes 16 after a 16-byte header, so the next record starts 32 bytes on.
        at += sizeof(inotify_event) + event->len;
      }
    QCOMPARE(opened, QStringList{QStringLiteral(".t-Dead01")});  // the stale file, to take its lock
    others.sort();
    QCOMPARE(Names(dir.path()), others);
  }

  // Two writers of the same naming in one folder: the second's clean-up, run while the first is still
  // writing, leaves the first's temporary file alone, and both files arrive whole.
  void cleanUpSparesALiveWriter() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("first")), second = dir.filePath(QStringLiteral("second"));
    FileResult inner;
    // The second write runs inside the first one's callback, when the first's temporary file
    // exists and is half written; this gives the overlap of two writers without threads or timing.
    const FileResult outer = common::ReplaceFile(
        Native(first),
        [&](int fd) {
          const FileResult w = common::WriteAll(fd, "first, part one; ");
          inner = common::ReplaceFile(Native(second), QByteArrayView("second"), Options());
          // A failure of part one is returned as it is; going on would let a successful part two
          // hide it.
          return w.ok() ? common::WriteAll(fd, "part two") : w;
        },
        Options());
    QVERIFY2(inner.ok(), qPrintable(inner.Reason()));
    QVERIFY2(outer.ok(), qPrintable(outer.Reason()));
    QCOMPARE(ReadAll(first), QByteArray("first, part one; part two"));
    QCOMPARE(ReadAll(second), QByteArray("second"));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(Names(dir.path()), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
  }

  // A writer killed mid-write leaves its temporary file; the next write of that naming removes it.
  void killedWriterLeftoverRemoved() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Bears the prefix and six characters like a real temporary file, with no lock held on it,
    // which is how a killed process leaves one.
    QVERIFY(WriteAll(dir.filePath(QStringLiteral(".t-Kil123")), "half"));
    // The file written is unrelated to the left-over, so the removal goes by folder and naming,
    // not by the target's name.
    QVERIFY(common::ReplaceFile(Native(dir.filePath(QStringLiteral("f"))), QByteArrayView("whole"), Options()).ok());
    QCOMPARE(Names(dir.path()), QStringList{QStringLiteral("f")});
  }

  void makeFolders_data() {
    // The expected errnum is the function's own return value, with 0 for success; an existing
    // folder counts as success.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("errnum");
    QTest::newRow("two levels below") << QStringLiteral("a/b/c") << 0;
    QTest::newRow("already there") << QStringLiteral(".") << 0;
    QTest::newRow("trailing slash") << QStringLiteral("a/b/") << 0;
    // The errno tells the two obstacles apart: a file where a parent folder is needed gives
    // ENOTDIR, a file at the final place gives EEXIST.
    QTest::newRow("a file in the way") << QStringLiteral("file/b") << ENOTDIR;
    QTest::newRow("a file at the place") << QStringLiteral("file") << EEXIST;
  }
  void makeFolders() {
    QFETCH(QString, relative);
    QFETCH(int, errnum);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("file")), "x"));
    const QString path = dir.path() + u'/' + relative;
    QCOMPARE(common::MakeFolders(Native(path)), errnum);
    // Checked on failure as well: the file in the way must not have been turned into a folder.
    QCOMPARE(QFileInfo(path).isDir(), errnum == 0);
  }
};

// Creates a QCoreApplication, so no display is needed; fileSizeLimit relies on it for the path of
// the program it starts again.
QTEST_GUILESS_MAIN(TestFiles)
#include "test_files.moc"
