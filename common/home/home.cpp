// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/home/home.h"

#include <QFile>
#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace common {
namespace {

// The size test keeps the root folder: "/home/u//" becomes "/home/u", while "//" stops at "/".
QByteArray WithoutTrailingSlash(QByteArray path) {
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

// The variable's value when it is an absolute path, else empty.
QByteArray AbsoluteVariable(const char* name) {
  const QByteArray value = qgetenv(name);
  return value.startsWith('/') ? WithoutTrailingSlash(value) : QByteArray();
}

QByteArray PasswordDatabaseHome() {
  const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no size to suggest; the buffer then starts at 16384 bytes.
  std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // ERANGE means the entry did not fit, so the buffer doubles and the lookup repeats, until it
  // holds at least 1 MiB. A user without an entry leaves `found` null.
  while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (!found || !found->pw_dir || found->pw_dir[0] != '/') return QByteArray();
  // pw_dir points into `buffer`, which ends with this function, so the path is copied out.
  return WithoutTrailingSlash(QByteArray(found->pw_dir));
}

// `base` + "/" + `relative`, or empty when the base is unknown.
QByteArray Below(const QByteArray& base, const QByteArray& relative) {
  if (base.isEmpty()) return QByteArray();
  // "/" already ends in a slash: it gives "/.config", not "//.config".
  return base == "/" ? base + relative : base + '/' + relative;
}

QByteArray BaseFolder(const char* variable, const QByteArray& belowHome) {
  const QByteArray set = AbsoluteVariable(variable);
  return set.isEmpty() ? Below(NativeHomeFolder(), belowHome) : set;
}

}  // namespace

QByteArray NativeHomeFolder() {
  const QByteArray home = AbsoluteVariable("HOME");
  return home.isEmpty() ? PasswordDatabaseHome() : home;
}

QByteArray NativeConfigHome() { return BaseFolder("XDG_CONFIG_HOME", ".config"); }

QByteArray NativeDataHome() { return BaseFolder("XDG_DATA_HOME", ".local/share"); }

// Under UTF-8, a stray byte 0xFF decodes to U+FFFD, which encodes as three other bytes, so the
// comparison fails.
bool CarriedByQt(const QByteArray& native) { return QFile::encodeName(QFile::decodeName(native)) == native; }

QString HomeFolder() { return QFile::decodeName(NativeHomeFolder()); }

QString ConfigHome() { return QFile::decodeName(NativeConfigHome()); }

QString DataHome() { return QFile::decodeName(NativeDataHome()); }

}  // namespace common
