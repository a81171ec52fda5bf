// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/access/boardaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <array>
#include <iterator>
#include <vector>

#include "game/access/announcer.h"
#include "game/access/helpaccessible.h"
#include "game/access/payoffaccessible.h"
#include "game/rules/geometry.h"

namespace talvix {

namespace {

using BoardAccess::FirstButton;
using BoardAccess::FirstCounter;
using BoardAccess::StripChild;

// Everything the board says to a screen reader; "%1" is a number as the board shows it.
enum Phrase {
  phBoard,
  phBoardKeys,
  phSpot,
  phDrawn,
  phHit,
  phBonusHit,
  phStrip,
  phEmptySlot,
  phBonusBall,
  phBall,
  phHitOn,
  phBonusHitOn,
  phOneHit,
  phHits,
  phBonusBallOn,
  phWin,
  phNoWin,
  phCredits,
  phStaked,
  phCleared,
  phBorrowed,
  phNewGame,
  phQuickPick,
  phOutcomeJoint,
};
// Indexed by Phrase, so both lists must keep the same order. The assertion below compares their
// lengths and would not notice two entries swapped.
constexpr const char* Phrases[] = {
    "Keno board",
    "arrow keys move the spot cursor, Space picks, Enter starts, B bets 1, M bets max, C clears",
    "Spot %1",
    "drawn",
    "hit",
    "bonus hit",
    "Drawn balls",
    "empty",
    "bonus ball",
    "ball %1",
    "hit %1",
    "bonus hit on %1",
    "1 hit",
    "%1 hits",
    "bonus ball on %1",
    "you win %1 credits",
    "no win",
    "credits %1",
    "bet %1",
    "picks cleared",
    "borrowed %1",
    "new game",
    "quick pick: %1",
    ", ",
};
static_assert(std::size(Phrases) == phOutcomeJoint + 1);

// The texts are read as Latin-1, so a character outside it cannot be written in the table.
QString Say(Phrase phrase) { return QLatin1String(Phrases[phrase]); }
QString Say(Phrase phrase, std::int64_t n) { return Say(phrase).arg(n); }
// A command's phrase followed by the credits it leaves ("bet 1, credits 999").
QString SayWithCredits(const QString& said, std::int64_t credits) {
  return said + Say(phOutcomeJoint) + Say(phCredits, credits);
}

// The mark's phrase, or none.
QString SayMark(SpotMark mark) {
  switch (mark) {
    case smNone:
      return {};
    case smDrawn:
      return Say(phDrawn);
    case smHit:
      return Say(phHit);
    case smBonusHit:
      return Say(phBonusHit);
  }
  // Reached for a value outside the enumeration; such a mark is told as no mark.
  return {};
}

// Runs `click` from the event loop, as a click would run: a screen reader waits for no round and no modal
// box it opens; and, as for a click, nothing happens while a modal window is open.
template <typename Click>
void ClickLater(QObject* context, Click click) {
  // `context` is the receiver of the queued call: if it is destroyed first, Qt drops the call and
  // `click` does not run on a dead widget.
  QMetaObject::invokeMethod(
      context,
      [click] {
        // Asked when the call runs, not when it was requested, so a modal window opened in between
        // also stops the click.
        if (!QApplication::activeModalWidget()) click();
      },
      Qt::QueuedConnection);
}

// The view of each board widget, for as long as the widget lives.
QHash<const QObject*, BoardView*>& Views() {
  static QHash<const QObject*, BoardView*> views;
  return views;
}

class BoardAccessible;

// One part of the board that is no widget of its own: a spot, a counter, the strip or one of its balls.
class BoardPart final : public QAccessibleInterface,
                        public QAccessibleTextInterface,
                        public QAccessibleActionInterface {
 public:
  // The kind decides what Index means: a spot, a CounterKind, or a slot of the strip. For the
  // strip itself it is 0 and unused.
  enum Kind { Spot, Counter, Strip, Ball };
  BoardPart(const BoardAccessible& board, Kind kind, int index) : Board(board), K(kind), Index(index) {}

  bool isValid() const override;
  // A part has no QObject. BoardAccessible::indexOfChild relies on this to tell the parts from the
  // picture buttons.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override { return K == Strip ? BallCount : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // A counter's text: the number it shows, read only.
  QString text(int startOffset, int endOffset) const override {
    // The end offset is exclusive: for "1250", offsets 1 to 3 give "25".
    return Shown().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  // Single digits are not measured; every character answers with the rectangle of the whole
  // counter.
  QRect characterRect(int) const override { return rect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

  // A spot's toggle: what a click on it does.
  QStringList actionNames() const override { return {toggleAction()}; }
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QString Shown() const;
  // The board's interface registers its parts and deletes them in its destructor, so this
  // reference stays valid for the part's life.
  const BoardAccessible& Board;
  Kind K;
  int Index;
};

class BoardAccessible final : public QAccessibleWidget {
 public:
  // Qt may ask for the interface of any widget even while nothing reads it: the parts are made on first use.
  BoardAccessible(QWidget* board, BoardView& view) : QAccessibleWidget(board, QAccessible::Grouping), View(view) {}
  // Makes the parts once and returns the board, so that callers can write Parts().Spots. A filled
  // Spots is the sign that the work is done. It is const because Qt's const queries come through
  // here, hence the cast.
  const BoardAccessible& Parts() const {
    if (!Spots.empty()) return *this;
    auto* self = const_cast<BoardAccessible*>(this);
    for (int i = 0; i < SpotCount; ++i) self->Spots.push_back(self->Own(BoardPart::Spot, i));
    for (int c = 0; c < CounterCount; ++c) self->Counters.push_back(self->Own(BoardPart::Counter, c));
    self->StripPart = self->Own(BoardPart::Strip, 0);
    for (int i = 0; i < BallCount; ++i) self->Balls.push_back(self->Own(BoardPart::Ball, i));
    // The Sent arrays start from what the board shows now. Left empty, they would make the first
    // report tell old state as if it had just changed.
    for (int i = 0; i < SpotCount; ++i) self->SentSpot[static_cast<std::size_t>(i)] = SpotFacts(i);
    for (int c = 0; c < CounterCount; ++c)
      self->SentCounter[static_cast<std::size_t>(c)] = View.CounterShown(CounterKind(c));
    for (int i = 0; i < BallCount; ++i) self->SentBall[static_cast<std::size_t>(i)] = BallName(i);
    return *this;
  }
  ~BoardAccessible() override {
    // Registering handed the parts to Qt's cache; deleting by id frees the part and its entry
    // together, so the pointers in Spots, Counters, Balls and StripPart must not be deleted as
    // well.
    for (QAccessible::Id id : Ids) QAccessible::deleteAccessibleInterface(id);
  }

  BoardView& View;
  QWidget* Widget() const { return widget(); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Say(phBoard);
    if (t == QAccessible::Description) return Say(phBoardKeys);
    return QAccessibleWidget::text(t);
  }
  // The balls are not counted, being children of the strip. With 80 spots, 5 counters and the
  // strip, the buttons start at 86, and four of them make 90 children.
  int childCount() const override { return FirstButton + static_cast<int>(ButtonWidgets().size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0) return nullptr;
    // The vectors below are empty until this has run.
    Parts();
    // The ranges are tested in rising order, each taking off its own start: 79 is the last spot,
    // 80 the first counter, 85 the strip, and 86 the first button.
    if (index < FirstCounter) return Spots[static_cast<std::size_t>(index)];
    if (index < StripChild) return Counters[static_cast<std::size_t>(index - FirstCounter)];
    if (index == StripChild) return StripPart;
    const QList<QWidget*> buttons = ButtonWidgets();
    // A button is a widget with an interface of its own, which Qt makes through Factory and keeps;
    // an index past the last button gives null.
    return index - FirstButton < buttons.size() ? QAccessible::queryAccessibleInterface(buttons[index - FirstButton])
                                                : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    // Only the buttons among the children have an object, and they are looked up by widget. An
    // object that is not one of them gives -1.
    if (child->object()) {
      const auto i = ButtonWidgets().indexOf(qobject_cast<QWidget*>(child->object()));
      return i < 0 ? -1 : FirstButton + static_cast<int>(i);
    }
    // Parts are compared by address, which works because child() hands out the same pointers each
    // time. A ball is not found here, as its parent is the strip.
    for (int i = 0; i < FirstButton; ++i)
      if (this->child(i) == child) return i;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* c = child(i);
      // Over the strip this answers with the strip, a direct child; the strip's own childAt then
      // finds the ball.
      if (c && c->rect().contains(x, y)) return c;
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    const int cursor = View.SpotCursor();
    // No part has the focus while the spot cursor is hidden or the board lacks the keyboard focus;
    // BoardPart::state depends on this for `focused`.
    return cursor >= 0 && widget()->hasFocus() ? Parts().Spots[static_cast<std::size_t>(cursor)] : nullptr;
  }
  QAccessibleInterface* Ball(int slot) const { return Parts().Balls[static_cast<std::size_t>(slot)]; }
  QAccessibleInterface* StripInterface() const { return Parts().StripPart; }

  // The spot's check mark and its round mark ("drawn", "hit", "bonus hit").
  std::pair<bool, QString> SpotFacts(int index) const {
    // The two halves are told by different events in SpotChanged: the first as a change of the
    // checked state, the second as a change of the description.
    return {View.State().Spot(index) == ssPicked, SayMark(View.RoundMark(index))};
  }
  QString BallName(int slot) const {
    const DrawnBall& b = View.State().Ball(slot);
    if (!b.Shown) return Say(phEmptySlot);
    // Ball numbers count from 0 and are shown from 1, so Number 6 reads "ball 7". BonusBall is
    // compared with the raw number, before the 1 is added.
    return b.Number == BonusBall ? Say(phBonusBall) : Say(phBall, b.Number + 1);
  }

  // What was last told, so that a repaint that changes nothing tells nothing.
  std::array<std::pair<bool, QString>, SpotCount> SentSpot;
  std::array<QString, CounterCount> SentCounter;
  std::array<QString, BallCount> SentBall;
  // While a win is counted up the counters change once per credit, faster than a screen reader takes
  // events before it drops them (the round's outcome among them): their changes are told once, at its end.
  bool CountingUp = false;

 private:
  // The picture buttons in the order the window made them.
  QList<QWidget*> ButtonWidgets() const {
    QList<QWidget*> buttons = widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // ButtonView is no QObject, so qobject_cast cannot find it and dynamic_cast is used. Removing
    // the other children keeps the order of the rest, on which the child indexes depend.
    buttons.removeIf([](QWidget* w) { return !dynamic_cast<ButtonView*>(w); });
    return buttons;
  }
  BoardPart* Own(BoardPart::Kind kind, int index) {
    // Parts are made here alone, so that each gets an id in Ids and the destructor finds it.
    auto* part = new BoardPart(*this, kind, index);
    Ids.push_back(QAccessible::registerAccessibleInterface(part));
    return part;
  }
  std::vector<BoardPart*> Spots, Counters, Balls;
  BoardPart* StripPart = nullptr;
  std::vector<QAccessible::Id> Ids;
};

// A part has no widget to ask, so its validity and its window are the board's.
bool BoardPart::isValid() const { return Board.isValid(); }
QWindow* BoardPart::window() const { return Board.window(); }

QAccessibleInterface* BoardPart::parent() const {
  // A ball hangs under the strip and the other kinds under the board, matching what child() gives
  // on both. The cast is there because Qt wants a pointer to non-const.
  return K == Ball ? Board.StripInterface() : const_cast<BoardAccessible*>(&Board);
}

QAccessibleInterface* BoardPart::child(int index) const {
  return K == Strip && index >= 0 && index < BallCount ? Board.Ball(index) : nullptr;
}

int BoardPart::indexOfChild(const QAccessibleInterface* child) const {
  // childCount() is 0 for every kind but the strip, so the loop does not run for the others and
  // the answer is -1.
  for (int i = 0; i < childCount(); ++i)
    if (Board.Ball(i) == child) return i;
  return -1;
}

QAccessibleInterface* BoardPart::childAt(int x, int y) const {
  for (int i = 0; i < childCount(); ++i)
    if (Board.Ball(i)->rect().contains(x, y)) return Board.Ball(i);
  return nullptr;
}

QString BoardPart::text(QAccessible::Text t) const {
  switch (K) {
    case Spot:
      if (t == QAccessible::Name) return Say(phSpot, Index + 1);
      // The description carries the round's mark and is empty without one. Whether the spot is
      // picked is told by state(), not in words.
      if (t == QAccessible::Description) return Board.SpotFacts(Index).second;
      return {};
    case Counter:
      if (t == QAccessible::Name) return Board.View.CounterName(CounterKind(Index));
      if (t == QAccessible::Value) return Board.View.CounterShown(CounterKind(Index));
      return {};
    case Strip:
      return t == QAccessible::Name ? Say(phStrip) : QString();
    case Ball:
      return t == QAccessible::Name ? Board.BallName(Index) : QString();
  }
  return {};
}

QRect BoardPart::rect() const {
  QRect local;
  switch (K) {
    case Spot:
      local = SpotCell(Index);
      break;
    case Counter:
      local = Board.View.CounterRect(CounterKind(Index));
      break;
    case Strip:
      // The strip is taken as the rectangle around two of its slots, 18 and 1 of 20. That covers
      // the strip only while these two lie at opposite ends of the layout, so a change to
      // StripSlot's order must be carried over here.
      local = StripSlot(BallCount - 2).united(StripSlot(1));
      break;
    case Ball:
      local = StripSlot(Index);
      break;
  }
  const QWidget* w = Board.Widget();
  // `local` is in the board widget's coordinates while Qt expects screen coordinates; only the
  // corner needs mapping, as the size stays the same.
  return QRect(w->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role BoardPart::role() const {
  switch (K) {
    case Spot:
      return QAccessible::CheckBox;
    case Counter:
      return QAccessible::StaticText;
    case Strip:
      return QAccessible::List;
    case Ball:
      return QAccessible::ListItem;
  }
  return QAccessible::NoRole;
}

QAccessible::State BoardPart::state() const {
  QAccessible::State s;
  if (K == Spot) {
    s.focusable = true;
    s.checkable = true;
    s.checked = Board.SpotFacts(Index).first;
    // Compared by address with the one part focusChild() names, so at most one spot is focused at
    // a time.
    s.focused = Board.focusChild() == this;
  } else {
    s.readOnly = true;
  }
  return s;
}

void* BoardPart::interface_cast(QAccessible::InterfaceType type) {
  // The result travels as void*, which loses the type. Each base lies at its own offset in the
  // object, so the cast to the exact interface must come first; returning `this` would give the
  // wrong address.
  if (type == QAccessible::TextInterface && K == Counter) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::ActionInterface && K == Spot) return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QString BoardPart::Shown() const { return Board.View.CounterShown(CounterKind(Index)); }

void BoardPart::doAction(const QString& name) {
  if (name != toggleAction()) return;
  // The view and the index are copied out because the part may be deleted before the event loop
  // reaches the click, so the lambda must not capture `this`.
  BoardView* view = &Board.View;
  const int index = Index;
  ClickLater(Board.Widget(), [view, index] { view->ToggleSpot(index); });
}

class ButtonAccessible final : public QAccessibleWidget {
 public:
  // Name, rectangle and state come from QAccessibleWidget; this class adds the press action and
  // its keys.
  ButtonAccessible(QWidget* widget, ButtonView& button) : QAccessibleWidget(widget, QAccessible::Button), B(button) {}
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // As for a spot, the lambda holds the view and not this interface, which may be gone when the
    // press runs.
    ButtonView* button = &B;
    if (name == pressAction()) ClickLater(widget(), [button] { button->Press(); });
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    return name == pressAction() ? QStringList{B.Keys()} : QStringList{};
  }

 private:
  ButtonView& B;
};

QAccessibleInterface* Factory(const QString& key, QObject* object) {
  // The board is recognised by its entry in Views(), not by `key`, so Attach must have run first.
  // The cast down from QObject holds because Attach puts nothing but widgets in the table.
  if (BoardView* view = Views().value(object)) return new BoardAccessible(static_cast<QWidget*>(object), *view);
  if (auto* widget = qobject_cast<QWidget*>(object))
    if (auto* button = dynamic_cast<ButtonView*>(widget)) return new ButtonAccessible(widget, *button);
  if (QAccessibleInterface* help = HelpAccessible(key, object)) return help;
  // A null from here tells Qt that this factory has no interface for the object, and Qt goes on to
  // its own.
  return PayoffAccessible(key, object);
}

// The board's interface with its parts, or null while nothing reads it.
BoardAccessible* Reading(QWidget* board) {
  // Tested first, so that no interface and no part is made while nothing listens.
  if (!AccessActive() || !board) return nullptr;
  // Null if Qt already holds another kind of interface for the widget, as when one was asked for
  // before Attach; the callers then tell nothing.
  auto* b = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(board));
  // Makes the parts if needed, which also fills the Sent arrays. A change already visible at the
  // first call is therefore taken as the starting state and not told.
  if (b) b->Parts();
  return b;
}

}  // namespace

void InstallAccessibility() {
  QAccessible::installFactory(Factory);
  AccessActive();  // from now on it follows the platform's word
}

namespace BoardAccess {

void Attach(QWidget* board, BoardView& view) {
  Views().insert(board, &view);
  // A later object could be given the same address, and a leftover entry would make Factory take
  // it for a board. The lambda uses the pointer as a key and does not follow it.
  QObject::connect(board, &QObject::destroyed, [board] { Views().remove(board); });
}

void SpotChanged(QWidget* board, int index) {
  BoardAccessible* b = Reading(board);
  if (!b) return;
  auto& sent = b->SentSpot[static_cast<std::size_t>(index)];
  const auto now = b->SpotFacts(index);
  if (now.first != sent.first) {
    QAccessible::State changed;
    // In a state change event the bit says which state changed, not its new value; the reader asks
    // the spot's state() for that.
    changed.checked = true;
    QAccessibleStateChangeEvent event(board, changed);
    // Spots are the board's first children, so the spot's index is also its child index.
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
  }
  if (now.second != sent.second) {
    QAccessibleEvent event(board, QAccessible::DescriptionChanged);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
  }
  sent = now;
}

void CounterChanged(QWidget* board, CounterKind counter) {
  BoardAccessible* b = Reading(board);
  // Returning before `sent` is touched keeps the last told value through a count-up, so its end
  // can tell one step, such as from 100 to 150.
  if (!b || b->CountingUp) return;
  QString& sent = b->SentCounter[static_cast<std::size_t>(counter)];
  const QString now = b->View.CounterShown(counter);
  if (now == sent) return;
  // Built before `sent` is overwritten, because the event needs the old text as well as the new.
  // It reports the whole text as replaced from offset 0.
  QAccessibleTextUpdateEvent event(board, 0, sent, now);
  sent = now;
  // Counters follow the spots among the children, so counter 2 is child 82.
  event.setChild(FirstCounter + counter);
  QAccessible::updateAccessibility(&event);
}

void BallChanged(QWidget* board, int slot) {
  BoardAccessible* b = Reading(board);
  if (!b) return;
  QString& sent = b->SentBall[static_cast<std::size_t>(slot)];
  const QString now = b->BallName(slot);
  if (now == sent) return;
  sent = now;
  // The event names the ball's own interface: a ball is a child of the strip, and no child index
  // of the board leads to it.
  QAccessibleEvent event(b->Ball(slot), QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void FocusMoved(QWidget* board) {
  BoardAccessible* b = Reading(board);
  if (!b || !board->hasFocus()) return;
  QAccessibleEvent event(board, QAccessible::Focus);
  const int cursor = b->View.SpotCursor();
  // With the cursor hidden no child is set, and the event speaks of the board itself.
  if (cursor >= 0) event.setChild(cursor);
  QAccessible::updateAccessibility(&event);
}

void StripChanged(QWidget* board) {
  // Cheap to call at any time, since BallChanged stays silent for a ball whose name is as last
  // told.
  for (int slot = 0; slot < BallCount; ++slot) BallChanged(board, slot);
}

void Told(QWidget* board, RoundNews news, std::int64_t value) {
  BoardAccessible* b = Reading(board);
  if (!b) return;
  // Done for every kind of news, so the balls' names are up to date before the announcement that
  // speaks of them.
  StripChanged(board);
  const GameState& s = b->View.State();
  switch (news) {
    case rnHit:
      // Spots count from 0 and are said from 1: a value of 6 is told as "hit 7".
      Announce(board, Say(phHitOn, value + 1));
      return;
    case rnBonusBall:
      Announce(board, Say(phBonusBall));
      return;
    case rnBonusSpot:
      // A negative value names no spot, and nothing is said.
      if (value >= 0) Announce(board, Say(phBonusHitOn, value + 1));
      return;
    case rnCountUpBegins:
      b->CountingUp = true;
      return;
    case rnCountUpEnds:
      // Must be cleared before the loop, as CounterChanged returns at once while it is set.
      // Counters that ended where they began are passed over there.
      b->CountingUp = false;
      for (int c = 0; c < CounterCount; ++c) CounterChanged(board, CounterKind(c));
      return;
    case rnSettled: {
      // Joined in a fixed order of hits, bonus ball, win and credits, such as "5 hits, bonus ball
      // on 12, you win 20 credits, credits 119". One announcement keeps the outcome together.
      QStringList parts{s.Hits == 1 ? Say(phOneHit) : Say(phHits, s.Hits)};
      if (s.BonusDrawn) {
        const int bonus = b->View.BonusHitSpot();
        // A bonus ball that made no hit gives -1 and is told without a spot.
        parts << (bonus >= 0 ? Say(phBonusBallOn, bonus + 1) : Say(phBonusBall));
      }
      parts << (value > 0 ? Say(phWin, value) : Say(phNoWin));
      parts << Say(phCredits, s.Credits);
      Announce(board, parts.join(Say(phOutcomeJoint)));
      return;
    }
    case rnStaked:
      Announce(board, SayWithCredits(Say(phStaked, value), s.Credits));
      return;
    case rnCleared:
      Announce(board, Say(phCleared));
      return;
    case rnBorrowed:
      Announce(board, SayWithCredits(Say(phBorrowed, value), s.Credits));
      return;
    case rnNewGame:
      // For this news `value` is itself the credits to say, where a bet or a loan passes its
      // amount and the credits come from the state.
      Announce(board, SayWithCredits(Say(phNewGame), value));
      return;
  }
}

void QuickPicked(QWidget* board, const std::vector<int>& spots) {
  // Used here only as the test that something is reading; the announcement goes through the
  // widget.
  if (!Reading(board)) return;
  QStringList numbers;
  // Spots 0, 11 and 79 are said as "quick pick: 1 12 80".
  for (int spot : spots) numbers << QString::number(spot + 1);
  Announce(board, Say(phQuickPick).arg(numbers.join(QLatin1Char(' '))));
}

}  // namespace BoardAccess

}  // namespace talvix
