// SPDX-License-Identifier: GPL-3.0-or-later
// The folders people choose and the programs media carry: a set installed into folders with blanks, commas,
// quotes and other letters gives menu entries that start exactly the installed program; a typed or
// configured folder lies where its text says, taken from the home folder; programs are told by content.
#include "tests/install/desktopentryreader.h"
#include "install/freedesktoplink.h"
#include "tests/install/installtestsupport.h"
#include "install/tform1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <sys/stat.h>

using namespace install;

namespace {

mode_t Mode(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

const QByteArray Script = "#!/bin/sh\nexit 0\n";

}  // namespace

class TestInstallFolders : public QObject {
  Q_OBJECT

 private slots:
  // A one-program set (GAME, a script without execute bits) installed into a typed folder. The entry's
  // Exec, read by the Desktop Entry rules, is the installed file alone; or the run ends with the item
  // failure message and leaves no entry.
  void menuEntryStartsTheInstalledProgram_data() {
    QTest::addColumn<QString>("home");   // HOME, below the fixture's root
    QTest::addColumn<QString>("typed");  // the text of DirName when Install is pressed
    QTest::addColumn<QString>("used");   // the folder installed into, below HOME; empty: the run fails
    const QString h = QStringLiteral("home");
    QTest::newRow("blank") << h << QStringLiteral("My Games/x") << QStringLiteral("My Games/x");
    QTest::newRow("comma") << h << QStringLiteral("a,b") << QStringLiteral("a,b");
    QTest::newRow("leading blank") << h << QStringLiteral(" lead") << QStringLiteral(" lead");
    QTest::newRow("trailing blank") << h << QStringLiteral("trail ") << QStringLiteral("trail ");
    QTest::newRow("two blanks") << h << QStringLiteral("a  b") << QStringLiteral("a  b");
    QTest::newRow("parentheses") << h << QStringLiteral("G (1)") << QStringLiteral("G (1)");
    QTest::newRow("brackets") << h << QStringLiteral("[G]") << QStringLiteral("[G]");
    QTest::newRow("dollar") << h << QStringLiteral("a$b") << QStringLiteral("a$b");
    QTest::newRow("single quote") << h << QStringLiteral("a'b") << QStringLiteral("a'b");
    QTest::newRow("semicolon, ampersand, bar") << h << QStringLiteral("a;b&c|d") << QStringLiteral("a;b&c|d");
    QTest::newRow("backslash and backtick") << h << QStringLiteral("a\\b`c`") << QStringLiteral("a\\b`c`");
    QTest::newRow("hash, star, tilde inside") << h << QStringLiteral("#1*x~") << QStringLiteral("#1*x~");
    QTest::newRow("letters beyond ASCII") << h << QStringLiteral("Échecs") << QStringLiteral("Échecs");
    QTest::newRow("home with a blank") << QStringLiteral("John Smith") << QStringLiteral("~/Orvanta")
                                       << QStringLiteral("Orvanta");
    // A double quote can be neither left bare nor quoted in a Program Manager command.
    QTest::newRow("double quote") << h << QStringLiteral("a\"b") << QString();
    // Desktops look a program up before they read "%%" as "%", so they would never find it.
    QTest::newRow("percent") << h << QStringLiteral("a%b") << QString();
    QTest::newRow("field code") << h << QStringLiteral("%f") << QString();
  }

