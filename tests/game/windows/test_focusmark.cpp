// SPDX-License-Identifier: GPL-3.0-or-later
// The focus a player can see: the ring the keyboard's focus gets on a push button and on the help page,
// and no pixel changed where the keyboard has not moved the focus.
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <memory>

#include "game/windows/focusmark.h"
#include "game/windows/helpbrowser.h"

using namespace talvix;

namespace {
// Whether every pixel along the four sides of `rect`, `inset` pixels in, has the colour `colour`.
bool Ringed(const QImage& image, const QRect& rect, int inset, QColor colour) {
  const QRect r = rect.adjusted(inset, inset, -inset, -inset);
  for (int x = r.left(); x <= r.right(); ++x)
    if (image.pixelColor(x, r.top()) != colour || image.pixelColor(x, r.bottom()) != colour) return false;
  for (int y = r.top(); y <= r.bottom(); ++y)
    if (image.pixelColor(r.left(), y) != colour || image.pixelColor(r.right(), y) != colour) return false;
  return true;
}

QImage Shot(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }
}  // namespace

class TestFocusMark : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setStyle(new FocusMarkStyle(QStyleFactory::create(QStringLiteral("Fusion")))); }

  // Two buttons, the first focused as a window focuses it when it opens, then Tab to the second.
  void buttonRing() {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* first = new QPushButton(QStringLiteral("OK"));
    auto* second = new QPushButton(QStringLiteral("Help"));
    row->addWidget(first);
    row->addWidget(second);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    const QImage opened = Shot(window);
    // The same window drawn by the style alone.
    // A widget's own style stays its caller's; it outlives the window.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget plainWindow;
    plainWindow.setStyle(fusion.get());
    auto* plainRow = new QHBoxLayout(&plainWindow);
    auto* plainFirst = new QPushButton(QStringLiteral("OK"));
    plainRow->addWidget(plainFirst);
    plainRow->addWidget(new QPushButton(QStringLiteral("Help")));
    plainWindow.resize(window.size());
    plainWindow.show();
    plainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&plainWindow));
    plainFirst->setFocus();
    QCOMPARE(Shot(plainWindow), opened);

    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(second->hasFocus());
    const QColor highlight = second->palette().color(QPalette::Active, QPalette::Highlight);
    const QImage tabbed = Shot(window);
    QVERIFY(Ringed(tabbed, second->geometry(), 1, highlight));
    QVERIFY(Ringed(tabbed, second->geometry(), 2, highlight));
    QVERIFY(!Ringed(tabbed, first->geometry(), 1, highlight));
  }

  // The page: no ring when the mouse gave it the focus, a ring along its edge when Tab did.
  void pageRing() {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Contents"));
    auto* page = new HelpBrowser;
    page->setHtml(QStringLiteral("<p>Some text</p>"));
    row->addWidget(button);
    row->addWidget(page);
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QColor highlight = page->palette().color(QPalette::Active, QPalette::Highlight);
    const QRect edge(page->viewport()->mapTo(&window, QPoint(0, 0)), page->viewport()->size());
    button->setFocus();
    const QImage unfocused = Shot(window);
    QVERIFY(!Ringed(unfocused, edge, 0, highlight));
    page->setFocus(Qt::MouseFocusReason);
    QVERIFY(!Ringed(Shot(window), edge, 0, highlight));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Tab);
    QVERIFY(page->hasFocus());
    QVERIFY(Ringed(Shot(window), edge, 0, highlight));
    QVERIFY(Ringed(Shot(window), edge, 1, highlight));
  }
};

QTEST_MAIN(TestFocusMark)
#include "test_focusmark.moc"
