// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as INSTALL.INI: start-up reads it without failing, and the record keeps its limits.
#include "common/ini/inifile.h"
#include "install/installconfig.h"

using namespace common;
using namespace install;

namespace {
// Turns any broken limit into a trap, which the fuzzer sees as a crash on that input. The bytes
// are used twice: parsed as an INI file whose Install section fills a record, then whole as the
// text of a bar list. Only counts, lengths and letter case are judged, not whether the values
// match the input.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The size must be exact, however few entries the input gave; only the length of each text may
// vary.
void CheckList(const QStringList& list) {
  Check(list.size() == MaxListEntries);
  for (const QString& entry : list) Check(entry.size() <= MaxListText);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const IniFile ini = IniFile::FromText(bytes);
  InstallConfigRecord config;
  const InstallSection section = ReadInstallSection(ini.ReadSection(QStringLiteral("Install")), config);
  Check(config.ExeCount >= 1 && config.ExeCount <= MaxListEntries);
  Check(config.WinExeCount >= 0 && config.WinExeCount <= MaxListEntries);
  for (const QStringList* list : {&config.ExeNames, &config.ExeTitles, &config.IconNames, &config.IconNumbers,
                                  &config.WinExeNames, &config.WinExeTitles})
    CheckList(*list);
  Check(config.WinDirFiles.size() <= MaxListEntries && config.SysDirFiles.size() <= MaxListEntries);
  // Only a to z are refused, so a name holding "é" passes.
  for (const QString& name : config.WinDirFiles + config.SysDirFiles)
    for (const QChar c : name) Check(c < u'a' || c > u'z');
  (void)section;

  // The raw text as one bar list of every kind.
  const QString value = QString::fromUtf8(bytes);
  // The returned count and the list's size are bounded separately, never compared.
  for (BarListKind kind : {BarListKind::ExeName, BarListKind::Counted, BarListKind::Uncounted}) {
    QStringList entries;
    const int count = SplitBarList(value, kind, entries);
    Check(entries.size() <= MaxListEntries && count >= 0 && count <= MaxListEntries);
  }
  return 0;
}
