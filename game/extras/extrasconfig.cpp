// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/extras/extrasconfig.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "common/files/files.h"
#include "common/home/home.h"
#include "game/extras/extraslog.h"
#include "game/extras/inicopy.h"
#include "game/rules/game.h"

namespace talvix {

namespace {
// Far above any file of six keys, and small enough to read at once.
constexpr qint64 FileLimit = 64 * 1024;
// QSettings names a key inside a section as "section/key", so each lookup below needs this prefix
// to land in [Extras].
const QString Section = QStringLiteral("Extras/");

// Callers pass `value` as the file holds it, before any trimming. `defaultText` is only wording
// for the warning; the caller applies the default itself.
void Ignored(const QByteArray& path, const QString& key, const QString& value, const QString& defaultText) {
  qCWarning(lcExtras).noquote() << QString::fromLocal8Bit(path) << "[Extras]" << key + "=" + value
                                << "is not understood; the game takes" << defaultText;
}

// Case and surrounding blanks don't matter: " TRUE " reads as true, while "yes" or "1" is warned
// about. nullopt stands for both an absent and an unknown value, so the caller decides what that
// means: false for Enabled, the desktop's wish for SteadyHits.
std::optional<bool> ReadBool(const QSettings& ini, const QByteArray& path, const QString& key) {
  const QVariant v = ini.value(Section + key);
  if (!v.isValid()) return std::nullopt;
  const QString text = v.toString().trimmed().toLower();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  Ignored(path, key, v.toString(), QStringLiteral("the default"));
  return std::nullopt;
}

// Comparing as double lets one template serve the int and the double choices: "20.0" is accepted
// as 20 rounds, while 7 is warned about and gives `fallback`. Exact equality is sound because
// every choice, 0.5 included, has an exact binary form.
template <typename T, std::size_t N>
T ReadChoice(const QSettings& ini, const QByteArray& path, const QString& key, const T (&choices)[N], T fallback) {
  const QVariant v = ini.value(Section + key);
  if (!v.isValid()) return fallback;
  bool ok = false;
  const double d = v.toString().trimmed().toDouble(&ok);
  if (ok)
    for (T c : choices)
      if (d == static_cast<double>(c)) return c;
  Ignored(path, key, v.toString(), QString::number(fallback));
  return fallback;
}
}  // namespace

// An unknown home has to stay empty: joined with the suffix it would name /talvix/extras.conf at
// the root.
QByteArray ExtrasConfigPath() {
  const QByteArray home = common::NativeConfigHome();
  return home.isEmpty() ? QByteArray() : home + "/talvix/extras.conf";
}

// Begins with the defaults and lets each key override its own field, so one bad value costs that
// key alone.
ExtrasConfig LoadExtras(const QByteArray& path) {
  ExtrasConfig c;
  if (path.isEmpty()) return c;
  const common::FileBytes file = common::ReadRegularFile(path, FileLimit);
  // Tested ahead of the general failure below, so that having no file yet gives no warning.
  if (file.Result.Status == common::FileResult::Missing) return c;
  if (!file.Result.ok()) {
    qCWarning(lcExtras).noquote() << QString::fromLocal8Bit(path) << "is not read:" << file.Result.Reason()
                                  << "; the extras keep their defaults";
    return c;
  }
  IniCopy copy(file.Bytes);
  if (!copy.Ini) {
    qCWarning(lcExtras).noquote() << QString::fromLocal8Bit(path) << "is not read: no private copy could be made";
    return c;
  }
  const QSettings& ini = *copy.Ini;
  if (ini.status() != QSettings::NoError)
    qCWarning(lcExtras).noquote() << QString::fromLocal8Bit(path)
                                  << "is not a valid INI file; its readable keys are used";
  c.Enabled = ReadBool(ini, path, QStringLiteral("Enabled")).value_or(false);
  const QVariant looks = ini.value(Section + QStringLiteral("Looks"));
  if (looks.isValid()) {
    const QString text = looks.toString().trimmed();
    // Original is already the default, so it needs no assignment; the second comparison only keeps
    // it from being warned about.
    if (text.compare(QLatin1String("Shapes"), Qt::CaseInsensitive) == 0)
      c.Looks = Looks::Shapes;
    else if (text.compare(QLatin1String("Original"), Qt::CaseInsensitive) != 0)
      Ignored(path, QStringLiteral("Looks"), looks.toString(), QStringLiteral("Original"));
  }
  // Kept optional, unlike Enabled: settling it here would lose the difference between a chosen
  // false and no choice, which ApplyToGame needs.
  c.SteadyHits = ReadBool(ini, path, QStringLiteral("SteadyHits"));
  c.DrawSpeed = ReadChoice(ini, path, QStringLiteral("DrawSpeed"), DrawSpeedChoices, 1.0);
  c.PlayRounds = ReadChoice(ini, path, QStringLiteral("PlayRounds"), PlayRoundChoices, 5);
  const QVariant limit = ini.value(Section + QStringLiteral("LossLimit"));
  if (limit.isValid()) {
    bool ok = false;
    // toInt refuses fractions and numbers too large for int, so "1.5" and "3000000000" fail here,
    // while 1000001 parses and is turned away by the range test. Each leaves the limit at 0.
    const int n = limit.toString().trimmed().toInt(&ok);
    if (ok && n >= 0 && n <= MaxLossLimit)
      c.LossLimit = n;
    else
      Ignored(path, QStringLiteral("LossLimit"), limit.toString(), QStringLiteral("0 (no limit)"));
  }
  return c;
}

// Edits a private copy of the present text, then puts the result over the real file as the last
// step, so the early returns leave that file untouched.
bool SaveExtras(const QByteArray& path, const ExtrasConfig& config) {
  const QString shown = QString::fromLocal8Bit(path);
  if (path.isEmpty()) {
    qCWarning(lcExtras) << "The extras are not saved: no home folder is known";
    return false;
  }
  // The old bytes are the base of the new text; without them the keys and sections not written
  // below would be lost.
  const common::FileBytes old = common::ReadRegularFile(path, FileLimit);
  if (old.Result.refused()) {
    qCWarning(lcExtras).noquote() << shown << "is not saved:" << old.Result.Reason();
    return false;
  }
  IniCopy copy(old.Bytes);
  if (!copy.Ini) {
    qCWarning(lcExtras).noquote() << shown << "is not saved: no private copy could be made";
    return false;
  }
  QSettings& ini = *copy.Ini;
  const auto text = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
  ini.setValue(Section + QStringLiteral("Enabled"), text(config.Enabled));
  ini.setValue(Section + QStringLiteral("Looks"),
               config.Looks == Looks::Shapes ? QStringLiteral("Shapes") : QStringLiteral("Original"));
  // No choice is stored as no key. Merely skipping the write would leave an earlier
  // SteadyHits=true in force.
  if (config.SteadyHits)
    ini.setValue(Section + QStringLiteral("SteadyHits"), text(*config.SteadyHits));
  else
    ini.remove(Section + QStringLiteral("SteadyHits"));
  // QString::number ignores the locale and gives "0.5", "1" or "2", which ReadChoice reads back to
  // the same choice.
  ini.setValue(Section + QStringLiteral("DrawSpeed"), QString::number(config.DrawSpeed));
  ini.setValue(Section + QStringLiteral("PlayRounds"), QString::number(config.PlayRounds));
  ini.setValue(Section + QStringLiteral("LossLimit"), QString::number(config.LossLimit));
  // setValue changes only memory for now; the copy on disk must be brought up to date before it is
  // read back, and status() tells of a failure only after that.
  ini.sync();
  // QSettings may put a new file in the old one's place when it syncs, so the copy is opened
  // afresh by name; the handle in `copy.File` could still show the old bytes.
  QFile written(copy.File.fileName());
  if (ini.status() != QSettings::NoError || !written.open(QIODevice::ReadOnly)) {
    qCWarning(lcExtras).noquote() << shown << "is not saved: its new text could not be made";
    return false;
  }
  const qsizetype slash = path.lastIndexOf('/');
  // A slash at 0 means the root folder and -1 a bare file name; neither has a folder to make.
  if (slash > 0) {
    if (const int e = common::MakeFolders(path.left(slash)); e != 0) {
      qCWarning(lcExtras).noquote() << shown << "is not saved:" << QString::fromLocal8Bit(strerror(e));
      return false;
    }
  }
  const common::FileResult r =
      common::ReplaceFile(path, written.readAll(), {".extras.conf.", common::Links::Follow, {}});
  if (!r.ok()) qCWarning(lcExtras).noquote() << shown << "is not saved:" << r.Reason();
  return r.ok();
}

void ApplyToGame(const ExtrasConfig& config, bool desktopReducedMotion, Game& game) {
  // A choice in the file, false included, outranks the desktop: with the extras on, a stored false
  // keeps the flashing even where the desktop asks for less motion.
  game.SteadyHits = config.Enabled && config.SteadyHits.value_or(desktopReducedMotion);
  game.SetDrawSpeed(config.Enabled ? config.DrawSpeed : 1);
}

}  // namespace talvix
