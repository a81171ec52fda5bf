// SPDX-License-Identifier: GPL-3.0-or-later
// Installations driven through the real window: diskettes, prompts, destinations, expansion, attributes
// and the failures that end a run.
#include "install/filecopy.h"
#include "install/installconfig.h"
#include "tests/install/installtestsupport.h"
#include "install/lzexpand.h"
#include "install/tform1.h"

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>
#include <QApplication>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include "tests/support/patience.h"

using namespace install;

namespace {

// Uses lstat, so a symbolic link would report its own bits and not those of its target. The mask
// drops the file type and keeps the permission, set-id and sticky bits. A missing file gives 0,
// which no caller expects of a copy.
mode_t Mode(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A file of the diskette whose name is given in the file system's own bytes.
void WriteNative(const QString& folder, const QByteArray& name, const QByteArray& data) {
  // Goes through open() because a QString cannot carry bytes that are not valid UTF-8 unchanged;
  // the folder is encoded by Qt, the name is appended as it is.
  const int fd = ::open((QFile::encodeName(folder) + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A failed check here leaves only this helper: the test is marked as failed, but its caller goes
  // on.
  QVERIFY(fd >= 0);
  QCOMPARE(::write(fd, data.constData(), static_cast<std::size_t>(data.size())), static_cast<ssize_t>(data.size()));
  ::close(fd);
}

QByteArray ReadNative(const QString& folder, const QByteArray& name) {
  QByteArray out;
  const int fd = ::open((QFile::encodeName(folder) + '/' + name).constData(), O_RDONLY);
  // A text of its own, so that a missing file cannot pass for an empty one.
  if (fd < 0) return "<absent>";
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, n);
  ::close(fd);
  // Holds the bytes of all reads joined, so files larger than the buffer come back whole.
  return out;
}

// The names in `folder` as the file system holds them; Qt's listings leave out names that are not UTF-8.
QList<QByteArray> NativeNames(const QString& folder) {
  QList<QByteArray> out;
  // A folder that cannot be opened gives an empty list. The names come in the order of readdir,
  // which is not sorted.
  if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
    while (const dirent* d = ::readdir(dir))
      if (qstrcmp(d->d_name, ".") != 0 && qstrcmp(d->d_name, "..") != 0) out.append(d->d_name);
    ::closedir(dir);
  }
  return out;
}

}  // namespace

// Most tests take the same path: an InstallFixture receives INSTALL.INI and the files of the
// diskette, FakeDialogs answers and records the messages, RecordingLink records the commands of
// the group step, and PressInstall runs the installation to its end. Then the dialogs, the status
// line and the folders are compared. Dialogs and link are declared before the form, so they are
// destroyed after it. The rules for replacing a file and for expanding a name are also tested
// directly, through CopyIntoPlace and ExpandedName, without a window.
class TestInstallRun : public QObject {
  Q_OBJECT

 private slots:
  void diskettes_data() {
    QTest::addColumn<int>("floppies");
    QTest::addColumn<QStringList>("disks");  // the files of each diskette, blank-separated
    // Indexed by the number of the prompt, counted from 0, so it needs a letter for each prompt a
    // row leads to: none for one diskette, two for three.
    QTest::addColumn<QString>("answers");    // Y or N per prompt
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("groupStep");

    const QString p2 = QStringLiteral("Insert floppy 2 into drive please...");
    const QString p3 = QStringLiteral("Insert floppy 3 into drive please...");
    QTest::newRow("one diskette") << 1 << QStringList{QStringLiteral("A.TXT B.TXT")} << QString()
                                  << QStringList{QStringLiteral("A.TXT"), QStringLiteral("B.TXT")} << QStringList{}
                                  << QStringLiteral("Installation successful !!") << true;
    QTest::newRow("three diskettes") << 3
                                     << QStringList{QStringLiteral("D1.TXT"), QStringLiteral("D2.TXT"),
                                                    QStringLiteral("D3.TXT")}
                                     << QStringLiteral("YY")
                                     << QStringList{QStringLiteral("D1.TXT"), QStringLiteral("D2.TXT"),
                                                    QStringLiteral("D3.TXT")}
                                     << QStringList{p2, p3} << QStringLiteral("Installation successful !!") << true;
    // Canceling keeps what has been copied: D1.TXT and D2.TXT stay in the target, but the group
    // step is not run.
    QTest::newRow("No at the second prompt")
        << 3 << QStringList{QStringLiteral("D1.TXT"), QStringLiteral("D2.TXT"), QStringLiteral("D3.TXT")}
        << QStringLiteral("YN") << QStringList{QStringLiteral("D1.TXT"), QStringLiteral("D2.TXT")}
        << QStringList{p2, p3} << QStringLiteral("Installation canceled !!") << false;
    // The program's own file, whatever its name, and INSTALL.EXE in any case stay on the diskette.
    QTest::newRow("diskette of installer files only")
        << 3 << QStringList{QStringLiteral("D1.TXT"), QStringLiteral("install.exe install"), QStringLiteral("D3.TXT")}
        << QStringLiteral("YY") << QStringList{QStringLiteral("D1.TXT"), QStringLiteral("D3.TXT")}
        << QStringList{p2, p3} << QStringLiteral("Installation successful !!") << true;
  }

