// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window's tests share: a fresh window on a virtual clock with its own settings folder, a
// hand that answers every modal box and records it, and readers of the window's surface.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtMath>
#include <memory>
#include <vector>

#include "game/art/art.h"
#include "game/art/digitsheet.h"
#include "game/board/clientarea.h"
#include "game/board/picturebutton.h"
#include "game/rules/geometry.h"
#include "game/board/tform1.h"
#include "tests/support/virtualscheduler.h"
#include "tests/support/patience.h"

namespace talvix {

// One modal window as the player saw it before pressing its OK (or closing it).
struct ShownBox {
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QStringList Buttons;
  bool CentredOnScreen = false;
  QString ClassName;
};

// Answers every modal window that opens: a message box with its first button, any other dialog by closing
// it. `Before` runs first, while the window is still open.
class BoxAnswerer final : public QObject {
 public:
  std::vector<ShownBox> Seen;
  std::function<void(QWidget*)> Before;

  BoxAnswerer() {
    Poll.setInterval(0);
    connect(&Poll, &QTimer::timeout, this, [this] { Answer(); });
    Poll.start();
  }
  QStringList Texts() const {
    QStringList t;
    for (const ShownBox& b : Seen) t << b.Text;
    return t;
  }

 private:
  void Answer() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || Busy) return;
    Busy = true;
    if (Before) Before(w);
    ShownBox seen;
    seen.Title = w->windowTitle();
    seen.ClassName = QString::fromLatin1(w->metaObject()->className());
    const QRect screen = w->screen()->geometry();
    seen.CentredOnScreen = (w->frameGeometry().center() - screen.center()).manhattanLength() <= 2;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen.Text = box->text();
      seen.Icon = box->icon();
      for (QAbstractButton* b : box->buttons()) seen.Buttons << b->text();
      Seen.push_back(seen);
      box->buttons().first()->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
      Seen.push_back(seen);
      dialog->reject();
    }
    Busy = false;
  }
  QTimer Poll;
  bool Busy = false;
};

// "-" for a separator, else the text, of each action of a menu.
inline QStringList Texts(const QList<QAction*>& actions) {
  QStringList t;
  for (const QAction* a : actions) t << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return t;
}

// The settings file TALVIX.INI in `folder`.
inline QString SettingsFile(const QTemporaryDir& folder) { return folder.path() + QStringLiteral("/TALVIX.INI"); }

// A main window on a virtual clock, shown, with an empty settings folder of its own (or one holding
// `settings` as TALVIX.INI).
struct Board {
  QTemporaryDir Config;
  VirtualScheduler Pump{5'000'000};
  BoxAnswerer Boxes;
  std::unique_ptr<TForm1> Form;

  explicit Board(const QByteArray& settings = {}) {
    qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
    if (!settings.isEmpty()) {
      QFile f(SettingsFile(Config));
      if (f.open(QIODevice::WriteOnly)) f.write(settings);
    }
    Open();
  }
  void Open() {
    Form = std::make_unique<TForm1>(&Pump, &Pump);
    Form->show();
    if (!QTest::qWaitForWindowExposed(Form.get(), PatienceMs)) qWarning("main window not exposed");
  }

  GameState& State() { return Form->Rules.State; }
  // The window's controls, found by their object names (each the name of its member).
  ClientArea* Client() const { return Form->findChild<ClientArea*>(QStringLiteral("Client")); }
  PictureButton* Button(const char* name) const { return Form->findChild<PictureButton*>(QLatin1String(name)); }
  QMenuBar* MenuBar() const { return Form->findChild<QMenuBar*>(QStringLiteral("MainMenu1")); }
  QAction* Action(const char* name) const { return Form->findChild<QAction*>(QLatin1String(name)); }
  const QImage& Surface() const { return Form->Surface(); }

  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Client(), button, Qt::NoModifier, at);
  }
  // Clicks the middle of the spots that show these numbers (1..80).
  void Pick(std::initializer_list<int> numbers) {
    for (int n : numbers) Click(SpotCell(n - 1).center());
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(Client(), key, modifiers); }
};

// The label font and the counter anchors it gives.
inline int LabelWidth(const QString& word) {
  return QFontMetrics(common::SansSerif(11, false)).horizontalAdvance(word);
}
inline int SpotsAnchor() { return 120 + LabelWidth(QStringLiteral("Spots")); }
inline int BetAnchor() { return 250 + LabelWidth(QStringLiteral("Bet")); }
inline int HitsAnchor() { return 370 + LabelWidth(QStringLiteral("Hits")); }
inline constexpr int CounterTop = 16;

