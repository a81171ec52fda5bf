// SPDX-License-Identifier: GPL-3.0-or-later
// The payoff window, the help viewer and the information windows, driven on the offscreen platform.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QtMath>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "game/art/art.h"
#include "game/windows/dialogframe.h"
#include "game/windows/helpviewer.h"
#include "game/rules/payout.h"
#include "tests/game/windows/controls.h"
#include "tests/game/windows/recordingbrowsers.h"
#include "tests/game/windows/titlebarbuttons.h"
#include "game/windows/taboutbox.h"
#include "game/windows/tform2.h"
#include "game/windows/tform3.h"
#include "game/windows/tfreecd.h"
#include "game/windows/webbrowsers.h"
#include "game/windows/websettings.h"
#include "tests/support/patience.h"

using namespace common;
using namespace talvix;

namespace {

// Follows the blocked and unblocked notices a window receives.
class BlockedWatch final : public QObject {
 public:
  // The watch belongs to the window and goes with it, so callers keep only a reference. It knows
  // of notices only from the moment it is installed, with Blocked false, so it has to be in place
  // before a modal window opens.
  static BlockedWatch& Of(QWindow* window) {
    auto* watch = window->findChild<BlockedWatch*>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch) {
      watch = new BlockedWatch;
      watch->setParent(window);
      window->installEventFilter(watch);
    }
    return *watch;
  }
  // Returns false so that the window still handles each event itself; a filter that returned true
  // would swallow it.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowBlocked) Blocked = true;
    if (event->type() == QEvent::WindowUnblocked) Blocked = false;
    return false;
  }
  bool Blocked = false;
};

const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);

// What the grid should show at one place: `text` in MS Sans Serif bold of `pixelSize`, right edge at `right`,
// cell top at `top`.
struct GridText {
  QString Text;
  int PixelSize;
  QColor Colour;
  int Right;
  int Top;

  // Built from PixelSize on each call, so the cell's size and the text that ShotShows draws come
  // from the same font.
  QFont Font() const { return SansSerif(PixelSize, true); }
  // Texts are aligned to the right, so the left edge follows from the text's width in this font: a
  // text 30 pixels wide with Right at 124 starts at 94.
  QRect Cell() const {
    const QFontMetrics m(Font());
    const int width = m.horizontalAdvance(Text);
    return QRect(Right - width, Top, width, m.height());
  }
};

// The pixels `expected` alone gives on black, compared with the shot in its cell and a margin around it.
bool ShotShows(const QImage& shot, const GridText& expected, QString* why) {
  // Same size and format as the shot, so that pixels at the same place can be compared as plain
  // numbers.
  QImage alone(shot.size(), QImage::Format_RGB32);
  alone.fill(Qt::black);
  {
    // The painter has its own block because it must have finished before the image's pixels are
    // read.
    QPainter p(&alone);
    p.setFont(expected.Font());
    p.setPen(expected.Colour);
    const QRect cell = expected.Cell();
    // drawText at a point takes the baseline, not the top, so the font's ascent is added to the
    // cell's top.
    p.drawText(cell.left(), cell.top() + QFontMetrics(expected.Font()).ascent(), expected.Text);
  }
  // The margin of 2 pixels catches a text that is shifted or too large, and any other drawing that
  // touches it. Cutting the area to the shot keeps the loops from reading outside the image.
  const QRect area = expected.Cell().adjusted(-2, -2, 2, 2) & shot.rect();
  int differing = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.pixel(x, y) != alone.pixel(x, y)) ++differing;
  // The reason is written only on a difference, so `why` stays as the caller left it when the
  // texts agree.
  if (differing) *why = QStringLiteral("%1 pixels differ around %2").arg(differing).arg(expected.Text);
  return differing == 0;
}

// Without an alpha channel, two pictures of the same pixels compare equal whatever their source
// format was.
QImage Shot(QWidget& window) { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// All the texts the grid holds: headings, and a cell for every s ≥ h.
QList<GridText> WholeGrid() {
  QList<GridText> all;
  for (int n = 1; n <= 10; ++n) {
    // Headings of columns and rows. Column 1 ends at x = 124 and column 10 at 610, both with their
    // top at 64; the rows' headings end at x = 90, with row 10 at y = 330.
    all.append({QString::number(n), 24, Red, 54 * n + 70, 64});
    all.append({QString::number(n), 24, Red, 90, 26 * n + 70});
  }
  for (int s = 1; s <= 10; ++s)
    for (int h = 1; h <= s; ++h) {
      // Cells that pay and cells that do not are spaced differently, 27 pixels a row against 26.
      // In row 3 a number would have its top at 151 and the dashes at 148; in row 10 a number is
      // at 340, 10 pixels below its heading at 330.
      const int m = PayoutMultiplier(s, h);
      all.append(m > 0 ? GridText{QString::number(m), 16, White, 54 * s + 70, 27 * h + 70}
                       : GridText{QStringLiteral("--"), 16, White, 54 * s + 70, 26 * h + 70});
    }
  return all;
}

// Closes every message box that opens while it lives, remembering the last one.
class BoxCloser {
 public:
  // A message box blocks the code that opened it, so it has to be answered from a timer that its
  // own event loop serves. The closer must therefore exist before the action that may open a box,
  // and it must stay where it is, as the timer's handler holds its address.
  BoxCloser() {
    Timer.setInterval(5);
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The active modal window may also be one of the dialogs under test, or there may be none;
      // only a message box with a button is answered.
      if (!box || box->buttons().isEmpty()) return;
      ++Seen;
      Title = box->windowTitle();
      Text = box->text();
      Icon = box->icon();
      Buttons = box->buttons().size();
      // The icon is asked for at the size of the shipped picture, so that the two can be compared
      // without scaling. All of this is read before the click, which ends the box.
      const QSize glyph = Picture(QStringLiteral("OkGlyph")).size();
      OkGlyph =
          box->buttons().first()->icon().pixmap(glyph).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
      // The click lets the blocked code go on. Seen counts one for each box answered, so a second
      // box after the first would show.
      box->buttons().first()->click();
    });
    Timer.start();
  }
  int Seen = 0;
  QString Title, Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  qsizetype Buttons = 0;
  QImage OkGlyph;  // the picture of the OK button

 private:
  QTimer Timer;
};

// Creates the folders above the file as needed and replaces an older file. A failed check here
// marks the test as failed but returns only from this function, not from the test that called it.
void WriteFile(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

// Clicks the link whose visible text is `text` in the viewer's page.
void ClickLink(QTextBrowser* browser, const QString& text) {
  // The first match counts, and the search ignores case, so the link's text must not occur earlier
  // on the page.
  QTextCursor found = browser->document()->find(text);
  QVERIFY2(!found.isNull(), qPrintable(text));
  // One character into the link, so that the point clicked lies on its text and not on the border
  // before it.
  found.setPosition(found.selectionStart() + 1);
  // The cursor's rectangle is in the viewport's coordinates, so the click goes to the viewport and
  // not to the browser around it.
  const QPoint at = browser->cursorRect(found).center();
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}

// Key presses and focus checks depend on an active window, so this waits until the window system
// has made it so, for at most PatienceMs.
void Activate(QWidget& window) {
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window, PatienceMs));
}

void CloseViewer() {
  if (HelpViewer* viewer = CurrentHelpViewer()) delete viewer;
}

}  // namespace

// QTest runs the private slots in the order they are declared, and a slot whose name ends in
// `_data` supplies the rows for the test of the same name. The help file and the viewer are shared
// by the whole program, which is why cleanup puts both back after every row.
class TestWindows : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();

  void gridShowsCell_data();
  void gridShowsCell();
  void gridDrawsNothingElse();
  void payoffWindowOpensAtStartPosition_data();
  void payoffWindowOpensAtStartPosition();
  void payoffButtonGlyphs_data();
  void payoffButtonGlyphs();
  void payoffHelpShowsTopic41004_data();
  void payoffHelpShowsTopic41004();
  void viewerUsableBesideModalWindows_data();
  void viewerUsableBesideModalWindows();
  void viewerClosesWithKeys_data();
  void viewerClosesWithKeys();
  void viewerContentsFollowsShownPage();
  void viewerFitsScreen_data();
  void viewerFitsScreen();

  void helpPagesOfHelpFile_data();
  void helpPagesOfHelpFile();
  void flatHelpPagesBesideTheProgram();
  void viewerShowsContentsAndTopics();
  void catalogueLeavesManualAsHelpFile();
  void viewerFollowsLinks();
  void viewerSaysWhenPageIsMissing();

  void webWindowKeysAndClicks_data();
  void webWindowKeysAndClicks();
  void webWindowFailures_data();
  void webWindowFailures();
  void pressesWhileOpeningDoNothing();
  void secondBrowserGetsAddressAsOneArgument();
  void secondBrowserMissingGivesPlatformMessage();
  void defaultBrowserThroughTheDesktop_data();
  void defaultBrowserThroughTheDesktop();

  void smallWindows_data();
  void smallWindows();
  void fixedTexts();
  void sloganWholeOnEveryScreen();
  void ownTitleBar_data();
  void ownTitleBar();
  void resizedByEdges_data();
  void resizedByEdges();
  void minimisedWindowComesBackWithOwner_data();
  void minimisedWindowComesBackWithOwner();

 private:
  // The folder lives as long as the test object, so the pages written once at the start serve all
  // the tests and are removed at the end.
  QTemporaryDir Dir;
  QString Manual, Catalogue;
};

