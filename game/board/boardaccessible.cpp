// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/boardaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QWindow>
#include <array>
#include <memory>
#include <vector>

#include "game/access/announcer.h"
#include "game/access/payoffaccessible.h"
#include "game/board/clientarea.h"
#include "game/board/picturebutton.h"
#include "game/board/tform1.h"
#include "game/rules/geometry.h"

namespace talvix {

namespace {

using BoardAccess::FirstButton;
using BoardAccess::FirstCounter;
using BoardAccess::StripChild;

// Presents the painted spots, counters and balls to assistive technology as objects without
// widgets, and reports their changes as events. Factory makes one BoardAccessible for a
// ClientArea; its parts are built together on first use and read their state live from the form
// through it. The Changed functions compare the present state with the copy last sent and raise an
// event just on a difference. Part vectors, child() and the events share one numbering, set by
// FirstCounter, StripChild and FirstButton, so a change to that order must reach all of them.
class BoardAccessible;

// One part of the board that is no widget of its own: a spot, a counter, the strip or one of its balls.
class BoardPart final : public QAccessibleInterface,
                        public QAccessibleTextInterface,
                        public QAccessibleActionInterface {
 public:
  // Index counts from 0 within its kind and is not the board's child number: counter 2 is child
  // 82.
  enum Kind { Spot, Counter, Strip, Ball };
  BoardPart(const BoardAccessible& board, Kind kind, int index) : Board(board), K(kind), Index(index) {}

  bool isValid() const override;
  // BoardAccessible::indexOfChild relies on this null to tell a part from a picture button.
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
    // The end offset is exclusive: 1 to 3 of "1250" gives "25".
    return Shown().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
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
  // The whole text is one run without attributes, so the range reported is the full length
  // whatever offset is asked for.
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
  // Not owned: the board's interface creates this part and deletes it in its own destructor, so
  // the reference stays valid for the part's life.
  const BoardAccessible& Board;
  Kind K;
  int Index;
};

class BoardAccessible final : public QAccessibleWidget {
 public:
  // Qt may ask for the interface of any widget even while nothing reads it: the parts are made on first use.
  explicit BoardAccessible(ClientArea* board) : QAccessibleWidget(board, QAccessible::Grouping) {}
  // Fills the parts once; a non-empty Spots marks them as made. The cast away from const lets
  // const queries such as child() and focusChild() trigger the filling.
  const BoardAccessible& Parts() const {
    if (!Spots.empty()) return *this;
    auto* self = const_cast<BoardAccessible*>(this);
    for (int i = 0; i < SpotCount; ++i) self->Spots.push_back(self->Own(BoardPart::Spot, i));
    // 85 - 80 gives the five counters, the same count that SentCounter has room for.
    for (int c = 0; c < StripChild - FirstCounter; ++c) self->Counters.push_back(self->Own(BoardPart::Counter, c));
    self->StripPart = self->Own(BoardPart::Strip, 0);
    for (int i = 0; i < BallCount; ++i) self->Balls.push_back(self->Own(BoardPart::Ball, i));
    // The state at creation counts as already told. Left at their defaults, these copies would
    // make the next call for an unchanged counter or ball look like a change from an empty string.
    for (int i = 0; i < SpotCount; ++i) self->SentSpot[static_cast<std::size_t>(i)] = SpotFacts(i);
    for (int c = 0; c < StripChild - FirstCounter; ++c)
      self->SentCounter[static_cast<std::size_t>(c)] = Form().CounterShown(CounterKind(c));
    for (int i = 0; i < BallCount; ++i) self->SentBall[static_cast<std::size_t>(i)] = BallName(i);
    return *this;
  }
  // The parts have no QObject whose end would remove them from Qt's registry, so they are removed
  // by id. This also deletes them, so the raw pointers in the vectors need no delete of their own.
  ~BoardAccessible() override {
    for (QAccessible::Id id : Ids) QAccessible::deleteAccessibleInterface(id);
  }

