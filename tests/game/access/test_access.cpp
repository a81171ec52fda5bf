// SPDX-License-Identifier: GPL-3.0-or-later
// What the accessibility layer tells and answers, on the offscreen platform with the events recorded: the
// spot cursor's focus, the spots' check marks and marks, the counters, the strip, the buttons' actions, the
// announcements of a round in the order of the draw, the payoff window's table, and nothing at all while no
// assistive technology is active.
#include <QAccessible>
#include <QAccessibleWidget>

#include "game/access/announcer.h"
#include "game/access/boardaccessible.h"
#include "game/windows/tform2.h"
#include "tests/game/board/boardtest.h"

using namespace common;
using namespace talvix;

namespace {
struct Told {
  QAccessible::Event Type;
  int Child;
  QString Name;  // of the object the event is about
  QAccessible::Role Role;
  bool Board;  // about one of the board's own parts (the widgets' events are Qt's)
};
std::vector<Told> Events;

void Record(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  Events.push_back({event->type(), event->child(), iface ? iface->text(QAccessible::Name) : QString(),
                    iface ? iface->role() : QAccessible::NoRole, iface && !iface->object()});
}

// Asked for every interface before the game's own factory, and answers none.
QStringList Asked;
QAccessibleInterface* CountingFactory(const QString& key, QObject*) {
  if (key.startsWith(QLatin1String("talvix::"))) Asked << key;
  return nullptr;
}

QStringList Announced() {
  QStringList said;
  for (const Told& t : Events)
    if (t.Role == QAccessible::Notification && t.Type == QAccessible::ObjectShow) said << t.Name;
  return said;
}

QAccessibleInterface* BoardOf(Board& b) { return QAccessible::queryAccessibleInterface(b.Client()); }
QAccessibleInterface* SpotOf(Board& b, int index) { return BoardOf(b)->child(index); }
QAccessibleInterface* Counter(Board& b, CounterKind c) { return BoardOf(b)->child(BoardAccess::FirstCounter + c); }

// Plays one round with `picks` picked and a stake of 1, on the virtual clock.
void PlayRound(Board& b, std::initializer_list<int> picks) {
  b.Pick(picks);
  QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
  b.Key(Qt::Key_Return);
}
}  // namespace