void TestWindows::initTestCase() {
  // Fonts come first: the grid tests measure and draw texts with them.
  InstallFonts();
  QVERIFY(Dir.isValid());
  // These two files are not created. Their names only decide where the pages are looked for: a
  // topic of TALVIX.HLP is in help/TALVIX beside it.
  Manual = Dir.filePath(QStringLiteral("TALVIX.HLP"));
  Catalogue = Dir.filePath(QStringLiteral("CATALOG.HLP"));
  const QString page = QStringLiteral("<html><head><title>%1</title></head><body><p>%1</p>%2</body></html>");
  // The contents page has one link of each kind that the tests follow: a topic beside it, another
  // help file's contents one folder up, and a web address. The link texts do not occur elsewhere
  // on the page, as ClickLink needs.
  WriteFile(
      HelpContentsPage(Manual),
      page.arg(QStringLiteral("Manual contents"),
               QStringLiteral("<p><a href=\"41004.html\">Payoffs</a> <a href=\"../CATALOG/index.html\">Catalogue</a> "
                              "<a href=\"https://games.example/x?a=1\">Website</a> "
                              "<a href=\"nowhere.html\">Broken</a></p>")));
  WriteFile(HelpTopicPage(Manual, 41002), page.arg(QStringLiteral("Main window"), QString()));
  WriteFile(HelpTopicPage(Manual, 41004), page.arg(QStringLiteral("Payoff window"), QString()));
  WriteFile(HelpContentsPage(Catalogue), page.arg(QStringLiteral("Catalogue contents"), QString()));
  SetHelpFile(Manual);
}

// Runs after every test and every row, failed ones included, so that no test starts with a viewer
// left open or with the help file of another test.
void TestWindows::cleanup() {
  CloseViewer();
  SetHelpFile(Manual);
}

void TestWindows::gridShowsCell_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("pixelSize");
  QTest::addColumn<QColor>("colour");
  QTest::addColumn<int>("right");
  QTest::addColumn<int>("top");
  // The payout table's edges, written out.
  QTest::newRow("row 1 col 1 pays 1") << "1" << 16 << White << 124 << 97;
  // Along row 1 only the first column pays. The dashes start at 26 + 70 = 96, one pixel higher
  // than the 1 beside them at 27 + 70 = 97, and their right edges run from 178 to 610.
  for (int s = 2; s <= 10; ++s) QTest::addRow("row 1 col %d --", s) << "--" << 16 << White << 54 * s + 70 << 96;
  QTest::newRow("col 10 row 2 --") << "--" << 16 << White << 610 << 122;
  QTest::newRow("col 10 row 3 --") << "--" << 16 << White << 610 << 148;
  // 27 * 10 + 70 = 340. The heading of the same row follows the 26-pixel step and stands at 330.
  QTest::newRow("col 10 row 10 pays 5000, 10 px below its heading") << "5000" << 16 << White << 610 << 340;
  QTest::newRow("row heading 10") << "10" << 24 << Red << 90 << 330;
  QTest::newRow("column heading 10") << "10" << 24 << Red << 610 << 64;
  // Every text, from the table and the grid's geometry.
  for (const GridText& t : WholeGrid())
    QTest::addRow("%s %dpx at %d,%d", qPrintable(t.Text), t.PixelSize, t.Right, t.Top)
        << t.Text << t.PixelSize << t.Colour << t.Right << t.Top;
}

void TestWindows::gridShowsCell() {
  QFETCH(QString, text);
  QFETCH(int, pixelSize);
  QFETCH(QColor, colour);
  QFETCH(int, right);
  QFETCH(int, top);
  // The window need not be shown: taking its picture draws it. Each row gets a window of its own.
  TForm2 form(QPoint(0, 0));
  QString why;
  QVERIFY2(ShotShows(Shot(form), {text, pixelSize, colour, right, top}, &why), qPrintable(why));
}

// The counterpart of gridShowsCell. That test finds each text in its place; this one finds
// anything drawn where there should be nothing.
void TestWindows::gridDrawsNothingElse() {
  TForm2 form(QPoint(0, 0));
  const QImage shot = Shot(form);
  // Whatever may be drawn on: each text's cell with one pixel around it for smoothing, and the
  // places of the window's direct child controls.
  QRegion allowed;
  for (const GridText& t : WholeGrid()) allowed += t.Cell().adjusted(-1, -1, 1, 1);
  for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) allowed += control->geometry();
  int stray = 0;
  QPoint first;
  // `!stray++` is reached only by a pixel that is both outside the allowed region and not black.
  // It counts each one and is true for the first alone, whose place is kept for the message.
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (!allowed.contains(QPoint(x, y)) && shot.pixel(x, y) != qRgb(0, 0, 0) && !stray++) first = QPoint(x, y);
  QVERIFY2(stray == 0,
           qPrintable(QStringLiteral("%1 stray pixels, first at %2,%3").arg(stray).arg(first.x()).arg(first.y())));
  // Label1 fills the lower-left half: it must not cover any cell.
  for (const GridText& t : WholeGrid()) QVERIFY(!Control<QLabel>(form, "Label1")->geometry().intersects(t.Cell()));
  QCOMPARE(Control<QLabel>(form, "Label1")->geometry(), QRect(128, 288, 241, 137));
}

void TestWindows::payoffWindowOpensAtStartPosition_data() {
  QTest::addColumn<QPoint>("ownerPlace");
  QTest::addColumn<QPoint>("start");
  // The owner's place differs from the start in two of the rows, so a window that was placed by
  // its owner would be noticed.
  QTest::newRow("owner at its start") << QPoint(40, 30) << QPoint(40, 30);
  QTest::newRow("owner moved since") << QPoint(300, 200) << QPoint(40, 30);
  QTest::newRow("start at the origin") << QPoint(120, 90) << QPoint(0, 0);
}

void TestWindows::payoffWindowOpensAtStartPosition() {
  QFETCH(QPoint, ownerPlace);
  QFETCH(QPoint, start);
  QWidget owner;
  owner.resize(640, 480);
  owner.move(ownerPlace);
  owner.show();
  // Opened twice in each row: a second opening must come to the same place, neither moved along
  // nor where the window system would put the next window.
  for (int opening = 0; opening < 2; ++opening) {
    TForm2 form(start, &owner);
    Activate(form);
    QCOMPARE(form.frameGeometry().topLeft(), start);
  }
}

void TestWindows::payoffButtonGlyphs_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("glyph");
  QTest::newRow("OK: a check mark") << "BitBtn1"
                                    << "OkGlyph";
  QTest::newRow("Help: a question mark") << "BitBtn2"
                                         << "HelpGlyph";
}

// The standard buttons show the shipped glyphs the window names, whatever the desktop's icon theme.
void TestWindows::payoffButtonGlyphs() {
  QFETCH(QString, button);
  QFETCH(QString, glyph);
  TForm2 form(QPoint(0, 0));
  const QImage want = Picture(glyph).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A picture that could not be loaded is ruled out first, as an empty picture could equal an
  // equally empty icon.
  QVERIFY(!want.isNull());
  // Asked for at the picture's own size, so that no scaling comes between, and brought to the same
  // premultiplied format, as images of different formats may differ where they look alike.
  const QImage shown = form.findChild<QPushButton*>(button)
                           ->icon()
                           .pixmap(want.size())
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QCOMPARE(shown, want);
}

