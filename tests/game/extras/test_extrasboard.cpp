// SPDX-License-Identifier: GPL-3.0-or-later
// The extras in the main window, on the virtual clock: switched on and off and kept so, the Extras menu and
// its choices saved at once, Q and P, Play Rounds stopped by a key or a click and its caption, the Shapes
// tiles on the surface at ratio 1 and 2, steady hits and the draw speed; and what a screen reader is told.
#include <QAccessible>
#include <QActionGroup>
#include <QWindow>

#include "game/access/boardaccessible.h"
#include "game/extras/extrasconfig.h"
#include "game/extras/shapedtile.h"
#include "game/windows/statisticswindow.h"
#include "tests/game/board/boardtest.h"
#include "tests/game/rules/drawfixture.h"

using namespace common;
using namespace talvix;

namespace {
QString ExtrasFile(const Board& b) { return b.Config.path() + QStringLiteral("/talvix/extras.conf"); }
ExtrasConfig Saved(const Board& b) { return LoadExtras(QFile::encodeName(ExtrasFile(b))); }

// A board whose extras.conf holds `[Extras]` and `keys` when the window opens (and TALVIX.INI `settings`).
std::unique_ptr<Board> WithExtras(const QByteArray& keys, const QByteArray& settings = {}) {
  auto b = std::make_unique<Board>(settings);
  QDir().mkpath(b->Config.path() + QStringLiteral("/talvix"));
  QFile f(ExtrasFile(*b));
  if (f.open(QIODevice::WriteOnly)) f.write("[Extras]\n" + keys);
  f.close();
  b->Form.reset();
  b->Open();
  return b;
}

QMenu* ExtrasMenu(const Board& b) { return b.MenuBar()->findChild<QMenu*>(QStringLiteral("Extras1")); }

// Deletes what was left to be deleted once its signal had returned.
void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The spots 1..80 that the draw at the board's time of day brings out, and some that it does not.
std::vector<int> Drawn(const Board& b) {
  std::vector<int> numbers;
  for (int v : DrawAt(b.Pump.Time))
    if (v != BonusBall) numbers.push_back(v + 1);
  return numbers;
}
int NotDrawn(const Board& b) {
  const std::vector<int> drawn = Drawn(b);
  for (int n = 1;; ++n)
    if (std::find(drawn.begin(), drawn.end(), n) == drawn.end()) return n;
}

// True when spot `index`'s cell shows ShapedTile(look) at the surface's ratio in every device pixel outside
// the box of its number (and one pixel around it, where the number's edges blend).
bool ShowsShaped(const QImage& surface, int index, SpotLook look) {
  const qreal r = surface.devicePixelRatio();
  const QImage tile = ShapedTile(look, r);
  const QFontMetrics fm(SansSerif(16, true));
  const QString text = QString::number(index + 1);
  const QRectF number =
      QRectF(24 - fm.horizontalAdvance(text) / 2, 16 - fm.height() / 2, fm.horizontalAdvance(text), fm.height())
          .adjusted(-1, -1, 1, 1);
  const QPoint at = (QPointF(SpotCell(index).topLeft()) * r).toPoint();
  for (int y = 0; y < tile.height(); ++y)
    for (int x = 0; x < tile.width(); ++x) {
      if (number.contains((x + 0.5) / r, (y + 0.5) / r)) continue;
      if (surface.pixel(at.x() + x, at.y() + y) != tile.pixel(x, y)) return false;
    }
  return true;
}

QImage Cell(const QImage& surface, int index) {
  const qreal r = surface.devicePixelRatio();
  const QRect cell = SpotCell(index);
  return surface.copy(QRectF(QPointF(cell.topLeft()) * r, QSizeF(cell.size()) * r).toRect());
}

QScreen* ScreenOfRatio(qreal ratio) {
  for (QScreen* s : QGuiApplication::screens())
    if (qFuzzyCompare(s->devicePixelRatio(), ratio)) return s;
  return nullptr;
}

// The announcements made since the last clear, where an assistive technology is active.
QStringList Said;
void Record(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  if (iface && iface->role() == QAccessible::Notification && event->type() == QAccessible::ObjectShow)
    Said << iface->text(QAccessible::Name);
}

// The window's captions while P plays, the last one the caption it is left with.
struct Captions {
  QStringList Seen;
  QMetaObject::Connection Watch;
  explicit Captions(QWidget* w) {
    Watch = QObject::connect(w, &QWidget::windowTitleChanged, [this](const QString& t) { Seen << t; });
  }
  ~Captions() { QObject::disconnect(Watch); }
};
}  // namespace

