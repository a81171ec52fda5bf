#pragma once
// An INI file read and written by the rules of the Windows profile functions: section and key names
// without regard to case, the first match wins, values trimmed, integers as "0x" hex or decimal. Writing
// changes only the keys it writes; every other line of the file stays as it was.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>

class IniFile {
 public:
  // Reads `path` when it exists; a missing or unreadable file reads as empty. UTF-8 is read as such;
  // a file that is not valid UTF-8 is read as Windows-1252.
  explicit IniFile(QString path);
  // A file held only in memory, parsed from `text` (for tests and fuzzing); Save writes to path().
  static IniFile FromText(const QByteArray& text, QString path = QString());

  const QString& path() const { return Path; }
  bool exists() const { return Exists; }

  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // A value that is not a number (after trimming) gives the default.
  std::int32_t ReadInteger(const QString& section, const QString& key, std::int32_t defaultValue) const;
  // Every key of the section with its value, in file order; a key that occurs twice is listed once, with
  // its first value.
  QList<QPair<QString, QString>> ReadSection(const QString& section) const;

  // Changes the first matching key, or appends the key to the section, or the section to the file.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, std::int32_t value);

  // The whole file as it would be saved (UTF-8).
  QByteArray Text() const;
  // Writes the file in one piece: a temporary file beside it, renamed over the old one, so the file is
  // always either the old one or the new one. On failure returns false and sets *error to the system's
  // message; the old file is untouched.
  bool Save(QString* error = nullptr) const;

 private:
  IniFile() = default;
  void Parse(const QByteArray& bytes);

  QString Path;
  bool Exists = false;
  QStringList Lines;  // the file's lines, without line ends
  bool Crlf = false;         // the file ends its lines with CR LF; a new file uses LF
  bool Bom = false;          // the file starts with a UTF-8 byte order mark, written back on save
  bool FinalNewline = true;  // the last line has a line end
};