// Each row is a way to ask for help, kept as a function, so that one test can check the same
// result for keys, clicks and moving by Tab.
void TestWindows::payoffHelpShowsTopic41004_data() {
  QTest::addColumn<std::function<void(TForm2&)>>("ask");
  QTest::newRow("F1 on OK") << std::function<void(TForm2&)>(
      [](TForm2& f) { QTest::keyClick(Control<QPushButton>(f, "BitBtn1"), Qt::Key_F1); });
  QTest::newRow("F1 on Help") << std::function<void(TForm2&)>(
      [](TForm2& f) { QTest::keyClick(Control<QPushButton>(f, "BitBtn2"), Qt::Key_F1); });
  QTest::newRow("F1 on a label") << std::function<void(TForm2&)>(
      [](TForm2& f) { QTest::keyClick(Control<QLabel>(f, "Label1"), Qt::Key_F1); });
  QTest::newRow("click Help") << std::function<void(TForm2&)>(
      [](TForm2& f) { QTest::mouseClick(Control<QPushButton>(f, "BitBtn2"), Qt::LeftButton); });
  // The focus is read anew for the second key: Tab goes to the button that has it at the opening,
  // Space to the one that Tab reached.
  QTest::newRow("Tab, Space") << std::function<void(TForm2&)>([](TForm2& f) {
    QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
    QTest::keyClick(f.focusWidget(), Qt::Key_Space);
  });
}

void TestWindows::payoffHelpShowsTopic41004() {
  QFETCH(std::function<void(TForm2&)>, ask);
  TForm2 form(QPoint(0, 0));
  Activate(form);
  // The "Tab, Space" row counts from here: with another control focused first, its Tab would lead
  // elsewhere.
  QCOMPARE(form.focusWidget(), Control<QPushButton>(form, "BitBtn1"));
  ask(form);
  QVERIFY(CurrentHelpViewer());
  // All the ways lead to topic 41004 of the manual, also from a label, which has no help of its
  // own in this test.
  QCOMPARE(CurrentHelpViewer()->PageFile(), HelpTopicPage(Manual, 41004));
  QVERIFY(CurrentHelpViewer()->PageFound());
  QVERIFY(CurrentHelpViewer()->isVisible());
  QVERIFY2(form.isVisible(), "the Help button does not close the window");
}

using ModalWindow = std::function<void(QWidget* owner)>;

// Each row creates its window as a temporary and runs it with exec, which returns only when the
// window has closed. The test therefore has to do its work from inside that call.
void TestWindows::viewerUsableBesideModalWindows_data() {
  QTest::addColumn<ModalWindow>("open");
  QTest::newRow("payoff window") << ModalWindow([](QWidget* o) { TForm2(QPoint(0, 0), o).exec(); });
  QTest::newRow("About box") << ModalWindow([](QWidget* o) { TAboutBox(o).exec(); });
  QTest::newRow("Free CD") << ModalWindow([](QWidget* o) { TFreeCD(o).exec(); });
  QTest::newRow("web-site window") << ModalWindow([](QWidget* o) { TForm3(o).exec(); });
}

// While a modal window holds the main window, the viewer is not blocked: its links and buttons work, and
// it outlives the modal window that asked for it.
void TestWindows::viewerUsableBesideModalWindows() {
  QFETCH(ModalWindow, open);
  QWidget main;
  Activate(main);
  ShowHelpContents(&main);
  // A guarded pointer, because the viewer may be deleted while the test still asks about it; it
  // then reads as null.
  const QPointer<HelpViewer> viewer = CurrentHelpViewer();
  QVERIFY(QTest::qWaitForWindowExposed(viewer, PatienceMs));
  // The window handles exist only once the windows have been shown, and the watches must be there
  // before the modal window opens, or its notice to the main window would be missed.
  const BlockedWatch& mainWatch = BlockedWatch::Of(main.windowHandle());
  const BlockedWatch& viewerWatch = BlockedWatch::Of(viewer->windowHandle());
  bool mainBlocked = false, viewerBlocked = false, checked = false;
  // Queued now, this runs inside the event loop that exec starts, when the modal window holds the
  // program.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // The timer may fire before the window is on screen, so wait for it; the modal notices belong
    // to its opening.
    QTRY_VERIFY_WITH_TIMEOUT(modal && modal->isVisible(), PatienceMs);
    // Kept in variables and checked after the window has closed, since closing it sends the main
    // window the notice that it is free again.
    mainBlocked = mainWatch.Blocked;
    viewerBlocked = viewerWatch.Blocked;
    // The modal window's F1 finds the same viewer.
    QTest::keyClick(modal, Qt::Key_F1);
    QCOMPARE(CurrentHelpViewer(), viewer.data());
    // The click is the real proof: a blocked viewer would ignore it. The modal window's F1 must
    // also have found this viewer rather than opened a second one.
    QTest::mouseClick(Control<QPushButton>(*viewer, "ContentsBtn"), Qt::LeftButton);
    // Reached only when all the checks above have passed, as a failed one leaves the function
    // early; the test looks at it after exec returns.
    checked = true;
    modal->close();
  });
  open(&main);
  QVERIFY(checked);
  QVERIFY(mainBlocked);
  QVERIFY2(!viewerBlocked, "the viewer is blocked by the modal window");
  QVERIFY2(viewer, "the viewer outlives the modal window");
  QVERIFY(viewer->isVisible());
  QCOMPARE(viewer->PageFile(), HelpContentsPage(Manual));
  // Closing the main window closes the viewer with it.
  main.close();
  // The viewer may be hidden at once and deleted later, or deleted directly; either way it counts
  // as closed.
  QTRY_VERIFY_WITH_TIMEOUT(!viewer || !viewer->isVisible(), PatienceMs);
}

void TestWindows::viewerClosesWithKeys_data() {
  QTest::addColumn<QKeyCombination>("key");
  QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape);
  QTest::newRow("Ctrl+W") << QKeyCombination(Qt::CTRL, Qt::Key_W);
}

void TestWindows::viewerClosesWithKeys() {
  QFETCH(QKeyCombination, key);
  QWidget main;
  Activate(main);
  ShowHelpContents(&main);
  const QPointer<HelpViewer> viewer = CurrentHelpViewer();
  Activate(*viewer);
  // The key goes to the browser, the control inside the viewer that shows the page, so the viewer
  // has to react to keys that its child receives.
  QTest::keyClick(Control<QTextBrowser>(*viewer, "Browser"), key.key(), key.keyboardModifiers());
  QTRY_VERIFY_WITH_TIMEOUT(!viewer || !viewer->isVisible(), PatienceMs);
}

// Contents leads to the contents of the help file whose page is shown, not of the one asked for last.
void TestWindows::viewerContentsFollowsShownPage() {
  // The help file stays the manual from the third call on, while the page shown changes between
  // manual and catalogue. That tells apart a button that follows the page from one that follows
  // the last request or the current help file.
  QWidget main;
  main.show();
  // The viewer's history now holds a manual topic and after it the catalogue's contents, so Back
  // returns to the manual although the catalogue was asked for last.
  ShowHelpTopic(&main, 41002);
  SetHelpFile(Catalogue);
  ShowHelpContents(&main);
  SetHelpFile(Manual);
  HelpViewer* viewer = CurrentHelpViewer();
  QCOMPARE(viewer->PageFile(), HelpContentsPage(Catalogue));
  QTest::mouseClick(Control<QPushButton>(*viewer, "BackBtn"), Qt::LeftButton);
  QCOMPARE(viewer->PageFile(), HelpTopicPage(Manual, 41002));
  QTest::mouseClick(Control<QPushButton>(*viewer, "ContentsBtn"), Qt::LeftButton);
  QCOMPARE(viewer->PageFile(), HelpContentsPage(Manual));
  // And from the catalogue, reached by a link, to the catalogue's contents.
  ClickLink(Control<QTextBrowser>(*viewer, "Browser"), QStringLiteral("Catalogue"));
  QTest::mouseClick(Control<QPushButton>(*viewer, "ContentsBtn"), Qt::LeftButton);
  // A link is written relative to its page, as ../CATALOG/index.html, so the path may still
  // contain the step up. The canonical forms are the same for the same file.
  QCOMPARE(QFileInfo(viewer->PageFile()).canonicalFilePath(),
           QFileInfo(HelpContentsPage(Catalogue)).canonicalFilePath());
}

void TestWindows::viewerFitsScreen_data() {
  QTest::addColumn<QPoint>("ownerPlace");
  QTest::newRow("owner at the top left") << QPoint(0, 0);
  // From here the owner reaches to 800 by 600, so a viewer simply set beside or below it could
  // leave a small screen.
  QTest::newRow("owner near the bottom right") << QPoint(500, 400);
}

