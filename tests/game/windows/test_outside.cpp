// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches the game's windows from outside the program: texts (paths, help-page titles, the system's
// reasons) shown as they stand wherever a window shows them; help pages and pictures read only as regular
// files of the help folder, each of a bounded size; a stored window place that no screen could show.
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QWindow>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "game/windows/helpviewer.h"
#include "game/windows/tform3.h"
#include "tests/game/board/boardtest.h"
#include "tests/game/windows/controls.h"
#include "tests/game/windows/recordingbrowsers.h"

using namespace common;
using namespace talvix;

namespace {

// The folder is made first because QFile does not create missing folders. A failed check here
// marks the running test as failed but returns only from this helper, so the caller goes on. The
// data reaches the disk when `f` closes at the end.
void WriteFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(data), data.size());
}

// Empty when `label` shows `text` as it stands; else what is wrong.
QString PlainProblem(const QLabel* label, const QString& text) {
  // A box without its text label comes here as null and is reported like any other problem.
  if (!label) return QStringLiteral("no label");
  if (!label->text().contains(text)) return QStringLiteral("the label holds ") + label->text();
  // A label set to AutoText decides by this same mightBeRichText, asked about its whole text, so
  // such a label passes only when Qt would take the text as plain.
  const bool rendered = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
  return rendered ? QStringLiteral("rendered as markup: ") + label->text() : QString();
}

// `qt_msgbox_label` is the name QMessageBox itself gives the label of its main text.
QString MessageBoxProblem(QWidget* window, const QString& text) {
  auto* box = qobject_cast<QMessageBox*>(window);
  if (!box) return QStringLiteral("no message box");
  return PlainProblem(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), text);
}

// A help file of its own with the manual's folder; `topic` is the page of context 41002 unless empty.
struct HelpFolder {
  // Dir has to stay the first member: File and Pages are worked out from it, and members are
  // initialised in order of declaration. The folder is removed together with this object.
  QTemporaryDir Dir;
  QString File = Dir.filePath(QStringLiteral("TALVIX.HLP"));
  QString Pages = Dir.filePath(QStringLiteral("help/TALVIX"));

  // The index page is written every time, which also makes the page folder; a setup can then put a
  // link, a FIFO or a sized file at 41002.html, a name that an empty `topic` leaves free.
  explicit HelpFolder(const QByteArray& topic = {}) {
    WriteFile(Pages + QStringLiteral("/index.html"), "<html><body><p>Contents</p></body></html>");
    if (!topic.isEmpty()) WriteFile(Pages + QStringLiteral("/41002.html"), topic);
  }
  QString Page(const char* name) const { return Pages + QLatin1Char('/') + QLatin1String(name); }
};

// Shows topic 41002 of `help` and lays the page out, so that its pictures are asked for.
HelpViewer* ShowTopic(const HelpFolder& help, QWidget& owner) {
  SetHelpFile(help.File);
  ShowHelpTopic(&owner, 41002);
  HelpViewer* viewer = CurrentHelpViewer();
  // Painting the browser into a pixmap forces the layout, and with it the loading of pictures,
  // before the caller checks anything. A window not exposed in time is returned unpainted.
  if (viewer && QTest::qWaitForWindowExposed(viewer, PatienceMs)) Control<QTextBrowser>(*viewer, "Browser")->grab();
  return viewer;
}

// Deleting null does nothing, so a row that opened no viewer passes here too.
void CloseViewer() { delete CurrentHelpViewer(); }

// A whole tag without quotes that can also be part of a path: its slashes split it into `<img
// src=`, `dev` and `zero>`. Reading /dev/zero never comes to an end.
const QString Markup = QStringLiteral("<img src=/dev/zero>");

}  // namespace

