// Any text as a Program Manager request: the parser never fails, and what it accepts turns into desktop
// files that cannot break out of their lines or their folders.
#include "desktopentry.h"
#include "progmancommands.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
bool HasLineBreak(const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString request = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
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
