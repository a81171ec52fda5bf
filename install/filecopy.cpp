#include "filecopy.h"

#include "lzexpand.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

mode_t CurrentUmask() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

QString ParentOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return QStringLiteral(".");
  if (slash == 0) return QStringLiteral("/");
  return path.left(slash);
}

}  // namespace

QList<SourceEntry> ListSourceFiles(const QString& sourceDir) {
  QList<SourceEntry> out;
  const QStringList names = QDir(sourceDir).entryList(QDir::Files | QDir::System | QDir::NoSymLinks, QDir::Name);
  for (const QString& name : names) {
    if (name.startsWith(QLatin1Char('.'))) continue;
    struct stat st {};
    if (::lstat(Native(QDir(sourceDir).filePath(name)).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    out.append({name, static_cast<mode_t>(st.st_mode & 0777)});
  }
  return out;
}

QString SystemErrorText(int errnum) {
  switch (errnum) {
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("File access denied");
    case ENOENT: return QStringLiteral("File not found");
    case ENOSPC: return QStringLiteral("Disk full");
    default: return QString::fromLocal8Bit(std::strerror(errnum));
  }
}

void RestoreAttributes(const QString& path, mode_t attributes) {
  struct stat st {};
  if (::lstat(Native(path).constData(), &st) != 0) throw InstallError{SystemErrorText(errno)};
  if ((st.st_mode & 0777) != (attributes & 0777) && ::chmod(Native(path).constData(), attributes & 0777) != 0)
    throw InstallError{SystemErrorText(errno)};
}

void CopyIntoPlace(const QString& sourcePath, const QString& destPath, mode_t attributes,
                   const std::function<void()>& copied) {
  struct stat st {};
  // The rename needs only the folder's permission, so the file's own is checked here: by its bits for
  // everyone, and for a user other than root also by who may write it.
  if (::lstat(Native(destPath).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
      ((st.st_mode & 0222) == 0 || (::geteuid() != 0 && ::access(Native(destPath).constData(), W_OK) != 0)))
    throw InstallError{SystemErrorText(EACCES)};

  QByteArray temp = Native(ParentOf(destPath) + QStringLiteral("/.install-XXXXXX"));
  const int out = ::mkstemp(temp.data());
  if (out < 0) throw InstallError{SystemErrorText(errno)};
  auto fail = [&](const QString& message) {
    ::close(out);
    ::unlink(temp.constData());
    throw InstallError{message};
  };

  const CopyResult r = CopyExpanding(sourcePath, out);
  switch (r.Status) {
    case CopyResult::Ok: break;
    // A failure while the data moves is the expansion's own error, as for a damaged file; only a
    // source that cannot be opened is reported in the file system's words.
    case CopyResult::Damaged:
    case CopyResult::ReadError:
    case CopyResult::WriteError: fail(QStringLiteral("Error while copying files !!")); break;
    case CopyResult::SourceError: fail(SystemErrorText(r.Errno)); break;
  }
  if (copied) copied();
  if (::close(out) != 0) {
    const int e = errno;
    ::unlink(temp.constData());
    throw InstallError{SystemErrorText(e)};
  }
  try {
    RestoreAttributes(QFile::decodeName(temp), attributes & ~CurrentUmask());
  } catch (...) {
    ::unlink(temp.constData());
    throw;
  }
  if (::rename(temp.constData(), Native(destPath).constData()) != 0) {
    const int e = errno;
    ::unlink(temp.constData());
    throw InstallError{SystemErrorText(e)};
  }
}