class TestExtrasBoard : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
      QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 30000);
    InstallFonts();
    InstallAccessibility();
    QAccessible::installUpdateHandler(Record);
  }
  void init() { Said.clear(); }

  // Off, as without a file, nothing of the extras exists and no file of theirs is written.
  void offByDefault() {
    Board b;
    QVERIFY(!ExtrasMenu(b));
    QCOMPARE(b.MenuBar()->actions().size(), 6);
    QVERIFY(!b.Action("QuickPick1"));
    QVERIFY(!b.Form->ExtrasOn());
    b.Form->close();
    QVERIFY(!QFile::exists(ExtrasFile(b)));
  }

  // Switched on (as --extras does) the menu follows the others and stays on at the next start; Classic
  // Orvanta takes it away, and it stays away.
  void switchedOnAndOff() {
    Board b;
    b.Form->SetExtras(true);
    QVERIFY(ExtrasMenu(b));
    QCOMPARE(b.MenuBar()->actions().last(), ExtrasMenu(b)->menuAction());
    QVERIFY(Saved(b).Enabled);
    b.Form.reset();
    b.Open();
    QVERIFY(ExtrasMenu(b));
    b.Action("ClassicOrvanta1")->trigger();
    Settle();
    QVERIFY(!ExtrasMenu(b));
    QVERIFY(!b.Action("QuickPick1"));
    QCOMPARE(b.MenuBar()->actions().size(), 6);
    QVERIFY(!Saved(b).Enabled);
    b.Form.reset();
    b.Open();
    QVERIFY(!ExtrasMenu(b));
  }

  void menus_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("Extras") << "Extras1"
                            << QStringList{
                                   "&Statistics\u2026", "&Quick Pick", "&Play Rounds",    "&Looks", "Steady &Hits",
                                   "&Draw Speed",       "-",           "&Classic Orvanta"};
    QTest::newRow("Play Rounds") << "PlayRounds1" << QStringList{"5", "10", "20", "50"};
    QTest::newRow("Looks") << "Looks1" << QStringList{"&Original", "&Shapes"};
    QTest::newRow("Draw Speed") << "DrawSpeed1" << QStringList{"&Half", "&Normal", "&Double"};
  }
  // The menu's items in the classic menus' style: mnemonics, no keyboard shortcuts.
  void menus() {
    QFETCH(QString, menu);
    QFETCH(QStringList, texts);
    auto b = WithExtras("Enabled=true\nSteadyHits=false\n");
    QCOMPARE(ExtrasMenu(*b)->title(), QStringLiteral("E&xtras"));
    auto* m = b->MenuBar()->findChild<QMenu*>(menu);
    QVERIFY(m);
    QCOMPARE(Texts(m->actions()), texts);
    for (const QAction* a : m->actions()) QVERIFY(a->shortcut().isEmpty());
  }

  // The check marks show the file's choices; each choice made in the menu is in the file at once.
  void choices() {
    auto b = WithExtras("Enabled=true\nLooks=Shapes\nSteadyHits=true\nDrawSpeed=2\nPlayRounds=20\n");
    const auto checked = [&](const char* name) { return b->Action(name)->isChecked(); };
    QVERIFY(checked("Shapes1") && !checked("Original1"));
    QVERIFY(checked("SteadyHits1"));
    QVERIFY(checked("Double1") && !checked("Normal1") && !checked("Half1"));
    QVERIFY(checked("PlayRounds20") && !checked("PlayRounds5"));
    for (const char* name : {"Shapes1", "Double1", "PlayRounds20"})
      QVERIFY(b->Action(name)->actionGroup() && b->Action(name)->actionGroup()->isExclusive());

    b->Action("Original1")->trigger();
    QCOMPARE(Saved(*b).Looks, Looks::Original);
    b->Action("SteadyHits1")->trigger();
    QCOMPARE(Saved(*b).SteadyHits, std::optional<bool>(false));
    QVERIFY(!checked("SteadyHits1"));
    QVERIFY(!b->Form->Rules.SteadyHits);
    b->Action("Half1")->trigger();
    QCOMPARE(Saved(*b).DrawSpeed, 0.5);
    QCOMPARE(b->Form->Rules.DrawSpeed(), 0.5);
    QVERIFY(checked("Half1") && !checked("Double1"));
    // Play Rounds with no spot picked: Start's notice, once; the choice is kept for P all the same.
    b->Action("PlayRounds10")->trigger();
    QCOMPARE(b->Boxes.Texts(), QStringList{"You must pick at least one spot before starting!"});
    QCOMPARE(Saved(*b).PlayRounds, 10);
    QVERIFY(checked("PlayRounds10") && !checked("PlayRounds20"));
  }

  // Statistics… opens the round log's statistics window beside the game, once.
  void statistics() {
    auto b = WithExtras("Enabled=true\nSteadyHits=false\n");
    qputenv("XDG_DATA_HOME", b->Config.path().toLocal8Bit());
    b->Action("Statistics1")->trigger();
    b->Action("Statistics1")->trigger();
    const auto windows = b->Form->findChildren<TStatistics*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.first()->isVisible());
    windows.first()->close();
  }

  // Switched off, Q and P are keys like any other, and the classic pace and flashing come back.
  void offRestoresTheClassicGame() {
    auto b = WithExtras("Enabled=true\nSteadyHits=true\nDrawSpeed=2\n");
    QCOMPARE(b->Form->Rules.DrawSpeed(), 2.0);
    QVERIFY(b->Form->Rules.SteadyHits);
    b->Action("ClassicOrvanta1")->trigger();
    QCOMPARE(b->Form->Rules.DrawSpeed(), 1.0);
    QVERIFY(!b->Form->Rules.SteadyHits);
    b->Key(Qt::Key_Q);
    b->Key(Qt::Key_P);
    QCOMPARE(CountPicks(b->State()), 0);
    QVERIFY(b->Boxes.Seen.empty());
    // The choices stay in the file for the next time.
    QCOMPARE(Saved(*b).DrawSpeed, 2.0);
  }

  void quickPick_data() {
    QTest::addColumn<QList<int>>("picked");
    QTest::addColumn<int>("count");
    QTest::newRow("nothing picked: ten") << QList<int>{} << 10;
    QTest::newRow("three picked: three others at random") << QList<int>{5, 6, 7} << 3;
  }
  // Q picks as many spots as are picked now (ten with none), and tells the screen reader which.
  void quickPick() {
    QFETCH(QList<int>, picked);
    QFETCH(int, count);
    auto b = WithExtras("Enabled=true\nSteadyHits=false\n");
    for (int n : picked) b->Pick({n});
    b->Key(Qt::Key_Q);
    QCOMPARE(CountPicks(b->State()), count);
    QStringList numbers;
    for (int i = 0; i < SpotCount; ++i)
      if (b->State().Spot(i) == ssPicked) {
        numbers << QString::number(i + 1);
        QVERIFY(Shows(b->Surface(), SpotCell(i).topLeft(), Picture(QStringLiteral("Image2")), QRect(0, 0, 48, 6)));
      }
    QCOMPARE(ReadRightCounter(b->Surface(), SpotsAnchor(), 3, 4), QStringLiteral("%1").arg(count, 3));
    if (!QAccessible::isActive()) return;  // what is said is checked in the run with an assistive technology
    QCOMPARE(Said, QStringList{QStringLiteral("quick pick: ") + numbers.join(QLatin1Char(' '))});
  }

  void playRounds_data() {
    QTest::addColumn<QString>("stop");  // what the player does one second into the first round
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("rounds");
    const QByteArray none;
    QTest::newRow("no stop: all five") << "" << none << none << 5;
    QTest::newRow("Escape") << "Escape" << none << none << 1;
    QTest::newRow("Space") << "Space" << none << none << 1;
    QTest::newRow("a click on the board") << "click" << none << none << 1;
    QTest::newRow("a click on Start") << "Start" << none << none << 1;
    QTest::newRow("the window closed") << "close" << none << none << 1;
    QTest::newRow("credits for two more stakes") << "" << none << QByteArray("[CurrentGame]\nCredits=3\n") << 3;
    QTest::newRow("a loss limit of 2") << "" << QByteArray("LossLimit=2\n") << none << 2;
  }
  // P plays the last chosen number of whole rounds, each at Start's stake; a key or a click during a round
  // lets that round finish and starts no other, as do credits short of the stake and the loss limit. The
  // caption says where the rounds stand, then is restored.
  void playRounds() {
    QFETCH(QString, stop);
    QFETCH(QByteArray, keys);
    QFETCH(QByteArray, settings);
    QFETCH(int, rounds);
    auto b = WithExtras("Enabled=true\nSteadyHits=false\nPlayRounds=5\n" + keys, settings);
    b->Pump.Time = NoBonusTime();
    b->Pick({Drawn(*b)[0], NotDrawn(*b)});
    QTest::mouseClick(b->Button("Bet1"), Qt::LeftButton);
    b->Pump.After(1000, [&] {
      if (stop == QLatin1String("click"))
        b->Click(QPoint(600, 20));
      else if (stop == QLatin1String("close"))
        b->Form->close();
      else if (stop == QLatin1String("Start"))
        QTest::mouseClick(b->Button("StartBtn"), Qt::LeftButton);
      else if (!stop.isEmpty())
        b->Key(stop == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Space);
    });
    Captions captions(b->Form.get());
    const std::int32_t credits = b->State().Credits;
    b->Key(Qt::Key_P);
    QCOMPARE(captions.Seen.size(), rounds + 1);
    QCOMPARE(captions.Seen.first(), QStringLiteral("Orvanta \u2014 round 1 of 5, net 0"));
    for (int i = 1; i < rounds; ++i)
      QVERIFY2(captions.Seen[i].startsWith(QStringLiteral("Orvanta \u2014 round %1 of 5, net ").arg(i + 1)),
               qPrintable(captions.Seen[i]));
    QCOMPARE(captions.Seen.last(), QStringLiteral("Orvanta"));
    QCOMPARE(b->Form->windowTitle(), QStringLiteral("Orvanta"));
    QVERIFY(!b->State().RoundRunning);
    // One hit of two pays nothing: each round took its stake of 1.
    QCOMPARE(b->State().Credits, credits - (rounds - 1));
    QCOMPARE(CountPicks(b->State()), 2);
    QVERIFY(b->Boxes.Seen.empty());
    QCOMPARE(b->Form->isVisible(), stop != QLatin1String("close"));
    if (!QAccessible::isActive()) return;  // what is said is checked in the run with an assistive technology
    QStringList rounding;
    for (const QString& s : Said)
      if (s.startsWith(QLatin1String("round "))) rounding << s;
    QStringList expected;
    for (int i = 1; i <= rounds; ++i) expected << QStringLiteral("round %1 of 5").arg(i);
    QCOMPARE(rounding, expected);
  }

  void shapes_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
  }
  // With the Shapes looks each spot's cell is its ShapedTile, drawn at the screen's resolution: an open, a
  // picked, a drawn spot, and a hit (steady, so always framed); Original brings the classic tiles back.
  void shapes() {
    QFETCH(qreal, ratio);
    auto b = WithExtras("Enabled=true\nLooks=Shapes\nSteadyHits=true\n");
    if (ratio != 1) {
      QScreen* screen = ScreenOfRatio(ratio);
      if (!screen) QSKIP("no screen of that ratio here");
      b->Form->windowHandle()->setScreen(screen);
      QTRY_COMPARE_WITH_TIMEOUT(b->Surface().devicePixelRatio(), ratio, PatienceMs);
    }
    b->Pump.Time = NoBonusTime();
    const int hit = Drawn(*b)[0] - 1, miss = NotDrawn(*b) - 1, drawn = Drawn(*b)[1] - 1;
    b->Pick({hit + 1, miss + 1});
    QVERIFY(ShowsShaped(b->Surface(), hit, SpotLook::Picked));
    QVERIFY(ShowsShaped(b->Surface(), drawn, SpotLook::Open));
    QTest::mouseClick(b->Button("Bet1"), Qt::LeftButton);
    b->Key(Qt::Key_Return);
    b->Pump.Idle(300);
    QVERIFY(ShowsShaped(b->Surface(), hit, SpotLook::Hit));
    QVERIFY(!ShowsShaped(b->Surface(), hit, SpotLook::Picked));
    QVERIFY(ShowsShaped(b->Surface(), miss, SpotLook::Picked));
    QVERIFY(ShowsShaped(b->Surface(), drawn, SpotLook::Drawn));
    QVERIFY(!ShowsShaped(b->Surface(), drawn, SpotLook::Open));
    b->Action("Original1")->trigger();
    QVERIFY(!ShowsShaped(b->Surface(), drawn, SpotLook::Drawn));
    QVERIFY(!ShowsShaped(b->Surface(), hit, SpotLook::Hit));
  }

  void steadyHits_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<bool>("steady");
    QTest::newRow("steady, Shapes") << QByteArray("SteadyHits=true\nLooks=Shapes\n") << true;
    QTest::newRow("steady, Original") << QByteArray("SteadyHits=true\n") << true;
    QTest::newRow("flashing, Shapes") << QByteArray("SteadyHits=false\nLooks=Shapes\n") << false;
  }
  // A steady hit's pixels do not change over two seconds after the round; a flashing one's do.
  void steadyHits() {
    QFETCH(QByteArray, keys);
    QFETCH(bool, steady);
    auto b = WithExtras("Enabled=true\n" + keys);
    b->Pump.Time = NoBonusTime();
    const int hit = Drawn(*b)[0] - 1;
    b->Pick({hit + 1});
    QTest::mouseClick(b->Button("Bet1"), Qt::LeftButton);
    b->Key(Qt::Key_Return);
    QCOMPARE(b->State().Hits, 1);
    const QImage first = Cell(b->Surface(), hit);
    bool changed = false;
    for (int t = 0; t < 2000; t += 50) {
      b->Pump.Idle(50);
      changed = changed || Cell(b->Surface(), hit) != first;
    }
    QCOMPARE(changed, !steady);
  }

  // Absent from the file, steady hits follow the desktop's reduced motion, asked once.
  void steadyHitsFollowTheDesktop() {
    Board b;
    b.Form->DesktopMotion = true;
    b.Form->SetExtras(true);
    QVERIFY(b.Form->Rules.SteadyHits);
    QVERIFY(b.Action("SteadyHits1")->isChecked());
    QVERIFY(!Saved(b).SteadyHits.has_value());
  }

  // Draw Speed through the window: a speed chosen during a round waits for its end; the next round's
  // draw takes half the normal time, at Half twice the normal time, the count-up keeping its pace.
  void drawSpeed() {
    auto b = WithExtras("Enabled=true\nSteadyHits=false\n");
    b->Pump.Time = NoBonusTime();
    b->Pick({Drawn(*b)[0], Drawn(*b)[1]});
    QTest::mouseClick(b->Button("Bet1"), Qt::LeftButton);
    const auto round = [&] {
      const std::int64_t start = b->Pump.Now;
      b->Key(Qt::Key_Return);
      return b->Pump.Now - start;
    };
    b->Pump.After(1000, [&] { b->Action("Double1")->trigger(); });
    const std::int64_t normal = round();
    QCOMPARE(b->Form->Rules.DrawSpeed(), 2.0);
    const std::int64_t fast = round();
    b->Action("Half1")->trigger();
    const std::int64_t slow = round();
    QVERIFY2(fast < normal && normal < slow, qPrintable(QStringLiteral("%1 %2 %3").arg(fast).arg(normal).arg(slow)));
    // The draw's share: D / 2 at Double, 2 D at Half, with no more than a rounded millisecond per ball.
    QVERIFY2(std::abs((slow - normal) - 2 * (normal - fast)) <= 20,
             qPrintable(QStringLiteral("%1 %2 %3").arg(fast).arg(normal).arg(slow)));
  }
};

QTEST_MAIN(TestExtrasBoard)
#include "test_extrasboard.moc"
