// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an INI file: reading never fails, an unchanged file is given back byte for byte, and what is
// written reads back as written.
#include "common/ini/inifile.h"

using namespace common;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  IniFile ini = IniFile::FromText(bytes);
  if (ini.Text() != bytes) __builtin_trap();
  const QString section = QStringLiteral("Settings");
  // The value comes from the input itself, so that odd characters reach the writer too.
  const QString text = QString::fromUtf8(bytes.left(24));
  static const QString keys[] = {QStringLiteral("Key"), QStringLiteral("SOUND"), QStringLiteral("Spot_#1"),
                                 QStringLiteral("exename")};
  const QString& key = keys[size % 4];
  (void)ini.ReadInteger(section, key, 7);
  (void)ini.ReadSection(section);

  ini.WriteString(section, key, text);
  ini.WriteInteger(QStringLiteral("CurrentGame"), QStringLiteral("Credits"), 957);
  const IniFile again = IniFile::FromText(ini.Text());
  if (again.ReadInteger(QStringLiteral("CurrentGame"), QStringLiteral("Credits"), -1) != 957) __builtin_trap();
  // A written value reads back as the writer stored it, whatever characters it had to drop.
  if (again.ReadString(section, key, QStringLiteral("\x01missing")) != ini.ReadString(section, key, QString()))
    __builtin_trap();
  return 0;
}