  // The cast holds because Factory creates this class for the ClientArea key alone.
  TForm1& Form() const { return static_cast<ClientArea*>(widget())->Owner(); }
  QWidget* Widget() const { return widget(); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QStringLiteral("Keno board");
    if (t == QAccessible::Description)
      return QStringLiteral(
          "arrow keys move the spot cursor, Space picks, Enter starts, B bets 1, M bets max, C clears");
    return QAccessibleWidget::text(t);
  }
  // Balls are left out because they are children of the strip: spots, counters and strip make 86,
  // and the picture buttons follow.
  int childCount() const override { return FirstButton + static_cast<int>(ButtonWidgets().size()); }
  // Turns a child number into a part or a button: 79 is the last spot, 83 is Counters[3], 85 the
  // strip and 87 the second button. A number past the last button gives null.
  QAccessibleInterface* child(int index) const override {
    if (index < 0) return nullptr;
    Parts();
    if (index < FirstCounter) return Spots[static_cast<std::size_t>(index)];
    if (index < StripChild) return Counters[static_cast<std::size_t>(index - FirstCounter)];
    if (index == StripChild) return StripPart;
    const QList<PictureButton*> buttons = ButtonWidgets();
    return index - FirstButton < buttons.size() ? QAccessible::queryAccessibleInterface(buttons[index - FirstButton])
                                                : nullptr;
  }
  // A button is recognised by its widget, a part by comparing pointers with child(). A ball gives
  // -1 here, since its parent is the strip.
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->object()) {
      const auto i = ButtonWidgets().indexOf(qobject_cast<PictureButton*>(child->object()));
      return i < 0 ? -1 : FirstButton + static_cast<int>(i);
    }
    for (int i = 0; i < FirstButton; ++i)
      if (this->child(i) == child) return i;
    return -1;
  }
  // Takes screen coordinates, as rect() does. A point on a ball yields the strip, whose own
  // childAt() then finds the ball; a point on bare board yields null.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* c = child(i);
      if (c && c->rect().contains(x, y)) return c;
    }
    return nullptr;
  }
  // Null when the spot cursor is negative or the keyboard focus is elsewhere. BoardPart::state()
  // asks this method too, so a spot's focused flag agrees with it.
  QAccessibleInterface* focusChild() const override {
    const int cursor = Form().SpotCursor();
    return cursor >= 0 && widget()->hasFocus() ? Parts().Spots[static_cast<std::size_t>(cursor)] : nullptr;
  }
  QAccessibleInterface* Ball(int slot) const { return Parts().Balls[static_cast<std::size_t>(slot)]; }
  QAccessibleInterface* StripInterface() const { return Parts().StripPart; }

  // The spot's check mark and its round mark ("drawn", "hit", "bonus hit").
  std::pair<bool, QString> SpotFacts(int index) const {
    const GameState& s = Form().Rules.State;
    const SpotState stored = s.Spot(index);
    // The hit marks need a running round or a running Timer1; at other times a picked spot has an
    // empty mark whatever HitList holds. A picked spot in HitList during a round gives {true,
    // "hit"}, while a drawn one that was not picked gives {false, "drawn"}.
    QString mark;
    if (stored == ssDrawn) {
      mark = QStringLiteral("drawn");
    } else if (stored == ssPicked && (s.RoundRunning || Form().Rules.Timer1->Running()) &&
               std::find(s.HitList.begin(), s.HitList.end(), index) != s.HitList.end()) {
      mark = s.BonusDrawn && Form().BonusHitSpot() == index ? QStringLiteral("bonus hit") : QStringLiteral("hit");
    }
    return {stored == ssPicked, mark};
  }
  QString BallName(int slot) const {
    const DrawnBall& b = Form().Rules.State.Ball(slot);
    if (!b.Shown) return QStringLiteral("empty");
    // Ball numbers are stored from 0, so an ordinary ball stored as 6 is read out as "ball 7".
    return b.Number == BonusBall ? QStringLiteral("bonus ball") : QStringLiteral("ball %1").arg(b.Number + 1);
  }

  // What was last told, so that a repaint that changes nothing tells nothing.
  std::array<std::pair<bool, QString>, SpotCount> SentSpot;
  // One entry per counter, indexed by the CounterKind value; a new counter needs this size and the
  // child numbers raised together.
  std::array<QString, 5> SentCounter;
  std::array<QString, BallCount> SentBall;

 private:
  // The picture buttons in the order the window made them.
  QList<PictureButton*> ButtonWidgets() const {
    return widget()->findChildren<PictureButton*>(QString(), Qt::FindDirectChildrenOnly);
  }
  // Registering hands the part to Qt's registry, and the id kept here is what the destructor needs
  // to take it out again.
  BoardPart* Own(BoardPart::Kind kind, int index) {
    auto* part = new BoardPart(*this, kind, index);
    Ids.push_back(QAccessible::registerAccessibleInterface(part));
    return part;
  }
  std::vector<BoardPart*> Spots, Counters, Balls;
  BoardPart* StripPart = nullptr;
  std::vector<QAccessible::Id> Ids;
};

