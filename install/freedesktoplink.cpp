#include "freedesktoplink.h"

#include "desktopentry.h"
#include "home.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamWriter>

namespace {

bool HasControl(const QStringList& fields) {
  for (const QString& f : fields)
    for (const QChar c : f)
      if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
  return false;
}

// Written under a temporary name and renamed into place, so a menu never reads half a file.
bool WriteFile(const QString& path, const QByteArray& data) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(data);
  return f.commit();
}

bool IsProgram(const QFileInfo& info) { return info.isFile() && info.isExecutable(); }

// The icon formats a desktop shows from a path.
bool IsShowableImage(const QFileInfo& info) {
  static const QStringList formats = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("svgz"),
                                      QStringLiteral("xpm")};
  return info.isFile() && formats.contains(info.suffix().toLower());
}

}  // namespace

bool FreedesktopLink::Open() {
  if (Opened) return true;
  DataDir = common::DataHome();
  ConfigDir = common::ConfigHome();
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
  GroupId = QStringLiteral("progman-") + SafeFileName(GroupName);
  const QByteArray directory = "[Desktop Entry]\nType=Directory\nName=" + EscapeDesktopString(GroupName).toUtf8() + "\n";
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
  w.writeDTD(QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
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
  QStringList words = SplitCommandLine(args[0]);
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
  // A document or folder is opened with its associated program, as the Program Manager opened a document.
  if ((program.isFile() && !IsProgram(program)) || program.isDir()) exec = {QStringLiteral("xdg-open"), words[0]};
  QString icon;
  if (args.size() > 2 && !args[2].isEmpty()) {
    QFileInfo iconInfo(args[2]);
    if (iconInfo.isRelative() && program.isAbsolute()) iconInfo = QFileInfo(program.absolutePath() + QLatin1Char('/') + args[2]);
    if (IsShowableImage(iconInfo)) icon = iconInfo.absoluteFilePath();
  }

  QByteArray entry = "[Desktop Entry]\nType=Application\n";
  entry += "Name=" + EscapeDesktopString(title).toUtf8() + "\n";
  entry += "Exec=" + ExecValue(exec).toUtf8() + "\n";
  if (!icon.isEmpty()) entry += "Icon=" + EscapeDesktopString(icon).toUtf8() + "\n";
  if (program.isAbsolute() && program.isFile()) entry += "Path=" + EscapeDesktopString(program.absolutePath()).toUtf8() + "\n";
  entry += "Terminal=false\n";
  // SafeFileName never gives "-", so a numbered name cannot meet another title's plain one.
  const QString base = SafeFileName(title);
  QString name = base;
  for (int n = 2; ItemFiles.contains(name); ++n) name = base + QStringLiteral("-%1").arg(n);
  const QString file = DataDir + QStringLiteral("/applications/") + GroupId + QLatin1Char('/') + name + QStringLiteral(".desktop");
  if (!WriteFile(file, entry)) return false;
  ItemFiles.insert(name);
  return WriteMenu();
}
