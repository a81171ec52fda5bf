#include "inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <optional>

// The rules this reader and writer keep:
// - A line whose first non-blank character is "[" names a section: the text up to the first "]" (or the rest
//   of the line), trimmed. Lines before the first section belong to none and are never read.
// - A line whose first non-blank character is ";" is a comment. Any other line with an "=" after a non-empty
//   name is a key; lines without "=" are neither keys nor comments and are kept as they stand.
// - Only the first section of a name counts, and in it only the first line of a key; later ones are kept
//   but never read or written.
// - Quotation marks around a value are part of the value.
// - Lines end at LF; CRs before the LF belong to the line end.

namespace {

constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();

bool SectionName(const QString& line, QString* name) {
  const QString t = line.trimmed();
  if (!t.startsWith(u'[')) return false;
  const qsizetype close = t.indexOf(u']');
  *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
  return true;
}

bool KeyLine(const QString& line, QString* key, QString* value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'[')) return false;
  const qsizetype eq = t.indexOf(u'=');
  if (eq <= 0) return false;
  *key = t.left(eq).trimmed();
  if (value) *value = t.mid(eq + 1).trimmed();
  return !key->isEmpty();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Characters that could end a line for this or another reader (CR, LF, NEL, the Unicode line and paragraph
// separators) and all other control characters are dropped from written names and values.
QString WithoutControls(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
      out.append(c);
  return out;
}

// Digits from `pos` in `base`; the magnitude saturates just past the 32-bit range so that it never overflows.
bool Digits(QStringView t, qsizetype pos, int base, std::int64_t* magnitude) {
  std::int64_t m = 0;
  qsizetype n = 0;
  for (; pos < t.size(); ++pos, ++n) {
    const char16_t c = t[pos].unicode();
    int d = -1;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    if (d < 0) break;
    m = std::min<std::int64_t>(m * base + d, Int32Max + 2);
  }
  *magnitude = m;
  return n > 0;
}

// An optional sign, then "0x"/"0X" and hexadecimal digits or decimal digits. Reading stops at the first
// character that is no digit ("12abc" is 12); no digit at all gives nullopt. Numbers beyond 32 bits are
// clamped to the nearest 32-bit value.
std::optional<std::int32_t> ParseInteger(QStringView t) {
  qsizetype pos = 0;
  bool negative = false;
  if (pos < t.size() && (t[pos] == u'+' || t[pos] == u'-')) negative = t[pos++] == u'-';
  std::int64_t m = 0;
  const bool hex = t.size() - pos > 2 && t[pos] == u'0' && (t[pos + 1] == u'x' || t[pos + 1] == u'X') &&
                   Digits(t, pos + 2, 16, &m);
  if (!hex && !Digits(t, pos, 10, &m)) return std::nullopt;
  return static_cast<std::int32_t>(negative ? std::max(-m, Int32Min) : std::min(m, Int32Max));
}

QString DecodeWindows1252(QByteArrayView bytes) {
  QStringDecoder decoder("windows-1252");
  // Qt names this code page only when it is built with ICU; without it Latin-1 is the nearest, differing
  // only in 0x80..0x9F.
  if (!decoder.isValid()) return QString::fromLatin1(bytes);
  return decoder.decode(bytes);
}

}  // namespace

IniFile::IniFile(QString path) : Path(std::move(path)) {
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) return;
  Exists = true;
  Parse(file.readAll());
}

IniFile IniFile::FromText(const QByteArray& text, QString path) {
  IniFile f;
  f.Path = std::move(path);
  f.Parse(text);
  return f;
}

void IniFile::Parse(const QByteArray& bytes) {
  QByteArrayView body(bytes);
  Bom = body.startsWith("\xEF\xBB\xBF");
  if (Bom) body = body.sliced(3);

  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(body);
  if (utf8.hasError()) text = DecodeWindows1252(body);

  const qsizetype firstLf = body.indexOf('\n');
  Crlf = firstLf > 0 && body[firstLf - 1] == '\r';

  Lines = text.split(u'\n');
  for (QString& line : Lines)
    while (line.endsWith(u'\r')) line.chop(1);
  FinalNewline = Lines.last().isEmpty();
  if (FinalNewline) Lines.removeLast();
}

