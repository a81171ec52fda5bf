// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/install/desktopentryreader.h"

#include <QFile>

// Turns raw desktop entry text into plain strings and word lists, and finds that text in a file.
// DesktopEntryValue hands back a value still encoded, which suits either of the two readers.
// ReadExec runs the string escapes over the whole value, splits the result into words, then reads
// the percent signs word by word. A failure at one stage ends the reading with nullopt, so a
// caller never gets a partial result.
std::optional<QString> ReadDesktopString(const QString& raw) {
  QString out;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    if (raw[i] != QLatin1Char('\\')) {
      out += raw[i];
      continue;
    }
    if (++i == raw.size()) return std::nullopt;
    switch (raw[i].unicode()) {
      case 's':
        out += QLatin1Char(' ');
        break;
      case 'n':
        out += QLatin1Char('\n');
        break;
      case 't':
        out += QLatin1Char('\t');
        break;
      case 'r':
        out += QLatin1Char('\r');
        break;
      case '\\':
        out += QLatin1Char('\\');
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

namespace {

bool IsReserved(QChar c) {
  // A space ends an unquoted word before this test sees it, and a quote gets here only in
  // mid-word, so `a"b` is refused.
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  return reserved.contains(c);
}

// "%%" becomes "%"; any other "%" starts a field code, which this reader refuses.
std::optional<QString> ReadPercents(const QString& word) {
  QString out;
  for (qsizetype i = 0; i < word.size(); ++i) {
    if (word[i] != QLatin1Char('%')) {
      out += word[i];
      continue;
    }
    // The size is tested first, which keeps i + 1 in range. `50%%` reads as `50%`, while `%f` or a
    // final `%` is refused.
    if (i + 1 == word.size() || word[i + 1] != QLatin1Char('%')) return std::nullopt;
    out += QLatin1Char('%');
    ++i;
  }
  return out;
}

}  // namespace

std::optional<QStringList> ReadExec(const QString& raw) {
  const std::optional<QString> text = ReadDesktopString(raw);
  if (!text) return std::nullopt;
  QStringList words;
  qsizetype i = 0;
  const qsizetype n = text->size();
  while (i < n) {
    if ((*text)[i] == QLatin1Char(' ')) {
      ++i;
      continue;
    }
    QString word;
    if ((*text)[i] == QLatin1Char('"')) {
      // Quoted in whole: only '"', '`', '$' and '\' may follow a backslash.
      for (++i;; ++i) {
        if (i == n) return std::nullopt;
        const QChar c = (*text)[i];
        if (c == QLatin1Char('"')) break;
        if (c == QLatin1Char('\\')) {
          // Both layers use the backslash, so a dollar sign is written `\\$` in the file: the
          // first layer leaves `\$`, this one `$`.
          if (++i == n) return std::nullopt;
          const QChar e = (*text)[i];
          if (e != QLatin1Char('"') && e != QLatin1Char('`') && e != QLatin1Char('$') && e != QLatin1Char('\\'))
            return std::nullopt;
          word += e;
        } else if (c == QLatin1Char('`') || c == QLatin1Char('$')) {
          return std::nullopt;
        } else {
          word += c;
        }
      }
      ++i;
      // A closing quote must end the word: `"a"b` is refused, not joined.
      if (i < n && (*text)[i] != QLatin1Char(' ')) return std::nullopt;
    } else {
      for (; i < n && (*text)[i] != QLatin1Char(' '); ++i) {
        if (IsReserved((*text)[i])) return std::nullopt;
        word += (*text)[i];
      }
    }
    const std::optional<QString> read = ReadPercents(word);
    if (!read) return std::nullopt;
    // An empty pair of quotes still adds a word, an empty one.
    words.append(*read);
  }
  return words;
}

std::optional<QString> DesktopEntryValue(const QString& path, const QString& key) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  bool inGroup = false;
  // The first match wins. Since "=" must follow the key directly, asking for Name skips
  // `Name[de]=`.
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QString text = QString::fromUtf8(line);
    if (text.startsWith(QLatin1Char('[')))
      inGroup = text == QLatin1String("[Desktop Entry]");
    else if (inGroup && text.startsWith(key + QLatin1Char('=')))
      return text.mid(key.size() + 1);
  }
  return std::nullopt;
}
