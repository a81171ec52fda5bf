// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/filecopy.h"

#include "common/files/files.h"
#include "install/installlog.h"
#include "install/lzexpand.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace install {

namespace {

// Lists a folder's plain files and copies one file through a temporary, with failures thrown as
// InstallError. Paths are turned into the file system's bytes before each system call, so names
// that are not UTF-8 still open. CopyIntoPlace leaves the reading and expanding to CopyExpanding
// and the replacing to common::ReplaceFile, then chooses between their two results for the
// message.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

void RestoreNativeAttributes(const QByteArray& path, mode_t attributes) {
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) throw InstallError{SystemErrorText(errno)};
  // Only the nine permission bits count. A file that already matches gets no chmod, which the
  // system would refuse to a user who does not own it.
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
    // The message drops a closing slash, but the root folder "/" stays as it is.
    const QString shown =
        sourceDir.size() > 1 && sourceDir.endsWith(QLatin1Char('/')) ? sourceDir.chopped(1) : sourceDir;
    return InstallError{QStringLiteral("Cannot read the folder %1: %2").arg(shown, SystemErrorText(e))};
  };
  if (!dir) throw unreadable(errno);
  for (;;) {
    // readdir returns null both at the end and on failure; only errno tells them apart, and a
    // successful call leaves it unchanged, so it is cleared before each read.
    errno = 0;
    const dirent* d = ::readdir(dir);
    if (!d) {
      // The code is kept in e because closedir may overwrite errno.
      if (const int e = errno) {
        ::closedir(dir);
        throw unreadable(e);
      }
      break;
    }
    const QByteArray name(d->d_name);
    if (name == "." || name == "..") continue;
    struct stat st {};
    // lstat looks at a link itself, so a link to a regular file fails the S_ISREG test.
    const bool found = ::lstat((folder + '/' + name).constData(), &st) == 0;
    if (name.startsWith('.') || !found || !S_ISREG(st.st_mode)) {
      qCWarning(lcInstallCopy) << "not copied, not a plain file of the diskette:" << QFile::decodeName(name);
      continue;
    }
    out.append({QFile::decodeName(name), name, static_cast<mode_t>(st.st_mode & 0777)});
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end(), [](const SourceEntry& a, const SourceEntry& b) {
    // Different byte names can decode to the same shown name; their bytes then settle the order.
    return a.Name != b.Name ? a.Name < b.Name : a.NativeName < b.NativeName;
  });
  return out;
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
  CopyResult copy;
  const common::FileResult r = common::ReplaceFile(
      destPath,
      [&](int out) {
        copy = CopyExpanding(sourcePath, out);
        return copy.Status == CopyResult::Ok ? common::FileResult{}
                                             : common::FileResult{common::FileResult::Failed, copy.Errno};
      },
      {QByteArray(".") + TemporaryCopyPrefix, common::Links::Keep, attributes & 0777});
  // The copy's status is looked at before r, since a failed copy makes the callback report failure
  // as well, and r alone could not tell a damaged file from a source that did not open.
  switch (copy.Status) {
    case CopyResult::Ok:
      break;
    // A failure while the data moves is the expansion's own error, as for a damaged file (a write beyond
    // the file size limit among them); only a source that cannot be opened is reported in the file
    // system's words.
    case CopyResult::Damaged:
    case CopyResult::ReadError:
    case CopyResult::WriteError:
      throw InstallError{QStringLiteral("Error while copying files !!")};
    case CopyResult::SourceError:
      throw InstallError{SystemErrorText(copy.Errno)};
  }
  // A failure without an errno is reported as EINVAL, so the player never sees the text for error
  // 0.
  if (!r.ok()) throw InstallError{SystemErrorText(r.Errno ? r.Errno : EINVAL)};
  // Calling an empty std::function would throw, so a caller may pass none.
  if (copied) copied();
}

}  // namespace install
