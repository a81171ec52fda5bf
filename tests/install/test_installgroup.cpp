// SPDX-License-Identifier: GPL-3.0-or-later
// The group step: the commands sent over the Program Manager link, their order, and the messages and
// final state at each outcome.
#include "tests/install/installtestsupport.h"
#include "install/tform1.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace install;

// Runs whole installations against a recording link and fake dialogs, then compares the exact
// command strings, messages and window state. Each test writes an INSTALL.INI and source files
// into a fixture, starts the form, presses Install and reads back what the link and the dialogs
// collected. The link can be told to fail its open or to refuse commands by prefix, which drives
// the failure paths. Files are copied before the group step, so they are expected on disk even
// when that step fails.
class TestInstallGroup : public QObject {
  Q_OBJECT

 private slots:
  // The game's set. Its relative folder is taken from the home folder, not from the current one.
  void gameSetCommands() {
    InstallFixture fx;
    const QString oldCwd = QDir::currentPath();
    // The diskette folder becomes the current one, so a relative Dir wrongly resolved against it
    // would create "C:" there, which the last check rules out.
    QVERIFY(QDir::setCurrent(fx.Source()));
    fx.WriteIni(
        "InstallTitle=Orvanta\nDir=C:/TALVIX\nGroupTitle=Orvanta\nGroupFile=TALVIX.GRP\n"
        "ExeName=TALVIX.EXE|TALVIX.HLP\nExetitle=Orvanta|Orvanta Help\nIconName=C:/TALVIX/TALVIX.EXE\n"
        "IconNumber=0\nWinExeName=NOTEPAD.EXE C:/TALVIX/README.TXT\nWinExetitle=Read Me\n"
        "PutInSysDir=support.dl_\nNumberOfFloppys=2\n");
    // TALVIX.HLP is named in ExeName but not put on the diskette; its menu item is expected all
    // the same.
    fx.WriteSourceFile(QStringLiteral("TALVIX.EXE"), "program");
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    // Restored before the checks, because a failing QCOMPARE returns from the function at once and
    // would leave later tests in the fixture's folder.
    QDir::setCurrent(oldCwd);

    // "C:" is an ordinary folder name here, so C:/TALVIX counts as relative and ends up below the
    // home folder.
    const QString dir = fx.Home() + QStringLiteral("/C:/TALVIX/");
    // Only the ExeName entries get the folder put in front. The icon path and the WinExeName
    // command go out as written, and the help item, having no icon entry, ends after its title.
    const QStringList expected = {
        QStringLiteral("[CreateGroup(Orvanta,TALVIX.GRP)]"),
        QStringLiteral("[AddItem(") + dir + QStringLiteral("TALVIX.EXE,Orvanta,C:/TALVIX/TALVIX.EXE,0)]"),
        QStringLiteral("[AddItem(") + dir + QStringLiteral("TALVIX.HLP,Orvanta Help)]"),
        QStringLiteral("[AddItem(NOTEPAD.EXE C:/TALVIX/README.TXT,Read Me)]"),
    };
    QCOMPARE(link.Commands, expected);
    QCOMPARE(ControlsOf(*form).DirName->text(), dir);
    QCOMPARE(ControlsOf(*form).Panel1->text(), QStringLiteral("Installation successful !!"));
    QCOMPARE(ControlsOf(*form).Gauge1->value(), 100);
    QVERIFY(ControlsOf(*form).Createbutton->isHidden());
    QCOMPARE(form->focusWidget(), ControlsOf(*form).BitBtn1);
    QVERIFY(!link.IsOpen());
    QCOMPARE(link.Closes, 1);
    QVERIFY(QFileInfo(dir + QStringLiteral("TALVIX.EXE")).isFile());
    QVERIFY(!QFileInfo::exists(fx.Source() + QStringLiteral("/C:")));
  }