// True when two colours differ by at most `tolerance` in each channel (text is drawn smoothed).
inline bool Near(QRgb a, QRgb b, int tolerance = 64) {
  return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
         qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// True when the `size` rectangle of `surface` at `at` equals `picture` from `from`; false for a null picture.
inline bool Shows(const QImage& surface, QPoint at, const QImage& picture, QRect from = {}) {
  if (picture.isNull()) return false;
  if (from.isNull()) from = picture.rect();
  for (int y = 0; y < from.height(); ++y)
    for (int x = 0; x < from.width(); ++x)
      if (surface.pixel(at.x() + x, at.y() + y) != picture.pixel(from.x() + x, from.y() + y)) return false;
  return true;
}

// The glyph of the digit sheet that `c` ("0".."9", " ", ".") names in colour row `row`.
inline QRect GlyphSource(QChar c, int row) {
  if (c == QLatin1Char(' ')) return BlankGlyph;
  if (c == QLatin1Char('.')) return DotGlyph(row);
  return DigitGlyph(c.digitValue(), row);
}

// Reads `count` glyphs of colour row `row` standing 15 pixels apart from x; "?" where none matches.
inline QString ReadGlyphs(const QImage& surface, int x, int count, int row) {
  const QImage& digits = Picture(QStringLiteral("Digits"));
  QString text;
  for (int i = 0; i < count; ++i) {
    QChar found = QLatin1Char('?');
    for (QChar c : QStringLiteral("0123456789 "))
      if (Shows(surface, QPoint(x + 15 * i, CounterTop), digits, GlyphSource(c, row))) found = c;
    text += found;
  }
  return text;
}

// True when strip slot `slot` shows ball `value` (0..80) or, for 99, the empty slot: the ball's picture
// outside the box of its number, and the number's ink inside it.
inline bool ShowsBall(const QImage& surface, int slot, int value) {
  const QPoint at = StripSlot(slot).topLeft();
  const char* name = value == 99 ? "Image10" : value == BonusBall ? "Image11" : value % 2 ? "Image9" : "Image8";
  const QImage& pic = Picture(QLatin1String(name));
  if (value >= BonusBall) return Shows(surface, at, pic);
  if (pic.isNull()) return false;
  const QRgb ink = value % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 0);
  const QFontMetrics fm(common::SansSerif(11, false));
  const QString text = QString::number(value + 1);
  const QRect box(16 - fm.horizontalAdvance(text) / 2, 15 - fm.height() / 2, fm.horizontalAdvance(text), fm.height());
  int inked = 0;
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 31; ++x) {
      const QRgb got = surface.pixel(at.x() + x, at.y() + y);
      if (!box.contains(x, y) && got != pic.pixel(x, y)) return false;
      if (box.contains(x, y)) inked += Near(got, ink);
    }
  return inked >= 5;
}

// True when every device pixel whose centre lies in the 2-pixel band around spot `index`'s cell, 1 pixel off
// the tile, has colour `colour`.
inline bool RingIs(const QImage& surface, int index, QRgb colour) {
  // Pixels whose centre falls on the band's very edge may go either way.
  const qreal e = 0.01;
  const QRectF outer = QRectF(SpotCell(index)).adjusted(-3 + e, -3 + e, 3 - e, 3 - e);
  const QRectF inner = QRectF(SpotCell(index)).adjusted(-1 - e, -1 - e, 1 + e, 1 + e);
  const qreal r = surface.devicePixelRatio();
  for (int y = qFloor(outer.top() * r); y < qCeil(outer.bottom() * r); ++y)
    for (int x = qFloor(outer.left() * r); x < qCeil(outer.right() * r); ++x) {
      const QPointF centre((x + 0.5) / r, (y + 0.5) / r);
      if (!outer.contains(centre) || inner.contains(centre)) continue;
      if (surface.pixel(x, y) != colour) return false;
    }
  return true;
}

// What a right-aligned counter ending in the glyph at `anchor` shows in its last `count` places.
inline QString ReadRightCounter(const QImage& surface, int anchor, int count, int row) {
  return ReadGlyphs(surface, anchor - 15 * (count - 1), count, row);
}

}  // namespace talvix
