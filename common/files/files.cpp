// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files/files.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/files/fileslog.h"

namespace common {

namespace {

// Reads and replaces whole files so that a caller gets either the complete content or a FileResult
// with the reason. Reading opens the path only as a regular file and holds the content to a size
// limit. Replacing writes a temporary file beside the target, sets its mode, syncs it and renames
// it over the target, so a failure before the rename leaves the old file as it was. A lock held on
// the temporary file tells a write in progress from a leftover, and each replacement first clears
// the leftovers of its prefix from the folder.
FileResult Failure(FileResult::Kind kind, int errnum) { return FileResult{kind, errnum}; }

FileResult FromErrno(int errnum) {
  return Failure(errnum == ENOENT || errnum == ENOTDIR ? FileResult::Missing : FileResult::Failed, errnum);
}

QByteArray ParentOf(const QByteArray& path) {
  // Works on the text alone: "a/b" gives "a", "/a" gives "/", and a bare "a" gives ".", so the
  // result can always be opened as a folder.
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return ".";
  if (slash == 0) return "/";
  return path.left(slash);
}

QByteArray Joined(const QByteArray& folder, const QByteArray& name) {
  return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The path a chain of symbolic links ends at; the path itself when it is no link. A chain too long to be
// real is left where it stands, and the replace then refuses what it finds there.
QByteArray LinkTarget(QByteArray path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(path.constData(), target.data(), static_cast<std::size_t>(target.size()));
    // A target that fills the buffer may have been cut short, so it is not followed.
    if (n <= 0 || n >= target.size()) break;
    target.truncate(n);
    // A relative target counts from the folder the link lies in, not from the working directory:
    // "/x/link" pointing to "y" becomes "/x/y".
    path = target.startsWith('/') ? target : Joined(ParentOf(path), target);
  }
  return path;
}

bool TemporaryName(const QByteArray& name, const QByteArray& prefix) {
  // The six characters are those mkostemp puts in place of XXXXXX; the test must match the
  // template in LockedTemporary, or leftovers are missed.
  return name.size() == prefix.size() + 6 && name.startsWith(prefix) &&
         std::all_of(name.begin() + prefix.size(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// A new temporary file in `folder`, locked. A file that a clean-up removed between its creation and the
// lock (it has no name any more) is given up for another.
int LockedTemporary(const QByteArray& folder, const QByteArray& prefix, QByteArray* name, FileResult* result) {
  for (;;) {
    *name = Joined(folder, prefix + "XXXXXX");
    const int fd = ::mkostemp(name->data(), O_CLOEXEC);
    if (fd < 0) {
      *result = FromErrno(errno);
      return -1;
    }
    struct stat st {};
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0) {
      *result = Failure(FileResult::Failed, errno);
      ::unlink(name->constData());
      ::close(fd);
      return -1;
    }
    // The lock waits for a clean-up that holds the file. If that clean-up unlinked it, the link
    // count is 0 and a later rename by name could not work, so the loop starts again with a new
    // name.
    if (st.st_nlink > 0) return fd;
    ::close(fd);
  }
}

}  // namespace

QString FileResult::Reason() const {
  if (Status == Ok) return QString();
  // A stored errno gives the most exact text and goes before the status; the fixed texts below
  // serve only results without one.
  if (Errno != 0) return QString::fromLocal8Bit(std::strerror(Errno));
  switch (Status) {
    case NotRegular:
      return QStringLiteral("Not a regular file");
    case TooLarge:
      return QString::fromLocal8Bit(std::strerror(EFBIG));
    case Ok:
    case Missing:
    case Failed:
      break;
  }
  return QString::fromLocal8Bit(std::strerror(EIO));
}

namespace {
// A file that is not regular, with the errno that names its kind where one does.
FileResult NotRegularFile(mode_t mode) {
  return Failure(FileResult::NotRegular, S_ISDIR(mode) ? EISDIR : S_ISLNK(mode) ? ELOOP : 0);
}
}  // namespace

int OpenRegularFile(const QByteArray& path, Links links, FileResult* result) {
  struct stat st {};
  if (path.isEmpty()) {
    *result = FromErrno(ENOENT);
    return -1;
  }
  if ((links == Links::Follow ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st)) != 0) {
    *result = FromErrno(errno);
    return -1;
  }
  // Looked at before opening, because merely opening a device or a FIFO can act on it or block.
  if (!S_ISREG(st.st_mode)) {
    *result = NotRegularFile(st.st_mode);
    return -1;
  }
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Keep ? O_NOFOLLOW : 0);
  const int fd = ::open(path.constData(), flags);
  if (fd < 0) {
    *result = errno == ELOOP ? Failure(FileResult::NotRegular, ELOOP) : FromErrno(errno);
    return -1;
  }
  // The path may have come to mean another file between the look and the open, so the opened
  // descriptor is checked too. When fstat itself fails, st still holds the regular mode of the
  // first look, and the errno is reported.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *result = S_ISREG(st.st_mode) ? Failure(FileResult::Failed, errno) : NotRegularFile(st.st_mode);
    ::close(fd);
    return -1;
  }
  *result = FileResult{};
  return fd;
}

