// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/freedesktoplink.h"

#include "install/desktopentry.h"
#include "common/files/files.h"
#include "common/home/home.h"
#include "install/installlog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace install {

namespace {

bool HasControl(const QStringList& fields) {
  for (const QString& f : fields)
    for (const QChar c : f)
      if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
  return false;
}

// Written under a temporary name and renamed into place, so a menu never reads half a file. The rename
// replaces a symbolic link at `path` and never writes through it; an existing file is replaced only under
// the rule every replace keeps.
bool WriteFile(const QString& path, const QByteArray& data) {
  const QString folder = QFileInfo(path).absolutePath();
  if (const int e = common::MakeFolders(QFile::encodeName(folder))) {
    qCWarning(lcInstallMenu) << "cannot make the menu folder" << folder << std::strerror(e);
    return false;
  }
  const common::FileResult r =
      common::ReplaceFile(QFile::encodeName(path), data, {".progman-", common::Links::Keep, 0644});
  if (!r.ok()) qCWarning(lcInstallMenu).noquote() << "cannot write" << path << "-" << r.Reason();
  return r.ok();
}

// A program by its content: an ELF header or a "#!" line. The execute bits say nothing on media that
// drop them or give them to every file.
bool HasProgramHeader(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(4);
  return head == QByteArrayLiteral(
                     "\x7f"
                     "ELF") ||
         head.startsWith("#!");
}

// The icon formats a desktop shows from a path.
bool IsShowableImage(const QFileInfo& info) {
  static const QStringList formats = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("svgz"),
                                      QStringLiteral("xpm")};
  return info.isFile() && formats.contains(info.suffix().toLower());
}

// The file-name form of a group name. A name that SafeFileName changes gets a short digest of the whole
// name, so "Échecs" and "Ôchecs" keep folders of their own; SafeFileName never gives "-", so the form of a
// name it keeps cannot meet it.
QString GroupFileName(const QString& name) {
  const QString safe = SafeFileName(name);
  if (safe == name) return safe;
  const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
  return safe.left(55) + QLatin1Char('-') + QString::fromLatin1(digest);
}

}  // namespace

void FreedesktopLink::NoteInstalledFile(const QString& path) {
  if (!InstalledFiles.contains(path)) InstalledFiles.append(path);
}

QStringList FreedesktopLink::CommandWords(const QString& line) const {
  qsizetype longest = 0;
  for (const QString& path : InstalledFiles)
    if (path.size() > longest && line.startsWith(path) &&
        (line.size() == path.size() || line[path.size()] == QLatin1Char(' ') || line[path.size()] == QLatin1Char('\t')))
      longest = path.size();
  if (longest > 0) return QStringList{line.left(longest)} + SplitCommandLine(line.mid(longest));
  if (line.contains(QLatin1Char(' ')) && QFileInfo::exists(line)) return {line};
  return SplitCommandLine(line);
}

bool FreedesktopLink::Open() {
  if (Opened) return true;
  const QByteArray data = common::NativeDataHome(), config = common::NativeConfigHome();
  // The menu is written through Qt's paths: a folder name that they cannot carry would put it elsewhere.
  for (const QByteArray& folder : {data, config})
    if (!common::CarriedByQt(folder)) {
      qCWarning(lcInstallMenu) << "the menu folder's name is not UTF-8, so no entry can be made:"
                               << QFile::decodeName(folder);
      return false;
    }
  DataDir = QFile::decodeName(data);
  ConfigDir = QFile::decodeName(config);
  Opened = !DataDir.isEmpty() && !ConfigDir.isEmpty();
  return Opened;
}

void FreedesktopLink::Close() {
  Opened = false;
  GroupName.clear();
  GroupId.clear();
  ItemFiles.clear();
}

bool FreedesktopLink::Execute(const QString& command) {
  if (!Opened) return false;
  const std::optional<QList<ProgmanCommand>> commands = ParseProgmanRequest(command);
  if (!commands) return false;
  for (const ProgmanCommand& c : *commands) {
    if (HasControl(c.Arguments)) return false;
    bool ok = false;
    if (c.Name.compare(QLatin1String("CreateGroup"), Qt::CaseInsensitive) == 0)
      ok = CreateGroup(c.Arguments);
    else if (c.Name.compare(QLatin1String("AddItem"), Qt::CaseInsensitive) == 0)
      ok = AddItem(c.Arguments);
    if (!ok) return false;
  }
  return true;
}

bool FreedesktopLink::CreateGroup(const QStringList& args) {
  // Name, group file, and the common-group flag; the file is accepted and not used.
  if (args.isEmpty() || args.size() > 3 || args[0].isEmpty()) return false;
  GroupName = args[0];
  ItemFiles.clear();
  GroupId = QStringLiteral("progman-") + GroupFileName(GroupName);
  const QByteArray directory =
      "[Desktop Entry]\nType=Directory\nName=" + EscapeDesktopString(GroupName).toUtf8() + "\n";
  if (!WriteFile(DataDir + QStringLiteral("/desktop-directories/") + GroupId + QStringLiteral(".directory"), directory))
    return false;
  if (!QDir().mkpath(DataDir + QStringLiteral("/applications/") + GroupId)) return false;
  return WriteMenu();
}