class TestAccess : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // On the accessibility bus the platform's bridge needs a moment to take up its work.
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
      QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 30000);
    InstallFonts();
    InstallAccessibility();
    QAccessible::installUpdateHandler(Record);
  }
  void init() {
    Events.clear();
    const bool inactiveCase = QLatin1String(QTest::currentTestFunction()) == QLatin1String("silentWhenInactive");
    if (!inactiveCase && !QAccessible::isActive()) QSKIP("no assistive technology is active here");
  }

  // With no assistive technology (the offscreen platform has none) a round and the cursor make no
  // announcement object, and no paint asks for an accessible object: Qt asks once for each widget at most.
  void silentWhenInactive() {
    if (QAccessible::isActive()) QSKIP("an assistive technology is active here");
    Asked.clear();
    QAccessible::installFactory(CountingFactory);
    Board b;
    b.Key(Qt::Key_Right);
    b.Key(Qt::Key_Space);
    PlayRound(b, {5, 6});
    QAccessible::removeFactory(CountingFactory);
    QCOMPARE(b.State().LastBet, 1);
    QVERIFY(!b.Client()->property("talvixAnnouncementId").isValid());
    QVERIFY(!AnnouncementObject(b.Client()));
    QVERIFY(Asked.count(QStringLiteral("talvix::ClientArea")) <= 1);
    QVERIFY(Asked.count(QStringLiteral("talvix::TForm1")) <= 1);
    QVERIFY(Asked.count(QStringLiteral("talvix::PictureButton")) <= 4);
  }

  void boardAndSpots() {
    Board b("[CurrentGame]\nSpot_#1=7\nSpot_#2=23\n");
    QAccessibleInterface* board = BoardOf(b);
    QVERIFY(board);
    QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Keno board"));
    QCOMPARE(board->childCount(), BoardAccess::FirstButton + 4);
    for (int i = 0; i < SpotCount; ++i) {
      QAccessibleInterface* spot = SpotOf(b, i);
      QCOMPARE(spot->role(), QAccessible::CheckBox);
      QCOMPARE(spot->text(QAccessible::Name), QStringLiteral("Spot %1").arg(i + 1));
      QCOMPARE(spot->state().checked, i == 6 || i == 22);
      QVERIFY(spot->state().focusable && spot->state().checkable);
      QCOMPARE(spot->rect(), QRect(b.Client()->mapToGlobal(SpotCell(i).topLeft()), QSize(48, 32)));
      QCOMPARE(board->indexOfChild(spot), i);
      QCOMPARE(spot->parent(), board);
    }
    QCOMPARE(board->childAt(SpotCell(22).center().x() + b.Client()->mapToGlobal(QPoint()).x(),
                            SpotCell(22).center().y() + b.Client()->mapToGlobal(QPoint()).y()),
             SpotOf(b, 22));
    // A spot's toggle picks it as a click does, from the event loop.
    QAccessibleActionInterface* toggle = SpotOf(b, 4)->actionInterface();
    QCOMPARE(toggle->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    toggle->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE_WITH_TIMEOUT(b.State().Spot(4), ssPicked, PatienceMs);
    QVERIFY(SpotOf(b, 4)->state().checked);
  }

  // The first arrow puts the focus on spot 1, Space checks it as a click would, Escape gives the focus
  // back to the board.
  void cursorFocus() {
    Board b;
    b.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(b.Form.get(), PatienceMs));
    QVERIFY(b.Client()->hasFocus());
    QAccessibleInterface* board = BoardOf(b);
    Events.clear();
    b.Key(Qt::Key_Right);
    QCOMPARE(int(Events.size()), 1);
    QCOMPARE(Events[0].Type, QAccessible::Focus);
    QVERIFY(Events[0].Board);
    QCOMPARE(Events[0].Name, QStringLiteral("Spot 1"));
    QVERIFY(SpotOf(b, 0)->state().focused);
    QCOMPARE(board->focusChild(), SpotOf(b, 0));
    b.Key(Qt::Key_Right);
    QCOMPARE(Events.back().Name, QStringLiteral("Spot 2"));
    QVERIFY(!SpotOf(b, 0)->state().focused);
    Events.clear();
    b.Key(Qt::Key_Space);
    const auto checked = std::find_if(Events.begin(), Events.end(), [](const Told& t) {
      return t.Type == QAccessible::StateChanged && t.Name == QLatin1String("Spot 2");
    });
    QVERIFY(checked != Events.end());
    QVERIFY(SpotOf(b, 1)->state().checked);
    b.Key(Qt::Key_Escape);
    QCOMPARE(Events.back().Type, QAccessible::Focus);
    QCOMPARE(Events.back().Name, QStringLiteral("Keno board"));
    QVERIFY(!board->focusChild());
  }

  // A round says each hit as its ball lands, the bonus ball and its spot, and the outcome with the credits;
  // the strip, the counters and the spots' marks read as shown afterwards.
  void roundAnnounced() {
    for (int round = 0; round < 5; ++round) {
      Events.clear();
      Board b;
      const std::initializer_list<int> picks{3, 14, 25, 36, 47, 58, 69, 70, 71, 80};
      PlayRound(b, picks);
      const GameState& s = b.State();
      QStringList expect{QStringLiteral("bet 1, credits 999")};
      int hits = 0;
      for (int slot = 0; slot < BallCount; ++slot) {
        const int v = s.Ball(slot).Number;
        if (v == BonusBall) {
          expect << QStringLiteral("bonus ball");
        } else if (s.Spot(v) == ssPicked) {
          expect << QStringLiteral("hit %1").arg(v + 1);
          ++hits;
        }
      }
      const int bonus = b.Form->BonusHitSpot();
      if (s.BonusDrawn && bonus >= 0) {
        expect << QStringLiteral("bonus hit on %1").arg(bonus + 1);
        ++hits;
      }
      QCOMPARE(s.Hits, hits);
      const int win = s.Credits - 999;
      QString outcome = QStringLiteral("%1 hit%2").arg(hits).arg(hits == 1 ? "" : "s");
      if (s.BonusDrawn)
        outcome += bonus >= 0 ? QStringLiteral(", bonus ball on %1").arg(bonus + 1) : QStringLiteral(", bonus ball");
      outcome += win > 0 ? QStringLiteral(", you win %1 credits").arg(win) : QStringLiteral(", no win");
      expect << outcome + QStringLiteral(", credits %1").arg(s.Credits);
      QCOMPARE(Announced(), expect);

      QAccessibleInterface* strip = BoardOf(b)->child(BoardAccess::StripChild);
      QCOMPARE(strip->role(), QAccessible::List);
      QCOMPARE(strip->childCount(), BallCount);
      for (int slot = 0; slot < BallCount; ++slot) {
        const int v = s.Ball(slot).Number;
        const QString name = v == BonusBall ? QStringLiteral("bonus ball") : QStringLiteral("ball %1").arg(v + 1);
        QCOMPARE(strip->child(slot)->text(QAccessible::Name), name);
        // Every landing was told, the last one's too.
        QVERIFY(std::any_of(Events.begin(), Events.end(), [&](const Told& t) {
          return t.Type == QAccessible::NameChanged && t.Role == QAccessible::ListItem && t.Name == name;
        }));
      }
      QCOMPARE(Counter(b, ckHits)->text(QAccessible::Value), QString::number(hits));
      QCOMPARE(Counter(b, ckCredits)->text(QAccessible::Value), QString::number(s.Credits));
      QCOMPARE(Counter(b, ckWinnings)->text(QAccessible::Value), QString::number(win));
      for (int i = 0; i < SpotCount; ++i) {
        const QString mark = SpotOf(b, i)->text(QAccessible::Description);
        const bool hit = std::find(s.HitList.begin(), s.HitList.end(), i) != s.HitList.end();
        QCOMPARE(mark, s.Spot(i) == ssDrawn                ? QStringLiteral("drawn")
                       : hit && s.BonusDrawn && i == bonus ? QStringLiteral("bonus hit")
                       : hit                               ? QStringLiteral("hit")
                                                           : QString());
      }
      // A click clears the marks and the descriptions with them.
      b.Pick({3});
      for (int i = 0; i < SpotCount; ++i) QCOMPARE(SpotOf(b, i)->text(QAccessible::Description), QString());
    }
  }

  // The draw seeded at the virtual clock's time of day, 12:34:56.789 UTC: four hits and the bonus ball, a win of 50
  // counted up credit by credit. The counters' changes are held back while it counts and told once each at
  // its end, before the outcome is said.
  void countUpToldOnce() {
    Board b;
    b.Pick({2, 22, 29, 40});
    QTest::mouseClick(b.Button("Bet1"), Qt::LeftButton);
    Events.clear();
    b.Key(Qt::Key_Return);
    QCOMPARE(b.State().Credits, 1049);
    QStringList told;
    for (const Told& t : Events) {
      if (t.Type == QAccessible::TextUpdated && t.Child >= BoardAccess::FirstCounter &&
          t.Child < BoardAccess::StripChild)
        told << BoardOf(b)->child(t.Child)->text(QAccessible::Name);
      if (t.Role == QAccessible::Notification && t.Type == QAccessible::ObjectShow) told << t.Name;
    }
    QCOMPARE(told, (QStringList{"Hits", "hit 40", "Hits", "hit 22", "Hits", "hit 29", "Hits", "hit 2", "bonus ball",
                                "Credits", "Winnings", "4 hits, bonus ball, you win 50 credits, credits 1049"}));
    QCOMPARE(Counter(b, ckWinnings)->text(QAccessible::Value), QStringLiteral("50"));
  }

  void commandsSaid_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("B") << "B" << QStringList{"bet 1, credits 999"};
    QTest::newRow("B twice") << "BB" << QStringList{"bet 1, credits 999", "bet 2, credits 998"};
    // Bet Max once at its end, then Start, which finds no pick.
    QTest::newRow("M") << "M" << QStringList{"bet 10, credits 990"};
    QTest::newRow("C") << "C" << QStringList{"picks cleared"};
    QTest::newRow("Borrow 1000") << "N10001" << QStringList{"borrowed 1000, credits 2000"};
    QTest::newRow("Borrow 100") << "N1001" << QStringList{"borrowed 100, credits 1100"};
    QTest::newRow("Borrow 10") << "N101" << QStringList{"borrowed 10, credits 1010"};
    QTest::newRow("Borrow 1") << "N11" << QStringList{"borrowed 1, credits 1001"};
    QTest::newRow("New Game") << "NewGame1" << QStringList{"new game, credits 1000"};
  }
  // Betting, clearing, borrowing and a new game are each said once, briefly, with the credits they leave.
  void commandsSaid() {
    QFETCH(QString, command);
    QFETCH(QStringList, said);
    Board b;
    Events.clear();
    if (QAction* item = b.Action(command.toLatin1().constData()))
      item->trigger();
    else
      for (QChar key : command) b.Key(Qt::Key(key.unicode()));
    QCOMPARE(Announced(), said);
  }

  // While a notice is open a screen reader's presses and toggles do nothing, as clicks would: no second
  // box, no pick beneath the box.
  void nothingUnderModalBox() {
    Board b;
    QAccessibleActionInterface* start = QAccessible::queryAccessibleInterface(b.Button("StartBtn"))->actionInterface();
    QAccessibleActionInterface* toggle = SpotOf(b, 4)->actionInterface();
    int stacked = 0;
    b.Boxes.Before = [&](QWidget* notice) {
      // A box opened above the notice is counted and closed, so that it cannot hold the test.
      QTimer closer;
      closer.setInterval(0);
      QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box != notice) {
          ++stacked;
          box->buttons().first()->click();
        }
      });
      closer.start();
      for (int i = 0; i < 5; ++i) {
        start->doAction(QAccessibleActionInterface::pressAction());
        toggle->doAction(QAccessibleActionInterface::toggleAction());
      }
      for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
      b.Boxes.Before = nullptr;
    };
    start->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE_WITH_TIMEOUT(b.Boxes.Seen.size(), std::size_t(1), PatienceMs);
    QCOMPARE(b.Boxes.Seen.front().Text, QStringLiteral("You must pick at least one spot before starting!"));
    QCOMPARE(stacked, 0);
    QCOMPARE(b.State().Spot(4), ssOpen);
    // With the notice gone the toggle works again.
    toggle->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE_WITH_TIMEOUT(b.State().Spot(4), ssPicked, PatienceMs);
  }

  // The Winnings item's press returns before its box opens, so that the screen reader's call is answered; the
  // box opens right after.
  void menuPressReturnsFirst() {
    Board b;
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(b.MenuBar());
    QAccessibleInterface* winnings = nullptr;
    for (int i = 0; i < bar->childCount(); ++i)
      if (bar->child(i)->text(QAccessible::Name).remove(QLatin1Char('&')) == QLatin1String("Winnings"))
        winnings = bar->child(i);
    QVERIFY(winnings);
    winnings->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(b.Boxes.Seen.empty());
    QTRY_COMPARE_WITH_TIMEOUT(b.Boxes.Seen.size(), std::size_t(1), PatienceMs);
    QVERIFY(b.Boxes.Seen.front().Text.startsWith(QStringLiteral("You have won 0 credits.")));
  }

  // The same words said twice are said twice: two rounds that end alike must not sound like one.
  void repeatSaidAgain() {
    Board b;
    Events.clear();
    Announce(b.Client(), QStringLiteral("no win"));
    Announce(b.Client(), QStringLiteral("no win"));
    QCOMPARE(Announced(), (QStringList{QStringLiteral("no win"), QStringLiteral("no win")}));
  }

  void counters_data() {
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("name");
    QTest::newRow("credits") << int(ckCredits) << "Credits";
    QTest::newRow("spots") << int(ckSpots) << "Spots";
    QTest::newRow("bet") << int(ckBet) << "Bet";
    QTest::newRow("hits") << int(ckHits) << "Hits";
    QTest::newRow("winnings") << int(ckWinnings) << "Winnings";
  }
  // Each counter is named by its label, reads the number shown, and lies over its label and digits.
  void counters() {
    QFETCH(int, counter);
    QFETCH(QString, name);
    Board b("[CurrentGame]\nCredits=4321\nSpot_#1=9\n");
    QAccessibleInterface* c = Counter(b, CounterKind(counter));
    QCOMPARE(c->text(QAccessible::Name), name);
    const QString shown = b.Form->CounterShown(CounterKind(counter));
    QCOMPARE(c->text(QAccessible::Value), shown);
    QVERIFY(!c->valueInterface());
    QCOMPARE(c->textInterface()->text(0, c->textInterface()->characterCount()), shown);
    const QRect r = c->rect().translated(-b.Client()->mapToGlobal(QPoint()));
    QVERIFY(r.contains(QRect(r.left(), 2, 1, 34)));
    if (counter == ckCredits) QCOMPARE(shown, QStringLiteral("4321"));
    if (counter == ckSpots) QCOMPARE(shown, QStringLiteral("1"));
    // A change of the number is told.
    Events.clear();
    b.Form->PaintCounter(CounterKind(counter), QStringLiteral("77"));
    QCOMPARE(int(Events.size()), 1);
    QCOMPARE(Events[0].Type, QAccessible::TextUpdated);
    QCOMPARE(Events[0].Child, BoardAccess::FirstCounter + counter);
  }

  void buttons_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");
    QTest::newRow("Clear All") << "ClearBtn"
                               << "Clear All"
                               << "C";
    QTest::newRow("Bet 1") << "Bet1"
                           << "Bet 1"
                           << "B";
    QTest::newRow("Bet Max") << "BetMax"
                             << "Bet Max"
                             << "M";
    QTest::newRow("Start") << "StartBtn"
                           << "Start"
                           << "Enter";
  }
  // A button's press action runs its click handler, from the event loop; it stays out of the tab order.
  void buttons() {
    QFETCH(QString, object);
    QFETCH(QString, name);
    QFETCH(QString, keys);
    Board b("[CurrentGame]\nCredits=3\nSpot_#1=9\n");
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(b.Button(object.toLatin1().constData()));
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), name);
    QVERIFY(!button->state().focusable);
    QAccessibleActionInterface* action = button->actionInterface();
    QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QCOMPARE(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{keys});
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(b.State().Credits, 3);  // nothing yet: the press runs from the event loop
    QTRY_VERIFY_WITH_TIMEOUT(
        object == QLatin1String("ClearBtn") ? CountPicks(b.State()) == 0
        : object == QLatin1String("StartBtn")
            ? b.Boxes.Texts() == QStringList{QStringLiteral("You must place a bet before starting!")}
            : b.State().LastBet > 0 || b.State().Bet > 0,
        PatienceMs);
  }

  // The payoff grid is a table of hits by spots whose cells read as drawn; every valid index has its cell.
  void payoffTable() {
    TForm2 form(QPoint(0, 0));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, PatienceMs));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QAccessibleInterface* table = window->child(window->childCount() - 1);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(window->indexOfChild(table), window->childCount() - 1);
    QAccessibleTableInterface* grid = table->tableInterface();
    QCOMPARE(grid->rowCount(), 10);
    QCOMPARE(grid->columnCount(), 10);
    QVERIFY(!grid->cellAt(10, 0) && !grid->cellAt(0, -1));
    for (int row = 0; row < 10; ++row)
      for (int column = 0; column < 10; ++column) {
        QAccessibleInterface* cell = grid->cellAt(row, column);
        QVERIFY(cell);
        QCOMPARE(cell, grid->cellAt(row, column));
        QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
        QCOMPARE(cell->parent(), table);
        if (column < row) {
          QCOMPARE(cell->text(QAccessible::Name), QString());
        } else {
          QVERIFY(form.rect().contains(cell->rect().translated(-form.mapToGlobal(QPoint()))));
        }
      }
    QCOMPARE(grid->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("1 spot, 1 hit: 1"));
    QCOMPARE(grid->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("2 spots, 1 hit: --"));
    QCOMPARE(grid->cellAt(9, 9)->text(QAccessible::Name), QStringLiteral("10 spots, 10 hits: 5000"));
    QCOMPARE(grid->cellAt(3, 9)->text(QAccessible::Name), QStringLiteral("10 spots, 4 hits: 1"));
  }
};

QTEST_MAIN(TestAccess)
#include "test_access.moc"