FileBytes ReadRegularFile(const QByteArray& path, qint64 limit, Links links) {
  FileBytes out;
  const int fd = OpenRegularFile(path, links, &out.Result);
  if (fd < 0) return out;
  struct stat st {};
  QByteArray bytes;
  if (::fstat(fd, &st) != 0) {
    out.Result = Failure(FileResult::Failed, errno);
  } else if (st.st_size > limit) {
    out.Result = Failure(FileResult::TooLarge, EFBIG);
  } else {
    // One byte more than allowed tells a file that grew since it was looked at.
    bytes.resize(std::min<qint64>(st.st_size, limit) + 1);
    qsizetype got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        out.Result = Failure(FileResult::Failed, errno);
        break;
      }
      if (n == 0) break;
      got += n;
      // The buffer is full, so the file is longer than its size said. It doubles, but never beyond
      // limit + 1: with a size of 10 and a limit of 100 it goes 11, 22, 44, 88, 101, and a 101st
      // byte means too large.
      if (got == bytes.size() && got <= limit) bytes.resize(std::min<qint64>(got * 2, limit + 1));
    }
    if (out.Result.ok() && got > limit) out.Result = Failure(FileResult::TooLarge, EFBIG);
    bytes.truncate(got);
  }
  ::close(fd);
  if (out.Result.ok()) out.Bytes = std::move(bytes);
  return out;
}

bool MayReplace(const QByteArray& path, mode_t mode) {
  // A rename needs write permission on the folder only, so without this test a write-protected
  // file would be replaced all the same. Root passes the access check but still needs one write
  // bit set in the mode.
  return (mode & 0222) != 0 && (::geteuid() == 0 || ::access(path.constData(), W_OK) == 0);
}