// With no object of its own to check, a part is valid just as long as the board is.
bool BoardPart::isValid() const { return Board.isValid(); }
QWindow* BoardPart::window() const { return Board.window(); }

// The board is held as const, but Qt's signature wants a non-const pointer, hence the cast.
QAccessibleInterface* BoardPart::parent() const {
  return K == Ball ? Board.StripInterface() : const_cast<BoardAccessible*>(&Board);
}

QAccessibleInterface* BoardPart::child(int index) const {
  return K == Strip && index >= 0 && index < BallCount ? Board.Ball(index) : nullptr;
}

// childCount() is 0 for every kind but Strip, so the others fall straight through to -1.
int BoardPart::indexOfChild(const QAccessibleInterface* child) const {
  for (int i = 0; i < childCount(); ++i)
    if (Board.Ball(i) == child) return i;
  return -1;
}

QAccessibleInterface* BoardPart::childAt(int x, int y) const {
  for (int i = 0; i < childCount(); ++i)
    if (Board.Ball(i)->rect().contains(x, y)) return Board.Ball(i);
  return nullptr;
}

// The events depend on where each text sits: SpotChanged announces a changed Description for the
// round mark and BallChanged a changed Name, so moving a text to another type means changing its
// event as well.
QString BoardPart::text(QAccessible::Text t) const {
  switch (K) {
    case Spot:
      if (t == QAccessible::Name) return QStringLiteral("Spot %1").arg(Index + 1);
      if (t == QAccessible::Description) return Board.SpotFacts(Index).second;
      return {};
    case Counter:
      if (t == QAccessible::Name) return TForm1::CounterName(CounterKind(Index));
      if (t == QAccessible::Value) return Board.Form().CounterShown(CounterKind(Index));
      return {};
    case Strip:
      return t == QAccessible::Name ? QStringLiteral("Drawn balls") : QString();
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
      local = Board.Form().CounterRect(CounterKind(Index));
      break;
    case Strip:
      // The strip has no rectangle of its own; this is the box around two of its slots and so
      // follows the layout that StripSlot gives.
      local = StripSlot(BallCount - 2).united(StripSlot(1));
      break;
    case Ball:
      local = StripSlot(Index);
      break;
  }
  const QWidget* w = Board.Widget();
  // The cells are in the board's coordinates while accessibility works in screen coordinates; the
  // size carries over, so mapping the corner is enough.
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
    s.focused = Board.focusChild() == this;
  } else {
    s.readOnly = true;
  }
  return s;
}

// Every part inherits both interfaces, but a reader gets text from counters alone and actions from
// spots alone. The casts matter because the result travels as void*: each base sits at its own
// address within the object, and returning plain `this` would give the wrong one.
void* BoardPart::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface && K == Counter) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::ActionInterface && K == Spot) return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QString BoardPart::Shown() const { return Board.Form().CounterShown(CounterKind(Index)); }

void BoardPart::doAction(const QString& name) {
  if (name != toggleAction()) return;
  // Later, from the event loop: a click may open a notice, and the screen reader waits for no modal box.
  TForm1* form = &Board.Form();
  // The centre of the cell stands in for the mouse position, so the toggle passes through the same
  // handler as a real click and obeys the same rules.
  const QPoint at = SpotCell(Index).center();
  // The form is the context object, so the call is dropped if the form is gone before the event
  // loop reaches it. The lambda holds the form and the point, not this part, which may be deleted
  // in between.
  QMetaObject::invokeMethod(
      form, [form, at] { form->FormMouseDown(Qt::LeftButton, Qt::NoModifier, at.x(), at.y()); }, Qt::QueuedConnection);
}