void TestWindows::viewerFitsScreen() {
  QFETCH(QPoint, ownerPlace);
  QWidget main;
  main.resize(300, 200);
  main.move(ownerPlace);
  Activate(main);
  ShowHelpContents(&main);
  HelpViewer* viewer = CurrentHelpViewer();
  QVERIFY(QTest::qWaitForWindowExposed(viewer, PatienceMs));
  // The area the desktop leaves free on the viewer's own screen, compared with the whole frame and
  // not only the content. It is tried repeatedly because the frame's size and place can settle
  // after the window appears.
  const QRect free = viewer->screen()->availableGeometry();
  QTRY_VERIFY2(free.contains(viewer->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(viewer->frameGeometry().x())
                                                                      .arg(viewer->frameGeometry().y())
                                                                      .arg(viewer->frameGeometry().width())
                                                                      .arg(viewer->frameGeometry().height())));
}

// These paths need not exist: with no page found, the answer is the folder form, help/ followed by
// the file's name without its ending. The topic's number is the page's name, so context 7 gives
// 7.html.
void TestWindows::helpPagesOfHelpFile_data() {
  QTest::addColumn<QString>("helpFile");
  QTest::addColumn<int>("context");
  QTest::addColumn<QString>("contents");
  QTest::addColumn<QString>("topic");
  QTest::newRow("manual") << "/opt/games/TALVIX.HLP" << 41002 << "/opt/games/help/TALVIX/index.html"
                          << "/opt/games/help/TALVIX/41002.html";
  QTest::newRow("catalogue") << "/opt/games/CATALOG.HLP" << 41004 << "/opt/games/help/CATALOG/index.html"
                             << "/opt/games/help/CATALOG/41004.html";
  // Only the ending of the file's name is dropped; the dot in the folder "a.b" and the space in "x
  // y" must come through unchanged.
  QTest::newRow("dotted folder") << "/home/a.b/x y/TALVIX.HLP" << 7 << "/home/a.b/x y/help/TALVIX/index.html"
                                 << "/home/a.b/x y/help/TALVIX/7.html";
}

void TestWindows::helpPagesOfHelpFile() {
  QFETCH(QString, helpFile);
  QFETCH(int, context);
  QFETCH(QString, contents);
  QFETCH(QString, topic);
  QCOMPARE(HelpContentsPage(helpFile), contents);
  QCOMPARE(HelpTopicPage(helpFile, context), topic);
}

// The order in which a page is looked for: in the help folder, then flat beside the program with
// the help file's name in front, and if it is in neither, the folder's path is given.
void TestWindows::flatHelpPagesBesideTheProgram() {
  QTemporaryDir dir;
  const QString helpFile = dir.filePath(QStringLiteral("TALVIX.HLP"));
  // Topic 41004 is left out on purpose, for the check on a missing flat page below.
  for (const char* page : {"TALVIX-index.html", "TALVIX-41002.html"})
    WriteFile(dir.filePath(page), QStringLiteral("<p>x</p>"));
  QCOMPARE(HelpContentsPage(helpFile), dir.filePath(QStringLiteral("TALVIX-index.html")));
  QCOMPARE(HelpTopicPage(helpFile, 41002), dir.filePath(QStringLiteral("TALVIX-41002.html")));
  // A topic that is missing flat is looked for in the folder, so the viewer names the usual place.
  QCOMPARE(HelpTopicPage(helpFile, 41004), dir.filePath(QStringLiteral("help/TALVIX/41004.html")));
  // Once the folder exists it wins.
  WriteFile(dir.filePath(QStringLiteral("help/TALVIX/index.html")), QStringLiteral("<p>y</p>"));
  QCOMPARE(HelpContentsPage(helpFile), dir.filePath(QStringLiteral("help/TALVIX/index.html")));
}

void TestWindows::viewerShowsContentsAndTopics() {
  QWidget main;
  main.show();
  ShowHelpContents(&main);
  HelpViewer* viewer = CurrentHelpViewer();
  QVERIFY(viewer);
  QCOMPARE(viewer->PageFile(), HelpContentsPage(Manual));
  QCOMPARE(viewer->windowTitle(), QStringLiteral("Manual contents"));
  // The second request must reuse the open viewer: the pointer stays the same, and the contents
  // page stays in its history for Back.
  ShowHelpTopic(&main, 41002);
  QCOMPARE(CurrentHelpViewer(), viewer);
  QCOMPARE(viewer->PageFile(), HelpTopicPage(Manual, 41002));
  QVERIFY(Control<QTextBrowser>(*viewer, "Browser")->toPlainText().contains(QStringLiteral("Main window")));
  QTest::mouseClick(Control<QPushButton>(*viewer, "BackBtn"), Qt::LeftButton);
  QCOMPARE(viewer->PageFile(), HelpContentsPage(Manual));
  QTest::mouseClick(Control<QPushButton>(*viewer, "ForwardBtn"), Qt::LeftButton);
  QCOMPARE(viewer->PageFile(), HelpTopicPage(Manual, 41002));
  // Contents is pressed on a topic page, so it has to load a page and not merely stay.
  QTest::mouseClick(Control<QPushButton>(*viewer, "ContentsBtn"), Qt::LeftButton);
  QCOMPARE(viewer->PageFile(), HelpContentsPage(Manual));
}

void TestWindows::catalogueLeavesManualAsHelpFile() {
  QWidget main;
  main.show();
  // What the main window's catalogue command does.
  SetHelpFile(Catalogue);
  ShowHelpContents(&main);
  SetHelpFile(Manual);
  // The viewer took its page when it was asked, so setting the help file back straight away does
  // not change what it shows.
  QCOMPARE(CurrentHelpViewer()->PageFile(), HelpContentsPage(Catalogue));
  QCOMPARE(HelpFile(), Manual);
  // The next topic comes from the manual again, in spite of the catalogue page on view.
  ShowHelpTopic(&main, 41002);
  QCOMPARE(CurrentHelpViewer()->PageFile(), HelpTopicPage(Manual, 41002));
}

void TestWindows::viewerFollowsLinks() {
  QWidget main;
  main.show();
  RecordingBrowsers browsers;
  ShowHelpContents(&main);
  HelpViewer* viewer = CurrentHelpViewer();
  // Must come before the first click, so that the web link is recorded and no real browser starts.
  viewer->UseBrowsers(browsers);
  // ClickLink takes the link's place from the laid-out page, so the viewer has to be on screen
  // first.
  QVERIFY(QTest::qWaitForWindowExposed(viewer, PatienceMs));

  ClickLink(Control<QTextBrowser>(*viewer, "Browser"), QStringLiteral("Website"));
  // The address reaches the browser whole, its query included, and the viewer keeps showing the
  // page with the link.
  QCOMPARE(browsers.DefaultCalls, QList<QUrl>{QUrl(QStringLiteral("https://games.example/x?a=1"))});
  QCOMPARE(viewer->PageFile(), HelpContentsPage(Manual));

  ClickLink(Control<QTextBrowser>(*viewer, "Browser"), QStringLiteral("Catalogue"));
  QCOMPARE(QFileInfo(viewer->PageFile()).canonicalFilePath(),
           QFileInfo(HelpContentsPage(Catalogue)).canonicalFilePath());
  QVERIFY(Control<QTextBrowser>(*viewer, "Browser")->toPlainText().contains(QStringLiteral("Catalogue contents")));
  // The link "Payoffs" is on the manual's contents page, so the viewer goes back there first.
  QTest::mouseClick(Control<QPushButton>(*viewer, "BackBtn"), Qt::LeftButton);
  ClickLink(Control<QTextBrowser>(*viewer, "Browser"), QStringLiteral("Payoffs"));
  QCOMPARE(viewer->PageFile(), HelpTopicPage(Manual, 41004));
  // Still the one call for the web link: the two links to help pages were shown by the viewer and
  // not passed to a browser.
  QCOMPARE(browsers.DefaultCalls.size(), 1);
}

void TestWindows::viewerSaysWhenPageIsMissing() {
  QWidget main;
  main.show();
  // A page that exists is shown first, so that the missing one replaces a good page and the last
  // step can return to it.
  ShowHelpTopic(&main, 41002);
  // Nothing is written in this folder. The topic number stays 41002, so only the help file makes
  // the difference.
  const QString missing = Dir.filePath(QStringLiteral("elsewhere/TALVIX.HLP"));
  SetHelpFile(missing);
  ShowHelpTopic(&main, 41002);
  HelpViewer* viewer = CurrentHelpViewer();
  QVERIFY(!viewer->PageFound());
  QCOMPARE(viewer->PageFile(), HelpTopicPage(missing, 41002));
  // The page shown in place of the missing one names the path that was looked for, so that a
  // player can see what is not there.
  QVERIFY(Control<QTextBrowser>(*viewer, "Browser")->toPlainText().contains(HelpTopicPage(missing, 41002)));
  // The same viewer shows the page it showed before the missing one again.
  SetHelpFile(Manual);
  ShowHelpTopic(&main, 41002);
  QVERIFY(viewer->PageFound());
  QVERIFY(Control<QTextBrowser>(*viewer, "Browser")->toPlainText().contains(QStringLiteral("Main window")));
}

