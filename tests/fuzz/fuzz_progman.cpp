// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as a Program Manager request: the parser never fails, and what it accepts turns into desktop
// files that cannot break out of their lines or their folders. Any text as one field of a request is
// read back as it stands.
#include "install/desktopentry.h"
#include "install/progmancommands.h"

using namespace install;

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
bool HasLineBreak(const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString request = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // Any field without '"' survives ProgmanField and the reader unchanged.
  if (!request.contains(u'"')) {
    const auto item = ParseProgmanRequest(QStringLiteral("[AddItem(") + ProgmanField(request) + QStringLiteral(",T)]"));
    Check(item && item->size() == 1 && item->first().Arguments == QStringList({request, QStringLiteral("T")}));
  }
  const auto commands = ParseProgmanRequest(request);
  if (!commands) return 0;
  for (const ProgmanCommand& command : *commands) {
    for (const QString& argument : command.Arguments) {
      const QString name = SafeFileName(argument);
      Check(!name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && name.size() <= 64);
      Check(!HasLineBreak(EscapeDesktopString(argument)));
      Check(!HasLineBreak(ExecValue(SplitCommandLine(argument))));
    }
  }
  return 0;
}
