// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: INSTALL.INI read into the configuration and the window, the single-instance lock.
#include "install/installconfig.h"
#include "tests/install/installtestsupport.h"
#include "install/singleinstance.h"
#include "install/tform1.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include "common/ini/inifile.h"
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include "tests/support/patience.h"

using namespace common;
using namespace install;

namespace {

QString Joined(const QStringList& fixed) {
  QStringList l = fixed;
  while (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
  return l.join(QLatin1Char('|'));
}

// The whole state after start-up, one "name: value" line per item.
QStringList Describe(const TForm1& form, const QStringList& errors) {
  // These values come from the global InstallConfig and not from the form, so they mean something
  // only after a start-up has filled it.
  const InstallConfigRecord& c = InstallConfig;
  // The labels must match the expected lines in startupState_data character for character. The two
  // folder lists are printed with their size and without trimming, so an empty entry at their end
  // would show.
  return {QStringLiteral("caption: ") + form.windowTitle(),
          QStringLiteral("Label2: ") + ControlsOf(form).Label2->text(),
          QStringLiteral("DirName: ") + ControlsOf(form).DirName->text(),
          QStringLiteral("GroupTitle: ") + ControlsOf(form).GroupTitle->text(),
          QStringLiteral("GroupFile: ") + c.GroupFile,
          QStringLiteral("ExeCount: %1").arg(c.ExeCount),
          QStringLiteral("ExeNames: ") + Joined(c.ExeNames),
          QStringLiteral("ExeTitles: ") + Joined(c.ExeTitles),
          QStringLiteral("IconNames: ") + Joined(c.IconNames),
          QStringLiteral("IconNumbers: ") + Joined(c.IconNumbers),
          QStringLiteral("WinExeCount: %1").arg(c.WinExeCount),
          QStringLiteral("WinExeNames: ") + Joined(c.WinExeNames),
          QStringLiteral("WinExeTitles: ") + Joined(c.WinExeTitles),
          QStringLiteral("WinDirFiles(%1): ").arg(c.WinDirFiles.size()) + c.WinDirFiles.join(QLatin1Char('|')),
          QStringLiteral("SysDirFiles(%1): ").arg(c.SysDirFiles.size()) + c.SysDirFiles.join(QLatin1Char('|')),
          QStringLiteral("FloppyCount: %1").arg(c.FloppyCount),
          QStringLiteral("errors: ") + errors.join(QLatin1Char('|'))};
}

}  // namespace

class TestInstallConfig : public QObject {
  Q_OBJECT

 private slots:
  // A row names only the lines it cares about; the rest of the state is not checked for it. Rows
  // without an ExeName expect ExeCount 1, while a missing WinExeName gives WinExeCount 0.
  void startupState_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QStringList>("expected");  // lines of Describe that must be present

