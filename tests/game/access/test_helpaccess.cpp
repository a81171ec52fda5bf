// SPDX-License-Identifier: GPL-3.0-or-later
// A help page as the accessibility layer answers for it, with an assistive technology active: its parts in
// the order of the page with their roles and texts, the heads of a table's cells, the page's lines, and the
// part at the caret holding the focus.
#include <QAccessible>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <memory>

#include "game/access/helpaccessible.h"
#include "game/windows/helpbrowser.h"

using namespace talvix;

namespace {
// Shared log between the Record handler and the tests. It outlives each browser, so a test that
// counts events must clear it first or it would count those of earlier steps.
std::vector<std::pair<QAccessible::Event, QAccessible::Role>> Events;
// Keeps the role and not the interface, since a part may be gone by the time a test looks at the
// log. An event without an interface is still logged, as NoRole. Qt takes a plain function here,
// so the log can't be a member of the test class.
void Record(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  Events.emplace_back(event->type(), iface ? iface->role() : QAccessible::NoRole);
}

// A null interface and one without text both give an empty string. That is why the table in
// partsInOrder is expected to read as QString().
QString TextOf(QAccessibleInterface* iface) {
  QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
  return text ? text->text(0, text->characterCount()) : QString();
}

// The bar keeps one head of several words apart from several heads: "Spots picked 2" is one cell,
// "Spots picked|2" would be two. No heads at all give an empty string.
QString Names(const QList<QAccessibleInterface*>& heads) {
  QStringList names;
  for (QAccessibleInterface* h : heads) names << h->text(QAccessible::Name);
  return names.join(QLatin1Char('|'));
}

// A grid of four rows by four columns. Row 0 holds the empty corner and a head over columns 1 to
// 3, row 1 the column heads, and column 0 the row heads. Cell (3, 2) holds "3" and cell (3, 1) is
// empty; the tests below address cells by these positions.
const QString PayoutTable = QStringLiteral(
    "<table><tr><th></th><th colspan=\"3\">Spots picked</th></tr>"
    "<tr><th>Hits</th><th>1</th><th>2</th><th>3</th></tr>"
    "<tr><th>1</th><td>1</td><td>--</td><td>--</td></tr>"
    "<tr><th>2</th><td></td><td>3</td><td>2</td></tr></table>");
}  // namespace