  void outcomes_data() {
    QTest::addColumn<QByteArray>("section");  // $DIR stands for the target folder
    QTest::addColumn<bool>("linkOpens");
    // Prefixes of the commands the link turns down. A refused command is still recorded, so it
    // also appears in the commands column.
    QTest::addColumn<QStringList>("refuse");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("success");

    QTest::newRow("GroupFile absent") << QByteArray("GroupTitle=Games\nExeName=A.EXE\nExetitle=A\n") << true
                                      << QStringList{}
                                      << QStringList{QStringLiteral("[CreateGroup(Games)]"),
                                                     QStringLiteral("[AddItem($DIR/A.EXE,A)]")}
                                      << QStringList{} << true;
    // Lists are split at "|" and matched by position. The first icon name is empty, so its field
    // is dropped and the index 3 follows the title directly; the second item gets both B.ICO and
    // 4.
    QTest::newRow("icon file and index")
        << QByteArray("GroupTitle=G\nExeName=A.EXE|B.EXE\nExetitle=A|B\nIconName=|B.ICO\nIconNumber=3|4\n") << true
        << QStringList{}
        << QStringList{QStringLiteral("[CreateGroup(G)]"), QStringLiteral("[AddItem($DIR/A.EXE,A,3)]"),
                       QStringLiteral("[AddItem($DIR/B.EXE,B,B.ICO,4)]")}
        << QStringList{} << true;
    // The separator must not be doubled: $DIR/ and A.EXE give $DIR/A.EXE.
    QTest::newRow("Dir with a trailing separator")
        << QByteArray("Dir=$DIR/\nGroupTitle=G\nExeName=A.EXE\nExetitle=A\n") << true << QStringList{}
        << QStringList{QStringLiteral("[CreateGroup(G)]"), QStringLiteral("[AddItem($DIR/A.EXE,A)]")} << QStringList{}
        << true;
    // Without ExeName one item is still sent, made of the bare folder and an empty title.
    QTest::newRow("ExeName absent") << QByteArray("GroupTitle=G\n") << true << QStringList{}
                                    << QStringList{QStringLiteral("[CreateGroup(G)]"),
                                                   QStringLiteral("[AddItem($DIR/,)]")}
                                    << QStringList{} << true;
    // The comma is not escaped, so the command looks as if it had one more argument.
    QTest::newRow("title with a comma sent unchanged")
        << QByteArray("GroupTitle=G\nExeName=A.EXE\nExetitle=Play, then rest\nWinExeName=B.EXE\nWinExetitle=B\n")
        << true << QStringList{}
        << QStringList{QStringLiteral("[CreateGroup(G)]"), QStringLiteral("[AddItem($DIR/A.EXE,Play, then rest)]"),
                       QStringLiteral("[AddItem(B.EXE,B)]")}
        << QStringList{} << true;
    // A refusal ends the list it occurs in: B.EXE is never sent, yet C.EXE and D.EXE from the
    // second list are. The run still counts as failed.
    QTest::newRow("refused program item, further items accepted")
        << QByteArray("GroupTitle=G\nExeName=A.EXE|B.EXE\nExetitle=A|B\nWinExeName=C.EXE|D.EXE\nWinExetitle=C|D\n")
        << true << QStringList{QStringLiteral("[AddItem($DIR/A.EXE")}
        << QStringList{QStringLiteral("[CreateGroup(G)]"), QStringLiteral("[AddItem($DIR/A.EXE,A)]"),
                       QStringLiteral("[AddItem(C.EXE,C)]"), QStringLiteral("[AddItem(D.EXE,D)]")}
        << QStringList{QStringLiteral("Icon create has failed !!")} << false;
    // Here the refusal falls in the second list, so D.EXE is not sent.
    QTest::newRow("refused further item")
        << QByteArray("GroupTitle=G\nExeName=A.EXE\nExetitle=A\nWinExeName=C.EXE|D.EXE\nWinExetitle=C|D\n") << true
        << QStringList{QStringLiteral("[AddItem(C.EXE")}
        << QStringList{QStringLiteral("[CreateGroup(G)]"), QStringLiteral("[AddItem($DIR/A.EXE,A)]"),
                       QStringLiteral("[AddItem(C.EXE,C)]")}
        << QStringList{QStringLiteral("Icon create has failde !!")} << false;
    // No items follow a refused group.
    QTest::newRow("group refused") << QByteArray("GroupTitle=G\nExeName=A.EXE\n") << true
                                   << QStringList{QStringLiteral("[CreateGroup")}
                                   << QStringList{QStringLiteral("[CreateGroup(G)]")}
                                   << QStringList{QStringLiteral("Group create has failed !!")} << false;
    // Same message as for a refused group, but no command reaches the link.
    QTest::newRow("link could not be opened")
        << QByteArray("GroupTitle=G\nExeName=A.EXE\n") << false << QStringList{} << QStringList{}
        << QStringList{QStringLiteral("Group create has failed !!")} << false;
  }

