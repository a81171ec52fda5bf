// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/progmancommands.h"

namespace install {

namespace {

// Turns a Program Manager request into a list of commands, and builds such requests for the
// installer to send. ParseProgmanRequest walks the text once through a Reader, whose position it
// shares with ReadArgument, and gives up at the first character that does not fit, so a partial
// list is never returned. The two builders paste their fields in as given; a caller passes a field
// through ProgmanField first when it may hold separators.
bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

class Reader {
 public:
  explicit Reader(const QString& text) : Text(text) {}
  bool AtEnd() const { return Pos >= Text.size(); }
  // A null character stands for the end of the text, so a comparison with a bracket, quote or
  // comma fails there without a separate end test.
  QChar Peek() const { return AtEnd() ? QChar() : Text[Pos]; }
  QChar Take() { return AtEnd() ? QChar() : Text[Pos++]; }
  void SkipBlanks() {
    while (!AtEnd() && (IsBlank(Peek()) || Peek() == QLatin1Char('\r') || Peek() == QLatin1Char('\n'))) ++Pos;
  }

 private:
  // A reference, so the string given to the constructor has to outlive the reader.
  const QString& Text;
  qsizetype Pos = 0;
};

// One argument, up to (not including) the ',' or ')' that ends it.
std::optional<QString> ReadArgument(Reader& r) {
  while (!r.AtEnd() && IsBlank(r.Peek())) r.Take();
  QString value;
  if (r.Peek() == QLatin1Char('"')) {
    r.Take();
    while (!r.AtEnd() && r.Peek() != QLatin1Char('"')) value += r.Take();
    // With an unclosed quote the loop runs to the end, Take gives a null character, and the
    // request is refused.
    if (r.Take() != QLatin1Char('"')) return std::nullopt;
    while (!r.AtEnd() && IsBlank(r.Peek())) r.Take();
    if (r.Peek() != QLatin1Char(',') && r.Peek() != QLatin1Char(')')) return std::nullopt;
    return value;
  }
  while (!r.AtEnd() && r.Peek() != QLatin1Char(',') && r.Peek() != QLatin1Char(')')) {
    if (r.Peek() == QLatin1Char('[') || r.Peek() == QLatin1Char(']') || r.Peek() == QLatin1Char('"'))
      return std::nullopt;
    value += r.Take();
  }
  if (r.AtEnd()) return std::nullopt;
  return value.trimmed();
}

}  // namespace

std::optional<QList<ProgmanCommand>> ParseProgmanRequest(const QString& request) {
  QList<ProgmanCommand> out;
  Reader r(request);
  r.SkipBlanks();
  if (r.AtEnd()) return std::nullopt;
  while (!r.AtEnd()) {
    if (r.Take() != QLatin1Char('[')) return std::nullopt;
    while (!r.AtEnd() && IsBlank(r.Peek())) r.Take();
    ProgmanCommand cmd;
    while (!r.AtEnd() && (r.Peek().isLetterOrNumber())) cmd.Name += r.Take();
    if (cmd.Name.isEmpty()) return std::nullopt;
    while (!r.AtEnd() && IsBlank(r.Peek())) r.Take();
    if (r.Peek() == QLatin1Char('(')) {
      r.Take();
      while (!r.AtEnd() && IsBlank(r.Peek())) r.Take();
      if (r.Peek() == QLatin1Char(')')) {
        r.Take();
      } else {
        // A comma must be followed by another argument, which may be empty: (a,) gives "a" and an
        // empty string, while () gives no argument at all.
        for (;;) {
          const std::optional<QString> arg = ReadArgument(r);
          if (!arg) return std::nullopt;
          cmd.Arguments.append(*arg);
          const QChar sep = r.Take();
          if (sep == QLatin1Char(')')) break;
          if (sep != QLatin1Char(',')) return std::nullopt;
        }
      }
      while (!r.AtEnd() && IsBlank(r.Peek())) r.Take();
    }
    if (r.Take() != QLatin1Char(']')) return std::nullopt;
    out.append(cmd);
    r.SkipBlanks();
  }
  return out;
}

QString GroupCommand(const QString& groupName, const QString& groupFile) {
  QString out = QStringLiteral("[CreateGroup(") + groupName;
  if (!groupFile.isEmpty()) out += QLatin1Char(',') + groupFile;
  return out + QStringLiteral(")]");
}

QString ItemCommand(const QString& commandLine, const QString& title, const QString& iconFile,
                    const QString& iconIndex) {
  QString out = QStringLiteral("[AddItem(") + commandLine + QLatin1Char(',') + title;
  if (!iconFile.isEmpty()) out += QLatin1Char(',') + iconFile;
  if (!iconIndex.isEmpty()) out += QLatin1Char(',') + iconIndex;
  return out + QStringLiteral(")]");
}

QString ProgmanField(const QString& field) {
  if (field.contains(QLatin1Char('"'))) return field;
  // The name a,b has to be quoted, or the reader would split it at the comma; blanks at an end
  // would be trimmed away. An opening parenthesis needs no quotes, since ReadArgument takes it as
  // an ordinary character.
  const bool plain = field == field.trimmed() && !field.contains(QLatin1Char(',')) &&
                     !field.contains(QLatin1Char(')')) && !field.contains(QLatin1Char('[')) &&
                     !field.contains(QLatin1Char(']'));
  return plain ? field : QLatin1Char('"') + field + QLatin1Char('"');
}

}  // namespace install
