// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/extras/reducedmotion.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>

#include "common/files/files.h"
#include "common/home/home.h"
#include "game/extras/extraslog.h"
#include "game/extras/inicopy.h"

namespace talvix {

namespace {
constexpr qint64 KdeglobalsLimit = 1024 * 1024;
// A killed program is gone at once; the wait only collects it.
constexpr int PatienceAfterKillMs = 5000;

const QString Portal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString Namespace = QStringLiteral("org.freedesktop.appearance");
const QString Key = QStringLiteral("reduced-motion");

// The portal's value: 0 no preference, 1 reduced motion. Read wraps it once more than ReadOne does.
std::optional<bool> PortalValue(QVariant v) {
  while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
    v = v.value<QDBusVariant>().variant();
  // A number, as the portal sends it; a text that looks like one is nonsense from a broken portal.
  if (v.typeId() != QMetaType::UInt && v.typeId() != QMetaType::Int) return std::nullopt;
  const qlonglong n = v.toLongLong();
  if (n != 0 && n != 1) return std::nullopt;
  return n == 1;
}
}  // namespace

std::optional<bool> PortalReducedMotion(const QDBusConnection& bus, int timeoutMs) {
  if (!bus.isConnected()) return std::nullopt;
  for (const QString& method : {QStringLiteral("ReadOne"), QStringLiteral("Read")}) {
    QDBusMessage call = QDBusMessage::createMethodCall(Portal, PortalPath, PortalSettings, method);
    call << Namespace << Key;
    const QDBusMessage reply = QDBusConnection(bus).call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
      if (const auto v = PortalValue(reply.arguments().constFirst())) return v;
      qCDebug(lcExtras) << "The settings portal's" << Key << "is not understood";
      return std::nullopt;
    }
    // A portal without ReadOne (older than version 2) still has Read; any other error ends the search.
    if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
      qCDebug(lcExtras) << "The settings portal gives no" << Key << ":" << reply.errorMessage();
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<bool> GnomeReducedMotion(const QString& gsettings, int timeoutMs) {
  const QString program = QStandardPaths::findExecutable(gsettings);
  if (program.isEmpty()) return std::nullopt;
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.setStandardInputFile(QProcess::nullDevice());
  p.start(program,
          {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations")});
  if (!p.waitForFinished(timeoutMs)) {
    qCWarning(lcExtras) << program << "did not answer in time";
    p.kill();
    p.waitForFinished(PatienceAfterKillMs);
    return std::nullopt;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  const QByteArray out = p.readAllStandardOutput().trimmed();
  if (out == "false") return true;
  if (out == "true") return false;
  return std::nullopt;
}

std::optional<bool> KdeReducedMotion(const QByteArray& configHome) {
  if (configHome.isEmpty()) return std::nullopt;
  const common::FileBytes file = common::ReadRegularFile(configHome + "/kdeglobals", KdeglobalsLimit);
  if (!file.Result.ok()) return std::nullopt;
  const IniCopy copy(file.Bytes);
  if (!copy.Ini) return std::nullopt;
  const QVariant v = copy.Ini->value(QStringLiteral("KDE/AnimationDurationFactor"));
  if (!v.isValid()) return std::nullopt;
  bool ok = false;
  const double factor = v.toString().trimmed().toDouble(&ok);
  if (!ok || factor < 0) return std::nullopt;
  return factor == 0;
}

bool DesktopReducedMotion() {
  if (const auto v = PortalReducedMotion(QDBusConnection::sessionBus())) return *v;
  // GNOME's schema may be installed on any desktop, with its default; on KDE its own file speaks first.
  const bool kde = qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"), Qt::CaseInsensitive);
  if (kde)
    if (const auto v = KdeReducedMotion(common::NativeConfigHome())) return *v;
  if (const auto v = GnomeReducedMotion()) return *v;
  if (!kde)
    if (const auto v = KdeReducedMotion(common::NativeConfigHome())) return *v;
  return false;
}

}  // namespace talvix
