// SPDX-License-Identifier: GPL-3.0-or-later
// A settings portal for the tests, on whatever session bus it is started on:
//   fakeportal VALUE     ReadOne and Read give org.freedesktop.appearance reduced-motion = VALUE (a uint)
//   fakeportal --old V   only Read, as portals before version 2
//   fakeportal --none    the key is not found
//   fakeportal --text    the value is a string, not a number
// It runs until it is killed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <cstdio>

namespace {
QVariant Value;  // invalid: not found

QDBusVariant Answer(const QString& ns, const QString& key, const QDBusMessage& call, bool wrapped) {
  if (ns != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("reduced-motion") || !Value.isValid()) {
    QDBusConnection::sessionBus().send(
        call.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("not found")));
    return {};
  }
  return wrapped ? QDBusVariant(QVariant::fromValue(QDBusVariant(Value))) : QDBusVariant(Value);
}
}  // namespace

class OldSettings : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
 public slots:
  QDBusVariant Read(const QString& ns, const QString& key, const QDBusMessage& call) {
    return Answer(ns, key, call, true);
  }
};

class Settings : public OldSettings {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
 public slots:
  QDBusVariant ReadOne(const QString& ns, const QString& key, const QDBusMessage& call) {
    return Answer(ns, key, call, false);
  }
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  const bool old = args.value(0) == QLatin1String("--old");
  const QString value = old ? args.value(1) : args.value(0);
  if (value == QLatin1String("--text"))
    Value = QStringLiteral("1");
  else if (value != QLatin1String("--none"))
    Value = QVariant::fromValue(value.toUInt());
  std::unique_ptr<QObject> settings(old ? new OldSettings : new Settings);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), settings.get(),
                          QDBusConnection::ExportAllSlots) ||
      !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
    std::fprintf(stderr, "fakeportal: %s\n", qPrintable(bus.lastError().message()));
    return 1;
  }
  return app.exec();
}

#include "fakeportal.moc"
