// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ini/inifile.h"

#include "common/files/files.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

namespace common {

// The rules this reader and writer keep:
// - A line whose first non-blank character is "[" names a section: the text up to the first "]" (or the rest
//   of the line), trimmed. Lines before the first section belong to none and are never read.
// - A line whose first non-blank character is ";" is a comment. Any other line with an "=" after a non-empty
//   name is a key; lines without "=" are neither keys nor comments and are kept as they stand.
// - Only the first section of a name counts, and in it only the first line of a key; later ones are kept
//   but never read or written.
// - Quotation marks around a value are part of the value.
// - Lines end at LF; CRs before the LF belong to the line end. Each line keeps its own bytes and line end
//   until it is written.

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

// Counts the digits from `pos` in `base`; the magnitude saturates just past the 32-bit range so that it never
// overflows.
qsizetype Digits(QStringView t, qsizetype pos, int base, std::int64_t* magnitude) {
  std::int64_t m = 0;
  qsizetype n = 0;
  for (; pos < t.size(); ++pos, ++n) {
    const char16_t c = t[pos].unicode();
    int d = -1;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    if (d < 0) break;
    m = std::min<std::int64_t>(m * base + d, Int32Max + 2);
  }
  *magnitude = m;
  return n;
}

QString DecodeWindows1252(QByteArrayView bytes) {
  QStringDecoder decoder("windows-1252");
  // Qt names this code page only when it is built with ICU; without it Latin-1 is the nearest, differing
  // only in 0x80..0x9F.
  if (!decoder.isValid()) return QString::fromLatin1(bytes);
  return decoder.decode(bytes);
}

QByteArray EncodeWindows1252(const QString& text) {
  if (!QStringEncoder("windows-1252").isValid()) return text.toLatin1();
  // One character at a time, each with an encoder of its own (an encoder's error stays set), so that one
  // the code page lacks becomes "?" whatever the encoder's own replacement would be.
  QByteArray out;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    QStringEncoder encoder("windows-1252");
    const QByteArray one = encoder.encode(QStringView(text).sliced(i, n));
    out += encoder.hasError() || one.size() != 1 ? QByteArray("?") : one;
    i += n;
  }
  return out;
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

struct Range {
  qsizetype header = -1;  // index of the section's line; -1 when the file has no such section
  qsizetype end = 0;      // one past its last line
};

template <typename LineList>
Range FindSection(const LineList& lines, const QString& section) {
  Range r;
  QString name;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (!SectionName(lines[i].Text, &name)) continue;
    if (r.header >= 0) {
      r.end = i;
      return r;
    }
    if (SameName(name, section)) r.header = i;
  }
  r.end = lines.size();
  return r;
}

template <typename LineList>
qsizetype FindKey(const LineList& lines, Range r, const QString& key, QString* value) {
  QString name;
  for (qsizetype i = r.header + 1; r.header >= 0 && i < r.end; ++i)
    if (KeyLine(lines[i].Text, &name, value) && SameName(name, key)) return i;
  return -1;
}

// The line end of a raw line: its final LF with the CRs before it, or nothing.
QByteArray LineEnd(const QByteArray& raw) {
  if (!raw.endsWith('\n')) return {};
  qsizetype start = raw.size() - 1;
  while (start > 0 && raw[start - 1] == '\r') --start;
  return raw.sliced(start);
}

}  // namespace