using WebAction = std::function<void(TForm3&)>;

void TestWindows::webWindowKeysAndClicks_data() {
  QTest::addColumn<WebAction>("act");
  // How often each browser must be asked, and how the window must end: `second` counts the calls
  // of StartSecond, `byDefault` those of OpenDefault.
  QTest::addColumn<int>("second");
  QTest::addColumn<int>("byDefault");
  QTest::addColumn<int>("result");
  // Takes the keys by value, since the action runs long after this function has returned. Each key
  // goes to the control that has the focus at that moment, so a Tab changes where the next key
  // lands.
  const auto keys = [](QList<Qt::Key> list) {
    return WebAction([list](TForm3& f) {
      for (Qt::Key k : list) QTest::keyClick(f.focusWidget(), k);
    });
  };
  const int ok = QDialog::Accepted, cancelled = QDialog::Rejected;
  // The window opens with the focus on BitBtn1, the button for the second browser, so a key
  // pressed at once goes there. One Tab leads on to the address button and the default browser.
  QTest::newRow("Enter at once") << keys({Qt::Key_Return}) << 1 << 0 << ok;
  QTest::newRow("keypad Enter at once") << keys({Qt::Key_Enter}) << 1 << 0 << ok;
  QTest::newRow("Space at once") << keys({Qt::Key_Space}) << 1 << 0 << ok;
  QTest::newRow("Tab, Enter") << keys({Qt::Key_Tab, Qt::Key_Return}) << 0 << 1 << ok;
  QTest::newRow("Tab, Space") << keys({Qt::Key_Tab, Qt::Key_Space}) << 0 << 1 << ok;
  // Three Tabs are needed: the first reaches the address button, and one more stop lies between it
  // and Cancel.
  QTest::newRow("Tab to Cancel, Enter") << keys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}) << 0 << 0
                                        << cancelled;
  QTest::newRow("Esc") << keys({Qt::Key_Escape}) << 0 << 0 << cancelled;
  QTest::newRow("click address") << WebAction([](TForm3& f) {
    QTest::mouseClick(Control<QPushButton>(f, "BitBtn2"), Qt::LeftButton);
  }) << 0 << 1 << ok;
  QTest::newRow("click Cancel") << WebAction([](TForm3& f) {
    QTest::mouseClick(Control<QPushButton>(f, "BitBtn3"), Qt::LeftButton);
  }) << 0 << 0 << cancelled;
}

void TestWindows::webWindowKeysAndClicks() {
  QFETCH(WebAction, act);
  QFETCH(int, second);
  QFETCH(int, byDefault);
  QFETCH(int, result);
  RecordingBrowsers browsers;
  TForm3 form(nullptr, &browsers);
  Activate(form);
  QCOMPARE(form.focusWidget(), Control<QPushButton>(form, "BitBtn1"));
  // The focused button lies outside the window's visible area. It cannot be clicked by a player,
  // only pressed by key, so a change to the layout must not bring it into view.
  QVERIFY(!form.rect().intersects(Control<QPushButton>(form, "BitBtn1")->geometry()));
  act(form);
  // A list of `second` copies of the address: empty for 0, so the comparison checks the number of
  // calls and what each one was given.
  QCOMPARE(browsers.SecondCalls, QStringList(second, WebAddress()));
  QCOMPARE(browsers.DefaultCalls, QList<QUrl>(byDefault, QUrl(WebAddress())));
  QVERIFY(!form.isVisible());
  QCOMPARE(form.result(), result);
}

void TestWindows::webWindowFailures_data() {
  QTest::addColumn<bool>("secondPath");
  QTest::addColumn<QString>("title");
  QTest::addColumn<int>("icon");
  QTest::addColumn<QString>("text");
  // The message is the platform's error text with a full stop added to it: the recording browsers
  // give "No such file or directory".
  QTest::newRow("second browser") << true << "Orvanta" << int(QMessageBox::Critical) << "No such file or directory.";
  QTest::newRow("default browser") << false << "Information" << int(QMessageBox::Information)
                                   << "Not Able to Load your Web Browser";
}

void TestWindows::webWindowFailures() {
  QFETCH(bool, secondPath);
  QFETCH(QString, title);
  QFETCH(int, icon);
  QFETCH(QString, text);
  RecordingBrowsers browsers;
  // Both fail, so that the message shows which of the two was tried.
  browsers.DefaultWorks = browsers.SecondWorks = false;
  TForm3 form(nullptr, &browsers);
  Activate(form);
  // Has to exist before the click, which returns only when the message box has been answered.
  BoxCloser boxes;
  // The click is sent to the button directly, so it also works for BitBtn1, which lies outside the
  // visible part of the window.
  QTest::mouseClick(secondPath ? Control<QPushButton>(form, "BitBtn1") : Control<QPushButton>(form, "BitBtn2"),
                    Qt::LeftButton);
  QCOMPARE(boxes.Seen, 1);
  QCOMPARE(boxes.Title, title);
  QCOMPARE(int(boxes.Icon), icon);
  QCOMPARE(boxes.Text, text);
  QCOMPARE(boxes.Buttons, qsizetype(1));
  // The same check mark as the OK buttons of the game's own windows.
  QCOMPARE(boxes.OkGlyph, Picture(QStringLiteral("OkGlyph")).convertToFormat(QImage::Format_ARGB32_Premultiplied));
  QVERIFY2(!form.isVisible(), "the window closes after the failure");
}

// While the opener decides, the window takes no other request: presses of either browser button, by mouse
// or by key, start nothing, and the window closes once.
void TestWindows::pressesWhileOpeningDoNothing() {
  RecordingBrowsers browsers;
  TForm3 form(nullptr, &browsers);
  Activate(form);
  int closings = 0;
  // Counted by signal, because a window that closed twice would look the same afterwards as one
  // that closed once.
  connect(&form, &QDialog::finished, &form, [&closings] { ++closings; });
  auto* address = Control<QPushButton>(form, "BitBtn2");
  // Runs in the middle of the first click, inside OpenDefault. The recording browsers take this
  // function away before they call it, so a press that did get through would be recorded as a
  // second call and not start the nine presses over again.
  browsers.WhileOpening = [&] {
    for (int press = 0; press < 9; ++press) QTest::mouseClick(address, Qt::LeftButton);
    QTest::keyClick(address, Qt::Key_Space);
    Control<QPushButton>(form, "BitBtn1")->click();
  };
  QTest::mouseClick(address, Qt::LeftButton);
  // One call by default and none for the second browser: of all the presses only the outer click
  // counted.
  QCOMPARE(browsers.DefaultCalls, QList<QUrl>{QUrl(WebAddress())});
  QCOMPARE(browsers.SecondCalls, QStringList());
  QCOMPARE(closings, 1);
  QCOMPARE(form.result(), int(QDialog::Accepted));
}

// The real second browser, replaced on PATH by a script that writes down its arguments.
void TestWindows::secondBrowserGetsAddressAsOneArgument() {
  // The test works by changing PATH, which is not searched for a program given with a slash in its
  // name.
  if (SecondBrowserProgram().contains(QLatin1Char('/'))) QSKIP("the second browser is a full path in this build");
  QTemporaryDir bin;
  const QString record = bin.filePath(QStringLiteral("arguments"));
  // The script writes each argument in square brackets, first to a file ending in .part, which it
  // then renames, so the record appears only when it is complete. It calls mv by its full path,
  // because PATH will hold nothing but this folder.
  WriteFile(
      bin.filePath(SecondBrowserProgram()),
      QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '%1.part'\n/bin/mv '%1.part' '%1'\n")
          .arg(record));
  // A file just written is not executable, and the search along PATH would pass over it.
  QFile::setPermissions(bin.filePath(SecondBrowserProgram()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray oldPath = qgetenv("PATH");
  // PATH is changed for the one call alone and put back before the first check, since a failed
  // check leaves the function and would keep the changed PATH for the tests that follow.
  qputenv("PATH", QFile::encodeName(bin.path()));
  QString error;
  // The address contains a space and characters that a shell would act on. Split at the space it
  // would be recorded as two bracketed parts, and run through a shell it would come out changed.
  const QString address = QStringLiteral("https://a.example/x y;echo $HOME|cat&`id`");
  const bool started = DesktopBrowsers().StartSecond(address, &error);
  qputenv("PATH", oldPath);
  QVERIFY2(started, qPrintable(error));
  // The program runs on its own after the start, so the record can appear some time later.
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), PatienceMs);
  QFile f(record);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(f.readAll()), QLatin1Char('[') + address + QLatin1Char(']'));
}