class TestOutside : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    InstallFonts();
    // The rows wait for warnings with ignoreMessage, which fails a test whose message never comes,
    // so the category must be switched on.
    QLoggingCategory::setFilterRules(QStringLiteral("talvix.help.warning=true"));
  }
  // QtTest calls this after each data row, even one that left early at a failed check, so no
  // viewer is carried into the next row.
  void cleanup() { CloseViewer(); }

  void outsideTextShownAsItStands_data();
  void outsideTextShownAsItStands();
  void helpReadsOnlyItsOwnFiles_data();
  void helpReadsOnlyItsOwnFiles();
  void storedPlaceOffEveryScreen_data();
  void storedPlaceOffEveryScreen();
};

using Probe = std::function<QString()>;

// Each row holds a whole scene as a function that returns an empty string on success, else what
// went wrong. Nothing runs while the table is built.
void TestOutside::outsideTextShownAsItStands_data() {
  QTest::addColumn<Probe>("probe");
  QTest::newRow("settings path in the save's error box") << Probe([] {
    QTemporaryDir home;
    // A file where the settings folder would be made, so that the save fails.
    WriteFile(home.filePath(QStringLiteral("<img src=")), "");
    // The first part of Markup in this path is the file just written, so no folder can be made
    // beneath it.
    const QString config = home.path() + QLatin1Char('/') + Markup;
    Board b;
    // The form is dropped before the variable changes, so the form closed below is one opened
    // under the new folder.
    b.Form.reset();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    b.Open();
    // This text stays if the hook is never called, so a save that raises no box fails the row.
    QString problem = QStringLiteral("no box came");
    b.Boxes.Before = [&](QWidget* w) { problem = MessageBoxProblem(w, config + QStringLiteral("/TALVIX.INI.")); };
    b.Form->close();
    return problem;
  });
  QTest::newRow("system's reason in the second browser's error box") << Probe([] {
    RecordingBrowsers browsers;
    browsers.SecondWorks = false;
    browsers.SecondError = QStringLiteral("x-www-browser: ") + Markup;
    TForm3 form(nullptr, &browsers);
    form.show();
    BoxAnswerer boxes;
    QString problem = QStringLiteral("no box came");
    // The full stop belongs to the expected text: the box must show the reason unchanged with a
    // stop right after it.
    boxes.Before = [&](QWidget* w) { problem = MessageBoxProblem(w, browsers.SecondError + QLatin1Char('.')); };
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    return problem;
  });
  QTest::newRow("help page's title in the viewer's caption") << Probe([] {
    // The entities decode to `<b>Odds</b> [*] & more`. `[*]` is Qt's placeholder for the modified
    // mark, which a window title loses unless it is escaped.
    HelpFolder help("<html><head><title>&lt;b&gt;Odds&lt;/b&gt; [*] &amp; more</title></head><body>x</body></html>");
    QWidget owner;
    owner.show();
    HelpViewer* viewer = ShowTopic(help, owner);
    const QString want = QStringLiteral("<b>Odds</b> [*] & more");
    // The title is read from the native window, after Qt has dealt with the placeholder; the
    // widget's own windowTitle would still hold it. Without a native window the empty string fails
    // the comparison.
    const QString shown = viewer && viewer->windowHandle() ? viewer->windowHandle()->title() : QString();
    return shown == want ? QString() : QStringLiteral("caption shows ") + shown;
  });
  QTest::newRow("path of a missing help page in the viewer") << Probe([] {
    QTemporaryDir dir;
    // No such folder is made, so the page is missing. Were the path read as HTML, the tag would
    // vanish from the plain text and `&amp;` would shrink to `&`.
    const QString file = dir.filePath(QStringLiteral("<img src=zz> &amp;/TALVIX.HLP"));
    SetHelpFile(file);
    QWidget owner;
    owner.show();
    ShowHelpTopic(&owner, 41002);
    const QString text = Control<QTextBrowser>(*CurrentHelpViewer(), "Browser")->toPlainText();
    return text.contains(HelpTopicPage(file, 41002)) ? QString() : QStringLiteral("the viewer shows ") + text;
  });
}

