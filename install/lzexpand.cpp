// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/lzexpand.h"

#include "common/files/files.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mspack.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace install {

namespace {

// One open file of our own mspack_system. libmspack hands the "file name" it was given to open()
// unchanged, so the name passed to it is a pointer to one of these: no path is ever opened by the library.
struct IoFile {
  // -1 means no descriptor, and SysOpen refuses such a record.
  int Fd = -1;
  bool Writing = false;
  std::vector<unsigned char> Buffer;  // pending output; libmspack writes one byte per call
  std::int64_t Written = 0;
  std::int64_t Limit = -1;  // output beyond this many bytes fails the write
  int Errno = 0;
};

IoFile* AsFile(mspack_file* f) { return reinterpret_cast<IoFile*>(f); }

// write may take only part of the data, so the loop goes on from the bytes already done. A failure
// is kept in Errno, as the library's callbacks can report only that something failed.
bool Flush(IoFile* f) {
  std::size_t done = 0;
  while (done < f->Buffer.size()) {
    const ssize_t n = ::write(f->Fd, f->Buffer.data() + done, f->Buffer.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      f->Errno = errno;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  f->Buffer.clear();
  return true;
}

mspack_file* SysOpen(mspack_system*, const char* name, int mode) {
  auto* f = reinterpret_cast<IoFile*>(const_cast<char*>(name));
  if (!f || f->Fd < 0) return nullptr;
  // The direction asked for must match the record: a source is opened only for reading, a target
  // only for writing.
  if ((mode == MSPACK_SYS_OPEN_READ) == f->Writing) return nullptr;
  return reinterpret_cast<mspack_file*>(f);
}

// Leaves the descriptor open, since it belongs to whoever filled the record. The last buffered
// bytes go out here, and as closing returns nothing, a failure shows only in Errno.
void SysClose(mspack_file* file) {
  IoFile* f = AsFile(file);
  if (f->Writing) Flush(f);
}

int SysRead(mspack_file* file, void* buffer, int bytes) {
  IoFile* f = AsFile(file);
  for (;;) {
    const ssize_t n = ::read(f->Fd, buffer, static_cast<std::size_t>(bytes));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) f->Errno = errno;
    return static_cast<int>(n);
  }
}

int SysWrite(mspack_file* file, void* buffer, int bytes) {
  IoFile* f = AsFile(file);
  if (bytes < 0) return -1;
  // Keeps damaged data from growing past the length in its header: with Limit 100 and Written 98,
  // three more bytes are refused. Errno stays 0, so CopyExpanding reports Damaged and not
  // WriteError.
  if (f->Limit >= 0 && f->Written + bytes > f->Limit) return -1;
  const auto* p = static_cast<const unsigned char*>(buffer);
  f->Buffer.insert(f->Buffer.end(), p, p + bytes);
  f->Written += bytes;
  if (f->Buffer.size() >= 64 * 1024 && !Flush(f)) return -1;
  return bytes;
}

int SysSeek(mspack_file* file, off_t offset, int mode) {
  IoFile* f = AsFile(file);
  // Pending bytes belong at the old position and must be written before it moves.
  if (f->Writing && !Flush(f)) return -1;
  const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
  return ::lseek(f->Fd, offset, whence) < 0 ? -1 : 0;
}

off_t SysTell(mspack_file* file) {
  IoFile* f = AsFile(file);
  const off_t pos = ::lseek(f->Fd, 0, SEEK_CUR);
  // The descriptor's position lags behind by the bytes still in the buffer.
  return f->Writing ? pos + static_cast<off_t>(f->Buffer.size()) : pos;
}

void SysMessage(mspack_file*, const char*, ...) {}
void* SysAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void SysFree(void* p) { std::free(p); }
// The library passes the source first, the reverse of memmove.
void SysCopy(void* src, void* dest, size_t bytes) { std::memmove(dest, src, bytes); }

// The entries are matched by position, so their order must stay that of mspack_system.
mspack_system IoSystem = {SysOpen,    SysClose, SysRead, SysWrite, SysSeek, SysTell,
                          SysMessage, SysAlloc, SysFree, SysCopy,  nullptr};

// Opens a regular file for reading without following a link, never blocking on a FIFO put in its place.
// A link fails with ELOOP, anything else but a regular file with EINVAL.
int OpenSource(const QByteArray& path) {
  common::FileResult result;
  const int fd = common::OpenRegularFile(path, common::Links::Keep, &result);
  // Callers read the reason from errno, so a refusal that carries no system error still needs a
  // value.
  if (fd < 0) errno = result.Errno ? result.Errno : EINVAL;
  return fd;
}

// Owns one SZDD decompressor and frees it at the end of the scope. D stays null when the library's
// self test or the creation fails, so users must test it first. Copying is barred because two
// owners would free it twice.
struct Decompressor {
  msszdd_decompressor* D = nullptr;
  Decompressor() {
    int selftest = MSPACK_ERR_OK;
    MSPACK_SYS_SELFTEST(selftest);
    if (selftest == MSPACK_ERR_OK) D = mspack_create_szdd_decompressor(&IoSystem);
  }
  ~Decompressor() {
    if (D) mspack_destroy_szdd_decompressor(D);
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

bool PlainCopy(int in, int out, CopyResult& result) {
  std::vector<char> buf(256 * 1024);
  for (;;) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = {CopyResult::ReadError, errno};
      return false;
    }
    // Zero bytes read is the end of the file; an empty source therefore succeeds at once.
    if (n == 0) return true;
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(out, buf.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        result = {CopyResult::WriteError, errno};
        return false;
      }
      done += w;
    }
  }
}

// The header of the open file `fd`, read from its start; the position is left at the start again.
std::optional<SzddInfo> InfoFromFd(int fd) {
  Decompressor dec;
  std::optional<SzddInfo> info;
  if (dec.D) {
    IoFile in;
    in.Fd = fd;
    msszddd_header* h = dec.D->open(dec.D, reinterpret_cast<const char*>(&in));
    if (h) {
      info = SzddInfo{};
      // Any other format the library recognises keeps Compressed false and is copied as it stands.
      if (h->format == MSSZDD_FMT_NORMAL) {
        info->Compressed = true;
        info->MissingChar = h->missing_char;
        info->Length = h->length;
      }
      dec.D->close(dec.D, h);
    } else {
      const int err = dec.D->last_error(dec.D);
      // Not SZDD, SZDD's magic with a mode other than 'A', or shorter than a header: a plain file.
      if (err == MSPACK_ERR_SIGNATURE || err == MSPACK_ERR_DATAFORMAT || err == MSPACK_ERR_READ) info = SzddInfo{};
    }
  }
  // The library has moved the position while reading the header; without this step PlainCopy would
  // miss the start of the file.
  if (::lseek(fd, 0, SEEK_SET) != 0) return std::nullopt;
  return info;
}

}  // namespace