// Gives a picture button a press action and its keys, on top of what Qt reports for a widget. The
// casts to PictureButton rely on the constructor accepting nothing else.
class PictureButtonAccessible final : public QAccessibleWidget {
 public:
  explicit PictureButtonAccessible(PictureButton* button) : QAccessibleWidget(button, QAccessible::Button) {}
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // Queued: a press may play a whole round, and the screen reader waits for no round.
    if (name == pressAction())
      QMetaObject::invokeMethod(static_cast<PictureButton*>(widget()), &PictureButton::Press, Qt::QueuedConnection);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    return name == pressAction() ? QStringList{static_cast<PictureButton*>(widget())->Keys()} : QStringList{};
  }
};

// Qt asks with the class name and, on null, goes on to the base classes. The keys must match the
// names in the meta-objects, namespace included, or the widget gets Qt's generic interface; the
// casts depend on that match.
QAccessibleInterface* Factory(const QString& key, QObject* object) {
  if (key == QLatin1String("talvix::ClientArea")) return new BoardAccessible(static_cast<ClientArea*>(object));
  if (key == QLatin1String("talvix::PictureButton"))
    return new PictureButtonAccessible(static_cast<PictureButton*>(object));
  return PayoffAccessible(key, object);
}

// The board's interface with its parts, or null while nothing reads it.
BoardAccessible* Board(QWidget* board) {
  if (!AccessActive() || !board) return nullptr;
  // The cast gives null for an interface of another class, and the callers then return without an
  // event.
  auto* b = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(board));
  // The callers use the Sent arrays directly, so these must be filled before the pointer is handed
  // out.
  if (b) b->Parts();
  return b;
}

}  // namespace

void InstallAccessibility() {
  QAccessible::installFactory(Factory);
  AccessActive();  // from now on it follows the platform's word
}

namespace BoardAccess {

// The spot's index serves as the child number unchanged, because spots come first. Check mark and
// round mark are compared apart, so one call can raise two events, one or none.
void SpotChanged(QWidget* board, int index) {
  BoardAccessible* b = Board(board);
  if (!b) return;
  auto& sent = b->SentSpot[static_cast<std::size_t>(index)];
  const auto now = b->SpotFacts(index);
  if (now.first != sent.first) {
    // `changed` names the flags that flipped, not their new values: checked is set here even when
    // a spot is unpicked, and the reader fetches the value from state().
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(board, changed);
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
  BoardAccessible* b = Board(board);
  if (!b) return;
  QString& sent = b->SentCounter[static_cast<std::size_t>(counter)];
  const QString now = b->Form().CounterShown(counter);
  if (now == sent) return;
  // Built before `sent` is overwritten, because it carries both texts: going from "100" to "95"
  // reports "100" replaced by "95" at position 0.
  QAccessibleTextUpdateEvent event(board, 0, sent, now);
  sent = now;
  event.setChild(FirstCounter + counter);
  QAccessible::updateAccessibility(&event);
}

void BallChanged(QWidget* board, int slot) {
  BoardAccessible* b = Board(board);
  if (!b) return;
  QString& sent = b->SentBall[static_cast<std::size_t>(slot)];
  const QString now = b->BallName(slot);
  if (now == sent) return;
  sent = now;
  // A ball is a grandchild of the board and has no child number there, so the event names the
  // ball's own interface.
  QAccessibleEvent event(b->Ball(slot), QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void FocusMoved(QWidget* board) {
  BoardAccessible* b = Board(board);
  if (!b || !board->hasFocus()) return;
  QAccessibleEvent event(board, QAccessible::Focus);
  const int cursor = b->Form().SpotCursor();
  // Without a child number the event speaks of the board itself, which is right while no spot
  // cursor shows.
  if (cursor >= 0) event.setChild(cursor);
  QAccessible::updateAccessibility(&event);
}

}  // namespace BoardAccess

}  // namespace talvix
