// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An INI file read and written by the rules of the Windows profile functions: section and key names
// without regard to case, the first match wins, values trimmed, integers as "0x" hex or decimal. Writing
// changes only the keys it writes; every other line of the file stays as it was, byte for byte.
// Errors: reading never fails (a file it may not read reads as empty, and readResult() says why), since
// every setting has its default; Save returns false with the reason, which its callers show the player.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "common/files/files.h"

namespace common {

// The integer a value's text gives: an optional sign, then "0x" or "0X" and hexadecimal digits, or decimal
// digits, and nothing else ("12abc", "1.5" and "0x" are no numbers). Blanks around are ignored. nullopt
// when the text is not a number, a number outside the signed 32-bit range included.
std::optional<std::int32_t> ParseIniInteger(QStringView text);

class IniFile {
 public:
  // Far above any real settings or installation file, and low enough that a device or a sparse file in a
  // file's place costs little; a larger file is not read.
  static constexpr qint64 MaxSize = 4 * 1024 * 1024;

  // Reads `path` when it is a regular file of at most MaxSize bytes, without ever blocking (a FIFO is not
  // opened) and without reading more than MaxSize + 1 bytes. Any other file reads as empty; readResult()
  // says why. UTF-8 is read as such; a file that is not valid UTF-8 is read as Windows-1252.
  explicit IniFile(QString path);
  // The same for a path in the file system's own bytes, which need not be UTF-8; path() is then only for
  // showing.
  static IniFile AtNativePath(QByteArray nativePath);
  // A file held only in memory, parsed from `text` (for tests and fuzzing); Save writes to path().
  static IniFile FromText(const QByteArray& text, QString path = QString());

  const QString& path() const { return Path; }
  // Ok: read whole. Missing: reads as empty, and Save creates it. Any other (links followed): read as
  // empty and never replaced.
  const FileResult& readResult() const { return Result; }
  bool exists() const { return Result.ok(); }

  // The trimmed value of the first matching key; nullopt when the section or the key is missing.
  std::optional<QString> Value(const QString& section, const QString& key) const;
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // A missing key or a value that is not a number (ParseIniInteger) gives the default.
  std::int32_t ReadInteger(const QString& section, const QString& key, std::int32_t defaultValue) const;
  // Every key of the section with its value, in file order; a key that occurs twice is listed once, with
  // its first value.
  QList<QPair<QString, QString>> ReadSection(const QString& section) const;

  // Changes the first matching key, or appends the key to the section, or the section to the file. The new
  // line is in the file's encoding (UTF-8 for a new file); a character that Windows-1252 cannot hold is
  // written there as "?".
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, std::int32_t value);

  // The whole file as it would be saved: unchanged lines as they were read, line ends included.
  QByteArray Text() const;
  // Writes the file in one piece: a temporary file beside it, renamed over the old one, so the file is
  // always either the old one or the new one. A symbolic link stays a link: the file it points to is
  // replaced. Refused for a file that was not read whole (readResult() other than Read or Missing), for
  // one that is not a regular file, and for one without write permission bits, for every user, root
  // included, or that this user may not write. On failure returns false and sets *error to the reason;
  // the old file is untouched.
  bool Save(QString* error = nullptr) const;

 private:
  struct Line {
    QByteArray Raw;  // as in the file, line end included (the last line may have none)
    QString Text;    // decoded, without the line end
  };

  IniFile() = default;
  void Parse(const QByteArray& bytes);
  Line Encoded(const QString& text) const;  // a line without line end, in the file's encoding
  void InsertLine(qsizetype at, const QString& text);

  void Read();

  QString Path;
  QByteArray NativePath;  // the bytes that name the file, which Path need not carry
  FileResult Result{FileResult::Missing, ENOENT};
  QList<Line> Lines;
  bool Utf8 = true;   // else Windows-1252
  bool Crlf = false;  // new lines end with CR LF, as the file's first line does; a new file uses LF
  bool Bom = false;   // the file starts with a UTF-8 byte order mark, written back on save
};

}  // namespace common