  void menuEntryStartsTheInstalledProgram() {
    QFETCH(QString, home);
    QFETCH(QString, typed);
    QFETCH(QString, used);
    InstallFixture fx;
    const QString homeDir = fx.Path(home);
    QVERIFY(QDir().mkpath(homeDir));
    qputenv("HOME", QFile::encodeName(homeDir));
    // What the desktop would run if it split the line at its first blank.
    if (const qsizetype blank = typed.indexOf(QLatin1Char(' ')); blank > 0) {
      QFile decoy(homeDir + QLatin1Char('/') + typed.left(blank));
      QVERIFY(decoy.open(QIODevice::WriteOnly));
      decoy.write(Script);
      decoy.setPermissions(decoy.permissions() | QFile::ExeOwner);
    }
    fx.WriteIni("GroupTitle=Games\nExeName=GAME\nExetitle=Game\n");
    fx.WriteSourceFile(QStringLiteral("GAME"), Script);
    QVERIFY(QFile::setPermissions(fx.Source() + QStringLiteral("/GAME"), QFile::ReadOwner | QFile::WriteOwner));
    FakeDialogs dialogs;
    FreedesktopLink link;
    auto form = fx.Start(dialogs, link);
    ControlsOf(*form).DirName->setText(typed);
    PressInstall(*form);

    const QString group = fx.Home() + QStringLiteral("/.local/share/applications/progman-Games");
    if (used.isEmpty()) {
      QCOMPARE(dialogs.Texts(MessageKind::Information), QStringList{QStringLiteral("Icon create has failed !!")});
      QVERIFY(ControlsOf(*form).Panel1->text() != QStringLiteral("Installation successful !!"));
      QCOMPARE(Tree(group), QStringList{});
      return;
    }
    QCOMPARE(dialogs.Shown.size(), 0);
    QCOMPARE(ControlsOf(*form).Panel1->text(), QStringLiteral("Installation successful !!"));
    const QString folder = homeDir + QLatin1Char('/') + used;
    const QString program = folder + QStringLiteral("/GAME");
    QCOMPARE(ReadAll(program), Script);
    QVERIFY(Mode(program) & S_IXUSR);
    const QString entry = group + QStringLiteral("/Game.desktop");
    const std::optional<QString> exec = DesktopEntryValue(entry, QStringLiteral("Exec"));
    QVERIFY(exec);
    QCOMPARE(ReadExec(*exec), std::optional<QStringList>(QStringList{program}));
    QCOMPARE(ReadDesktopString(DesktopEntryValue(entry, QStringLiteral("Path")).value_or(QString())),
             std::optional<QString>(folder));
    QVERIFY2(Validate(entry).isEmpty(), qPrintable(Validate(entry)));
  }

  // Wherever the folder comes from, a leading "~" is the home folder and a relative path is taken from
  // it; the run never lands beside the set or in the current folder, and the field shows the folder used.
  void folderTakenFromTheHomeFolder_data() {
    QTest::addColumn<QString>("ini");    // Dir in INSTALL.INI
    QTest::addColumn<QString>("typed");  // typed over it; a null text keeps it
    QTest::addColumn<QString>("used");   // $HOME: the home folder, $ROOT: the fixture's root
    QTest::newRow("typed ~/") << QString() << QStringLiteral("~/Games") << QStringLiteral("$HOME/Games");
    QTest::newRow("typed ~ alone") << QString() << QStringLiteral("~") << QStringLiteral("$HOME");
    QTest::newRow("typed relative") << QString() << QStringLiteral("Games/Orvanta")
                                    << QStringLiteral("$HOME/Games/Orvanta");
    QTest::newRow("typed ./") << QString() << QStringLiteral("./Games") << QStringLiteral("$HOME/./Games");
    QTest::newRow("~ before a name is no user's home")
        << QString() << QStringLiteral("~x/G") << QStringLiteral("$HOME/~x/G");
    QTest::newRow("INSTALL.INI ~/") << QStringLiteral("~/Orvanta") << QString() << QStringLiteral("$HOME/Orvanta");
    QTest::newRow("INSTALL.INI relative") << QStringLiteral("Orvanta") << QString() << QStringLiteral("$HOME/Orvanta");
    QTest::newRow("absolute kept") << QString() << QStringLiteral("$ROOT/abs") << QStringLiteral("$ROOT/abs");
  }