// Every test loads HTML into a fresh browser and then goes through Qt's accessibility interfaces
// alone, from the page to its children and on to table cells. The pointers they return belong to
// Qt and are not deleted here.
class TestHelpAccess : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // Waits up to 30 seconds for accessibility to become active. If it doesn't, the failure here
    // keeps all the tests from running.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 30000);
    // Must come before the first query for a browser: Qt keeps the interface it once made for an
    // object, so a later factory would not replace it.
    QAccessible::installFactory(HelpAccessible);
    QAccessible::installUpdateHandler(Record);
  }
  void init() {
    Browser = std::make_unique<HelpBrowser>();
    Browser->resize(600, 400);
    // Keyboard selection gives the read-only page a caret, which focusFollowsCaret moves. The
    // flags are added to those present so that links keep working.
    Browser->setTextInteractionFlags(Browser->textInteractionFlags() | Qt::TextSelectableByKeyboard);
    Browser->show();
    // The window must be shown before the log is cleared below, so that events from showing it
    // don't count as the test's own.
    QVERIFY(QTest::qWaitForWindowExposed(Browser.get()));
    Events.clear();
  }
  void cleanup() { Browser.reset(); }

  void partsInOrder_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QList<int>>("roles");
    QTest::addColumn<QStringList>("texts");
    const int heading = QAccessible::Heading, paragraph = QAccessible::Paragraph, table = QAccessible::Table;
    // Five paragraphs give four parts: the blank last one is left out. It still follows "Two.",
    // which therefore ends in a line break, while "After." in the next row ends the document and
    // has none.
    QTest::newRow("headings and paragraphs")
        << QStringLiteral("<h1>The window</h1><p>One <b>bold</b> line.</p><h2>Keys</h2><p>Two.</p><p> </p>")
        << QList<int>{heading, paragraph, heading, paragraph}
        << QStringList{"The window\n", "One bold line.\n", "Keys\n", "Two.\n"};
    QTest::newRow("a table among them") << QStringLiteral("<h2>The payouts</h2>") + PayoutTable +
                                               QStringLiteral("<p>After.</p>")
                                        << QList<int>{heading, table, paragraph}
                                        << QStringList{"The payouts\n", QString(), "After."};
    // List items are expected as plain paragraphs, and their numbers are not part of the text.
    QTest::newRow("a list") << QStringLiteral("<ol><li>Pick.</li><li>Stake.</li></ol>")
                            << QList<int>{paragraph, paragraph} << QStringList{"Pick.\n", "Stake."};
  }
  void partsInOrder() {
    QFETCH(QString, html);
    QFETCH(QList<int>, roles);
    QFETCH(QStringList, texts);
    Browser->setHtml(html);
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(Browser.get());
    QVERIFY(page);
    QCOMPARE(page->role(), QAccessible::Document);
    QList<int> found;
    QStringList read;
    for (int i = 0; i < page->childCount(); ++i) {
      // Child and index must agree in both directions, and each part must name the page as its
      // parent, since a screen reader walks the tree both ways.
      QCOMPARE(page->indexOfChild(page->child(i)), i);
      QCOMPARE(page->child(i)->parent(), page);
      found << page->child(i)->role();
      read << TextOf(page->child(i));
    }
    QCOMPARE(found, roles);
    QCOMPARE(read, texts);
    // The page reads whole, every separator of the document a line break.
    const QString whole = TextOf(page);
    QVERIFY(!whole.contains(QChar(0xfdd0)) && !whole.contains(QChar(0xfdd1)) &&
            !whole.contains(QChar::ParagraphSeparator));
    // Tests presence, not order. The empty text expected of a table passes trivially.
    for (const QString& t : texts) QVERIFY2(whole.contains(t), qPrintable(t));
  }

  // Each cell below the header rows and right of the header columns is headed by its column's header
  // texts and its row's, each row's with the words that head the header column.
  void tableCellHeads_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("columnHead");
    QTest::addColumn<QString>("rowHead");
    // Column 2 lies under "Spots picked" and "2", which come back as one head named "Spots picked
    // 2". The row's head "2" gets the word above its column, giving "Hits 2".
    QTest::newRow("data cell") << PayoutTable << 3 << 2 << "3"
                               << "Spots picked 2"
                               << "Hits 2";
    QTest::newRow("empty cell") << PayoutTable << 3 << 1 << ""
                                << "Spots picked 1"
                                << "Hits 2";
    // A cell that is itself a row head names itself as the row's head and has no column head.
    QTest::newRow("row's own head") << PayoutTable << 2 << 0 << "1"
                                    << ""
                                    << "Hits 1";
    // A screen reader asks a column's head of its top cell, also where that cell spans several columns.
    QTest::newRow("top of a spanned column") << PayoutTable << 0 << 3 << "Spots picked"
                                             << "Spots picked 3"
                                             << "";
    const QString odds =
        QStringLiteral("<table><tr><th>Hits</th><th>Chance</th></tr><tr><td>0</td><td>1 in 1.33</td></tr></table>");
    // With no header cells down the first column, only the column's head is given.
    QTest::newRow("header row alone") << odds << 1 << 1 << "1 in 1.33"
                                      << "Chance"
                                      << "";
    QTest::newRow("no header cells") << QStringLiteral(
                                            "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>")
                                     << 1 << 1 << "d"
                                     << ""
                                     << "";
  }
  void tableCellHeads() {
    QFETCH(QString, html);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, columnHead);
    QFETCH(QString, rowHead);
    Browser->setHtml(html);
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(Browser.get());
    QAccessibleInterface* table = page->child(0);
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
    QVERIFY(cell && cell->tableCellInterface());
    QCOMPARE(TextOf(cell).trimmed(), text);
    QCOMPARE(Names(cell->tableCellInterface()->columnHeaderCells()), columnHead);
    QCOMPARE(Names(cell->tableCellInterface()->rowHeaderCells()), rowHead);
  }

  // A spanning cell is one child of the table and shown once; its other rows and columns find an unseen copy.
  void spanningCellOnce() {
    Browser->setHtml(PayoutTable);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Browser.get())->child(0);
    QCOMPARE(table->tableInterface()->rowCount(), 4);
    QCOMPARE(table->tableInterface()->columnCount(), 4);
    // Row 0 counts two cells, the corner and the spanning one, and the other rows four each: 14
    // children for 16 grid positions.
    QCOMPARE(table->childCount(), 2 + 4 + 4 + 4);
    QAccessibleInterface* span = table->tableInterface()->cellAt(0, 1);
    QCOMPARE(span->tableCellInterface()->columnExtent(), 3);
    QVERIFY(!span->state().invisible);
    // The covered positions (0, 2) and (0, 3) still answer cellAt, but with separate invisible
    // cells that are not among the table's children, so a walk over the children meets the head
    // once.
    for (int c : {2, 3}) {
      QAccessibleInterface* copy = table->tableInterface()->cellAt(0, c);
      QVERIFY(copy != span && copy->state().invisible);
      QCOMPARE(table->indexOfChild(copy), -1);
    }
  }

  // Down moves through wrapped lines: each is a line of its own, never the whole paragraph.
  void linesOfAWrappedParagraph() {
    // About a thousand characters, far too wide for the 600 pixels set in init, so the single
    // paragraph must wrap.
    Browser->setHtml(QStringLiteral("<p>") + QStringLiteral("word ").repeated(200) + QStringLiteral("</p>"));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(Browser.get())->textInterface();
    int start = -1, end = -1;
    const QString first = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    QCOMPARE(start, 0);
    QVERIFY(end > 0 && end < text->characterCount());
    QCOMPARE(first, text->text(start, end));
    int nextStart = -1, nextEnd = -1;
    text->textAfterOffset(0, QAccessible::LineBoundary, &nextStart, &nextEnd);
    // Lines are half-open ranges that meet without a gap: the second starts where the first ends,
    // and going back from there returns exactly the first.
    QCOMPARE(nextStart, end);
    int backStart = -1, backEnd = -1;
    text->textBeforeOffset(nextStart, QAccessible::LineBoundary, &backStart, &backEnd);
    QCOMPARE(backStart, 0);
    QCOMPARE(backEnd, end);
  }

  // The caret entering a heading, then a cell, gives each the focus once, and the caret's moves are told to it.
  void focusFollowsCaret() {
    Browser->setHtml(QStringLiteral("<p>Intro.</p><h2>The payouts</h2>") + PayoutTable);
    Browser->activateWindow();
    Browser->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(Browser.get()));
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(Browser.get());
    QAccessibleInterface* heading = page->child(1);
    QAccessibleInterface* cell = page->child(2)->tableInterface()->cellAt(3, 2);
    const auto moveTo = [&](int pos) {
      QTextCursor cursor = Browser->textCursor();
      cursor.setPosition(pos);
      Browser->setTextCursor(cursor);
    };
    const auto focused = [&](QAccessible::Role role) {
      return std::count(Events.begin(), Events.end(), std::make_pair(QAccessible::Focus, role));
    };
    // "Intro." is block 0, so block 1 is the heading. Positions in the document count from its
    // start, not from the part's.
    const int headingStart = Browser->document()->findBlockByNumber(1).position();
    auto* payouts = qobject_cast<QTextTable*>(Browser->document()->rootFrame()->childFrames().value(0));
    QVERIFY(payouts);
    // Drops the events that activating and focusing the window caused, leaving those of the moves
    // below.
    Events.clear();
    moveTo(headingStart + 2);
    // A second move inside the same heading must not announce the focus again, hence the count of
    // 1. The heading reports the caret as 4, counted from its own start.
    moveTo(headingStart + 4);
    QCOMPARE(focused(QAccessible::Heading), 1);
    QCOMPARE(page->focusChild(), heading);
    QVERIFY(heading->state().focused);
    QCOMPARE(heading->textInterface()->cursorPosition(), 4);
    moveTo(payouts->cellAt(3, 2).firstPosition());
    QCOMPARE(focused(QAccessible::Cell), 1);
    QVERIFY(cell->state().focused && !heading->state().focused);
    // Focus is found level by level: the page answers with the table, and the table with the cell.
    QCOMPARE(page->focusChild(), page->child(2));
    QCOMPARE(page->child(2)->focusChild(), cell);
  }

 private:
  std::unique_ptr<HelpBrowser> Browser;
};

QTEST_MAIN(TestHelpAccess)
#include "test_helpaccess.moc"