void TestWindows::secondBrowserMissingGivesPlatformMessage() {
  if (SecondBrowserProgram().contains(QLatin1Char('/'))) QSKIP("the second browser is a full path in this build");
  QTemporaryDir empty;
  const QByteArray oldPath = qgetenv("PATH");
  // An empty folder as the whole PATH, so the program cannot be found however the machine is set
  // up.
  qputenv("PATH", QFile::encodeName(empty.path()));
  QString error;
  const bool started = DesktopBrowsers().StartSecond(WebAddress(), &error);
  qputenv("PATH", oldPath);
  QVERIFY(!started);
  // The message starts with the program's name, then gives the system's text for a file that does
  // not exist.
  QCOMPARE(error, SecondBrowserProgram() + QStringLiteral(": No such file or directory"));
}

// The environment of the desktop's opener for one row: PATH, and no desktop, display or browser setting
// that could lead it to a browser of this machine. Restored when it goes.
class OpenerEnvironment {
 public:
  explicit OpenerEnvironment(const QString& path) {
    for (const char* name : {"PATH", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "BROWSER",
                             "XDG_DATA_DIRS", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"}) {
      // Whether a variable was set is kept beside its value, as an unset one and an empty one both
      // read as empty. Each is saved before it is removed.
      Saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
      qunsetenv(name);
    }
    qputenv("PATH", QFile::encodeName(path));
    // An empty home, so that no browser chosen in the user's own settings is found.
    qputenv("HOME", QFile::encodeName(Home.path()));
    // Points to a folder that does not exist. Left unset, the variable would make desktop tools
    // fall back to the system's usual data folders, where browsers are registered.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(Home.filePath(QStringLiteral("none"))));
  }
  ~OpenerEnvironment() {
    // Puts back exactly what was there: a variable that was not set is removed again and not left
    // as an empty one.
    for (const auto& [name, value, set] : Saved)
      if (set)
        qputenv(name, value);
      else
        qunsetenv(name);
  }

 private:
  struct Variable {
    // Only the pointer is kept, which is enough for the string literals that the constructor
    // lists.
    const char* Name;
    QByteArray Value;
    bool Set;
  };
  QList<Variable> Saved;
  QTemporaryDir Home;
};

using Bin = std::function<void(const QDir&)>;

void TestWindows::defaultBrowserThroughTheDesktop_data() {
  // Each row fills an empty folder that then becomes the whole PATH, so the row decides which
  // programs the desktop's opener can find.
  QTest::addColumn<Bin>("fill");
  QTest::addColumn<bool>("opened");
  QTest::newRow("no opener at all") << Bin([](const QDir&) {}) << false;
  // The desktop's own opener with the tools it needs, and not one browser.
  QTest::newRow("the opener, no browser") << Bin([](const QDir& bin) {
    // Found on the machine's real PATH, which works because the folder is filled before the
    // environment is changed.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) QSKIP("xdg-open is not installed");
    QFile::link(opener, bin.filePath(QStringLiteral("xdg-open")));
    for (const char* tool : {"xdg-mime", "sed", "grep", "egrep", "which", "cat", "tr", "cut", "head", "basename",
                             "dirname", "readlink", "printf", "expr"}) {
      const QString found = QStandardPaths::findExecutable(QLatin1String(tool));
      // Tools that this machine does not have are left out; the row does not need every one of
      // them.
      if (!found.isEmpty()) QFile::link(found, bin.filePath(QLatin1String(tool)));
    }
  }) << false;
  // Writes a script in the opener's place and makes it executable, so that the exit code alone
  // decides: 4 counts as a failure, 0 as the address having been taken.
  const auto opener = [](const char* script) {
    return Bin([script](const QDir& bin) {
      WriteFile(bin.filePath(QStringLiteral("xdg-open")), QLatin1String(script));
      QFile::setPermissions(bin.filePath(QStringLiteral("xdg-open")), QFile::ReadOwner | QFile::ExeOwner);
    });
  };
  QTest::newRow("an opener that fails") << opener("#!/bin/sh\nexit 4\n") << false;
  QTest::newRow("an opener that hands the address on") << opener("#!/bin/sh\nexit 0\n") << true;
}

// The address button with the desktop's real opener: "Not Able to Load your Web Browser" unless a browser took
// the address.
void TestWindows::defaultBrowserThroughTheDesktop() {
  QFETCH(Bin, fill);
  QFETCH(bool, opened);
  QTemporaryDir bin;
  // Must come before the environment is set up: the rows look for the real opener and its tools
  // along the old PATH.
  fill(QDir(bin.path()));
  const OpenerEnvironment environment(bin.path());
  // Made without browsers of its own, so it uses the real way through the desktop.
  TForm3 form;
  Activate(form);
  BoxCloser boxes;
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
  // No box when the address was taken and exactly one when it was not. The window closes in both
  // cases.
  QCOMPARE(boxes.Seen, opened ? 0 : 1);
  if (!opened) {
    QCOMPARE(boxes.Title, QStringLiteral("Information"));
    QCOMPARE(boxes.Text, QStringLiteral("Not Able to Load your Web Browser"));
  }
  QVERIFY(!form.isVisible());
}

using MakeWindow = std::function<std::unique_ptr<QDialog>()>;

void TestWindows::smallWindows_data() {
  QTest::addColumn<MakeWindow>("make");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QSize>("client");
  QTest::addColumn<QString>("focused");
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<int>("result");
  // Static, because the functions stored in the rows run after this one has returned and still
  // refer to it.
  static RecordingBrowsers browsers;
  const int ok = QDialog::Accepted, cancelled = QDialog::Rejected;
  const MakeWindow about = [] { return std::make_unique<TAboutBox>(); };
  const MakeWindow cd = [] { return std::make_unique<TFreeCD>(); };
  const MakeWindow web = [] { return std::make_unique<TForm3>(nullptr, &browsers); };
  QTest::newRow("About, Enter") << about << "About Orvanta" << QSize(298, 213) << "OKButton" << Qt::Key_Return << ok;
  QTest::newRow("About, Space") << about << "About Orvanta" << QSize(298, 213) << "OKButton" << Qt::Key_Space << ok;
  QTest::newRow("Free CD, Enter") << cd << "Get a FREE CD from Brivant" << QSize(427, 273) << "Button1"
                                  << Qt::Key_Return << ok;
  QTest::newRow("web site, Esc") << web << QStringLiteral("Brivant on the Internet [%1]").arg(WebHost())
                                 << QSize(427, 240) << "BitBtn1" << Qt::Key_Escape << cancelled;
}

// Caption, size, focus at opening, the closing key; F1 there opens no help.
void TestWindows::smallWindows() {
  QFETCH(MakeWindow, make);
  QFETCH(QString, caption);
  QFETCH(QSize, client);
  QFETCH(QString, focused);
  QFETCH(Qt::Key, key);
  QFETCH(int, result);
  const std::unique_ptr<QDialog> window = make();
  Activate(*window);
  QCOMPARE(window->windowTitle(), caption);
  QCOMPARE(window->size(), client);
  // The smallest and largest sizes both equal the size itself, so the player cannot resize these
  // windows.
  QCOMPARE(window->minimumSize(), client);
  QCOMPARE(window->maximumSize(), client);
  QCOMPARE(window->focusWidget()->objectName(), focused);
  // Sent to the focused control, as a player's key would be. The check that no viewer exists
  // relies on cleanup having removed the one of an earlier test.
  QTest::keyClick(window->focusWidget(), Qt::Key_F1);
  QVERIFY(!CurrentHelpViewer());
  QVERIFY(window->isVisible());
  QTest::keyClick(window->focusWidget(), key);
  QVERIFY(!window->isVisible());
  QCOMPARE(window->result(), result);
}

void TestWindows::fixedTexts() {
  TForm2 payoffs(QPoint(0, 0));
  QCOMPARE(payoffs.windowTitle(), QStringLiteral("Keno Payoffs"));
  QCOMPARE(Control<QLabel>(payoffs, "Label2")->text(), QStringLiteral("Pays Double the Normal Payout."));
  QCOMPARE(
      Control<QLabel>(payoffs, "Label1")->text(),
      QStringLiteral("Payoffs are based on a bet of one credit.  If you bet more than one credit, the payoff will be "
                     "greater.  For example:  if you bet 10 credits, all payoffs will be 10 times the amounts listed "
                     "on this window."));
  TFreeCD cd;
  QCOMPARE(
      Control<QPlainTextEdit>(cd, "Memo1")->toPlainText(),
      QStringLiteral("Get our latest CD which contains the shareware versions of approximately 20 of our programs.  "
                     "The CD is free with any order.  If you are not ordering right now but still want the CD, you "
                     "can get it for just a $2 shipping charge ($4 outside the U.S.)."));
  QCOMPARE(Control<QPlainTextEdit>(cd, "Memo2")->toPlainText(),
           QStringLiteral("If you don't have a CD-ROM drive, we can send two diskettes with at "
                          "least 10 of our most popular programs."));
  TForm3 web;
  const QString text = TForm3::Memo1Text();
  // The known beginning and end of the text. What stands between them is checked only for a few
  // words, a full stop at its end and the absence of a line break.
  const QStringList pieces = {
      QStringLiteral(
          "Visit our Internet site where you can download the latest version of any of our over 20 programs.  "),
      QStringLiteral("\r\n\r\nClick the button below to visit our website or the \"Cancel\" button to quit without "
                     "visiting the Brivant Internet site. ")};
  QVERIFY(text.startsWith(pieces[0]));
  QVERIFY(text.endsWith(pieces[1]));
  // The part left when both pieces are cut off; the two checks before make sure that they are
  // really there.
  const QString between = text.mid(pieces[0].size(), text.size() - pieces[0].size() - pieces[1].size());
  QVERIFY2(between.contains(QStringLiteral("secure")) && between.contains(QStringLiteral("24 hours")) &&
               between.endsWith(QLatin1Char('.')) && !between.contains(QLatin1Char('\n')),
           qPrintable(between));
  // The text box gives its line breaks back as a single \n, whereas the text itself has \r\n.
  QCOMPARE(Control<QPlainTextEdit>(web, "Memo1")->toPlainText(),
           QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  QCOMPARE(Control<QPushButton>(web, "BitBtn2")->text(), WebAddress());
  TAboutBox about;
  QCOMPARE(Control<QLabel>(about, "Label1")->text(), WebAddress());
  QCOMPARE(Control<QLabel>(about, "Label2")->text(), Slogan());
  QCOMPARE(Control<QLabel>(about, "Version")->text(), QStringLiteral("Version " TALVIX_PROJECT_VERSION));
}

// The slogan stands along the panel's bottom edge inside its bevels, descenders and all, at every device
// pixel ratio. (Registered once more with screens of ratio 1, 1.5 and 2.)
void TestWindows::sloganWholeOnEveryScreen() {
  for (QScreen* screen : QGuiApplication::screens()) {
    TAboutBox about;
    // Asking for the id creates the native window, without which there would be no window handle
    // to move to another screen.
    about.winId();
    about.windowHandle()->setScreen(screen);
    const qreal ratio = screen->devicePixelRatio();
    // The ratio follows the move to the screen, so wait for it before measuring; the pictures
    // below depend on it.
    QTRY_COMPARE_WITH_TIMEOUT(about.devicePixelRatioF(), ratio, PatienceMs);
    const QFrame* panel = about.findChild<QFrame*>(QStringLiteral("Panel1"));
    QLabel* slogan = about.findChild<QLabel*>(QStringLiteral("Label2"));
    QVERIFY(panel && slogan);
    // The panel without its bevels, 2 pixels on each side. The slogan must fill its width and end
    // on its last row.
    const QRect inside = panel->rect().adjusted(2, 2, -2, -2);
    QVERIFY(inside.contains(slogan->geometry()));
    QCOMPARE(slogan->geometry().bottom(), inside.bottom());
    QCOMPARE(slogan->width(), inside.width());

    // The ink the label shows, against the same text drawn with room to spare below it.
    const QImage shown = slogan->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The comparison picture has 20 logical pixels more below the label's height, so that the
    // descenders cannot be cut off there. Its size is in device pixels, and the ratio has to be
    // set before painting so that the text is drawn at the same scale as in the label.
    QImage free(qCeil(slogan->width() * ratio), qCeil((slogan->height() + 20) * ratio), QImage::Format_RGB32);
    free.setDevicePixelRatio(ratio);
    free.fill(slogan->palette().color(QPalette::Window));
    {
      QPainter p(&free);
      p.setFont(slogan->font());
      p.setPen(slogan->palette().color(QPalette::WindowText));
      p.drawText(QRect(0, 0, slogan->width(), slogan->height() + 20), Qt::AlignHCenter | Qt::AlignTop, slogan->text());
    }
    // Every pixel the text touches, smoothing included, and the lowest row it reaches.
    const QRgb paper = slogan->palette().color(QPalette::Window).rgb();
    // Counts the pixels that differ from the background, leaving the alpha byte out. The rows are
    // read from the top, so the last one noted is the lowest with ink.
    const auto ink = [paper](const QImage& image, int* lowest) {
      int n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if ((image.pixel(x, y) & 0xffffff) != (paper & 0xffffff)) {
            ++n;
            *lowest = y;
          }
      return n;
    };
    // -1 stands for no ink at all, so a blank picture cannot be taken for one with ink in row 0.
    int shownLowest = -1, freeLowest = -1;
    const int shownInk = ink(shown, &shownLowest), freeInk = ink(free, &freeLowest);
    const QString what = QStringLiteral("ratio %1: %2 of %3 pixels of ink shown, the lowest in row %4 of %5")
                             .arg(ratio)
                             .arg(shownInk)
                             .arg(freeInk)
                             .arg(freeLowest)
                             .arg(shown.height());
    // Equal counts mean that nothing of the text is cut off in the label. The check for more than
    // 0 keeps two blank pictures from passing.
    QVERIFY2(shownInk > 0 && shownInk == freeInk, qPrintable(what));
    // Clear of the bevel below, which would read as the descenders' ends.
    QVERIFY2(freeLowest < shown.height() - 1, qPrintable(what));
  }
}

using MakeOwned = std::function<std::unique_ptr<QWidget>(QWidget* owner)>;

void TestWindows::ownTitleBar_data() {
  // Each row is a way to make the window, since the test needs two of the same kind to compare.
  QTest::addColumn<MakeOwned>("make");
  QTest::addColumn<int>("buttons");
  const int close = Qt::WindowCloseButtonHint;
  QTest::newRow("payoff window: the close box alone")
      << MakeOwned([](QWidget* o) { return std::make_unique<TForm2>(QPoint(0, 0), o); }) << close;
  QTest::newRow("About box: a dialog frame")
      << MakeOwned([](QWidget* o) { return std::make_unique<TAboutBox>(o); }) << close;
  QTest::newRow("Free CD: a dialog frame")
      << MakeOwned([](QWidget* o) { return std::make_unique<TFreeCD>(o); }) << close;
  QTest::newRow("web-site window: a dialog frame")
      << MakeOwned([](QWidget* o) { return std::make_unique<TForm3>(o); }) << close;
  QTest::newRow("a message box") << MakeOwned([](QWidget* o) {
    return std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("Information"),
                                         QStringLiteral("Text."), QMessageBox::Ok, o);
  }) << close;
  // Has no owner and no fixed size. Its minimise button is the one that must appear beside the
  // close box.
  QTest::newRow("a sizeable window without maximise") << MakeOwned([](QWidget*) {
    auto w = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    w->resize(300, 200);
    return w;
  }) << (close | int(Qt::WindowMinimizeButtonHint));
}

// A title bar of the window's own has the buttons of its frame, and the window's content stands below it
// exactly as it stands in the window without one.
void TestWindows::ownTitleBar() {
  QFETCH(MakeOwned, make);
  QFETCH(int, buttons);
  QWidget owner;
  // Two windows made alike: only `framed` gets the title bar, and `plain` shows how the content
  // should look without it.
  const std::unique_ptr<QWidget> plain = make(&owner), framed = make(&owner);
  // Before the call the window has no title bar of its own, so no buttons are reported.
  QCOMPARE(OwnTitleBarButtons(framed.get()), Qt::WindowFlags());
  OwnTitleBar(framed.get());
  QCOMPARE(int(OwnTitleBarButtons(framed.get())), buttons);
  QVERIFY(framed->windowFlags() & Qt::FramelessWindowHint);
  // Where the content starts, which is the height of the bar above it.
  const int top = ClientOrigin(framed.get()).y();
  QVERIFY(top > 0);
  framed->setWindowTitle(QStringLiteral("Caption"));
  plain->setWindowTitle(QStringLiteral("Caption"));
  // Each shown and active when taken, as a message box works out its size only when shown.
  Activate(*framed);
  const QImage withBar = Shot(*framed);
  // Activating the plain window takes the activity from the framed one, so the order matters: the
  // framed window is taken once active, before this, and once inactive, after it.
  Activate(*plain);
  const QImage without = Shot(*plain);
  const QImage inactive = Shot(*framed);
  // The window grows by the height of the bar and keeps its width, so the content loses no room.
  QCOMPARE(framed->size(), plain->size() + QSize(0, top));
  // The focus and the tab order stay the window's own.
  QCOMPARE(framed->focusWidget() ? framed->focusWidget()->objectName() : QString(),
           plain->focusWidget() ? plain->focusWidget()->objectName() : QString());
  // The part below the bar must match the plain window pixel by pixel, focus mark included, which
  // is why both were active when taken.
  QCOMPARE(withBar.copy(0, top, without.width(), without.height()), without);
  // The bar shows the caption and the buttons, active and inactive alike, in the desktop's colours whatever
  // the window's own.
  for (const QImage& shot : {withBar, inactive}) {
    // A bar that was left blank would have only a few colours; the smoothed caption and the
    // buttons give more than 8.
    QSet<QRgb> colours;
    for (int y = 0; y < top; ++y)
      for (int x = 0; x < shot.width(); ++x) colours.insert(shot.pixel(x, y));
    QVERIFY2(colours.size() > 8, qPrintable(QString::number(colours.size())));
  }
  // Windows such as the payoff window have colours of their own, and these must not pass down to
  // the bar.
  const QPalette bar = Control<QWidget>(*framed, "TitleBar")->palette(), desktop = QApplication::palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
                                     QPalette::Highlight, QPalette::HighlightedText})
      QCOMPARE(bar.color(group, role), desktop.color(group, role));
}