  void outcomes() {
    QFETCH(QByteArray, section);
    QFETCH(bool, linkOpens);
    QFETCH(QStringList, refuse);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, messages);
    QFETCH(bool, success);

    InstallFixture fx;
    const QString dir = fx.Path(QStringLiteral("target"));
    // Rows that bring their own Dir keep it; the others get the plain target folder.
    if (!section.contains("Dir=")) section.prepend("Dir=$DIR\n");
    fx.WriteIni(section.replace("$DIR", dir.toUtf8()));
    fx.WriteSourceFile(QStringLiteral("A.EXE"), "a");
    FakeDialogs dialogs;
    RecordingLink link;
    link.OpenSucceeds = linkOpens;
    // The placeholder is replaced here too, since the link compares prefixes with the real path.
    for (const QString& r : refuse) link.RefusePrefixes.append(QString(r).replace(QStringLiteral("$DIR"), dir));
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);

    QStringList expected;
    for (const QString& c : commands) expected.append(QString(c).replace(QStringLiteral("$DIR"), dir));
    QCOMPARE(link.Commands, expected);
    QCOMPARE(dialogs.Texts(MessageKind::Information), messages);
    for (const ShownMessage& m : dialogs.Shown) QCOMPARE(m.Caption, QStringLiteral("Information"));
    QCOMPARE(ControlsOf(*form).Panel1->text() == QStringLiteral("Installation successful !!"), success);
    QCOMPARE(ControlsOf(*form).Createbutton->isHidden(), success);
    // The link is closed after success and left open after a failure, ready for another run.
    QCOMPARE(link.IsOpen(), linkOpens && !success);
    // Only the open at load reaches the link: the group step finds it open, or, when that open failed,
    // does not try again.
    QCOMPARE(link.Opens, 1);
    QCOMPARE(form->ItemsCreated, success);
    QVERIFY(QFileInfo(dir + QStringLiteral("/A.EXE")).isFile());
    // After the group command is accepted, the folder in the window ends with the separator.
    if (!link.Commands.isEmpty() && !refuse.contains(QStringLiteral("[CreateGroup")))
      QCOMPARE(ControlsOf(*form).DirName->text(), dir + QLatin1Char('/'));
  }

  // After a refused item the window stays ready and Install repeats everything, copying included.
  void installAgainAfterARefusal() {
    InstallFixture fx;
    const QString dir = fx.Path(QStringLiteral("target"));
    fx.WriteIni(("Dir=" + dir + "\nGroupTitle=G\nExeName=A.EXE\nExetitle=A\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("A.EXE"), "a");
    FakeDialogs dialogs;
    RecordingLink link;
    // The group command is still accepted, so the first run records two commands: the group and
    // the refused item.
    link.RefusePrefixes = {QStringLiteral("[AddItem")};
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    // Proves that the first run copied the file, and makes its presence at the end proof that the
    // second run copied it again.
    QVERIFY(QFile::remove(dir + QStringLiteral("/A.EXE")));
    link.RefusePrefixes.clear();
    QTest::keyClick(form.get(), Qt::Key_Return);
    // Two commands from each run; index 3 is the second run's item. The folder field already ends
    // with a separator by then, and the path must still have just one.
    QCOMPARE(link.Commands.size(), 4);
    QCOMPARE(link.Commands[3], QStringLiteral("[AddItem(%1/A.EXE,A)]").arg(dir));
    QVERIFY(QFileInfo(dir + QStringLiteral("/A.EXE")).isFile());
    QCOMPARE(ControlsOf(*form).Panel1->text(), QStringLiteral("Installation successful !!"));
  }
};

// The class is defined in this .cpp, so the moc file must be included below it for the Q_OBJECT
// code to be built.
QTEST_MAIN(TestInstallGroup)
#include "test_installgroup.moc"
