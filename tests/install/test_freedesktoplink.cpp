// SPDX-License-Identifier: GPL-3.0-or-later
// The freedesktop.org link: reading Program Manager requests, the files it writes into the menu folders,
// the quoting and escaping of what goes into them, and safe file names.
#include "install/desktopentry.h"
#include "tests/install/desktopentryreader.h"
#include "install/freedesktoplink.h"
#include "tests/install/installtestsupport.h"
#include "install/progmancommands.h"
#include "install/tform1.h"

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

using namespace install;

namespace {

// Checks the link from the text of a request down to the files on disk. The small tests compare
// parser, quoting and naming functions with tables of expected strings; the larger ones execute
// requests on a link opened over a temporary folder and read back the entries, descriptions and
// menus it wrote. The link takes its folders from the environment in Open, so the variables must
// be set before that call, and may be put back right after it. Parse results are compared as one
// string, name<argument|argument>, with "refused" for none, so a single column covers success and
// failure.
QString Describe(const std::optional<QList<ProgmanCommand>>& commands) {
  if (!commands) return QStringLiteral("refused");
  QStringList out;
  for (const ProgmanCommand& c : *commands)
    out.append(c.Name + QLatin1Char('<') + c.Arguments.join(QLatin1Char('|')) + QLatin1Char('>'));
  return out.join(QLatin1Char(' '));
}

// Only files are listed, so a comparison says nothing about empty folders, and a folder that does
// not exist gives an empty list. QDirIterator promises no order, hence the sort: expected lists in
// the tables must be sorted the same way.
QStringList AllFiles(const QString& dir) {
  QStringList out;
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) out.append(QDir(dir).relativeFilePath(it.next()));
  out.sort();
  return out;
}

// The value of `key` in the [Desktop Entry] group, as it stands in the file.
QString RawValue(const QString& path, const QString& key) {
  const QStringList lines = QString::fromUtf8(ReadAll(path)).split(QLatin1Char('\n'));
  for (const QString& line : lines)
    if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
  // A marker rather than an empty string, so that a missing key and a key without a value can be
  // told apart: "Icon=" gives "", no such line gives "<absent>".
  return QStringLiteral("<absent>");
}

// A link opened on menu folders below `root`, with the environment restored at once.
void OpenBelow(FreedesktopLink& link, const QString& root) {
  const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
  QVERIFY(link.Open());
  // The link keeps the folders it found in Open, so requests executed after this point still write
  // below `root`.
  qputenv("XDG_DATA_HOME", oldData);
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

}  // namespace

// QtTest runs the private slots as tests. A slot with a partner named after it plus _data runs
// once for each row that the partner adds, fetching the columns by name and type.
class TestFreedesktopLink : public QObject {
  Q_OBJECT