  void diskettes() {
    QFETCH(int, floppies);
    QFETCH(QStringList, disks);
    QFETCH(QString, answers);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, questions);
    QFETCH(QString, status);
    QFETCH(bool, groupStep);

    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    // The text is built with two arg() calls, the folder for %1 and then the count for %2.
    fx.WriteIni(QStringLiteral("Dir=%1\nGroupTitle=G\nExeName=D1.TXT\nNumberOfFloppys=%2\n")
                    .arg(target)
                    .arg(floppies)
                    .toUtf8());
    // Changes the diskette in place. The folder is emptied first, otherwise the files of the
    // previous diskette would be copied again with the new ones. `n` counts from 0, while the
    // contents name the diskette from 1.
    auto putDisk = [&](int n) {
      fx.ClearSource();
      for (const QString& name : disks[n].split(QLatin1Char(' '), Qt::SkipEmptyParts))
        fx.WriteSourceFile(name, QStringLiteral("contents of %1 on diskette %2\n").arg(name).arg(n + 1).toUtf8());
    };
    putDisk(0);
    FakeDialogs dialogs;
    // Prompt n asks for diskette n + 2, which is entry n + 1 of `disks`: the first prompt, n = 0,
    // says "floppy 2" and puts in disks[1]. The new files must be there before the answer returns,
    // because copying then goes on. After a No the old diskette stays in.
    dialogs.Answer = [&](int n) {
      const bool yes = answers.at(n) == QLatin1Char('Y');
      if (yes) putDisk(n + 1);
      return yes;
    };
    RecordingLink link;
    // The last part of this path is the program's own name, so the file "install" of the last row
    // counts as the installer itself.
    const auto started = StartInstaller(fx.Source() + QStringLiteral("/install"), dialogs, link);
    QVERIFY(started);
    TForm1& form = *started;
    // The hourglass while files are copied, the arrow while a prompt waits and after the run.
    bool busyWhileCopying = true;
    // Called while the run is under way; one call with another cursor makes the flag false for
    // good.
    form.FileCopied = [&](const QString&) { busyWhileCopying = busyWhileCopying && CurrentCursor() == Qt::WaitCursor; };
    PressInstall(form);
    QVERIFY(busyWhileCopying);
    // The cursor is recorded at the moment a message is shown, since it has changed again by the
    // time the run is over.
    for (const ShownMessage& m : dialogs.Shown) QCOMPARE(m.Cursor, Qt::ArrowCursor);
    // An override left on the stack would keep the hourglass for the whole application.
    QVERIFY(!QApplication::overrideCursor());

    QCOMPARE(dialogs.Texts(MessageKind::Question), questions);
    QCOMPARE(Tree(target), installed);
    QCOMPARE(ControlsOf(form).Panel1->text(), status);
    // Commands for the program group are sent after a complete installation, and none after a
    // canceled one.
    QCOMPARE(link.Commands.isEmpty(), !groupStep);
    QVERIFY(ControlsOf(form).Createbutton->isHidden());
    // The gauge belongs to the group step here: visible and at 100 when that was run, hidden when
    // the run was canceled.
    QCOMPARE(ControlsOf(form).Gauge1->isHidden(), !groupStep);
    if (groupStep) QCOMPARE(ControlsOf(form).Gauge1->value(), 100);
    QCOMPARE(dialogs.Texts(MessageKind::Error), QStringList{});
    // The name in the contents shows that each destination got the data of its own source file and
    // not that of a neighbour.
    for (const QString& name : installed)
      QVERIFY(
          ReadAll(target + QLatin1Char('/') + name).startsWith(QStringLiteral("contents of %1").arg(name).toUtf8()));
  }

  void compressedFileStoredUnderItsName_data() {
    QTest::addColumn<QString>("found");
    // The letter kept in the header of the compressed file, which takes the place of the "_" at
    // the end of the extension.
    QTest::addColumn<char>("stored");
    QTest::addColumn<QString>("stored_as");
    QTest::newRow("GAME.EX_ holding GAME.EXE") << QStringLiteral("GAME.EX_") << 'E' << QStringLiteral("GAME.EXE");
    // The header holds an upper-case E, but the letter follows the case of the name found:
    // game.ex_ becomes game.exe.
    QTest::newRow("lower-case name") << QStringLiteral("game.ex_") << 'E' << QStringLiteral("game.exe");
    QTest::newRow("no stored letter") << QStringLiteral("GAME.EX_") << '\0' << QStringLiteral("GAME.EX");
    // Whether data is expanded depends on the contents, not on a "_" in the name. Without an
    // extension there is nowhere to put the letter, so 'x' goes unused.
    QTest::newRow("no extension: name kept, data expanded")
        << QStringLiteral("talvix") << 'x' << QStringLiteral("talvix");
  }