bool FreedesktopLink::WriteMenu() const {
  const QStringList entries = QDir(DataDir + QStringLiteral("/applications/") + GroupId)
                                  .entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
  QByteArray xml;
  QXmlStreamWriter w(&xml);
  w.setAutoFormatting(true);
  w.writeStartDocument();
  w.writeDTD(
      QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">"));
  w.writeStartElement(QStringLiteral("Menu"));
  w.writeTextElement(QStringLiteral("Name"), QStringLiteral("Applications"));
  w.writeStartElement(QStringLiteral("Menu"));
  w.writeTextElement(QStringLiteral("Name"), GroupId);
  w.writeTextElement(QStringLiteral("Directory"), GroupId + QStringLiteral(".directory"));
  w.writeStartElement(QStringLiteral("Include"));
  for (const QString& e : entries) w.writeTextElement(QStringLiteral("Filename"), GroupId + QLatin1Char('-') + e);
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return WriteFile(ConfigDir + QStringLiteral("/menus/applications-merged/") + GroupId + QStringLiteral(".menu"), xml);
}

bool FreedesktopLink::AddItem(const QStringList& args) {
  // Command line, title, icon file, icon index, position x and y, working folder, hot key, minimised.
  if (GroupId.isEmpty() || args.isEmpty() || args.size() > 9) return false;
  QStringList words = CommandWords(args[0]);
  if (words.isEmpty()) return false;
  // A relative path with a folder part is read from the current folder, as the Program Manager did.
  QFileInfo program(words[0]);
  if (words[0].contains(QLatin1Char('/')) && program.isRelative()) {
    words[0] = program.absoluteFilePath();
    program = QFileInfo(words[0]);
  }
  QString title = args.size() > 1 ? args[1] : QString();
  // Named after its program's file name, or a folder's own name: the installer sends the target folder
  // alone ("DIR/") when the set names no program.
  if (title.isEmpty()) title = QFileInfo(QDir::cleanPath(words[0])).fileName();
  if (title.isEmpty()) return false;

  QStringList exec = words;
  const bool isProgram = program.isFile() && HasProgramHeader(program.filePath());
  // A document or folder is opened with its associated program, as the Program Manager opened a document.
  if ((program.isFile() && !isProgram) || program.isDir()) exec = {QStringLiteral("xdg-open"), words[0]};
  // Desktops that look the program up before they undo "%%" never find one whose path holds "%", and
  // leave the entry out of their menus: refused, so the installer says so instead of reporting success.
  if (exec.first().contains(QLatin1Char('%'))) {
    qCWarning(lcInstallMenu) << "item" << title << "refused: a program path holding % cannot be started from a menu";
    return false;
  }
  if (isProgram && !program.isExecutable() && !MakeRunnable(program.absoluteFilePath())) return false;
  QString icon;
  if (args.size() > 2 && !args[2].isEmpty()) {
    QFileInfo iconInfo(args[2]);
    if (iconInfo.isRelative() && program.isAbsolute())
      iconInfo = QFileInfo(program.absolutePath() + QLatin1Char('/') + args[2]);
    if (IsShowableImage(iconInfo))
      icon = iconInfo.absoluteFilePath();
    else
      qCWarning(lcInstallMenu) << "item" << title << "shown without its icon: no picture file at"
                               << iconInfo.filePath();
  }

  QByteArray entry = "[Desktop Entry]\nType=Application\n";
  entry += "Name=" + EscapeDesktopString(title).toUtf8() + "\n";
  entry += "Exec=" + ExecValue(exec).toUtf8() + "\n";
  if (!icon.isEmpty()) entry += "Icon=" + EscapeDesktopString(icon).toUtf8() + "\n";
  if (program.isAbsolute() && program.isFile())
    entry += "Path=" + EscapeDesktopString(program.absolutePath()).toUtf8() + "\n";
  entry += "Terminal=false\n";
  // SafeFileName never gives "-", so a numbered name cannot meet another title's plain one.
  const QString base = SafeFileName(title);
  QString name = base;
  for (int n = 2; ItemFiles.contains(name); ++n) name = base + QStringLiteral("-%1").arg(n);
  const QString file =
      DataDir + QStringLiteral("/applications/") + GroupId + QLatin1Char('/') + name + QStringLiteral(".desktop");
  if (!WriteFile(file, entry)) return false;
  ItemFiles.insert(name);
  return WriteMenu();
}

bool FreedesktopLink::MakeRunnable(const QString& path) const {
  // Only a file of this installation: a request must not change the modes of the user's other files.
  if (!InstalledFiles.contains(path)) {
    qCWarning(lcInstallMenu) << "program" << path
                             << "is not runnable and was not installed here; its entry may not start";
    return true;
  }
  const QByteArray native = QFile::encodeName(path);
  struct stat st {};
  if (::stat(native.constData(), &st) != 0 || ::chmod(native.constData(), (st.st_mode & 07777) | S_IXUSR) != 0) {
    qCWarning(lcInstallMenu) << "cannot make" << path << "runnable:" << std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace install
