// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/access/announcer.h"

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "common/access/leafinterface.h"

namespace common {

namespace {
// Kept for the program's lifetime and never removed: Qt's list of observers may be gone before it at exit.
class ActivationWatch final : public QAccessible::ActivationObserver {
 public:
  ActivationWatch() { QAccessible::installActivationObserver(this); }
  void accessibilityActiveChanged(bool active) override { Active = active; }
  bool Active = QAccessible::isActive();
};
}  // namespace

bool AccessActive() {
  static ActivationWatch watch;
  return watch.Active;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

void Announce(QObject* context, const QString& text) {
  if (!AccessActive() || !context) return;
  QAccessibleAnnouncementEvent event(context, text);
  event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
  QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* AnnouncementObject(QObject*) { return nullptr; }

#else

namespace {
// An object of role notification whose name is the last message; it has no object of its own, lives in
// Qt's cache under its id, and goes with its context.
class Notification final : public LeafInterface {
 public:
  explicit Notification(QObject* context) : Context(context) {}

  bool isValid() const override { return !Context.isNull(); }
  QWindow* window() const override {
    const auto* w = qobject_cast<const QWidget*>(Context.data());
    return w && w->window() ? w->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Context.data()); }
  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? Message : QString(); }
  QRect rect() const override {
    const auto* w = qobject_cast<const QWidget*>(Context.data());
    return w ? QRect(w->mapToGlobal(QPoint(0, 0)), QSize(1, 1)) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.invisible = Message.isEmpty();
    return s;
  }

  QPointer<QObject> Context;
  QString Message;
};

const char* const IdProperty = "talvixAnnouncementId";
}  // namespace

QAccessibleInterface* AnnouncementObject(QObject* context) {
  if (!AccessActive() || !context) return nullptr;
  const QVariant stored = context->property(IdProperty);
  if (stored.isValid()) {
    if (QAccessibleInterface* known = QAccessible::accessibleInterface(stored.value<QAccessible::Id>())) return known;
  }
  auto* made = new Notification(context);
  const QAccessible::Id id = QAccessible::registerAccessibleInterface(made);
  context->setProperty(IdProperty, QVariant::fromValue(id));
  QObject::connect(context, &QObject::destroyed, [id] { QAccessible::deleteAccessibleInterface(id); });
  return made;
}

void Announce(QObject* context, const QString& text) {
  auto* note = static_cast<Notification*>(AnnouncementObject(context));
  if (!note) return;
  // Hidden and shown again, so that the same words said twice (two rounds alike) are said twice.
  if (!note->Message.isEmpty()) {
    QAccessibleEvent hide(note, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hide);
  }
  note->Message = text;
  QAccessibleEvent nameChanged(note, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&nameChanged);
  QAccessibleEvent show(note, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&show);
}

#endif

}  // namespace common
