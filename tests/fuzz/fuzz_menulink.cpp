// SPDX-License-Identifier: GPL-3.0-or-later
// Any requests to the menu link (one per line), carried out in a temporary home: every file written lies
// inside the three menu folders, no temporary file is left, and each is a well-formed key file or menu.
// And any words ("|" between them) written as Exec read back as the same words by the Desktop Entry rules.
#include "install/desktopentry.h"
#include "tests/install/desktopentryreader.h"
#include "install/freedesktoplink.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdint>

using namespace install;

namespace {

// Each input is run through two independent checks that trap on failure. First its lines go as
// requests to a link whose data and config folders lie in a temporary directory; the tree left
// behind is walked and each file parsed according to its suffix. Then the same text, cut at bars,
// makes a round trip through the Exec writer and reader. The directory outlives a run, so its
// contents are removed in between.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Tab counts as a control here, so a value passes only if its tabs and line ends are written as
// escapes.
bool HasControl(const QString& s) {
  for (const QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
  return false;
}

void CheckKeyFile(const QString& path) {
  QFile f(path);
  Check(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  Check(!utf8.hasError());
  QStringList lines = text.split(QLatin1Char('\n'));
  // The operands run in order, so the size is known before lines are taken off. Text ending in a
  // newline splits with an empty last piece: a header and two keys give four pieces, and the two
  // keys remain for the loop.
  Check(lines.size() >= 3 && lines.takeFirst() == QLatin1String("[Desktop Entry]") && lines.takeLast().isEmpty());
  static const QRegularExpression keyLine(QStringLiteral("^([A-Za-z0-9-]+)=(.*)$"));
  QSet<QString> keys;
  for (const QString& line : lines) {
    const QRegularExpressionMatch m = keyLine.match(line);
    Check(m.hasMatch() && !HasControl(m.captured(2)));
    const QString key = m.captured(1);
    // A key given twice would otherwise go unnoticed, since the set keeps one copy.
    Check(!keys.contains(key));
    keys.insert(key);
    if (key == QLatin1String("Exec")) {
      const std::optional<QStringList> words = ReadExec(m.captured(2));
      Check(words && !words->isEmpty() && !words->first().isEmpty());
    } else {
      Check(ReadDesktopString(m.captured(2)).has_value());
    }
  }
  Check(keys.contains(QStringLiteral("Type")) && keys.contains(QStringLiteral("Name")));
  if (path.endsWith(QLatin1String(".desktop"))) Check(keys.contains(QStringLiteral("Exec")));
}

void CheckMenu(const QString& path) {
  QFile f(path);
  Check(f.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&f);
  while (!xml.atEnd()) xml.readNext();
  Check(!xml.hasError());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Both statics are set up on the first input only, so the variables are in place before any link
  // is opened.
  static QTemporaryDir root;
  static const bool environment = [] {
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    return root.isValid();
  }();
  Check(environment);
  const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  FreedesktopLink link;
  Check(link.Open());
  for (const QString& request : input.split(QLatin1Char('\n'))) link.Execute(request);

  const QStringList allowed = {QStringLiteral("data/applications/"), QStringLiteral("data/desktop-directories/"),
                               QStringLiteral("config/menus/applications-merged/")};
  // Hidden entries must be listed, or a leftover file with a leading dot would escape the name
  // check below.
  QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    Check(!info.isSymLink() && !info.fileName().startsWith(QLatin1Char('.')));
    if (info.isDir()) continue;
    const QString relative = QDir(root.path()).relativeFilePath(path);
    // The closing slash in each prefix keeps a sibling such as "data/applications-old/" from
    // matching.
    Check(std::any_of(allowed.begin(), allowed.end(), [&](const QString& a) { return relative.startsWith(a); }));
    if (relative.endsWith(QLatin1String(".menu"))) {
      CheckMenu(path);
    } else {
      Check(relative.endsWith(QLatin1String(".desktop")) || relative.endsWith(QLatin1String(".directory")));
      CheckKeyFile(path);
    }
  }
  // Without this, files from one input would be blamed on a later one.
  QDir(root.filePath(QStringLiteral("data"))).removeRecursively();
  QDir(root.filePath(QStringLiteral("config"))).removeRecursively();

  // The link refuses other control characters, so no Exec ever holds them.
  QStringList words = input.split(QLatin1Char('|'));
  // Tab, newline and carriage return stay in, so the writer has to escape them; the check after it
  // shows that no raw line end gets through.
  for (QString& w : words)
    w.removeIf(
        [](QChar c) { return (c.unicode() < 0x20 || c.unicode() == 0x7f) && c != u'\t' && c != u'\n' && c != u'\r'; });
  const QString exec = ExecValue(words);
  Check(!exec.contains(QLatin1Char('\n')) && !exec.contains(QLatin1Char('\r')));
  // Comparing with a filled optional makes a failed read trap as well as a wrong word. Empty words
  // count too: "a||b" must come back as three.
  Check(ReadExec(exec) == std::optional<QStringList>(words));
  return 0;
}