  void folderTakenFromTheHomeFolder() {
    QFETCH(QString, ini);
    QFETCH(QString, typed);
    QFETCH(QString, used);
    InstallFixture fx;
    used.replace(QStringLiteral("$HOME"), fx.Home()).replace(QStringLiteral("$ROOT"), fx.Path(QString()).chopped(1));
    typed.replace(QStringLiteral("$ROOT"), fx.Path(QString()).chopped(1));
    fx.WriteIni(("Dir=" + ini + "\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    const QString oldCwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(fx.Source()));
    FakeDialogs dialogs;
    RecordingLink link;
    auto form = fx.Start(dialogs, link);
    if (typed.isNull())
      QCOMPARE(ControlsOf(*form).DirName->text(), used);
    else
      ControlsOf(*form).DirName->setText(typed);
    PressInstall(*form);
    QDir::setCurrent(oldCwd);
    QCOMPARE(dialogs.Shown.size(), 0);
    QCOMPARE(ControlsOf(*form).DirName->text(), used + QLatin1Char('/'));
    QCOMPARE(ReadAll(used + QStringLiteral("/A.TXT")), QByteArray("a"));
    QCOMPARE(Tree(fx.Source()), (QStringList{QStringLiteral("A.TXT"), QStringLiteral("INSTALL.INI")}));
  }

  // The user's folders named in bytes that are not UTF-8: the run is refused with a message naming the
  // folder, and nothing is written anywhere, neither there nor in a look-alike folder beside it. A name in
  // UTF-8 beyond ASCII is installed into as it stands.
  void folderNamesFromTheSystemInBytes_data() {
    QTest::addColumn<QByteArray>("variable");  // set to the fixture's root + "/" + folder
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<bool>("refused");
    QTest::newRow("HOME in Latin-1") << QByteArray("HOME") << QByteArray("h\xe9") << true;
    QTest::newRow("XDG_CONFIG_HOME in Latin-1") << QByteArray("XDG_CONFIG_HOME") << QByteArray("c\xe9") << true;
    QTest::newRow("XDG_DATA_HOME in Latin-1") << QByteArray("XDG_DATA_HOME") << QByteArray("d\xe9") << true;
    QTest::newRow("HOME in UTF-8") << QByteArray("HOME") << QByteArray("h\xc3\xa9") << false;
  }

  void folderNamesFromTheSystemInBytes() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, folder);
    QFETCH(bool, refused);
    InstallFixture fx;
    const QByteArray root = QFile::encodeName(fx.Path(QString()));
    const QByteArray named = root + folder;
    QVERIFY(::mkdir(named.constData(), 0755) == 0);
    qputenv(variable.constData(), named);
    if (variable == "HOME") {
      qunsetenv("XDG_CONFIG_HOME");
      qunsetenv("XDG_DATA_HOME");
    }
    fx.WriteIni("Dir=~/Orvanta\nGroupTitle=G\nExeName=A.TXT\nPutInWinDir=W.INI\n");
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    fx.WriteSourceFile(QStringLiteral("W.INI"), "w");
    const QStringList before = Tree(fx.Path(QString()));
    FakeDialogs dialogs;
    FreedesktopLink link;
    auto form = fx.Start(dialogs, link);
    QVERIFY(form);
    PressInstall(*form);
    if (!refused) {
      QCOMPARE(dialogs.Shown.size(), 0);
      QCOMPARE(ReadAll(QFile::decodeName(named + "/Orvanta/A.TXT")), QByteArray("a"));
      return;
    }
    QCOMPARE(dialogs.Texts(MessageKind::Error),
             QStringList{QStringLiteral("Cannot use the folder %1 named by %2: its name is not in the system's "
                                        "character set.")
                             .arg(QFile::decodeName(named), QString::fromLatin1(variable))});
    QCOMPARE(Tree(fx.Path(QString())), before);
    QVERIFY(ControlsOf(*form).Createbutton->isVisible());
  }

  // A program is told by its content, not by execute bits that media drop or give to every file; a
  // program installed without them is made runnable for its owner.
  void programsToldByContent_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");  // on the diskette
    QTest::addColumn<bool>("program");
    QTest::newRow("ELF without execute bits") << QByteArray(
                                                     "\x7f"
                                                     "ELF\x02\x01\x01",
                                                     7)
                                              << false << true;
    QTest::newRow("script without execute bits") << Script << false << true;
    QTest::newRow("ELF with execute bits") << QByteArray(
                                                  "\x7f"
                                                  "ELF\x02\x01\x01",
                                                  7)
                                           << true << true;
    QTest::newRow("page with execute bits") << QByteArray("<html></html>\n") << true << false;
    QTest::newRow("page") << QByteArray("<html></html>\n") << false << false;
  }

  void programsToldByContent() {
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(bool, program);
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    fx.WriteIni(("Dir=" + target + "\nGroupTitle=G\nExeName=FILE\nExetitle=T\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("FILE"), content);
    QFile::Permissions bits = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable) bits |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(fx.Source() + QStringLiteral("/FILE"), bits));
    FakeDialogs dialogs;
    FreedesktopLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Shown.size(), 0);
    const QString file = target + QStringLiteral("/FILE");
    const QString entry = fx.Home() + QStringLiteral("/.local/share/applications/progman-G/T.desktop");
    const QStringList expected = program ? QStringList{file} : QStringList{QStringLiteral("xdg-open"), file};
    QCOMPARE(ReadExec(DesktopEntryValue(entry, QStringLiteral("Exec")).value_or(QString())),
             std::optional<QStringList>(expected));
    QCOMPARE(bool(Mode(file) & S_IXUSR), program || executable);
  }
};

QTEST_MAIN(TestInstallFolders)
#include "test_installfolders.moc"