std::optional<SzddInfo> ReadSzddInfo(const QString& path) { return ReadSzddInfo(QFile::encodeName(path)); }

std::optional<SzddInfo> ReadSzddInfo(const QByteArray& path) {
  const int fd = OpenSource(path);
  if (fd < 0) return std::nullopt;
  std::optional<SzddInfo> info = InfoFromFd(fd);
  ::close(fd);
  return info;
}

// A compressed "SETUP.EX_" with stored letter E becomes "SETUP.EXE", and "setup.ex_" becomes
// "setup.exe". With no stored letter the "_" is just dropped, so "._" would leave "." and is
// refused.
std::optional<QString> ExpandedName(const QString& foundName, const SzddInfo& info) {
  if (!info.Compressed) return foundName;
  const qsizetype dot = foundName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0 || !foundName.endsWith(QLatin1Char('_')) || dot == foundName.size() - 1) return foundName;
  QString name = foundName.left(foundName.size() - 1);
  if (info.MissingChar != 0) {
    QChar c = QLatin1Char(info.MissingChar);
    const QChar before = name.isEmpty() ? QChar() : name.back();
    if (before.isLower()) c = c.toLower();
    name += c;
  }
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return std::nullopt;
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
      return std::nullopt;
  return name;
}

std::optional<QByteArray> ExpandedName(const QByteArray& foundName, const SzddInfo& info) {
  const QString decoded = QFile::decodeName(foundName);
  // When decoding and encoding give back the same bytes, the text version does the work. Otherwise
  // the name would be damaged by the round trip, and the steps below repeat the rules on the
  // bytes.
  if (QFile::encodeName(decoded) == foundName) {
    const std::optional<QString> name = ExpandedName(decoded, info);
    if (!name) return std::nullopt;
    return QFile::encodeName(*name);
  }
  if (!info.Compressed) return foundName;
  const qsizetype dot = foundName.lastIndexOf('.');
  if (dot < 0 || !foundName.endsWith('_') || dot == foundName.size() - 1) return foundName;
  QByteArray name = foundName.left(foundName.size() - 1);
  if (info.MissingChar != 0) {
    char c = info.MissingChar;
    // back() has a byte to read: the name held a dot and a final "_", so at least one byte is left
    // after the "_" is removed.
    if (name.back() >= 'a' && name.back() <= 'z' && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    name += c;
  }
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
  // refused as control characters.
  for (const char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
  return name;
}

CopyResult CopyExpanding(const QString& sourcePath, int out) {
  return CopyExpanding(QFile::encodeName(sourcePath), out);
}

// Reads the header first, then either copies the bytes through or expands them with a second
// decompressor on the same descriptor. Closes only the source; `out` stays open for the caller and
// may hold part of the data after a failure.
CopyResult CopyExpanding(const QByteArray& sourcePath, int out) {
  CopyResult result;
  const int in = OpenSource(sourcePath);
  if (in < 0) return {CopyResult::SourceError, errno};
  const std::optional<SzddInfo> info = InfoFromFd(in);
  if (!info) {
    ::close(in);
    return {CopyResult::ReadError, errno ? errno : EIO};
  }
  if (!info->Compressed) {
    PlainCopy(in, out, result);
    ::close(in);
    return result;
  }
  Decompressor dec;
  IoFile src;
  src.Fd = in;
  IoFile dst;
  dst.Fd = out;
  dst.Writing = true;
  // The header's length is both the limit while writing and the exact size demanded at the end.
  dst.Limit = info->Length;
  msszddd_header* h = dec.D ? dec.D->open(dec.D, reinterpret_cast<const char*>(&src)) : nullptr;
  if (!h) {
    ::close(in);
    return {CopyResult::Damaged, 0};
  }
  const int err = dec.D->extract(dec.D, h, reinterpret_cast<const char*>(&dst));
  dec.D->close(dec.D, h);
  ::close(in);
  // System errors are tested before the library's result, since a failed write or read also makes
  // the expansion fail and would otherwise be reported as Damaged.
  if (dst.Errno != 0) return {CopyResult::WriteError, dst.Errno};
  if (src.Errno != 0) return {CopyResult::ReadError, src.Errno};
  // libmspack does not notice input that ends early: the length in the header is the only check.
  if (err != MSPACK_ERR_OK || dst.Written != info->Length) return {CopyResult::Damaged, 0};
  return result;
}

}  // namespace install