mode_t CurrentUmask() {
  // The mask can be read only by setting it, so it is set to 0 and put back at once.
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

// Returns 0 or an errno. The folder itself is tried first and its parents only on ENOENT: for
// "a/b/c" with only "a" there, "a/b" is made by the recursion and "c" by the second mkdir.
int MakeFolders(const QByteArray& path) {
  if (path.isEmpty()) return ENOENT;
  if (::mkdir(path.constData(), 0777) == 0) return 0;
  int e = errno;
  if (e == ENOENT) {
    QByteArray parent = ParentOf(path);
    while (parent.size() > 1 && parent.endsWith('/')) parent.chop(1);
    if (parent == path || parent == ".") return e;
    if (const int p = MakeFolders(parent)) return p;
    if (::mkdir(path.constData(), 0777) == 0) return 0;
    e = errno;
  }
  struct stat st {};
  // A folder already there, or made by another process meanwhile, counts as success; stat follows
  // links, so a link to a folder does too.
  if (e == EEXIST && ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  return e;
}

FileResult WriteAll(int fd, QByteArrayView data) {
  // One write may take only part of the data, so the loop goes on from where it stopped; empty
  // data succeeds without a write.
  for (qsizetype done = 0; done < data.size();) {
    const ssize_t n = ::write(fd, data.data() + done, static_cast<std::size_t>(data.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure(FileResult::Failed, errno);
    done += n;
  }
  return FileResult{};
}

FileResult ReplaceFile(const QByteArray& path, const std::function<FileResult(int fd)>& write,
                       const ReplaceOptions& options) {
  if (path.isEmpty()) return FromErrno(ENOENT);
  const QByteArray target = options.LinkRule == Links::Follow ? LinkTarget(path) : path;
  std::optional<mode_t> kept;
  struct stat st {};
  if (::lstat(target.constData(), &st) == 0) {
    if (S_ISREG(st.st_mode)) {
      if (!MayReplace(target, st.st_mode)) return Failure(FileResult::Failed, EACCES);
      kept = st.st_mode & 0777;
    } else if (options.LinkRule == Links::Follow) {
      return NotRegularFile(st.st_mode);
    }
  } else if (errno != ENOENT) {
    return FromErrno(errno);
  }

  // The temporary file must lie in the target's own folder, since a rename cannot cross file
  // systems.
  const QByteArray folder = ParentOf(target);
  RemoveStaleTemporaries(folder, options.TemporaryPrefix);
  const FileSizeSignalIgnored ignored;
  QByteArray temp;
  FileResult result;
  const int fd = LockedTemporary(folder, options.TemporaryPrefix, &temp, &result);
  if (fd < 0) return result;
  // Removed while still locked, so that no clean-up meets it half-gone.
  auto abandon = [&](FileResult r) {
    ::unlink(temp.constData());
    ::close(fd);
    return r;
  };
  if (result = write(fd); !result.ok()) return abandon(result);
  // mkostemp creates the file as 0600, so the mode is set explicitly. With a umask of 022, a new
  // file gets 0644, a replaced one keeps its own bits, such as 0600, and a requested 0666 becomes
  // 0644.
  const mode_t mode = options.Mode ? (*options.Mode & ~CurrentUmask()) : kept.value_or(0666 & ~CurrentUmask());
  if (::fchmod(fd, mode & 0777) != 0) return abandon(Failure(FileResult::Failed, errno));
  // Synced before the rename, so that after a crash the name does not stand for content that never
  // reached the disk. EINVAL means the file system cannot sync such a file and is let pass.
  if (::fsync(fd) != 0 && errno != EINVAL) return abandon(Failure(FileResult::Failed, errno));
  if (::rename(temp.constData(), target.constData()) != 0) return abandon(FromErrno(errno));
  ::close(fd);
  return FileResult{};
}

FileResult ReplaceFile(const QByteArray& path, QByteArrayView data, const ReplaceOptions& options) {
  return ReplaceFile(
      path, [data](int fd) { return WriteAll(fd, data); }, options);
}

void RemoveStaleTemporaries(const QByteArray& folder, const QByteArray& prefix) {
  DIR* dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
  if (!dir) return;
  QList<QByteArray> candidates;
  // Names are gathered first and the folder closed, so nothing is removed while it is being
  // listed.
  while (const dirent* d = ::readdir(dir)) {
    const QByteArray name(d->d_name);
    if (TemporaryName(name, prefix)) candidates.append(Joined(folder, name));
  }
  ::closedir(dir);
  for (const QByteArray& path : candidates) {
    // Looked at first: a FIFO, a folder or a device of that name is never opened, and the open below
    // cannot block nor follow a link swapped in since.
    struct stat seen {};
    if (::lstat(path.constData(), &seen) != 0 || !S_ISREG(seen.st_mode)) continue;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno != ENOENT && errno != ELOOP)
        qCWarning(lcFiles) << "cannot remove the unfinished file" << QFile::decodeName(path) << std::strerror(errno);
      continue;
    }
    struct stat held {
    }, named{};
    // A file another process holds locked is being written; one whose name now means another file is left
    // to that file's writer.
    const bool stale = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       ::lstat(path.constData(), &named) == 0 && named.st_dev == held.st_dev &&
                       named.st_ino == held.st_ino;
    // Unlinked with the lock still held: a writer waiting for it in LockedTemporary then finds no
    // links left and takes another file.
    if (stale && ::unlink(path.constData()) != 0)
      qCWarning(lcFiles) << "cannot remove the unfinished file" << QFile::decodeName(path) << std::strerror(errno);
    ::close(fd);
  }
}

FileSizeSignalIgnored::FileSizeSignalIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // With SIGXFSZ ignored, a write beyond the file size limit fails with EFBIG instead of ending
  // the process. The setting is process-wide, and the destructor restores the previous one only if
  // it was saved here.
  Saved = ::sigaction(SIGXFSZ, &ignore, &Previous) == 0;
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
  if (Saved) ::sigaction(SIGXFSZ, &Previous, nullptr);
}

}  // namespace common