void TestOutside::outsideTextShownAsItStands() {
  QFETCH(Probe, probe);
  const QString problem = probe();
  QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

using Setup = std::function<void(const HelpFolder&)>;

// `found` tells whether the page itself is shown, so it stays true when only a picture is refused.
// `warning` is a regular expression, and an empty one expects no particular message.
void TestOutside::helpReadsOnlyItsOwnFiles_data() {
  QTest::addColumn<QByteArray>("topic");
  QTest::addColumn<Setup>("setup");
  QTest::addColumn<bool>("found");
  QTest::addColumn<QString>("warning");
  const Setup none = [](const HelpFolder&) {};
  const auto link = [](const char* name, QString target) {
    return Setup([name, target](const HelpFolder& h) {
      QVERIFY(QFile::link(target.isEmpty() ? h.Dir.filePath(QStringLiteral("outside.html")) : target, h.Page(name)));
    });
  };
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so
  // the file's kind has to be known before it is opened.
  const auto fifo = [](const char* name) {
    return Setup(
        [name](const HelpFolder& h) { QVERIFY(::mkfifo(QFile::encodeName(h.Page(name)).constData(), 0644) == 0); });
  };
  const auto sized = [](qint64 size) {
    return Setup([size](const HelpFolder& h) {
      QFile f(h.Page("41002.html"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("<html><body><p>big</p>");
      QVERIFY(f.resize(size));  // sparse: nothing is written
    });
  };
  // Each row replaces `%1` in a copy, since replace changes the array it is called on.
  const QByteArray withPicture = "<html><body><p>Main</p><img src=\"%1\"></body></html>";
  QTest::newRow("picture named by a device's path")
      << QByteArray(withPicture).replace("%1", "/dev/zero") << none << true
      << "help file not shown: \"/dev/zero\" .*outside the help folder";
  QTest::newRow("picture linked to a device")
      << QByteArray(withPicture).replace("%1", "zero.png") << link("zero.png", QStringLiteral("/dev/zero")) << true
      << "help file not shown: .*zero.png\" .*outside the help folder";
  QTest::newRow("picture a FIFO beside the page") << QByteArray(withPicture).replace("%1", "pipe") << fifo("pipe")
                                                  << true << "help file not shown: .*pipe\" \"Not a regular file\"";
  // From help/TALVIX the two steps up lead to the root of the temporary folder, where no such
  // picture is made; hence the reason expected is a missing file.
  QTest::newRow("picture outside the folder") << QByteArray(withPicture).replace("%1", "../../outside.png") << none
                                              << true << "help file not shown: .*outside.png\" \"no such file\"";
  QTest::newRow("page a FIFO") << QByteArray() << fifo("41002.html") << false
                               << "help page not shown: .*41002.html\" \"Not a regular file\"";
  // The target is written before the link, so the link leads to a readable regular file and only
  // its place outside the folder can rule it out.
  QTest::newRow("page linked outside the folder") << QByteArray() << Setup([](const HelpFolder& h) {
    WriteFile(h.Dir.filePath(QStringLiteral("outside.html")), "<p>secret</p>");
    QVERIFY(QFile::link(h.Dir.filePath(QStringLiteral("outside.html")), h.Page("41002.html")));
  }) << false << "help page not shown: .*41002.html\" .*outside the help folder";
  // 3LL << 30 is 3221225472, above the 2147483647 a 32-bit int can hold; the LL keeps the shift
  // itself from overflowing.
  QTest::newRow("sparse page of 3 GB") << QByteArray() << sized(3LL << 30) << false
                                       << "help page not shown: .*41002.html\" \"larger than";
  QTest::newRow("page of 27 MB") << QByteArray() << sized(27LL << 20) << false
                                 << "help page not shown: .*41002.html\" \"larger than";
  // 10000 paragraphs of 25 bytes make about 250 KB, a long page that must still be shown whole in
  // kind, without being refused for its size.
  QTest::newRow("long page") << "<html><body><p>Main</p>" + QByteArray("<p>More of the same.</p>\n").repeated(10000)
                             << none << true << QString();
  QTest::newRow("ordinary page") << QByteArray("<html><body><p>Main</p></body></html>") << none << true << QString();
}

// A page that breaks the rule is shown as missing, a picture that breaks it is left out; each is named in
// a warning, and the game neither stops nor waits.
void TestOutside::helpReadsOnlyItsOwnFiles() {
  QFETCH(QByteArray, topic);
  QFETCH(Setup, setup);
  QFETCH(bool, found);
  QFETCH(QString, warning);
  HelpFolder help(topic);
  setup(help);
  // The expected message has to be announced before the page is shown, because the warning comes
  // during ShowTopic.
  if (!warning.isEmpty()) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
  QWidget owner;
  owner.show();
  HelpViewer* viewer = ShowTopic(help, owner);
  QVERIFY(viewer);
  QCOMPARE(viewer->PageFound(), found);
  // PageFile names the wanted page even when that page was refused.
  QCOMPARE(viewer->PageFile(), help.Page("41002.html"));
  QCOMPARE(Control<QTextBrowser>(*viewer, "Browser")->toPlainText().contains(QStringLiteral("Help page not found")),
           !found);
}

void TestOutside::storedPlaceOffEveryScreen_data() {
  QTest::addColumn<QByteArray>("place");
  QTest::addColumn<bool>("kept");
  // The ends of the 32-bit int range: adding a window's width to such a Left would overflow.
  QTest::newRow("largest numbers") << QByteArray("Left=2147483647\nTop=2147483647\n") << false;
  QTest::newRow("smallest numbers") << QByteArray("Left=-2147483648\nTop=-2147483648\n") << false;
  QTest::newRow("far right of the screen") << QByteArray("Left=100000\nTop=10\n") << false;
  // One coordinate out of reach is enough to discard both, as the window is then expected centred
  // in both directions.
  QTest::newRow("only Top far below") << QByteArray("Left=10\nTop=100000\n") << false;
  QTest::newRow("partly off the left edge") << QByteArray("Left=-20\nTop=10\n") << true;
  QTest::newRow("on the screen") << QByteArray("Left=40\nTop=30\n") << true;
}

// A stored place from which the window could not be seen counts as none: the window is centred, and the
// help viewer opened beside it stands on the screen.
void TestOutside::storedPlaceOffEveryScreen() {
  QFETCH(QByteArray, place);
  QFETCH(bool, kept);
  Board b("[Settings]\n" + place);
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  const QSize outer = b.Form->frameGeometry().size();
  // On a screen of 1024 by 768 a frame of 400 by 300 starts at (312, 234). On a screen lower than
  // 500 the window starts at the top edge instead.
  const QPoint centred((screen.width() - outer.width()) / 2,
                       screen.height() < 500 ? 0 : (screen.height() - outer.height()) / 2);
  const QPoint start(b.Form->StartLeft, b.Form->StartTop);
  if (kept)
    QVERIFY(place.contains(QStringLiteral("Left=%1\nTop=%2").arg(start.x()).arg(start.y()).toLatin1()));
  else
    QCOMPARE(start, centred);
  b.Key(Qt::Key_F1);
  HelpViewer* viewer = CurrentHelpViewer();
  QVERIFY(viewer);
  // The check is repeated until PatienceMs runs out, since a window system may place and frame the
  // viewer only after it is shown. The whole frame must fit in the area left free by panels.
  QTRY_VERIFY_WITH_TIMEOUT(viewer->screen()->availableGeometry().contains(viewer->frameGeometry()), PatienceMs);
}

// QTEST_MAIN supplies main with the application object that widgets need. The moc file is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestOutside)
#include "test_outside.moc"