std::optional<std::int32_t> ParseIniInteger(QStringView text) {
  const QStringView t = text.trimmed();
  qsizetype pos = 0;
  bool negative = false;
  if (pos < t.size() && (t[pos] == u'+' || t[pos] == u'-')) negative = t[pos++] == u'-';
  const bool hex = t.size() - pos >= 2 && t[pos] == u'0' && (t[pos + 1] == u'x' || t[pos + 1] == u'X');
  if (hex) pos += 2;
  std::int64_t m = 0;
  if (Digits(t, pos, hex ? 16 : 10, &m) != t.size() - pos || pos == t.size()) return std::nullopt;
  const std::int64_t value = negative ? -m : m;
  if (value < Int32Min || value > Int32Max) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

IniFile::IniFile(QString path) : Path(std::move(path)), NativePath(Native(Path)) { Read(); }

IniFile IniFile::AtNativePath(QByteArray nativePath) {
  IniFile f;
  f.Path = QFile::decodeName(nativePath);
  f.NativePath = std::move(nativePath);
  f.Read();
  return f;
}

void IniFile::Read() {
  const common::FileBytes read = common::ReadRegularFile(NativePath, MaxSize);
  Result = read.Result;
  if (Result.ok()) Parse(read.Bytes);
}

IniFile IniFile::FromText(const QByteArray& text, QString path) {
  IniFile f;
  f.Path = std::move(path);
  f.NativePath = Native(f.Path);
  f.Parse(text);
  return f;
}

void IniFile::Parse(const QByteArray& bytes) {
  QByteArrayView body(bytes);
  Bom = body.startsWith("\xEF\xBB\xBF");
  if (Bom) body = body.sliced(3);

  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  // Decoded whole once to learn whether the file is UTF-8; the lines are decoded one by one below.
  const QString whole = utf8.decode(body);
  Utf8 = !utf8.hasError();

  const qsizetype firstLf = body.indexOf('\n');
  Crlf = firstLf > 0 && body[firstLf - 1] == '\r';

  Lines.clear();
  for (qsizetype pos = 0; pos < body.size();) {
    const qsizetype lf = body.indexOf('\n', pos);
    const qsizetype next = lf < 0 ? body.size() : lf + 1;
    Line line;
    line.Raw = body.sliced(pos, next - pos).toByteArray();
    QByteArrayView content = body.sliced(pos, (lf < 0 ? body.size() : lf) - pos);
    while (content.endsWith('\r')) content.chop(1);
    line.Text = Utf8 ? QString::fromUtf8(content) : DecodeWindows1252(content);
    Lines.append(std::move(line));
    pos = next;
  }
}

IniFile::Line IniFile::Encoded(const QString& text) const {
  // The text kept is the one the written bytes give back, so that reading from memory and reading the
  // saved file agree, for a character that the encoding cannot hold too.
  const QByteArray raw = Utf8 ? text.toUtf8() : EncodeWindows1252(text);
  return Line{raw, Utf8 ? QString::fromUtf8(raw) : DecodeWindows1252(raw)};
}

void IniFile::InsertLine(qsizetype at, const QString& text) {
  const QByteArray eol = Crlf ? QByteArray("\r\n") : QByteArray("\n");
  Line line = Encoded(text);
  line.Raw += eol;
  // After a last line without a line end, that line gets one and the new last line goes without.
  if (at == Lines.size() && at > 0 && !Lines.last().Raw.endsWith('\n')) {
    Lines.last().Raw += eol;
    line.Raw.chop(eol.size());
  }
  Lines.insert(at, std::move(line));
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const {
  QString value;
  if (FindKey(Lines, FindSection(Lines, section.trimmed()), key.trimmed(), &value) < 0) return std::nullopt;
  return value;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  return Value(section, key).value_or(defaultValue);
}

std::int32_t IniFile::ReadInteger(const QString& section, const QString& key, std::int32_t defaultValue) const {
  const std::optional<QString> text = Value(section, key);
  return text ? ParseIniInteger(*text).value_or(defaultValue) : defaultValue;
}

QList<QPair<QString, QString>> IniFile::ReadSection(const QString& section) const {
  QList<QPair<QString, QString>> out;
  const Range r = FindSection(Lines, section.trimmed());
  QSet<QString> seen;
  QString key, value;
  for (qsizetype i = r.header + 1; r.header >= 0 && i < r.end; ++i) {
    if (!KeyLine(Lines[i].Text, &key, &value)) continue;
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
  if (s.isEmpty() || s.contains(u']') || k.isEmpty() || k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';'))
    return;
  const QString line = k + u'=' + WithoutControls(value);

  const Range r = FindSection(Lines, s);
  if (r.header < 0) {
    if (!Lines.isEmpty() && !Lines.last().Text.trimmed().isEmpty()) InsertLine(Lines.size(), QString());
    InsertLine(Lines.size(), u'[' + s + u']');
    InsertLine(Lines.size(), line);
    return;
  }
  const qsizetype at = FindKey(Lines, r, k, nullptr);
  if (at >= 0) {
    const QByteArray end = LineEnd(Lines[at].Raw);
    Lines[at] = Encoded(line);
    Lines[at].Raw += end;
    return;
  }
  qsizetype pos = r.end;
  while (pos - 1 > r.header && Lines[pos - 1].Text.trimmed().isEmpty()) --pos;
  InsertLine(pos, line);
}

void IniFile::WriteInteger(const QString& section, const QString& key, std::int32_t value) {
  WriteString(section, key, QString::number(value));
}

QByteArray IniFile::Text() const {
  QByteArray out = Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  for (const Line& line : Lines) out += line.Raw;
  return out;
}

bool IniFile::Save(QString* error) const {
  auto fail = [error](const QString& message) {
    if (error) *error = message;
    return false;
  };
  if (NativePath.isEmpty()) return fail(QStringLiteral("No file name"));
  // Replacing a file that was not read whole would lose what it holds.
  if (Result.refused()) return fail(Result.Reason());
  const QByteArray& native = NativePath;
  // The temporary file is hidden and named after the file, ".NAME.XXXXXX": the clean-up of left-over ones
  // must never meet a player's own "NAME.backup".
  const QByteArray text = Text();
  const common::FileResult r = common::ReplaceFile(
      native, text, {'.' + native.mid(native.lastIndexOf('/') + 1) + '.', common::Links::Follow, std::nullopt});
  if (!r.ok()) return fail(r.Reason());
  return true;
}

}  // namespace common