    // The text begins with a space because the title is put straight before it; with no title the
    // label therefore has two spaces after "install".
    const QString invitation = QStringLiteral(" to your hard drive, click the INSTALL button below.");
    // Dir has no leading slash or tilde, so it is taken as relative to the home folder, with its
    // backslashes kept as ordinary characters. The PutInSysDir name comes out in upper case,
    // unlike the program names.
    QTest::newRow("the game's set")
        << QByteArray(
               "InstallTitle=Orvanta\nDir=C:\\TALVIX\nGroupTitle=Orvanta\nGroupFile=TALVIX.GRP\n"
               "ExeName=TALVIX.EXE|TALVIX.HLP\nExetitle=Orvanta|Orvanta Help\nIconName=C:\\TALVIX\\TALVIX.EXE\n"
               "IconNumber=0\nWinExeName=NOTEPAD.EXE C:\\TALVIX\\README.TXT\nWinExetitle=Read Me\n"
               "PutInSysDir=support.dl_\nNumberOfFloppys=2\n")
        << QStringList{QStringLiteral("caption: Orvanta Setup"),
                       QStringLiteral("Label2: To install Orvanta") + invitation,
                       QStringLiteral("DirName: $HOME/C:\\TALVIX"),
                       QStringLiteral("GroupTitle: Orvanta"),
                       QStringLiteral("GroupFile: TALVIX.GRP"),
                       QStringLiteral("ExeCount: 2"),
                       QStringLiteral("ExeNames: TALVIX.EXE|TALVIX.HLP"),
                       QStringLiteral("ExeTitles: Orvanta|Orvanta Help"),
                       QStringLiteral("IconNames: C:\\TALVIX\\TALVIX.EXE"),
                       QStringLiteral("IconNumbers: 0"),
                       QStringLiteral("WinExeCount: 1"),
                       QStringLiteral("WinExeNames: NOTEPAD.EXE C:\\TALVIX\\README.TXT"),
                       QStringLiteral("WinExeTitles: Read Me"),
                       QStringLiteral("WinDirFiles(0): "),
                       QStringLiteral("SysDirFiles(1): SUPPORT.DL_"),
                       QStringLiteral("FloppyCount: 2"),
                       QStringLiteral("errors: ")};
    // The header line is written by the fixture; an "Other" section first moves the keys out of Install.
    QTest::newRow("no Install section") << QByteArray("[Other]\nInstallTitle=X\nExeName=A.EXE\n")
                                        << QStringList{QStringLiteral("caption:  Setup"),
                                                       QStringLiteral("Label2: To install ") + invitation,
                                                       QStringLiteral("ExeCount: 1"),
                                                       QStringLiteral("ExeNames: "),
                                                       QStringLiteral("WinExeCount: 0"),
                                                       QStringLiteral("FloppyCount: 1"),
                                                       QStringLiteral("errors: ")};
    // A separator at the end opens no further entry, so the count is 1 and not 2.
    QTest::newRow("A.EXE|") << QByteArray("ExeName=A.EXE|\n")
                            << QStringList{QStringLiteral("ExeCount: 1"), QStringLiteral("ExeNames: A.EXE")};
    // A separator at the start does make an empty first entry, and A.EXE moves to the second
    // place. Names, titles and icons are parallel lists, so such a gap has to keep its position.
    QTest::newRow("|A.EXE") << QByteArray("ExeName=|A.EXE\n")
                            << QStringList{QStringLiteral("ExeCount: 2"), QStringLiteral("ExeNames: |A.EXE")};
    QTest::newRow("A||B") << QByteArray("ExeName=A||B\n")
                          << QStringList{QStringLiteral("ExeCount: 3"), QStringLiteral("ExeNames: A||B")};
    // Lists stop at ten entries: 11 and 12 are dropped from ExeName, as are k and l from
    // PutInWinDir, and start-up goes on.
    QTest::newRow("12 entries") << QByteArray(
                                       "ExeName=1|2|3|4|5|6|7|8|9|10|11|12\nPutInWinDir=a|b|c|d|e|f|g|h|i|j|k|l\n")
                                << QStringList{QStringLiteral("ExeCount: 10"),
                                               QStringLiteral("ExeNames: 1|2|3|4|5|6|7|8|9|10"),
                                               QStringLiteral("WinDirFiles(10): A|B|C|D|E|F|G|H|I|J")};
    // Five characters beyond the limit of 40: names and titles are cut to 40, while the
    // PutInSysDir entry keeps its full 45 and is only turned to upper case.
    const QByteArray long45(45, 'x');
    QTest::newRow("45 characters") << QByteArray("ExeName=" + long45 + "\nExetitle=" + long45 +
                                                 "\nPutInSysDir=" + long45 + "\n")
                                   << QStringList{QStringLiteral("ExeNames: ") + QString(40, QLatin1Char('x')),
                                                  QStringLiteral("ExeTitles: ") + QString(40, QLatin1Char('x')),
                                                  QStringLiteral("SysDirFiles(1): ") + QString(45, QLatin1Char('X'))};
    // Keys are found whatever their case, and the values keep theirs.
    QTest::newRow("exename") << QByteArray("exename=game.exe\nGROUPTITLE=Games\n")
                             << QStringList{QStringLiteral("ExeNames: game.exe"), QStringLiteral("GroupTitle: Games")};
    QTest::newRow("ctl.dl_|x.dll") << QByteArray("PutInSysDir=ctl.dl_|x.dll\n")
                                   << QStringList{QStringLiteral("SysDirFiles(2): CTL.DL_|X.DLL"),
                                                  QStringLiteral("WinDirFiles(0): ")};
    // The value 0012 is not read as 12: the count stays at 1 and no error is shown.
    QTest::newRow("0012") << QByteArray("NumberOfFloppys=0012\n")
                          << QStringList{QStringLiteral("FloppyCount: 1"), QStringLiteral("errors: ")};
    // Text that is no number shows one error, yet start-up still yields a form and the count stays
    // at 1.
    QTest::newRow("abc") << QByteArray("NumberOfFloppys=abc\n")
                         << QStringList{QStringLiteral("FloppyCount: 1"),
                                        QStringLiteral("errors: 'abc' is not a valid integer value.")};
    // A negative number parses, so it fails with the range message instead of the conversion one;
    // the count is again 1.
    QTest::newRow("negative") << QByteArray("NumberOfFloppys=-2\n")
                              << QStringList{QStringLiteral("FloppyCount: 1"),
                                             QStringLiteral("errors: Range check error.")};
    // A title counts for nothing without a program to go with it: both the count and the title
    // list stay empty.
    QTest::newRow("WinExetitle without WinExeName")
        << QByteArray("WinExetitle=Read Me\n")
        << QStringList{QStringLiteral("WinExeCount: 0"), QStringLiteral("WinExeTitles: ")};
    QTest::newRow("empty value is absent")
        << QByteArray("ExeName=\nWinExeName=\nNumberOfFloppys=\n")
        << QStringList{QStringLiteral("ExeCount: 1"), QStringLiteral("WinExeCount: 0"),
                       QStringLiteral("FloppyCount: 1"), QStringLiteral("errors: ")};
  }