namespace {
struct Range {
  qsizetype header = -1;  // index of the section's line; -1 when the file has no such section
  qsizetype end = 0;      // one past its last line
};

Range FindSection(const QStringList& lines, const QString& section) {
  Range r;
  QString name;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (!SectionName(lines[i], &name)) continue;
    if (r.header >= 0) {
      r.end = i;
      return r;
    }
    if (SameName(name, section)) r.header = i;
  }
  r.end = lines.size();
  return r;
}

qsizetype FindKey(const QStringList& lines, Range r, const QString& key, QString* value) {
  QString name;
  for (qsizetype i = r.header + 1; r.header >= 0 && i < r.end; ++i)
    if (KeyLine(lines[i], &name, value) && SameName(name, key)) return i;
  return -1;
}
}  // namespace

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  QString value;
  const QString k = key.trimmed();
  return FindKey(Lines, FindSection(Lines, section.trimmed()), k, &value) < 0 ? defaultValue : value;
}

std::int32_t IniFile::ReadInteger(const QString& section, const QString& key, std::int32_t defaultValue) const {
  return ParseInteger(ReadString(section, key, QString())).value_or(defaultValue);
}

QList<QPair<QString, QString>> IniFile::ReadSection(const QString& section) const {
  QList<QPair<QString, QString>> out;
  const Range r = FindSection(Lines, section.trimmed());
  QSet<QString> seen;
  QString key, value;
  for (qsizetype i = r.header + 1; r.header >= 0 && i < r.end; ++i) {
    if (!KeyLine(Lines[i], &key, &value)) continue;
    const QString folded = key.toCaseFolded();
    if (seen.contains(folded)) continue;
    seen.insert(folded);
    out.append({key, value});
  }
  return out;
}

// Names that the reader would not find again as written are refused, and the write does nothing: an empty
// name, a section name with "]", a key with "=" or starting with "[" or ";".
void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString s = WithoutControls(section).trimmed();
  const QString k = WithoutControls(key).trimmed();
  if (s.isEmpty() || s.contains(u']') || k.isEmpty() || k.contains(u'=') || k.startsWith(u'[') ||
      k.startsWith(u';'))
    return;
  const QString line = k + u'=' + WithoutControls(value);

  const Range r = FindSection(Lines, s);
  if (r.header < 0) {
    if (!Lines.isEmpty() && !Lines.last().trimmed().isEmpty()) Lines.append(QString());
    Lines.append(u'[' + s + u']');
    Lines.append(line);
    return;
  }
  const qsizetype at = FindKey(Lines, r, k, nullptr);
  if (at >= 0) {
    Lines[at] = line;
    return;
  }
  qsizetype pos = r.end;
  while (pos - 1 > r.header && Lines[pos - 1].trimmed().isEmpty()) --pos;
  Lines.insert(pos, line);
}

void IniFile::WriteInteger(const QString& section, const QString& key, std::int32_t value) {
  WriteString(section, key, QString::number(value));
}

QByteArray IniFile::Text() const {
  const QString eol = Crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QString all = Lines.join(eol);
  if (FinalNewline && !Lines.isEmpty()) all += eol;
  QByteArray out = Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  return out + all.toUtf8();
}

bool IniFile::Save(QString* error) const {
  auto fail = [error](const QString& message) {
    if (error) *error = message;
    return false;
  };
  if (Path.isEmpty()) return fail(QStringLiteral("No file name"));
  QSaveFile file(Path);
  file.setDirectWriteFallback(false);
  // Unbuffered, so that a short write (a full disk, a file size limit) shows here and the next write
  // brings the system's reason; commit() would rename a file that its own flush wrote only in part.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file.errorString());
  const QByteArray text = Text();
  for (qsizetype done = 0; done < text.size();) {
    const qint64 n = file.write(text.constData() + done, text.size() - done);
    if (n <= 0) {
      const QString message = file.errorString();
      file.cancelWriting();
      return fail(message);
    }
    done += n;
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}