// A window with a title bar of its own and a sizeable frame hands a left-button press on its outermost
// pixels to the desktop's resize, with the edges under the press, and shows their resize cursor there; a
// press or a pointer elsewhere, another button, and a window of fixed size keep the window's own. A coordinate
// below 0 counts from the far edge (-1 the last pixel); (0, 0) would stand for the window's middle.
void TestWindows::resizedByEdges_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("edges");
  QTest::addColumn<int>("cursor");
  // Plain integers, because the columns are declared as int and the corners are made by combining
  // two edges.
  const int left = Qt::LeftEdge, right = Qt::RightEdge, top = Qt::TopEdge, bottom = Qt::BottomEdge;
  const int l = Qt::LeftButton, hor = Qt::SizeHorCursor, ver = Qt::SizeVerCursor;
  QTest::newRow("left edge") << QPoint(0, 100) << l << left << hor;
  QTest::newRow("left band's inner pixel") << QPoint(ResizeBand - 1, 100) << l << left << hor;
  // The band covers the pixels 0 to ResizeBand - 1, so this is the first pixel that belongs to the
  // window's own content.
  QTest::newRow("just inside the left band") << QPoint(ResizeBand, 100) << l << 0 << int(Qt::ArrowCursor);
  QTest::newRow("right edge") << QPoint(-1, 100) << l << right << hor;
  QTest::newRow("top edge, over the title bar") << QPoint(150, 0) << l << top << ver;
  // Counted from the bottom: height - ResizeBand is the innermost pixel of the lower band.
  QTest::newRow("bottom edge") << QPoint(150, -ResizeBand) << l << bottom << ver;
  QTest::newRow("top-left corner") << QPoint(1, 1) << l << (top | left) << int(Qt::SizeFDiagCursor);
  // Near a corner the two edges act together for CornerReach pixels along each side, although the
  // point lies only in the top band. This is the outermost one that still counts.
  QTest::newRow("top-right corner, along the top")
      << QPoint(-CornerReach, 1) << l << (top | right) << int(Qt::SizeBDiagCursor);
  QTest::newRow("bottom-left corner, along the left")
      << QPoint(1, -CornerReach) << l << (bottom | left) << int(Qt::SizeBDiagCursor);
  QTest::newRow("bottom-right corner") << QPoint(-1, -1) << l << (bottom | right) << int(Qt::SizeFDiagCursor);
  // Pixels 0 to CornerReach - 1 belong to the corner, so here the bottom edge is alone again.
  QTest::newRow("beyond a corner's reach") << QPoint(CornerReach, -1) << l << bottom << ver;
  QTest::newRow("middle") << QPoint(150, 100) << l << 0 << int(Qt::ArrowCursor);
  // The cursor follows the pointer's place alone, so it still shows the resize arrows, while the
  // press itself starts nothing.
  QTest::newRow("right button on the edge") << QPoint(0, 100) << int(Qt::RightButton) << 0 << hor;
}