  void startupState() {
    QFETCH(QByteArray, section);
    QFETCH(QStringList, expected);
    InstallFixture fx;
    fx.WriteIni(section);
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    QVERIFY(form);
    // isHidden reads the gauge's own state. isVisible would also be false merely because the form
    // around it is not on screen.
    QVERIFY(ControlsOf(*form).Gauge1->isHidden());
    const QStringList state = Describe(*form, dialogs.Texts(MessageKind::Error));
    // The line is taken by value since the placeholder is replaced in it; the fixture's home is
    // known only at run time. The comparison is with whole list items, so "FloppyCount: 1" cannot
    // pass on "FloppyCount: 12".
    for (QString line : expected) {
      line.replace(QStringLiteral("$HOME"), fx.Home());
      QVERIFY2(state.contains(line), qPrintable(line + QStringLiteral("\n in: ") + state.join(QLatin1Char('\n'))));
    }
  }

  // $FX: the fixture's home; $PW: the user's home in the password database.
  void foldersFromTheSystem_data() {
    QTest::addColumn<QString>("home");  // value of HOME; "unset" removes it
    QTest::addColumn<bool>("configHomeSet");
    QTest::addColumn<QString>("expectedHome");
    QTest::newRow("HOME and XDG_CONFIG_HOME") << QStringLiteral("$FX") << true << QStringLiteral("$FX");
    QTest::newRow("HOME alone") << QStringLiteral("$FX") << false << QStringLiteral("$FX");
    // An empty HOME is still set in the environment, a different case from "unset" below, but both
    // must fall back to the password database.
    QTest::newRow("HOME empty") << QString() << false << QStringLiteral("$PW");
    QTest::newRow("HOME unset") << QStringLiteral("unset") << false << QStringLiteral("$PW");
  }