 private slots:
  void parse_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("parsed");
    QTest::newRow("group") << QStringLiteral("[CreateGroup(Orvanta,TALVIX.GRP)]")
                           << QStringLiteral("CreateGroup<Orvanta|TALVIX.GRP>");
    // One request may hold several commands; they come back in the order written, which matters
    // because an item goes into the group created before it.
    QTest::newRow("two in a row") << QStringLiteral("[CreateGroup(G)][AddItem(/a/b,T)]")
                                  << QStringLiteral("CreateGroup<G> AddItem</a/b|T>");
    // Blanks are dropped at both ends of a command name and of an unquoted field, but kept inside
    // it: " a b " is read as "a b".
    QTest::newRow("blanks around unquoted")
        << QStringLiteral("[ AddItem ( a b ,  T  ) ]") << QStringLiteral("AddItem<a b|T>");
    // Inside quotes the comma and the closing characters are plain text, so this is still an item
    // with two fields, and the quotes themselves are gone.
    QTest::newRow("quoted holds , ] )") << QStringLiteral("[AddItem(\"x, [y]) z\",T)]")
                                        << QStringLiteral("AddItem<x, [y]) z|T>");
    QTest::newRow("backslashes literal") << QStringLiteral("[AddItem(C:\\X\\Y.EXE,T)]")
                                         << QStringLiteral("AddItem<C:\\X\\Y.EXE|T>");
    QTest::newRow("no parentheses") << QStringLiteral("[ExitProgman]") << QStringLiteral("ExitProgman<>");
    // Empty fields are kept: three commas after /a make four fields, the last three empty.
    // Dropping them would move later fields into the wrong place.
    QTest::newRow("empty fields") << QStringLiteral("[AddItem(/a,,,)]") << QStringLiteral("AddItem</a|||>");
    // From here on the whole request is refused; the parser hands back no partial list of the
    // commands it had read so far.
    QTest::newRow("missing ]") << QStringLiteral("[CreateGroup(G)") << QStringLiteral("refused");
    QTest::newRow("missing )") << QStringLiteral("[CreateGroup(G]") << QStringLiteral("refused");
    QTest::newRow("unterminated quote") << QStringLiteral("[AddItem(\"a,b)]") << QStringLiteral("refused");
    QTest::newRow("text outside brackets") << QStringLiteral("CreateGroup(G)") << QStringLiteral("refused");
    // An empty request counts as malformed, not as a valid request with no commands.
    QTest::newRow("empty") << QString() << QStringLiteral("refused");
  }

  void parse() {
    QFETCH(QString, request);
    QFETCH(QString, parsed);
    QCOMPARE(Describe(ParseProgmanRequest(request)), parsed);
  }

  // The requests the installer builds, and how the reader takes them back.
  void commandsReadBack_data() {
    // The number of fields chooses the builder in the test: two go to GroupCommand, four to
    // ItemCommand. A field the caller does not have is given as an empty string, not left out of
    // the list.
    QTest::addColumn<QStringList>("fields");  // a group's name and file, or an item's four fields
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("parsed");
    QTest::newRow("group with a file") << QStringList{QStringLiteral("Orvanta"), QStringLiteral("TALVIX.GRP")}
                                       << QStringLiteral("[CreateGroup(Orvanta,TALVIX.GRP)]")
                                       << QStringLiteral("CreateGroup<Orvanta|TALVIX.GRP>");
    QTest::newRow("group alone") << QStringList{QStringLiteral("Orvanta"), QString()}
                                 << QStringLiteral("[CreateGroup(Orvanta)]") << QStringLiteral("CreateGroup<Orvanta>");
    QTest::newRow("item with icon and index") << QStringList{QStringLiteral("/g/TALVIX.EXE"), QStringLiteral("Orvanta"),
                                                             QStringLiteral("/g/TALVIX.EXE"), QStringLiteral("0")}
                                              << QStringLiteral("[AddItem(/g/TALVIX.EXE,Orvanta,/g/TALVIX.EXE,0)]")
                                              << QStringLiteral("AddItem</g/TALVIX.EXE|Orvanta|/g/TALVIX.EXE|0>");
    QTest::newRow("item, two fields") << QStringList{QStringLiteral("/g/A.HLP"), QStringLiteral("Help"), QString(),
                                                     QString()}
                                      << QStringLiteral("[AddItem(/g/A.HLP,Help)]")
                                      << QStringLiteral("AddItem</g/A.HLP|Help>");
    // The empty icon is left out together with its comma, so the index 2 moves up from the fourth
    // place to the third, and the reader has no way to tell that it was meant as an index.
    QTest::newRow("index without icon takes the third field")
        << QStringList{QStringLiteral("/g/A"), QStringLiteral("A"), QString(), QStringLiteral("2")}
        << QStringLiteral("[AddItem(/g/A,A,2)]") << QStringLiteral("AddItem</g/A|A|2>");
    // ProgmanField puts the quotes round the path because of its comma. ItemCommand gets the field
    // already quoted and passes it on unchanged.
    QTest::newRow("quoted command line keeps its comma")
        << QStringList{ProgmanField(QStringLiteral("/g,h/A")), QStringLiteral("A"), QString(), QString()}
        << QStringLiteral("[AddItem(\"/g,h/A\",A)]") << QStringLiteral("AddItem</g,h/A|A>");
    // The title goes in without ProgmanField, so its comma separates fields: "A, B" comes back as
    // A and B, the blank before B trimmed away.
    QTest::newRow("title with a comma splits, as it always did")
        << QStringList{QStringLiteral("/g/A"), QStringLiteral("A, B"), QString(), QString()}
        << QStringLiteral("[AddItem(/g/A,A, B)]") << QStringLiteral("AddItem</g/A|A|B>");
  }

  void commandsReadBack() {
    QFETCH(QStringList, fields);
    QFETCH(QString, request);
    QFETCH(QString, parsed);
    const QString built = fields.size() == 2 ? GroupCommand(fields[0], fields[1])
                                             : ItemCommand(fields[0], fields[1], fields[2], fields[3]);
    // The built text is compared before it is parsed, so a failure shows whether the builder or
    // the reader is at fault.
    QCOMPARE(built, request);
    QCOMPARE(Describe(ParseProgmanRequest(built)), parsed);
  }

  void execQuoting_data() {
    // Two layers are applied in turn. Quoting puts a backslash before a double quote, backtick,
    // dollar or backslash and wraps the word in double quotes; the string escapes then double
    // every backslash in the result. The C++ literals below double them once more.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("exec");  // as it stands in the file
    QTest::newRow("plain path") << QStringList{QStringLiteral("/opt/game/talvix")}
                                << QStringLiteral("/opt/game/talvix");
    QTest::newRow("space") << QStringList{QStringLiteral("/opt/my game/run")} << QStringLiteral("\"/opt/my game/run\"");
    // $(id) becomes \$(id) by quoting and \\$(id) by the string escapes, so the file holds two
    // backslashes before the dollar and before each backtick.
    QTest::newRow("dollar and backtick") << QStringList{QStringLiteral("/bin/x"), QStringLiteral("$(id)`id`")}
                                         << QStringLiteral("/bin/x \"\\\\$(id)\\\\`id\\\\`\"");
    QTest::newRow("double quote") << QStringList{QStringLiteral("/bin/x"), QStringLiteral("a\"b")}
                                  << QStringLiteral("/bin/x \"a\\\\\"b\"");
    // One backslash becomes two by quoting and four by the string escapes: C:\T stands in the file
    // as C:\\\\T.
    QTest::newRow("backslash: four in the file")
        << QStringList{QStringLiteral("/bin/x"), QStringLiteral("C:\\T")} << QStringLiteral("/bin/x \"C:\\\\\\\\T\"");
    // A single percent would start a field code that the desktop replaces, here %f with a file
    // name. Doubling it is enough, so the word needs no quotes.
    QTest::newRow("percent is no field code")
        << QStringList{QStringLiteral("/bin/x"), QStringLiteral("%f")} << QStringLiteral("/bin/x %%f");
    QTest::newRow("shell characters") << QStringList{QStringLiteral("/bin/x"), QStringLiteral("a;b|c&d>e")}
                                      << QStringLiteral("/bin/x \"a;b|c&d>e\"");
    QTest::newRow("tilde and hash") << QStringList{QStringLiteral("~/x#1")} << QStringLiteral("\"~/x#1\"");
    // The line break is written as the two characters \n. Left raw, it would end the Exec line and
    // make "Key=v" a key of its own.
    QTest::newRow("newline cannot end the line")
        << QStringList{QStringLiteral("/bin/x"), QStringLiteral("a\nKey=v")} << QStringLiteral("/bin/x \"a\\nKey=v\"");
    QTest::newRow("equals and comma unquoted")
        << QStringList{QStringLiteral("/bin/x"), QStringLiteral("a=b,c")} << QStringLiteral("/bin/x a=b,c");
  }

  void execQuoting() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, exec);
    QCOMPARE(ExecValue(arguments), exec);
  }

  // Words written as Exec and read back by the Desktop Entry rules are the same words.
  void execRoundTrip_data() {
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain") << QStringList{QStringLiteral("/opt/game/talvix"), QStringLiteral("-x")};
    QTest::newRow("blanks") << QStringList{QStringLiteral("/home/John Smith/My  Games/ lead /talvix")};
    // Puts one special character at a time between a and b, so that a failure names its culprit.
    // The rows are labelled by hex code, as in "reserved 20" for the blank, because some of the
    // characters cannot be printed.
    for (const char c : QByteArray(" \t\n\"'\\><~|&;$*?#()`"))
      QTest::addRow("reserved %02x", c) << QStringList{QStringLiteral("/bin/x"),
                                                       QStringLiteral("a") + QLatin1Char(c) + QStringLiteral("b")};
    QTest::newRow("percent and field codes")
        << QStringList{QStringLiteral("/a%b/x"), QStringLiteral("%f"), QStringLiteral("%%"), QStringLiteral("\"%u\"")};
    // The second word is nothing but two backslashes and stands right before its closing quote;
    // one backslash too few or too many there would take the quote with it and join the words.
    QTest::newRow("backslashes") << QStringList{QStringLiteral("C:\\T"), QStringLiteral("\\\\"),
                                                QStringLiteral("\\\"")};
    QTest::newRow("dollar before a name") << QStringList{QStringLiteral("$HOME"), QStringLiteral("\\$HOME")};
    // An empty word must be written as something visible, or the reader would find one word where
    // two were given.
    QTest::newRow("empty argument") << QStringList{QStringLiteral("/bin/x"), QString()};
    QTest::newRow("letters beyond ASCII") << QStringList{QStringLiteral("/Échecs/Ôchecs"), QStringLiteral("日本")};
    QTest::newRow("equals, comma, brackets") << QStringList{QStringLiteral("a=b,c[d]")};
    QTest::newRow("CR and tab") << QStringList{QStringLiteral("a\r\tb")};
  }

  void execRoundTrip() {
    QFETCH(QStringList, words);
    const QString raw = ExecValue(words);
    // Checked on the raw text, since the reader turns the escapes back into line breaks and the
    // words alone would not show a broken line.
    QVERIFY(!raw.contains(QLatin1Char('\n')) && !raw.contains(QLatin1Char('\r')));
    // The expected words are wrapped in an optional so that a refusal by the strict reader, which
    // returns nullopt, counts as a mismatch as well.
    QCOMPARE(ReadExec(raw), std::optional<QStringList>(words));
  }

  // A symbolic link standing at a menu file's path is replaced by the file; its target stays as it was.
  void plantedLinksReplaced_data() {
    // One row for each of the three kinds of file that a group with one item produces; the test
    // sends the same request every time and moves only the place of the symbolic link.
    QTest::addColumn<QString>("linked");  // below the temporary root
    QTest::newRow("entry") << QStringLiteral("data/applications/progman-G/T.desktop");
    QTest::newRow("folder description") << QStringLiteral("data/desktop-directories/progman-G.directory");
    QTest::newRow("menu") << QStringLiteral("config/menus/applications-merged/progman-G.menu");
  }

  void plantedLinksReplaced() {
    QFETCH(QString, linked);
    QTemporaryDir root;
    const QString target = root.filePath(QStringLiteral("elsewhere.txt"));
    QFile keep(target);
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("keep");
    keep.close();
    const QString path = root.filePath(linked);
    // The folders are made ahead of the link under test, because the symbolic link must already
    // stand at the path when the request is executed.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(QFile::link(target, path));
    FreedesktopLink link;
    OpenBelow(link, root.path());
    QVERIFY(link.Execute(QStringLiteral("[CreateGroup(G)][AddItem(/bin/true,T)]")));
    // Had the file been written through the symbolic link, its text would have ended up here in
    // place of "keep".
    QCOMPARE(ReadAll(target), QByteArray("keep"));
    // Both checks are needed: isFile follows symbolic links, so it would also be true for a link
    // still pointing at the target.
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(QFileInfo(path).isFile());
    // desktop-file-validate reads entries and folder descriptions but not the XML of a menu, so
    // for the menu only the size check below looks at what was written.
    if (!path.endsWith(QStringLiteral(".menu"))) QVERIFY2(Validate(path).isEmpty(), qPrintable(Validate(path)));
    QVERIFY(QFileInfo(path).size() > 0);
  }

  // Group names with the same file-name form keep folders, descriptions and menus of their own.
  void groupsWithTheSameFileName() {
    QTemporaryDir root;
    FreedesktopLink link;
    OpenBelow(link, root.path());
    // Two pairs that collide once unusual characters are replaced: "A B" and "A_B" would both
    // become A_B, and the first two differ only in a letter beyond ASCII. Sharing a name, the
    // second group of a pair would overwrite the first.
    const QStringList groups = {QStringLiteral("Échecs"), QStringLiteral("Ôchecs"), QStringLiteral("A B"),
                                QStringLiteral("A_B")};
    for (const QString& g : groups)
      QVERIFY(link.Execute(QStringLiteral("[CreateGroup(%1)][AddItem(/bin/true,T)]").arg(g)));
    const QString data = root.filePath(QStringLiteral("data")), config = root.filePath(QStringLiteral("config"));
    QStringList named;  // the Name of each description
    const QStringList descriptions = QDir(data + QStringLiteral("/desktop-directories")).entryList(QDir::Files);
    for (const QString& d : descriptions) {
      // The description's file name without its ending is the id of the group; the folder of
      // entries and the menu must carry the same one, which the checks below rely on.
      const QString id = d.chopped(QStringLiteral(".directory").size());
      // A missing or badly escaped Name turns into an empty string here, which then fails the
      // comparison of names after the loop instead of stopping at this file.
      named.append(ReadDesktopString(
                       DesktopEntryValue(data + QStringLiteral("/desktop-directories/") + d, QStringLiteral("Name"))
                           .value_or(QString()))
                       .value_or(QString()));
      QVERIFY2(QFileInfo(data + QStringLiteral("/applications/") + id + QStringLiteral("/T.desktop")).isFile(),
               qPrintable(id));
      const QString menu = QString::fromUtf8(
          ReadAll(config + QStringLiteral("/menus/applications-merged/") + id + QStringLiteral(".menu")));
      QVERIFY2(menu.contains(QStringLiteral("<Directory>") + d + QStringLiteral("</Directory>")), qPrintable(menu));
      // A menu names an entry by its desktop id, in which the slash between folder and file
      // becomes a hyphen: progman-G/T.desktop is progman-G-T.desktop.
      QVERIFY2(menu.contains(QStringLiteral("<Filename>") + id + QStringLiteral("-T.desktop</Filename>")),
               qPrintable(menu));
    }
    named.sort();
    QStringList expected = groups;
    expected.sort();
    // This also proves the count: if two groups shared a description, fewer than four names would
    // have been collected.
    QCOMPARE(named, expected);
  }

  void escapes_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << QStringLiteral("Orvanta Help") << QStringLiteral("Orvanta Help");
    // Written raw, the text after the line break would be read as an Exec key and decide what the
    // entry starts; escaped, it stays part of the value.
    QTest::newRow("newline adds no key") << QStringLiteral("T\nExec=evil") << QStringLiteral("T\\nExec=evil");
    QTest::newRow("tab, CR, backslash") << QStringLiteral("a\tb\rc\\d") << QStringLiteral("a\\tb\\rc\\\\d");
    // Characters without an escape of their own are removed, and just those: the "[b" that follows
    // the ESC character stays in the text.
    QTest::newRow("other control characters dropped") << QStringLiteral("a\x01\x1b[b") << QStringLiteral("a[b");
  }

  void escapes() {
    QFETCH(QString, value);
    QFETCH(QString, escaped);
    QCOMPARE(EscapeDesktopString(value), escaped);
    QVERIFY(!EscapeDesktopString(value).contains(QLatin1Char('\n')));
  }

  void safeNames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("Orvanta") << QStringLiteral("Orvanta");
    QTest::newRow("blank") << QStringLiteral("Orvanta Help") << QStringLiteral("Orvanta_Help");
    // Replacing the first dot is enough: "_." is an ordinary name, while ".." would mean the
    // parent folder and a leading dot would hide the file.
    QTest::newRow("..") << QStringLiteral("..") << QStringLiteral("_.");
    QTest::newRow(".") << QStringLiteral(".") << QStringLiteral("_");
    // Leading dot and slashes become underscores one by one: ".." gives "_.", "/" gives "_", and
    // the second ".." stays because without slashes it is no longer a path step.
    QTest::newRow("slashes") << QStringLiteral("../../etc/x") << QStringLiteral("_._.._etc_x");
    QTest::newRow("control characters") << QStringLiteral("a\nb\x01") << QStringLiteral("a_b_");
    // In a desktop id the hyphen stands for a folder separator, so a hyphen inside a name could
    // make two different files share one id.
    QTest::newRow("hyphen of desktop ids") << QStringLiteral("a-b") << QStringLiteral("a_b");
    // A file name must not be empty, or the entry would be called ".desktop" and be hidden.
    QTest::newRow("empty") << QString() << QStringLiteral("_");
    // Names are cut at 64 characters, which leaves room for the prefixes and endings that the link
    // adds.
    QTest::newRow("long") << QString(100, QLatin1Char('x')) << QString(64, QLatin1Char('x'));
  }

  void safeNames() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(SafeFileName(text), name);
  }

  // The game's set installed, carried out on the desktop menu.
  void gameSetOnTheMenu() {
    InstallFixture fx;
    const QString oldCwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(fx.Source()));
    // The lists are separated by | and matched by position: TALVIX.HLP gets the title "Orvanta
    // Help". There is one icon for two programs, so the second item is expected without an Icon
    // key. The WinExeName line names a program that is not part of the set.
    fx.WriteIni(
        "InstallTitle=Orvanta\nDir=C:/TALVIX\nGroupTitle=Orvanta\nGroupFile=TALVIX.GRP\n"
        "ExeName=TALVIX.EXE|TALVIX.HLP\nExetitle=Orvanta|Orvanta Help\nIconName=TALVIX.PNG\n"
        "IconNumber=0\nWinExeName=NOTEPAD.EXE C:/TALVIX/README.TXT\nWinExetitle=Read Me\n");
    fx.WriteSourceFile(QStringLiteral("TALVIX.EXE"), "#!/bin/sh\n");
    // A file written by QFile has no execute bit, so the program gets it here. Its entry must
    // start it directly, while the help file's entry goes through xdg-open.
    QFile::setPermissions(fx.Source() + QStringLiteral("/TALVIX.EXE"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    fx.WriteSourceFile(QStringLiteral("TALVIX.HLP"), "<html></html>");
    fx.WriteSourceFile(QStringLiteral("TALVIX.PNG"), "not checked for contents");
    FakeDialogs dialogs;
    FreedesktopLink link;
    // Declared after the dialogs and the link so that it is destroyed before them; the window
    // works with pointers to both.
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    // Put back before the checks, because a failing one returns from the test at once, and before
    // the fixture removes the folder that is current until here.
    QDir::setCurrent(oldCwd);
    // A message about a missing file or a refused command would be recorded here, so an empty list
    // means that the run met no trouble it had to report.
    QCOMPARE(dialogs.Shown.size(), 0);
    QCOMPARE(ControlsOf(*form).Panel1->text(), QStringLiteral("Installation successful !!"));

    const QString data = fx.Home() + QStringLiteral("/.local/share");
    const QString config = fx.Home() + QStringLiteral("/.config");
    // "C:" is an ordinary folder name on this system, and the whole Dir value is placed below the
    // home folder.
    const QString target = fx.Home() + QStringLiteral("/C:/TALVIX");
    const QString apps = data + QStringLiteral("/applications/progman-Orvanta/");
    // The full list is compared, so a leftover file, even a hidden one, fails the test too. The
    // extra parentheses keep the commas of the braces from being taken as further macro arguments.
    QCOMPARE(AllFiles(data), (QStringList{QStringLiteral("applications/progman-Orvanta/Orvanta.desktop"),
                                          QStringLiteral("applications/progman-Orvanta/Orvanta_Help.desktop"),
                                          QStringLiteral("applications/progman-Orvanta/Read_Me.desktop"),
                                          QStringLiteral("desktop-directories/progman-Orvanta.directory")}));
    QCOMPARE(AllFiles(config), QStringList{QStringLiteral("menus/applications-merged/progman-Orvanta.menu")});
    QCOMPARE(RawValue(apps + QStringLiteral("Orvanta.desktop"), QStringLiteral("Exec")),
             target + QStringLiteral("/TALVIX.EXE"));
    QCOMPARE(RawValue(apps + QStringLiteral("Orvanta.desktop"), QStringLiteral("Icon")),
             target + QStringLiteral("/TALVIX.PNG"));
    QCOMPARE(RawValue(apps + QStringLiteral("Orvanta_Help.desktop"), QStringLiteral("Name")),
             QStringLiteral("Orvanta Help"));
    QCOMPARE(RawValue(apps + QStringLiteral("Orvanta_Help.desktop"), QStringLiteral("Exec")),
             QStringLiteral("xdg-open ") + target + QStringLiteral("/TALVIX.HLP"));
    QCOMPARE(RawValue(apps + QStringLiteral("Orvanta_Help.desktop"), QStringLiteral("Icon")),
             QStringLiteral("<absent>"));
    // The command line is written as given: neither a target folder nor xdg-open is put before it,
    // and its drive path is not turned into one below the home folder.
    QCOMPARE(RawValue(apps + QStringLiteral("Read_Me.desktop"), QStringLiteral("Exec")),
             QStringLiteral("NOTEPAD.EXE C:/TALVIX/README.TXT"));
    QCOMPARE(RawValue(data + QStringLiteral("/desktop-directories/progman-Orvanta.directory"), QStringLiteral("Name")),
             QStringLiteral("Orvanta"));
    const QString menu =
        QString::fromUtf8(ReadAll(config + QStringLiteral("/menus/applications-merged/progman-Orvanta.menu")));
    QVERIFY2(
        menu.startsWith(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"")),
        qPrintable(menu));
    // The menu must list every entry by id. Each id is built from the folder progman-Orvanta, a
    // hyphen and the file name, so the blank of "Orvanta Help" shows up as an underscore.
    for (const QString& id :
         {QStringLiteral("progman-Orvanta-Orvanta.desktop"), QStringLiteral("progman-Orvanta-Orvanta_Help.desktop"),
          QStringLiteral("progman-Orvanta-Read_Me.desktop")})
      QVERIFY2(menu.contains(QStringLiteral("<Filename>") + id + QStringLiteral("</Filename>")), qPrintable(menu));
    QVERIFY(menu.contains(QStringLiteral("<Directory>progman-Orvanta.directory</Directory>")));
    for (const QString& f : AllFiles(data))
      if (f.endsWith(QStringLiteral(".desktop")) || f.endsWith(QStringLiteral(".directory")))
        QVERIFY2(Validate(data + QLatin1Char('/') + f).isEmpty(),
                 qPrintable(f + QStringLiteral(": ") + Validate(data + QLatin1Char('/') + f)));
    for (const QString& f : AllFiles(data) + AllFiles(config))
      QVERIFY2(!QFileInfo(f).fileName().startsWith(QLatin1Char('.')), qPrintable(f));
  }

  // Hostile names and texts: every file stays inside the menu folders, and what is refused writes nothing.
  void unsafeInput_data() {
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("accepted");   // Y/N per request
    QTest::addColumn<QStringList>("files");  // below the temporary root
    QTest::addColumn<QString>("name");       // Name of the last .desktop written, as read by a desktop
    // The group's file name differs from its real name, so a suffix is added, the same one for
    // menu, folder and description; plain G in the rows below gets none. The title ".." becomes
    // "_." and, with the ending, "_..desktop", but the Name inside stays "..".
    QTest::newRow("group ..")
        << QStringList{QStringLiteral("[CreateGroup(..)]"), QStringLiteral("[AddItem(/bin/true,..)]")}
        << QStringLiteral("YY")
        << QStringList{QStringLiteral("config/menus/applications-merged/progman-_.-5ec1f7e7.menu"),
                       QStringLiteral("data/applications/progman-_.-5ec1f7e7/_..desktop"),
                       QStringLiteral("data/desktop-directories/progman-_.-5ec1f7e7.directory")}
        << QStringLiteral("..");
    // No slash is left in either name, so nothing can climb out of the menu folders: "../../y"
    // ends up as the single file "_._.._y.desktop", while the user still reads the title as given.
    QTest::newRow("slashes in group and title")
        << QStringList{QStringLiteral("[CreateGroup(../../../x)]"), QStringLiteral("[AddItem(/bin/true,../../y)]")}
        << QStringLiteral("YY")
        << QStringList{QStringLiteral("config/menus/applications-merged/progman-_._.._.._x-0274b718.menu"),
                       QStringLiteral("data/applications/progman-_._.._.._x-0274b718/_._.._y.desktop"),
                       QStringLiteral("data/desktop-directories/progman-_._.._.._x-0274b718.directory")}
        << QStringLiteral("../../y");
    // The first group is fine and its files stay; the refused item adds no entry, and the refused
    // second group neither writes files nor disturbs the first. With no .desktop file there is no
    // Name to compare.
    QTest::newRow("control characters refused")
        << QStringList{QStringLiteral("[CreateGroup(G)]"), QStringLiteral("[AddItem(/bin/true,T\nExec=evil)]"),
                       QStringLiteral("[CreateGroup(G\x01)]")}
        << QStringLiteral("YNN")
        << QStringList{QStringLiteral("config/menus/applications-merged/progman-G.menu"),
                       QStringLiteral("data/desktop-directories/progman-G.directory")}
        << QString();
    QTest::newRow("item before any group refused")
        << QStringList{QStringLiteral("[AddItem(/bin/true,T)]")} << QStringLiteral("N") << QStringList{} << QString();
    // Both commands are in one request. The unknown one comes first, so the group behind it is not
    // created and no file appears.
    QTest::newRow("unknown command refused, stops the rest")
        << QStringList{QStringLiteral("[DeleteGroup(G)][CreateGroup(G)]")} << QStringLiteral("N") << QStringList{}
        << QString();
    // The equals sign is replaced in the file name only; in a value it is harmless, since a line
    // is split at its first one.
    QTest::newRow("equals sign in a title")
        << QStringList{QStringLiteral("[CreateGroup(G)]"), QStringLiteral("[AddItem(/bin/true,a=b)]")}
        << QStringLiteral("YY")
        << QStringList{QStringLiteral("config/menus/applications-merged/progman-G.menu"),
                       QStringLiteral("data/applications/progman-G/a_b.desktop"),
                       QStringLiteral("data/desktop-directories/progman-G.directory")}
        << QStringLiteral("a=b");
  }

  void unsafeInput() {
    QFETCH(QStringList, requests);
    QFETCH(QString, accepted);
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QTemporaryDir root;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    FreedesktopLink link;
    QVERIFY(link.Open());
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QString got;
    // The requests run in order on one link, so a group created by one is still the current group
    // for the next.
    for (const QString& r : requests) got += link.Execute(r) ? QLatin1Char('Y') : QLatin1Char('N');
    QCOMPARE(got, accepted);
    // The whole root is listed, not just the menu folders, so a file written in an unexpected
    // place below it is noticed as well.
    QCOMPARE(AllFiles(root.path()), files);
    // A row lists at most one .desktop file, so a single expected name is enough.
    for (const QString& f : files)
      if (f.endsWith(QStringLiteral(".desktop"))) {
        QCOMPARE(RawValue(root.path() + QLatin1Char('/') + f, QStringLiteral("Name")), name);
        QVERIFY(Validate(root.path() + QLatin1Char('/') + f).isEmpty());
      }
  }

  // Items through the real link, as a desktop reads their entries. An untitled item is named after its
  // program, document or folder; entries whose titles give the same file name are all kept.
  void items_data() {
    QTest::addColumn<QStringList>("requests");  // $ROOT: a temporary folder holding the folder Games and read.txt
    QTest::addColumn<QString>("accepted");      // Y/N per request
    QTest::addColumn<QStringList>("entries");   // "file below applications|Name|Exec", sorted by file
    const QString g = QStringLiteral("[CreateGroup(G)]");
    QTest::newRow("untitled program") << QStringList{g, QStringLiteral("[AddItem(/bin/true)]")} << QStringLiteral("YY")
                                      << QStringList{QStringLiteral("progman-G/true.desktop|true|/bin/true")};
    // The comma with nothing after it gives an empty title, which is treated like a missing one:
    // the name is the last part of the path, here with its ending.
    QTest::newRow("untitled document") << QStringList{g, QStringLiteral("[AddItem($ROOT/read.txt,)]")}
                                       << QStringLiteral("YY")
                                       << QStringList{QStringLiteral(
                                              "progman-G/read.txt.desktop|read.txt|xdg-open $ROOT/read.txt")};
    // The closing slash is ignored when the name is taken from the path but kept in Exec, so
    // "Games/" is named Games.
    QTest::newRow("untitled folder ending in a separator")
        << QStringList{g, QStringLiteral("[AddItem($ROOT/Games/,)]")} << QStringLiteral("YY")
        << QStringList{QStringLiteral("progman-G/Games.desktop|Games|xdg-open $ROOT/Games/")};
    QTest::newRow("untitled folder") << QStringList{g, QStringLiteral("[AddItem($ROOT/Games)]")} << QStringLiteral("YY")
                                     << QStringList{
                                            QStringLiteral("progman-G/Games.desktop|Games|xdg-open $ROOT/Games")};
    // The path "/" has no last part to serve as a name, so the item is refused, although its group
    // was accepted.
    QTest::newRow("untitled root folder has no name")
        << QStringList{g, QStringLiteral("[AddItem(/,)]")} << QStringLiteral("YN") << QStringList{};
    // The second entry gets "-2" in its file name while both keep the title T. No title can
    // produce that name itself, because hyphens in titles become underscores. The hyphen sorts
    // before the dot, so T-2 is expected ahead of T.
    QTest::newRow("same title twice") << QStringList{g, QStringLiteral("[AddItem(/bin/true,T)]"),
                                                     QStringLiteral("[AddItem(/bin/false,T)]")}
                                      << QStringLiteral("YYY")
                                      << QStringList{QStringLiteral("progman-G/T-2.desktop|T|/bin/false"),
                                                     QStringLiteral("progman-G/T.desktop|T|/bin/true")};
    // Three different titles all become A_B. The number counts up in the order of the requests,
    // and each Name keeps its own title, so the user can still tell the entries apart.
    QTest::newRow("titles with the same file name")
        << QStringList{g, QStringLiteral("[AddItem(/bin/true,A B)]"), QStringLiteral("[AddItem(/bin/false,A_B)]"),
                       QStringLiteral("[AddItem(/bin/sh,A?B)]")}
        << QStringLiteral("YYYY")
        << QStringList{QStringLiteral("progman-G/A_B-2.desktop|A_B|/bin/false"),
                       QStringLiteral("progman-G/A_B-3.desktop|A?B|/bin/sh"),
                       QStringLiteral("progman-G/A_B.desktop|A B|/bin/true")};
    // File names have to be unique within a group's folder only, so the T of the second group
    // needs no number.
    QTest::newRow("same title in two groups")
        << QStringList{g, QStringLiteral("[AddItem(/bin/true,T)]"), QStringLiteral("[CreateGroup(H)]"),
                       QStringLiteral("[AddItem(/bin/false,T)]")}
        << QStringLiteral("YYYY")
        << QStringList{QStringLiteral("progman-G/T.desktop|T|/bin/true"),
                       QStringLiteral("progman-H/T.desktop|T|/bin/false")};
    // A second run of the same set replaces its entries instead of adding to them.
    QTest::newRow("group created again") << QStringList{g, QStringLiteral("[AddItem(/bin/true,T)]"), g,
                                                        QStringLiteral("[AddItem(/bin/false,T)]")}
                                         << QStringLiteral("YYYY")
                                         << QStringList{QStringLiteral("progman-G/T.desktop|T|/bin/false")};
  }

  void items() {
    QFETCH(QStringList, requests);
    QFETCH(QString, accepted);
    QFETCH(QStringList, entries);
    QTemporaryDir root;
    // The folder and the file must really exist, as the rows expect them to be opened as a folder
    // and a document through xdg-open.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Games")));
    QFile doc(root.filePath(QStringLiteral("read.txt")));
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.close();
    const QString data = root.filePath(QStringLiteral("data")), config = root.filePath(QStringLiteral("config"));
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    FreedesktopLink link;
    QVERIFY(link.Open());
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QString got;
    // Each request is copied before $ROOT is filled in, because QString::replace changes the
    // string it is called on and the table's rows are constant.
    for (const QString& r : requests)
      got +=
          link.Execute(QString(r).replace(QStringLiteral("$ROOT"), root.path())) ? QLatin1Char('Y') : QLatin1Char('N');
    QCOMPARE(got, accepted);

    const QString apps = data + QStringLiteral("/applications/");
    QStringList written;
    // A key that was not written appears as "<absent>" in the joined text, so the comparison below
    // shows which part of which entry is wrong.
    for (const QString& f : AllFiles(apps))
      written.append(f + QLatin1Char('|') + RawValue(apps + f, QStringLiteral("Name")) + QLatin1Char('|') +
                     RawValue(apps + f, QStringLiteral("Exec")));
    QStringList expected;
    for (const QString& e : entries) expected.append(QString(e).replace(QStringLiteral("$ROOT"), root.path()));
    QCOMPARE(written, expected);
    for (const QString& f : AllFiles(apps)) {
      QVERIFY2(Validate(apps + f).isEmpty(), qPrintable(f + QStringLiteral(": ") + Validate(apps + f)));
      // The first part of the relative path is the group's folder, progman-G for
      // progman-G/T.desktop, and its menu file has the same name. An entry that its menu does not
      // list would exist on disk without being shown.
      const QString group = f.section(QLatin1Char('/'), 0, 0);
      const QString menu = QString::fromUtf8(
          ReadAll(config + QStringLiteral("/menus/applications-merged/") + group + QStringLiteral(".menu")));
      QVERIFY2(menu.contains(QStringLiteral("<Filename>") + QString(f).replace(QLatin1Char('/'), QLatin1Char('-')) +
                             QStringLiteral("</Filename>")),
               qPrintable(f + QStringLiteral(" not in\n") + menu));
    }
  }

  // A set without ExeName sends the target folder alone as its item; the installation still ends well.
  void setWithoutProgramsOnTheMenu() {
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    // Dir is an absolute path here and is used as it stands, not placed below the home folder.
    // There is no InstallTitle or Exetitle either.
    fx.WriteIni(("Dir=" + target + "\nGroupTitle=Orvanta\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    FakeDialogs dialogs;
    FreedesktopLink link;
    auto form = fx.Start(dialogs, link);
    PressInstall(*form);
    QCOMPARE(dialogs.Shown.size(), 0);
    QCOMPARE(ControlsOf(*form).Panel1->text(), QStringLiteral("Installation successful !!"));
    // The item has no title, so it is named after the last part of the target folder; the slash
    // that the installer puts at the end shows up in Exec but not in the name.
    const QString entry = fx.Home() + QStringLiteral("/.local/share/applications/progman-Orvanta/target.desktop");
    QCOMPARE(RawValue(entry, QStringLiteral("Name")), QStringLiteral("target"));
    QCOMPARE(RawValue(entry, QStringLiteral("Exec")), QStringLiteral("xdg-open ") + target + QLatin1Char('/'));
  }

  // Fallbacks the user does not see leave one warning each in install.menu.
  void fallbacksLeaveAWarning_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("warning");
    // A missing picture costs the item only its icon: the request is still accepted and the
    // warning is the sole sign of it.
    QTest::newRow("icon that is no picture")
        << QStringLiteral("[AddItem(/bin/true,T,/nope.png)]") << true
        << QStringLiteral("item \"T\" shown without its icon: no picture file at \"/nope.png\"");
    // The file does exist, so the percent sign in its path is the only reason for the refusal. The
    // warning names the title and not the path, which lets it stand in the table without the
    // temporary folder's name.
    QTest::newRow("program path with %")
        << QStringLiteral("[AddItem($ROOT/a%b,T)]") << false
        << QStringLiteral("item \"T\" refused: a program path holding % cannot be started from a menu");
  }

  void fallbacksLeaveAWarning() {
    QFETCH(QString, request);
    QFETCH(bool, accepted);
    QFETCH(QString, warning);
    QTemporaryDir root;
    QFile program(root.filePath(QStringLiteral("a%b")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    FreedesktopLink link;
    OpenBelow(link, root.path());
    QVERIFY(link.Execute(QStringLiteral("[CreateGroup(G)]")));
    // Turns the category's warnings on whatever rules are in force, since a warning that is
    // filtered out would never reach the check below.
    QLoggingCategory::setFilterRules(QStringLiteral("install.menu.warning=true"));
    // Has to be set before the request runs. It keeps the expected warning out of the log, and
    // QtTest fails the test if no message with exactly this text arrives.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QCOMPARE(link.Execute(QString(request).replace(QStringLiteral("$ROOT"), root.path())), accepted);
    // An empty rule set drops the rule again, so that the tests that follow run with the usual
    // logging.
    QLoggingCategory::setFilterRules(QString());
  }

  void closedLinkRefuses() {
    QTemporaryDir root;
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path()));
    FreedesktopLink link;
    // Refused because the link was never opened. The same request succeeds after Open, which shows
    // that its text is not the reason.
    QVERIFY(!link.Execute(QStringLiteral("[CreateGroup(G)]")));
    QVERIFY(link.Open());
    QVERIFY(link.Execute(QStringLiteral("[CreateGroup(G)]")));
    link.Close();
    // Close also ends the group: the item would have been accepted a moment earlier, with G still
    // the current group.
    QVERIFY(!link.Execute(QStringLiteral("[AddItem(/bin/true,T)]")));
  }

  // A menu folder whose name Qt cannot carry is refused at the open, with a warning, instead of a menu
  // written into a folder of the decoded name.
  void folderNameNotUtf8Refused_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("config");
    // A lone E9 byte is no complete UTF-8 sequence, so decoding the path and encoding it again
    // would give another folder. Each row spoils one variable and leaves the other good, so both
    // have to be checked.
    QTest::newRow("data home") << QByteArray("/d\xE9") << QByteArray("/c");
    QTest::newRow("config home") << QByteArray("/d") << QByteArray("/c\xE9");
  }
  void folderNameNotUtf8Refused() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, config);
    QTemporaryDir root;
    const QByteArray base = QFile::encodeName(root.path());
    // The path is put together from bytes, because a QString would already have lost the byte this
    // test is about.
    qputenv("XDG_DATA_HOME", base + data);
    qputenv("XDG_CONFIG_HOME", base + config);
    FreedesktopLink link;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("menu folder's name is not UTF-8")));
    QVERIFY(!link.Open());
    QVERIFY(!link.Execute(QStringLiteral("[CreateGroup(G)]")));
    // Neither folder may have been made, not even the one with the good name, so the check of both
    // comes before anything is created.
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
  }

  // Without HOME the link writes where the game and the rest of the installer look: below the home that
  // the password database gives.
  void homeFromThePasswordDatabase() {
    // All three variables are removed below: either XDG variable would decide its folder by
    // itself, and HOME would be taken before the password database is asked.
    const QByteArray oldHome = qgetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    FreedesktopLink homeless;
    // The result is only stored here and checked further down, because a failing check would
    // return from the test while HOME is still unset.
    const bool opened = homeless.Open();
    qputenv("HOME", oldHome);
    const passwd* pw = ::getpwuid(::geteuid());
    // A condition of the test itself: the account needs an absolute home folder other than "/".
    // For "/" the second character is the terminating zero.
    QVERIFY(pw && pw->pw_dir[0] == '/' && pw->pw_dir[1] != 0);
    QVERIFY(opened);
    QCOMPARE(homeless.DataHome(), QFile::decodeName(pw->pw_dir) + QStringLiteral("/.local/share"));
    QCOMPARE(homeless.ConfigHome(), QFile::decodeName(pw->pw_dir) + QStringLiteral("/.config"));
  }
};

// Makes the application object before the slots run, which the tests that show the installer
// window need. The moc output is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TestFreedesktopLink)
#include "test_freedesktoplink.moc"
