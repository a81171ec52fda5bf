// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/desktopentry.h"

namespace install {

// Builds new strings from outside text, one UTF-16 unit at a time, so that it fits a menu file.
// ExecValue joins two of the steps: QuoteExecArgument for each argument, then EscapeDesktopString
// over the whole line.
QString SafeFileName(const QString& text) {
  QString out;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool plain =
        (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' || u == '_';
    out += plain ? c : QLatin1Char('_');
  }
  if (out.startsWith(QLatin1Char('.'))) out[0] = QLatin1Char('_');
  if (out.isEmpty()) out = QStringLiteral("_");
  return out.left(64);
}

QString EscapeDesktopString(const QString& value) {
  QString out;
  for (const QChar c : value) {
    switch (c.unicode()) {
      case '\\':
        out += QStringLiteral("\\\\");
        break;
      case '\n':
        out += QStringLiteral("\\n");
        break;
      case '\t':
        out += QStringLiteral("\\t");
        break;
      case '\r':
        out += QStringLiteral("\\r");
        break;
      default:
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f) out += c;
    }
  }
  return out;
}

QString QuoteExecArgument(const QString& argument) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  // An empty argument needs its quotes, or it would vanish between two blanks.
  bool quote = argument.isEmpty();
  for (const QChar c : argument)
    if (reserved.contains(c)) quote = true;
  QString out;
  if (quote) out += QLatin1Char('"');
  for (const QChar c : argument) {
    if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
      out += QLatin1Char('\\');
    out += c;
    if (c == QLatin1Char('%')) out += QLatin1Char('%');
  }
  if (quote) out += QLatin1Char('"');
  return out;
}

QString ExecValue(const QStringList& arguments) {
  QStringList quoted;
  for (const QString& a : arguments) quoted.append(QuoteExecArgument(a));
  // The string escape comes last because a reader undoes it first: a$b is quoted as "a\$b" and
  // stored as "a\\$b".
  return EscapeDesktopString(quoted.join(QLatin1Char(' ')));
}

QStringList SplitCommandLine(const QString& commandLine) {
  QStringList words;
  QString word;
  for (const QChar c : commandLine) {
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      // A run of blanks adds no empty word. Quotes have no meaning here: a "b c" gives three
      // words, a, "b and c", so a path with blanks is split too.
      if (!word.isEmpty()) words.append(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.isEmpty()) words.append(word);
  return words;
}

}  // namespace install
