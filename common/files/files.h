// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and replacing files, one way for every program of the project: a bounded reader of regular files
// that never blocks on a FIFO or a device, and a writer that replaces a file in one piece by renaming a new
// one over it, under one rule for what may be replaced. Paths are the file system's own bytes, which need
// not be UTF-8.
// Errors: none raised; every operation returns a FileResult with the system's errno, and the caller words
// the failure for its player.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <csignal>
#include <optional>
#include <sys/types.h>

namespace common {

struct FileResult {
  enum Kind {
    Ok,
    Missing,     // nothing at the path, or a folder of it is missing
    NotRegular,  // a folder, FIFO, device or socket: never opened, never replaced
    TooLarge,    // larger than the reader's bound: not read
    Failed,      // the system refused: Errno says why
  };
  Kind Status = Ok;
  // The system's reason: 0 for Ok; for NotRegular EISDIR for a folder, ELOOP for a link not followed, and
  // 0 for a FIFO, a device or a socket, which no errno names; EFBIG for TooLarge.
  int Errno = 0;

  bool ok() const { return Status == Ok; }
  // Something stands at the path that was not read whole: not to be replaced by what was read.
  bool refused() const { return Status != Ok && Status != Missing; }
  // The one wording of every outcome: the system's message for Errno, else what the status says.
  QString Reason() const;
};

enum class Links { Follow, Keep };

// Opens the regular file at `path` for reading. The path is looked at before it is opened, so a FIFO or a
// device is never opened at all; it is opened without blocking and looked at again, should it have been
// swapped in between. With Links::Keep a symbolic link is not followed (it counts as NotRegular). Returns
// the descriptor, or -1 with *result saying why.
int OpenRegularFile(const QByteArray& path, Links links, FileResult* result);

struct FileBytes {
  FileResult Result;
  QByteArray Bytes;  // empty unless Result is Ok
};

// The whole of the regular file at `path` when it holds at most `limit` bytes; never reads more than
// limit + 1 bytes, so a file that grows while it is read is TooLarge too.
FileBytes ReadRegularFile(const QByteArray& path, qint64 limit, Links links = Links::Follow);

// True when the existing regular file at `path`, whose mode is `mode`, may be replaced: it has a write
// permission bit, for every user, root included, and a user other than root may write it. The rename that
// replaces a file needs only the folder's permission, so the file's own is checked here.
bool MayReplace(const QByteArray& path, mode_t mode);

// The process's file creation mask.
mode_t CurrentUmask();

// Creates `path` and its missing parents. Returns 0, or the errno of the creation that failed.
int MakeFolders(const QByteArray& path);

struct ReplaceOptions {
  // The temporary file is made in the target's folder as this prefix and six letters or digits.
  QByteArray TemporaryPrefix;
  // Follow: a symbolic link stays a link and the file it points to is replaced; anything but a regular
  // file there is refused. Keep: the link itself is replaced, never written through.
  Links LinkRule = Links::Follow;
  // Permission bits of the new file before the umask; nullopt keeps those of the file it replaces (0666
  // for a new file).
  std::optional<mode_t> Mode;
};

// Writes a file in one piece: `write` fills a new temporary file beside `path` (given its descriptor),
// which is renamed over `path` only when everything was written and flushed to the disk. A failure leaves
// the old file as it was and removes the temporary file. An existing regular file is replaced only by
// MayReplace. The temporary file is locked while it is written; temporary files of the same prefix that no
// live process holds (left by a run that was killed) are removed first. A write beyond the file size
// limit fails with EFBIG rather than ending the process. `write` returns its own FileResult; a failed one
// is returned as it stands.
FileResult ReplaceFile(const QByteArray& path, const std::function<FileResult(int fd)>& write,
                       const ReplaceOptions& options);
FileResult ReplaceFile(const QByteArray& path, QByteArrayView data, const ReplaceOptions& options);

// Writes all of `data` to `fd`, going on after an interrupted or short write.
FileResult WriteAll(int fd, QByteArrayView data);

// Removes, in `folder`, the regular files named `prefix` and six letters or digits that no live process
// holds locked. Each one that cannot be removed leaves a warning.
void RemoveStaleTemporaries(const QByteArray& folder, const QByteArray& prefix);

// While it lives, a write beyond the file size limit fails with EFBIG instead of ending the process with
// SIGXFSZ. For the thread that writes files, around its writing.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored();
  ~FileSizeSignalIgnored();
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction Previous {};
  bool Saved = false;
};

}  // namespace common
