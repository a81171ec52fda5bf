// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/filecopy.h"

#include "common/files/replace.h"
#include "install/installlog.h"
#include "install/lzexpand.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace install {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

mode_t CurrentUmask() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

QByteArray ParentOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return ".";
  if (slash == 0) return "";
  return path.left(slash);
}

void RestoreNativeAttributes(const QByteArray& path, mode_t attributes) {
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) throw InstallError{SystemErrorText(errno)};
  if ((st.st_mode & 0777) != (attributes & 0777) && ::chmod(path.constData(), attributes & 0777) != 0)
    throw InstallError{SystemErrorText(errno)};
}

}  // namespace

QList<SourceEntry> ListSourceFiles(const QString& sourceDir) {
  QList<SourceEntry> out;
  const QByteArray folder = Native(sourceDir);
  DIR* dir = ::opendir(folder.constData());
  // A diskette that cannot be read must not count as one without files.
  const auto unreadable = [&sourceDir](int e) {
    const QString shown =
        sourceDir.size() > 1 && sourceDir.endsWith(QLatin1Char('/')) ? sourceDir.chopped(1) : sourceDir;
    return InstallError{QStringLiteral("Cannot read the folder %1: %2").arg(shown, SystemErrorText(e))};
  };
  if (!dir) throw unreadable(errno);
  for (;;) {
    errno = 0;
    const dirent* d = ::readdir(dir);
    if (!d) {
      if (const int e = errno) {
        ::closedir(dir);
        throw unreadable(e);
      }
      break;
    }
    const QByteArray name(d->d_name);
    if (name == "." || name == "..") continue;
    struct stat st {};
    const bool found = ::lstat((folder + '/' + name).constData(), &st) == 0;
    if (name.startsWith('.') || !found || !S_ISREG(st.st_mode)) {
      qCWarning(lcInstallCopy) << "not copied, not a plain file of the diskette:" << QFile::decodeName(name);
      continue;
    }
    out.append({QFile::decodeName(name), name, static_cast<mode_t>(st.st_mode & 0777)});
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end(), [](const SourceEntry& a, const SourceEntry& b) {
    return a.Name != b.Name ? a.Name < b.Name : a.NativeName < b.NativeName;
  });
  return out;
}

void RemoveStaleTemporaryFiles(const QString& folder) {
  const QByteArray native = Native(folder);
  DIR* dir = ::opendir(native.constData());
  if (!dir) return;
  const QByteArray prefix = QByteArray(".") + TemporaryCopyPrefix;
  QList<QByteArray> stale;
  while (const dirent* d = ::readdir(dir)) {
    const QByteArray name(d->d_name);
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) continue;
    const bool madeByMkstemp = std::all_of(name.begin() + prefix.size(), name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    struct stat st {};
    if (madeByMkstemp && ::lstat((native + '/' + name).constData(), &st) == 0 && S_ISREG(st.st_mode))
      stale.append(name);
  }
  ::closedir(dir);
  for (const QByteArray& name : stale)
    if (::unlink((native + '/' + name).constData()) != 0)
      qCWarning(lcInstallCopy) << "cannot remove the unfinished copy" << QFile::decodeName(native + '/' + name)
                               << std::strerror(errno);
}

QString SystemErrorText(int errnum) {
  switch (errnum) {
    case EACCES:
    case EPERM:
    case EROFS:
      return QStringLiteral("File access denied");
    case ENOENT:
      return QStringLiteral("File not found");
    case ENOSPC:
      return QStringLiteral("Disk full");
    default:
      return QString::fromLocal8Bit(std::strerror(errnum));
  }
}

void RestoreAttributes(const QString& path, mode_t attributes) { RestoreNativeAttributes(Native(path), attributes); }

void CopyIntoPlace(const QString& sourcePath, const QString& destPath, mode_t attributes,
                   const std::function<void()>& copied) {
  CopyIntoPlace(Native(sourcePath), Native(destPath), attributes, copied);
}

void CopyIntoPlace(const QByteArray& sourcePath, const QByteArray& destPath, mode_t attributes,
                   const std::function<void()>& copied) {
  struct stat st {};
  if (::lstat(destPath.constData(), &st) == 0 && S_ISREG(st.st_mode) && !common::MayReplace(destPath, st.st_mode))
    throw InstallError{SystemErrorText(EACCES)};

  QByteArray temp = ParentOf(destPath) + "/." + TemporaryCopyPrefix + "XXXXXX";
  const int out = ::mkstemp(temp.data());
  if (out < 0) throw InstallError{SystemErrorText(errno)};
  auto fail = [&](const QString& message) {
    ::close(out);
    ::unlink(temp.constData());
    throw InstallError{message};
  };

  const CopyResult r = CopyExpanding(sourcePath, out);
  switch (r.Status) {
    case CopyResult::Ok:
      break;
    // A failure while the data moves is the expansion's own error, as for a damaged file; only a
    // source that cannot be opened is reported in the file system's words.
    case CopyResult::Damaged:
    case CopyResult::ReadError:
    case CopyResult::WriteError:
      fail(QStringLiteral("Error while copying files !!"));
      break;
    case CopyResult::SourceError:
      fail(SystemErrorText(r.Errno));
      break;
  }
  if (::close(out) != 0) {
    const int e = errno;
    ::unlink(temp.constData());
    throw InstallError{SystemErrorText(e)};
  }
  try {
    RestoreNativeAttributes(temp, attributes & ~CurrentUmask());
  } catch (...) {
    ::unlink(temp.constData());
    throw;
  }
  if (::rename(temp.constData(), destPath.constData()) != 0) {
    const int e = errno;
    ::unlink(temp.constData());
    throw InstallError{SystemErrorText(e)};
  }
  if (copied) copied();
}

}  // namespace install