  void compressedFileStoredUnderItsName() {
    QFETCH(QString, found);
    QFETCH(char, stored);
    QFETCH(QString, stored_as);
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    fx.WriteIni(QStringLiteral("Dir=%1\n").arg(target).toUtf8());
    const QByteArray plain = SampleData(5000, 7);
    const QByteArray packed = CompressSzdd(plain, stored);
    // This and the next check are about the test's own input: had it not been packed, a plain copy
    // would pass for an expanded one.
    QVERIFY(packed.startsWith("SZDD"));
    QVERIFY(packed.size() < plain.size());
    fx.WriteSourceFile(found, packed);
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Texts(MessageKind::Error), QStringList{});
    // Tree must show this single name, so neither the compressed file nor a temporary one may lie
    // beside it.
    QCOMPARE(Tree(target), QStringList{stored_as});
    QCOMPARE(ReadAll(target + QLatin1Char('/') + stored_as), plain);
    QCOMPARE(ControlsOf(*form).Panel1->text(), QStringLiteral("Installation successful !!"));
  }

  void statusLineNamesTheFoundName() {
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    fx.WriteIni(QStringLiteral("Dir=%1\nNumberOfFloppys=2\n").arg(target).toUtf8());
    fx.WriteSourceFile(QStringLiteral("GAME.EX_"), CompressSzdd(SampleData(300, 1), 'E'));
    FakeDialogs dialogs;
    QString statusAtPrompt;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    // The final message replaces the status line, so it is read while the prompt for the second
    // diskette waits. `form` is captured by reference and is set before the button is pressed.
    // Answering false ends the run there.
    dialogs.Answer = [&](int) {
      statusAtPrompt = ControlsOf(*form).Panel1->text();
      return false;
    };
    PressInstall(*form);
    // The status shows the name on the diskette, GAME.EX_, while the file on disk is GAME.EXE.
    QCOMPARE(statusAtPrompt, QStringLiteral("GAME.EX_ copied to Hard Drive"));
    QVERIFY(QFileInfo::exists(target + QStringLiteral("/GAME.EXE")));
  }

  void destinations() {
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    // Lower case in INSTALL.INI and on the diskette; a name in both lists goes to the Windows folder.
    fx.WriteIni(QStringLiteral("Dir=%1\nPutInSysDir=support.dl_|CTL3D.DLL|BOTH.DAT\nPutInWinDir=both.dat|GAME.INI\n")
                    .arg(target)
                    .toUtf8());
    // The list names the compressed file, support.dl_, and is matched without regard to case. The
    // file is then stored as SUPPORT.DLL in the system folder.
    fx.WriteSourceFile(QStringLiteral("SUPPORT.DL_"), CompressSzdd(SampleData(400, 2), 'L'));
    fx.WriteSourceFile(QStringLiteral("ctl3d.dll"), SampleData(100, 3));
    fx.WriteSourceFile(QStringLiteral("BOTH.DAT"), "both");
    fx.WriteSourceFile(QStringLiteral("GAME.INI"), "[Game]\n");
    fx.WriteSourceFile(QStringLiteral("GAME.TXT"), "text");
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Texts(MessageKind::Error), QStringList{});
    // The case of the diskette is kept: CTL3D.DLL in the list only selects the folder, and the
    // copy is still called ctl3d.dll.
    QCOMPARE(Tree(fx.Home() + QStringLiteral("/.local/lib")),
             (QStringList{QStringLiteral("SUPPORT.DLL"), QStringLiteral("ctl3d.dll")}));
    QCOMPARE(Tree(fx.Home() + QStringLiteral("/.config")),
             (QStringList{QStringLiteral("BOTH.DAT"), QStringLiteral("GAME.INI")}));
    // Only the file named in neither list is left for the target, so the routed files were not
    // copied twice.
    QCOMPARE(Tree(target), QStringList{QStringLiteral("GAME.TXT")});
  }

  // The Windows and system folders are made when missing; when that fails, the report gives the reason.
  void systemFolderThatCannotBeCreated_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("file");        // made a regular file, below the home
    QTest::addColumn<QString>("configHome");  // XDG_CONFIG_HOME below the home, empty: unchanged
    QTest::addColumn<QString>("message");
    // The report is the system's own text for the error followed by a full stop, so the expected
    // text is built from strerror and fits any locale.
    const QString dot = QStringLiteral(".");
    // The Windows folder would be "config" inside a regular file, so a parent on the path is no
    // folder: ENOTDIR.
    QTest::newRow("Windows folder below a file")
        << QByteArray("PutInWinDir=A.TXT\n") << QStringLiteral("file") << QStringLiteral("file/config")
        << QString::fromLocal8Bit(std::strerror(ENOTDIR)) + dot;
    // Here the last part of the path exists but is a file, which gives EEXIST; in the next row its
    // parent is the file, which gives ENOTDIR.
    QTest::newRow("system folder is a file") << QByteArray("PutInSysDir=A.TXT\n") << QStringLiteral(".local/lib")
                                             << QString() << QString::fromLocal8Bit(std::strerror(EEXIST)) + dot;
    QTest::newRow("system folder below a file") << QByteArray("PutInSysDir=A.TXT\n") << QStringLiteral(".local")
                                                << QString() << QString::fromLocal8Bit(std::strerror(ENOTDIR)) + dot;
  }

  void systemFolderThatCannotBeCreated() {
    QFETCH(QByteArray, section);
    QFETCH(QString, file);
    QFETCH(QString, configHome);
    QFETCH(QString, message);
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    fx.WriteIni("Dir=" + target.toUtf8() + "\n" + section);
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    const QString home = fx.Home() + QLatin1Char('/');
    // Makes the folders above the blocking file: ".local" for ".local/lib", and just the home for
    // "file" and ".local".
    QVERIFY(QDir().mkpath(QFileInfo(home + file).path()));
    QFile blocker(home + file);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Has to be set before the installer is started below, so that its Windows folder is the
    // blocked one.
    if (!configHome.isEmpty()) qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + configHome));
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Texts(MessageKind::Error), QStringList{message});
    // A.TXT was meant for the blocked folder and must not be put into the target instead.
    QCOMPARE(Tree(target), QStringList{});
    QVERIFY(link.Commands.isEmpty());
  }

  void targetFolder_data() {
    QTest::addColumn<QString>("dir");  // below the fixture's root
    QTest::addColumn<QString>("file");
    QTest::newRow("two levels below an existing folder")
        << QStringLiteral("home/new/deeper") << QStringLiteral("home/new/deeper/A.TXT");
    QTest::newRow("trailing separator") << QStringLiteral("home/games/") << QStringLiteral("home/games/A.TXT");
    // The two names have 200 characters each, so each fits the usual limit of 255 for one name
    // while the whole path is well over 400. A path buffer of 255 characters would cut it off.
    QTest::newRow("path far beyond 255 characters")
        << QStringLiteral("home/") + QString(200, QLatin1Char('p')) + QLatin1Char('/') + QString(200, QLatin1Char('q'))
        << QStringLiteral("home/") + QString(200, QLatin1Char('p')) + QLatin1Char('/') +
               QString(200, QLatin1Char('q')) + QStringLiteral("/A.TXT");
  }

  void targetFolder() {
    QFETCH(QString, dir);
    QFETCH(QString, file);
    InstallFixture fx;
    // Only Dir varies. With "home/games/" the file must be found at home/games/A.TXT.
    fx.WriteIni(("Dir=" + fx.Path(dir) + "\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Texts(MessageKind::Error), QStringList{});
    QCOMPARE(ReadAll(fx.Path(file)), QByteArray("a"));
  }

  void folderThatCannotBeCreated() {
    InstallFixture fx;
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    // The target lies below A.TXT, a regular file, so it cannot be made even by root, whom
    // permission bits would not stop.
    fx.WriteIni(("Dir=" + fx.Source() + "/A.TXT/sub\n").toUtf8());
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Shown.size(), 1);
    // A plain message with its own caption, not one of the error kind, so the whole record is
    // checked and not just the error texts.
    QCOMPARE(dialogs.Shown[0].Kind, MessageKind::Plain);
    QCOMPARE(dialogs.Shown[0].Caption, QStringLiteral("INSTALL.EXE"));
    QCOMPARE(dialogs.Shown[0].Text, QStringLiteral("Create Directory has failed !!"));
    // The button is still there after this failure, while a finished or canceled installation
    // hides it.
    QVERIFY(ControlsOf(*form).Createbutton->isVisible());
    QVERIFY(link.Commands.isEmpty());
  }

  void onlyPlainVisibleFilesAreCopied() {
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    fx.WriteIni(("Dir=" + target + "\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("PLAIN.TXT"), "plain");
    fx.WriteSourceFile(QStringLiteral(".HIDDEN"), "hidden");
    QVERIFY(QDir(fx.Source()).mkdir(QStringLiteral("SUBDIR")));
    fx.WriteSourceFile(QStringLiteral("SUBDIR/INNER.TXT"), "inner");
    // Lands one level above the source folder, where the link below points: following that link
    // would copy a file from outside the diskette.
    fx.WriteSourceFile(QStringLiteral("../SECRET.TXT"), "outside the diskette");
    QVERIFY(QFile::link(fx.Path(QStringLiteral("SECRET.TXT")), fx.Source() + QStringLiteral("/LINK.TXT")));
    // This link leads to a folder of the diskette itself; links are left out wherever they lead.
    QVERIFY(QFile::link(fx.Source() + QStringLiteral("/SUBDIR"), fx.Source() + QStringLiteral("/LINKDIR")));
    // Each entry left out leaves one warning.
    QLoggingCategory::setFilterRules(QStringLiteral("install.copy.warning=true"));
    // ignoreMessage also fails the test when the message does not come, so all four warnings are
    // required. INNER.TXT has none because SUBDIR is not entered.
    for (const char* name : {".HIDDEN", "LINK.TXT", "LINKDIR", "SUBDIR"})
      QTest::ignoreMessage(
          QtWarningMsg,
          qPrintable(QStringLiteral("not copied, not a plain file of the diskette: \"%1\"").arg(QLatin1String(name))));
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Texts(MessageKind::Error), QStringList{});
    QCOMPARE(Tree(target), QStringList{QStringLiteral("PLAIN.TXT")});
    // The rules hold for the whole process, so the tests that follow get the defaults back.
    QLoggingCategory::setFilterRules(QString());
  }

  void readOnlyStaysReadOnly() {
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    fx.WriteIni(("Dir=" + target + "\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("RO.TXT"), "first");
    fx.WriteSourceFile(QStringLiteral("PROG"), "#!/bin/sh\n");
    // RO.TXT becomes 0444 and PROG 0750. The two differ in the write and execute bits, so a fixed
    // mode for all copies would be noticed.
    QVERIFY(QFile::setPermissions(fx.Source() + QStringLiteral("/RO.TXT"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(QFile::setPermissions(fx.Source() + QStringLiteral("/PROG"), QFile::ReadOwner | QFile::WriteOwner |
                                                                             QFile::ExeOwner | QFile::ReadGroup |
                                                                             QFile::ExeGroup));
    {
      // The block ends the first window and its helpers before the second run begins.
      FakeDialogs dialogs;
      RecordingLink link;
      auto form = fx.Start(dialogs, link);
      PressInstall(*form);
      QCOMPARE(dialogs.Texts(MessageKind::Error), QStringList{});
    }
    const QString ro = target + QStringLiteral("/RO.TXT");
    // The copies get the source's bits limited by the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The umask can only be read by setting it, which is why it was set to 0 and put back. With
    // 022 the copies get 0444 and 0750; with 077 they get 0400 and 0700.
    QCOMPARE(Mode(ro), mode_t(0444 & ~mask));
    QCOMPARE(Mode(target + QStringLiteral("/PROG")), mode_t(0750 & ~mask));

    // The second run meets the read-only copy; the permission bits decide, also for root.
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    // Makes the source writable so that it can be given new contents. The copy in the target keeps
    // its read-only bits, and those are what the second run meets.
    QFile::setPermissions(fx.Source() + QStringLiteral("/RO.TXT"), QFile::ReadOwner | QFile::WriteOwner);
    fx.WriteSourceFile(QStringLiteral("RO.TXT"), "second");
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Texts(MessageKind::Error), QStringList{QStringLiteral("File access denied.")});
    // The refusal comes before the old copy is touched, so the first contents are intact.
    QCOMPARE(ReadAll(ro), QByteArray("first"));
    // The files go in the order A.TXT, PROG, RO.TXT. The third is refused, so the status still
    // names the second.
    QCOMPARE(ControlsOf(*form).Panel1->text(), QStringLiteral("PROG copied to Hard Drive"));
    QVERIFY(ControlsOf(*form).Createbutton->isVisible());
    QVERIFY(link.Commands.isEmpty());
    // Files copied before the error stay: A.TXT is new in this run and is not removed again.
    QVERIFY(QFileInfo::exists(target + QStringLiteral("/A.TXT")));
    // The refused file must not leave a temporary copy behind.
    QCOMPARE(Tree(target).filter(QStringLiteral(".install")), QStringList{});
  }

  // An existing destination is replaced only when its user may write it: the permission bits decide for
  // root, the access check for everyone else.
  void replacingAnExistingFile_data() {
    QTest::addColumn<int>("mode");        // of the existing file, owned by the user running the test
    QTest::addColumn<bool>("otherUser");  // the copy runs as uid 65534
    QTest::addColumn<bool>("replaced");
    // The owner's write bit decides the first two rows: 0644 has it, 0444 does not. For another
    // user the bits for others decide: 0644 lets them only read, 0666 lets them write.
    QTest::newRow("0644 file of one's own") << 0644 << false << true;
    QTest::newRow("0444 file of one's own") << 0444 << false << false;
    QTest::newRow("0644 file of another user") << 0644 << true << false;
    QTest::newRow("0666 file of another user") << 0666 << true << true;
  }

  void replacingAnExistingFile() {
    QFETCH(int, mode);
    QFETCH(bool, otherUser);
    QFETCH(bool, replaced);
    // Only root can change to another user id, so those two rows are skipped for everyone else.
    if (otherUser && ::geteuid() != 0) QSKIP("not run: copying as another user needs root");
    QTemporaryDir dir;
    // Writable by all and without the sticky bit, so only the installer's own check can refuse the rename.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    const QString source = dir.filePath(QStringLiteral("SOURCE.TXT")), dest = dir.filePath(QStringLiteral("DEST.TXT"));
    // Each file is closed when its turn of the loop ends, so the data is on disk before the copy.
    // The old contents are longer than the new, so a leftover tail would show.
    for (const auto& [path, data] : {std::pair{source, QByteArray("new")}, std::pair{dest, QByteArray("older")}}) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(data);
    }
    QVERIFY(::chmod(QFile::encodeName(source).constData(), 0644) == 0);
    QVERIFY(::chmod(QFile::encodeName(dest).constData(), static_cast<mode_t>(mode)) == 0);
    // 0: replaced, 1: refused with the access error, 2: any other error.
    auto copy = [&] {
      try {
        CopyIntoPlace(source, dest, 0644, nullptr);
        return 0;
      } catch (const InstallError& e) {
        // The message of the exception has no full stop; the one in the dialog, "File access
        // denied.", does.
        return e.Message == QLatin1String("File access denied") ? 1 : 2;
      }
    };
    // No expected result has this value, so an outcome that was never set fails the comparison.
    int outcome = -1;
    if (otherUser) {
      // A process that has given up root cannot get it back, so the copy runs in a child and the
      // tests after this one keep their rights.
      const pid_t child = ::fork();
      QVERIFY(child >= 0);
      if (child == 0) {
        // Groups and group id go first, because after setuid the process may no longer change
        // them. Status 3 is none of the results of copy(), so a failure here cannot pass for a
        // refusal.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        ::_exit(copy());
      }
      int status = 0;
      QCOMPARE(::waitpid(child, &status, 0), child);
      QVERIFY(WIFEXITED(status));
      // The child's exit status carries the result of copy(), 0 to 2, across the process boundary;
      // waitpid and WIFEXITED make sure first that there is one.
      outcome = WEXITSTATUS(status);
    } else {
      outcome = copy();
    }
    QCOMPARE(outcome, replaced ? 0 : 1);
    QCOMPARE(ReadAll(dest), replaced ? QByteArray("new") : QByteArray("older"));
    // Two names in either case: a temporary file must be gone after a refusal as well as after a
    // replacement.
    QCOMPARE(Tree(dir.path()), (QStringList{QStringLiteral("DEST.TXT"), QStringLiteral("SOURCE.TXT")}));
  }

  void existingFileOverwritten() {
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));
    QFile old(target + QStringLiteral("/A.TXT"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than "new", so writing over it without cutting the file would leave the end of the
    // old text.
    old.write("an older and longer file");
    old.close();
    fx.WriteIni(("Dir=" + target + "\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "new");
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    // An existing writable file is replaced without a question, a warning or any other message.
    QCOMPARE(dialogs.Shown.size(), 0);
    QCOMPARE(ReadAll(target + QStringLiteral("/A.TXT")), QByteArray("new"));
  }

  void expandedNames_data() {
    QTest::addColumn<QString>("found");
    QTest::addColumn<char>("stored");
    QTest::addColumn<QString>("expanded");  // empty: refused
    QTest::newRow("upper case") << QStringLiteral("GAME.EX_") << 'E' << QStringLiteral("GAME.EXE");
    // An upper-case T is stored, but the name found is in lower case, so a lower-case t is added.
    QTest::newRow("lower case follows the name") << QStringLiteral("read.tx_") << 'T' << QStringLiteral("read.txt");
    QTest::newRow("nothing stored") << QStringLiteral("GAME.EX_") << '\0' << QStringLiteral("GAME.EX");
    // Without a dot there is no extension, so the "_" at the end is part of the name and the
    // stored letter is ignored.
    QTest::newRow("no extension") << QStringLiteral("GAME_") << 'E' << QStringLiteral("GAME_");
    QTest::newRow("extension not ending in _") << QStringLiteral("GAME.EXE") << 'E' << QStringLiteral("GAME.EXE");
    // Dropping the "_" would leave ".", and in the next row the stored '.' would make "..". Both
    // name folders and cannot be the name of a copy.
    QTest::newRow("becomes .") << QStringLiteral("._") << '\0' << QString();
    QTest::newRow("becomes ..") << QStringLiteral("._") << '.' << QString();
    // The stored letter comes from the diskette's data. A separator in it would turn the name into
    // a path, so it is refused, as is the backslash.
    QTest::newRow("slash") << QStringLiteral("A.B_") << '/' << QString();
    QTest::newRow("backslash") << QStringLiteral("A.B_") << '\\' << QString();
    QTest::newRow("control character") << QStringLiteral("A.B_") << '\x01' << QString();
  }

  void expandedNames() {
    QFETCH(QString, found);
    QFETCH(char, stored);
    QFETCH(QString, expanded);
    SzddInfo info;
    info.Compressed = true;
    info.MissingChar = stored;
    const std::optional<QString> got = ExpandedName(found, info);
    // An empty string stands for nullopt on both sides, since no accepted name is empty.
    QCOMPARE(got.value_or(QString()), expanded);
    // A file that is not compressed keeps its name whatever it is called.
    QCOMPARE(ExpandedName(found, SzddInfo{}).value_or(QString()), found);
  }

  void lookAlikesCopiedUnchanged_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("plain text") << QByteArray("just some text, not compressed at all\n");
    // The right first four bytes alone are not enough: the file ends before the rest of the
    // header.
    QTest::newRow("shorter than a header") << QByteArray("SZDD");
    // The length is given because the data contains zero bytes, at which the constructor would
    // otherwise stop.
    QTest::newRow("KWAJ") << QByteArray("KWAJ\x88\xf0\x27\xd1\x00\x00\x12\x00\x00\x00payload", 22);
    // The literal is split before the B, because B is a hexadecimal digit and would be read as
    // part of the \x33 escape.
    QTest::newRow("SZDD magic, bad mode") << QByteArray(
        "SZDD\x88\xf0\x27\x33"
        "B\x00\x10\x00\x00\x00payload",
        21);
  }

  void lookAlikesCopiedUnchanged() {
    QFETCH(QByteArray, contents);
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    fx.WriteIni(("Dir=" + target + "\n").toUtf8());
    // The name ends in "_" on purpose: taking the file for a compressed one would change the name
    // as well as the data.
    fx.WriteSourceFile(QStringLiteral("FILE.DA_"), contents);
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Texts(MessageKind::Error), QStringList{});
    QCOMPARE(ReadAll(target + QStringLiteral("/FILE.DA_")), contents);
  }

  // Names made on other systems (Windows-1252 here) are copied with their bytes as they are.
  void namesThatAreNotUtf8_data() {
    QTest::addColumn<QByteArray>("found");
    QTest::addColumn<char>("storedChar");  // 0: a plain file
    QTest::addColumn<QByteArray>("stored");
    // 0xC9 begins a two-byte sequence in UTF-8 and a dot cannot continue it, so the name is not
    // valid UTF-8. The same bytes must appear in the target.
    QTest::newRow("plain") << QByteArray("CAF\xC9.TXT") << char(0) << QByteArray("CAF\xC9.TXT");
    QTest::newRow("compressed") << QByteArray("CAF\xC9.TX_") << 'T' << QByteArray("CAF\xC9.TXT");
    // The letter is added in lower case here too, so the byte 0xE9 in the name does not disturb
    // the test for case.
    QTest::newRow("compressed, lower case") << QByteArray("caf\xe9.tx_") << 'T' << QByteArray("caf\xe9.txt");
  }

  void namesThatAreNotUtf8() {
    QFETCH(QByteArray, found);
    QFETCH(char, storedChar);
    QFETCH(QByteArray, stored);
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    fx.WriteIni(("Dir=" + target + "\n").toUtf8());
    const QByteArray data = SampleData(500, 7);
    // A stored character of 0 means that the data is written as it is; otherwise it is packed with
    // that letter.
    WriteNative(fx.Source(), found, storedChar ? CompressSzdd(data, storedChar) : data);
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Shown.size(), 0);
    QCOMPARE(ControlsOf(*form).Panel1->text(), QStringLiteral("Installation successful !!"));
    QCOMPARE(ReadNative(target, stored), data);
    // Listed through readdir, as Tree could miss such names. The single entry also shows that no
    // temporary file is left.
    QCOMPARE(NativeNames(target), QList<QByteArray>{stored});
    // QTemporaryDir cannot remove these names.
    for (const QString& folder : {fx.Source(), target})
      for (const QByteArray& name : NativeNames(folder)) ::unlink((QFile::encodeName(folder) + '/' + name).constData());
  }

  // A copy killed mid-way leaves its temporary file; the next run removes those of its own naming from
  // every folder it installs into, and nothing else.
  void unfinishedCopiesRemoved() {
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    const QString sys = fx.Home() + QStringLiteral("/.local/lib");
    fx.WriteIni(("Dir=" + target + "\nPutInSysDir=X.DLL\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    fx.WriteSourceFile(QStringLiteral("X.DLL"), "x");
    const QString ours = QLatin1Char('.') + QLatin1String(TemporaryCopyPrefix);
    QVERIFY(QDir().mkpath(target) && QDir().mkpath(sys));
    // Near misses of a temporary name, which has six letters or digits after the prefix: five,
    // seven, one with an underscore, and six after another prefix. All must stay.
    const QStringList kept = {ours + QStringLiteral("Ab12C"), ours + QStringLiteral("Ab12Cd7"),
                              ours + QStringLiteral("Ab_2Cd"), QStringLiteral(".other-Ab12Cd")};
    // Ab12Cd, added to the kept names, is the one file of the target that has the full pattern and
    // must go.
    for (const QString& name : kept + QStringList{ours + QStringLiteral("Ab12Cd")}) {
      QFile f(target + QLatin1Char('/') + name);
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The name fits, but this is a folder, and only files are removed.
    QVERIFY(QDir(target).mkdir(ours + QStringLiteral("Qw34Er")));
    QFile sysLeft(sys + QLatin1Char('/') + ours + QStringLiteral("Zx56Cv"));
    QVERIFY(sysLeft.open(QIODevice::WriteOnly));
    sysLeft.close();
    // A fitting name in the home folder, into which nothing is installed here, so it is not looked
    // at.
    QFile elsewhere(fx.Home() + QLatin1Char('/') + ours + QStringLiteral("Zx56Cv"));
    QVERIFY(elsewhere.open(QIODevice::WriteOnly));
    elsewhere.close();
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Shown.size(), 0);
    QStringList expected = kept + QStringList{QStringLiteral("A.TXT"), ours + QStringLiteral("Qw34Er")};
    expected.sort();
    QCOMPARE(Tree(target), expected);
    // X.DLL is routed to the system folder, which makes it one of the folders cleaned.
    QCOMPARE(Tree(sys), QStringList{QStringLiteral("X.DLL")});
    QVERIFY(elsewhere.exists());
  }

  // After a copy error the status line names only files that are in place.
  void statusAfterACopyError_data() {
    QTest::addColumn<QString>("inTheWay");  // the file whose destination is a folder
    QTest::addColumn<QString>("status");
    // Nothing is in place yet when the first file fails, so the status line is empty.
    QTest::newRow("first file") << QStringLiteral("A.TXT") << QString();
    QTest::newRow("second file") << QStringLiteral("B.TXT") << QStringLiteral("A.TXT copied to Hard Drive");
  }

  void statusAfterACopyError() {
    QFETCH(QString, inTheWay);
    QFETCH(QString, status);
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    fx.WriteIni(("Dir=" + target + "\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    fx.WriteSourceFile(QStringLiteral("B.TXT"), "b");
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    // An earlier run that copied everything, so its status line cannot stand for this one.
    PressInstall(*form);
    QCOMPARE(dialogs.Shown.size(), 0);
    // A new window for the second run, so that nothing the first one displayed is left over.
    form = fx.Start(dialogs, link);
    QVERIFY(QFile::remove(target + QLatin1Char('/') + inTheWay));
    // A folder takes the place of the earlier copy. It has a folder inside, so it cannot be
    // removed as an empty one either.
    QVERIFY(QDir(target).mkpath(inTheWay + QStringLiteral("/inside")));
    PressInstall(*form);
    QCOMPARE(dialogs.Texts(MessageKind::Error).size(), 1);
    QCOMPARE(ControlsOf(*form).Panel1->text(), status);
  }

  // Out of the always-on-top layer while copying and back afterwards, on the same window all along.
  void onTopChangedOnTheShownWindow() {
    InstallFixture fx;
    // Two diskettes, so that a prompt comes in the middle of the run and the window can be looked
    // at there.
    fx.WriteIni(("Dir=" + fx.Path(QStringLiteral("target")) + "\nNumberOfFloppys=2\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get(), PatienceMs));
    // Taken once the window is shown. The QWindow and the native id are both remembered, because
    // the native window could be made anew below an unchanged QWindow.
    QWindow* const window = form->windowHandle();
    const WId id = form->winId();
    QVERIFY(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    QStringList seen;
    // Writes one line such as "copying same shown not on top": the moment, whether object and id
    // are unchanged, whether it is visible, and the flag of the QWindow.
    auto look = [&](const char* when) {
      seen.append(QLatin1String(when) +
                  QLatin1String(window == form->windowHandle() && id == form->winId() ? " same" : " other") +
                  QLatin1String(window->isVisible() ? " shown" : " hidden") +
                  QLatin1String(window->flags().testFlag(Qt::WindowStaysOnTopHint) ? " on top" : " not on top"));
    };
    // Hidden and shown again, or destroyed, is what a user sees as a flicker or a window that moves.
    // The connections end with `watcher`, before `seen` goes and before the window is closed.
    QObject watcher;
    connect(window, &QWindow::visibleChanged, &watcher,
            [&](bool visible) { seen.append(visible ? QStringLiteral("mapped") : QStringLiteral("unmapped")); });
    connect(window, &QObject::destroyed, &watcher, [&] { seen.append(QStringLiteral("destroyed")); });
    form->FileCopied = [&](const QString&) { look("copying"); };
    // The source folder is not changed, so the second diskette holds A.TXT again, which gives the
    // second "copying" line.
    dialogs.Answer = [&](int) {
      look("prompt");
      return true;
    };
    // The whole run, prompt included, takes place inside this click, so the next line already sees
    // the state afterwards.
    QTest::mouseClick(ControlsOf(*form).Createbutton, Qt::LeftButton);
    look("after");
    // The exact list also rules out "mapped", "unmapped" and "destroyed" between the lines.
    QCOMPARE(seen, (QStringList{
                       QStringLiteral("copying same shown not on top"), QStringLiteral("prompt same shown not on top"),
                       QStringLiteral("copying same shown not on top"), QStringLiteral("after same shown on top")}));
    // The widget keeps flags of its own beside those of the QWindow, and both must say on top
    // again.
    QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  }
};

QTEST_MAIN(TestInstallRun)
#include "test_installrun.moc"