  void foldersFromTheSystem() {
    QFETCH(QString, home);
    QFETCH(bool, configHomeSet);
    QFETCH(QString, expectedHome);
    InstallFixture fx;
    const passwd* pw = ::getpwuid(::geteuid());
    // The folder must be absolute and longer than "/", because the expected paths are made by
    // appending "/.config" and the like; a bare "/" would give "//.config".
    QVERIFY(pw && pw->pw_dir[0] == '/' && pw->pw_dir[1] != 0);
    // getpwuid returns storage that a later call may overwrite, so the folder is copied into a
    // string before the installer starts.
    const QString pwHome = QFile::decodeName(pw->pw_dir);
    home.replace(QStringLiteral("$FX"), fx.Home());
    expectedHome.replace(QStringLiteral("$FX"), fx.Home()).replace(QStringLiteral("$PW"), pwHome);
    if (home == QLatin1String("unset"))
      qunsetenv("HOME");
    else
      qputenv("HOME", QFile::encodeName(home));
    if (configHomeSet)
      qputenv("XDG_CONFIG_HOME", QFile::encodeName(fx.Path(QStringLiteral("config"))));
    else
      qunsetenv("XDG_CONFIG_HOME");
    // Two folder names of 120 characters make the path long while each stays below the usual limit
    // of 255 bytes for a single name.
    const QString deep = fx.Source() + QLatin1Char('/') + QString(120, QLatin1Char('d')) + QLatin1Char('/') +
                         QString(120, QLatin1Char('e'));
    QVERIFY(QDir().mkpath(deep));
    QFile ini(deep + QStringLiteral("/INSTALL.INI"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Install]\nDir=~/Games/Orvanta\n");
    // Closing flushes the text to disk before the installer opens the file.
    ini.close();
    FakeDialogs dialogs;
    RecordingLink link;
    // A source path far beyond 80 characters still finds its INSTALL.INI.
    const auto started = StartInstaller(deep + QStringLiteral("/install"), dialogs, link);
    QVERIFY(started);
    TForm1& form = *started;
    // SourceDir is the program's path without its file name but with the closing slash.
    QCOMPARE(InstallConfig.SourceDir, deep + QLatin1Char('/'));
    // XDG_CONFIG_HOME decides WinDir when it is set; otherwise it is ".config" under the home
    // found. SysDir below follows the home alone in both cases.
    QCOMPARE(InstallConfig.WinDir,
             configHomeSet ? fx.Path(QStringLiteral("config")) : expectedHome + QStringLiteral("/.config"));
    QCOMPARE(InstallConfig.SysDir, expectedHome + QStringLiteral("/.local/lib"));
    QCOMPARE(ControlsOf(form).DirName->text(), expectedHome + QStringLiteral("/Games/Orvanta"));
    QCOMPARE(link.Opens, 1);
    QVERIFY(dialogs.Shown.isEmpty());
  }

  // Only a regular file of a sane size is read; anything else ends the program with a message, at once.
  void unusableIniEndsTheProgram_data() {
    QTest::addColumn<QString>("found");  // what stands at INSTALL.INI's place
    QTest::addColumn<QString>("text");
    const QString notFound = QStringLiteral("Installation was impossible , INSTALL.INI was not found !!");
    const QString tooLarge = QStringLiteral("Installation was impossible , INSTALL.INI is too large !!");
    QTest::newRow("nothing") << "nothing" << notFound;
    QTest::newRow("a folder") << "folder" << notFound;
    // Opening a FIFO for reading normally blocks until a writer appears, so a start-up that opened
    // it before looking at its type would hang here.
    QTest::newRow("a FIFO") << "fifo" << notFound;
    QTest::newRow("a sparse file of 100 GB") << "sparse" << tooLarge;
    // One byte over IniFile::MaxSize pins the bound itself, which the 100 GB row would miss if the
    // limit were moved.
    QTest::newRow("a file one byte past the bound") << "past bound" << tooLarge;
  }
  void unusableIniEndsTheProgram() {
    QFETCH(QString, found);
    QFETCH(QString, text);
    InstallFixture fx;
    const QByteArray ini = QFile::encodeName(fx.Source() + QStringLiteral("/INSTALL.INI"));
    if (found == QLatin1String("folder")) QVERIFY(::mkdir(ini.constData(), 0755) == 0);
    if (found == QLatin1String("fifo")) QVERIFY(::mkfifo(ini.constData(), 0644) == 0);
    // truncate needs an existing file, hence the WriteIni first. It then extends the file with a
    // hole that takes up next to no disk space. The LL suffix matters, as 100 << 30 does not fit a
    // 32-bit int.
    if (found == QLatin1String("sparse") || found == QLatin1String("past bound")) {
      fx.WriteIni("InstallTitle=Big\n");
      QVERIFY(::truncate(ini.constData(), found == QLatin1String("sparse") ? 100LL << 30 : IniFile::MaxSize + 1) == 0);
    }
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    // A null form is how Start reports that the program is to end; the single plain message must
    // have been shown by then.
    QVERIFY(!form);
    QCOMPARE(dialogs.Shown.size(), 1);
    QCOMPARE(dialogs.Shown[0].Kind, MessageKind::Plain);
    QCOMPARE(dialogs.Shown[0].Caption, QStringLiteral("INSTALL.EXE"));
    QCOMPARE(dialogs.Shown[0].Text, text);
  }

  void oneInstanceAtATime() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("install.lock"));
    auto first = AcquireInstanceLock(path);
    QVERIFY(first);
    // The lock is refused even to the same process while first holds it. Resetting first releases
    // it, and the path can then be locked again.
    QVERIFY(!AcquireInstanceLock(path));
    first.reset();
    QVERIFY(AcquireInstanceLock(path));
  }

  // A second copy only says so, in a box with a caption, a text and OK, and no icon.
  void secondCopySaysSo() {
    QTemporaryDir runtime;
    // The runtime folder is given owner-only access, as the XDG base directory rules require of
    // XDG_RUNTIME_DIR.
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    AnsweredBoxes boxes;
    // The result has to be kept in a variable: it owns the lock, and a discarded one would let the
    // second call succeed.
    auto first = TakeInstanceOrSay(boxes);
    auto second = TakeInstanceOrSay(boxes);
    // The variable is put back before the checks because a failing QVERIFY returns from the
    // function at once and would leave later tests with the temporary folder.
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    QVERIFY(first);
    QVERIFY(!second);
    QCOMPARE(boxes.Shown.size(), 1);
    QCOMPARE(boxes.Shown[0].Caption, QStringLiteral("Installation sous Windows"));
    QCOMPARE(boxes.Shown[0].Text, QStringLiteral("Application déja active !!!"));
    QCOMPARE(boxes.Shown[0].Icon, QMessageBox::NoIcon);
    QCOMPARE(boxes.Shown[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }

  void controlsAndKeys() {
    InstallFixture fx;
    fx.WriteIni("InstallTitle=Orvanta\n");
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get(), PatienceMs));
    QCOMPARE(form->size(), QSize(378, 262));
    QCOMPARE(ControlsOf(*form).DirName->geometry(), QRect(120, 80, 249, 24));
    QCOMPARE(ControlsOf(*form).Createbutton->geometry(), QRect(256, 224, 105, 33));
    QCOMPARE(ControlsOf(*form).BitBtn1->text(), QStringLiteral("&Quit"));
    QVERIFY(ControlsOf(*form).Createbutton->isDefault());
    QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Escape must close the window without any button having the focus.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QVERIFY(!form->isVisible());
  }

  // Enter goes to a focused push button, else to Install.
  void enterKey_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("installs");
    QTest::newRow("Quit focused") << QStringLiteral("BitBtn1") << false;
    QTest::newRow("Install focused") << QStringLiteral("Createbutton") << true;
    QTest::newRow("DirName focused") << QStringLiteral("DirName") << true;
    QTest::newRow("GroupTitle focused") << QStringLiteral("GroupTitle") << true;
  }

  void enterKey() {
    QFETCH(QString, focused);
    QFETCH(bool, installs);
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    // The target is an absolute path inside the fixture, so an installation leaves the real home
    // alone. The one program listed has to exist in the source folder, which the next line sees
    // to.
    fx.WriteIni(("Dir=" + target + "\nGroupTitle=G\nExeName=A.TXT\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    form->show();
    // Keyboard focus needs an active window, so being exposed is not enough here. The focus change
    // itself may also arrive late, which is why it is polled below.
    QVERIFY(QTest::qWaitForWindowActive(form.get(), PatienceMs));
    auto* widget = form->findChild<QWidget*>(focused);
    QVERIFY(widget);
    widget->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), widget, PatienceMs);
    QTest::keyClick(widget, Qt::Key_Return);
    // keyClick delivers the key synchronously, so the outcome can be checked at once. Install
    // leaves the copied file, recorded link commands and an open window; Quit leaves no file and
    // no commands, and closes the window.
    QCOMPARE(QFileInfo::exists(target + QStringLiteral("/A.TXT")), installs);
    QCOMPARE(link.Commands.isEmpty(), !installs);
    QCOMPARE(form->isVisible(), installs);
  }
};

QTEST_MAIN(TestInstallConfig)
#include "test_installconfig.moc"