void TestWindows::resizedByEdges() {
  QFETCH(QPoint, at);
  QFETCH(int, button);
  QFETCH(int, edges);
  QFETCH(int, cursor);
  QList<Qt::Edges> asked;
  // Takes the place of the desktop's resize and notes the edges it was asked for, so nothing is
  // really resized.
  const SystemResize record = [&asked](QWindow*, Qt::Edges e) { asked << e; };
  QWidget sizeable(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint);
  sizeable.resize(300, 200);
  // The two windows of fixed size get the same moves and presses as the sizeable one, but must not
  // ask for a resize nor change their cursor.
  QDialog fixed(nullptr, DialogFrame);
  fixed.setFixedSize(300, 200);
  // A message box fixes its size only when it is shown.
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), QStringLiteral("Text."), QMessageBox::Ok);
  for (QWidget* window :
       {static_cast<QWidget*>(&sizeable), static_cast<QWidget*>(&fixed), static_cast<QWidget*>(&box)}) {
    // Set up before the window is shown, so that it appears with the bar already there.
    OwnTitleBar(window, record);
    Activate(*window);
    QWindow* handle = window->windowHandle();
    // Worked out only now, since the bar and the showing may change the size. In a window 300
    // pixels wide, -1 becomes 299.
    const QPoint point(at.x() < 0 ? window->width() + at.x() : at.x(), at.y() < 0 ? window->height() + at.y() : at.y());
    // From the band, so that a point off it must give the cursor back.
    QTest::mouseMove(handle, QPoint(1, 100));
    QTest::mouseMove(handle, point);
    QTest::mouseClick(handle, Qt::MouseButton(button), {}, point);
    const bool resizes = window == &sizeable;
    QCOMPARE(asked, resizes && edges ? QList<Qt::Edges>{Qt::Edges(edges)} : QList<Qt::Edges>());
    QCOMPARE(int(handle->cursor().shape()), resizes ? cursor : int(Qt::ArrowCursor));
    // The list is shared by the three windows, so it must be empty again for the next one.
    asked.clear();
  }
}

void TestWindows::minimisedWindowComesBackWithOwner_data() {
  QTest::addColumn<MakeOwned>("make");
  QTest::newRow("payoff window") << MakeOwned([](QWidget* o) { return std::make_unique<TForm2>(QPoint(0, 0), o); });
  QTest::newRow("About box") << MakeOwned([](QWidget* o) { return std::make_unique<TAboutBox>(o); });
}

// Minimised, a modal window takes the main window to the task bar with it; restoring the main window
// brings it back, and closing it gives the main window its input again.
void TestWindows::minimisedWindowComesBackWithOwner() {
  QFETCH(MakeOwned, make);
  QWidget owner;
  owner.resize(400, 300);
  Activate(owner);
  const std::unique_ptr<QWidget> window = make(&owner);
  auto* dialog = qobject_cast<QDialog*>(window.get());
  QVERIFY(dialog);
  bool followed = false, back = false;
  // Runs inside the event loop of exec, while the window is modal. With the dialog as its context
  // it is dropped if the dialog goes first.
  QTimer::singleShot(0, dialog, [&] {
    dialog->showMinimized();
    // Noted at once, between the two steps, since the next line restores the main window and the
    // evidence would be gone.
    followed = owner.isMinimized();
    owner.showNormal();
    back = dialog->isVisible() && !dialog->isMinimized();
    // Ends exec, after which the notes are checked; no modal window may be left, or the main
    // window would still get no input.
    dialog->accept();
  });
  dialog->exec();
  QVERIFY(followed);
  QVERIFY(back);
  QVERIFY(!owner.isMinimized());
  QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestWindows)
#include "test_windows.moc"
