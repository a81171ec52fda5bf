// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/home/home.h"

#include <QFile>
#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace common {
namespace {

QString WithoutTrailingSlash(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

// The variable's value when it is an absolute path, else empty.
QString AbsoluteVariable(const char* name) {
  const QString value = QFile::decodeName(qgetenv(name));
  return value.startsWith(u'/') ? WithoutTrailingSlash(value) : QString();
}

QString PasswordDatabaseHome() {
  const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (!found || !found->pw_dir || found->pw_dir[0] != '/') return QString();
  return WithoutTrailingSlash(QFile::decodeName(found->pw_dir));
}

// `base` + "/" + `relative`, or empty when the base is unknown.
QString Below(const QString& base, const QString& relative) {
  if (base.isEmpty()) return QString();
  return base == u"/" ? base + relative : base + u'/' + relative;
}

QString BaseFolder(const char* variable, const QString& belowHome) {
  const QString set = AbsoluteVariable(variable);
  return set.isEmpty() ? Below(HomeFolder(), belowHome) : set;
}

}  // namespace

QString HomeFolder() {
  const QString home = AbsoluteVariable("HOME");
  return home.isEmpty() ? PasswordDatabaseHome() : home;
}

QString ConfigHome() { return BaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")); }

QString DataHome() { return BaseFolder("XDG_DATA_HOME", QStringLiteral(".local/share")); }

}  // namespace common
