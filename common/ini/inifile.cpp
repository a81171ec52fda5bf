#include "inifile.h"

// Placeholder until the reader and writer land: reads nothing, saves nothing.
IniFile::IniFile(QString path) : Path(std::move(path)) {}
IniFile IniFile::FromText(const QByteArray&, QString path) { IniFile f; f.Path = std::move(path); return f; }
QString IniFile::ReadString(const QString&, const QString&, const QString& d) const { return d; }
std::int32_t IniFile::ReadInteger(const QString&, const QString&, std::int32_t d) const { return d; }
QList<QPair<QString, QString>> IniFile::ReadSection(const QString&) const { return {}; }
void IniFile::WriteString(const QString&, const QString&, const QString&) {}
void IniFile::WriteInteger(const QString&, const QString&, std::int32_t) {}
QByteArray IniFile::Text() const { return {}; }
bool IniFile::Save(QString*) const { return false; }
void IniFile::Parse(const QByteArray&) {}
