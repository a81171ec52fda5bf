// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The LZ expansion library's two contracts carried out with libmspack's SZDD decompressor: the name a file
// had before compression, and a copy that expands compressed files and passes every other file through.
// Errors: std::optional for the name, a status for the copy, so the caller tells damaged data from a
// source or target that failed and words its message for each.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace install {

struct SzddInfo {
  bool Compressed = false;  // a regular SZDD file (mode 'A'); other look-alikes count as plain files
  char MissingChar = 0;     // the stored last letter of the name, 0 when none
  std::int64_t Length = 0;  // bytes before compression
};

// Reads the header of `path` without following a link. nullopt when the file cannot be opened or read.
std::optional<SzddInfo> ReadSzddInfo(const QString& path);
// The same for a path in the file system's own bytes, which need not be UTF-8.
std::optional<SzddInfo> ReadSzddInfo(const QByteArray& nativePath);

// The name under which `foundName` (a bare name, as listed) is stored: only a compressed file whose
// extension ends in "_" changes, its "_" replaced by the stored letter (in the case of the letter before
// it) or dropped when none is stored. Returns nullopt when the result would not be a plain file name
// ("/", "\", ".", "..", control characters): a header can claim any letter.
std::optional<QString> ExpandedName(const QString& foundName, const SzddInfo& info);
// The same for a name in the file system's own bytes: a name that is not UTF-8 keeps its bytes, and the
// stored letter takes the case of an ASCII letter before it.
std::optional<QByteArray> ExpandedName(const QByteArray& foundName, const SzddInfo& info);

struct CopyResult {
  enum Kind { Ok, Damaged, SourceError, ReadError, WriteError } Status = Ok;
  int Errno = 0;
};
// Writes the contents of `sourcePath` to `out` (an open descriptor), expanded when compressed. Damaged
// means compressed data that does not expand to exactly the header's length; SourceError that the source
// could not be opened; ReadError and WriteError a failure while the data moved. The failures other than
// Damaged carry the system's errno. Follows no link and opens nothing but regular files.
CopyResult CopyExpanding(const QString& sourcePath, int out);
CopyResult CopyExpanding(const QByteArray& nativeSourcePath, int out);

}  // namespace install
