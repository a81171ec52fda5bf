// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a file on the diskette: reading its header and expanding it never fails, and an expansion
// reported as good has exactly the length its header states.
#include <QTemporaryDir>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/lzexpand.h"

using namespace install;

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("GAME.EX_"));
  {
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    Check(f != nullptr);
    if (size) Check(std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
  }
  const std::optional<SzddInfo> info = ReadSzddInfo(path);
  Check(info.has_value());
  if (const std::optional<QString> name = ExpandedName(QStringLiteral("GAME.EX_"), *info)) {
    Check(!name->isEmpty() && !name->contains(u'/') && *name != u"." && *name != u"..");
  }
  const int out = memfd_create("expanded", 0);
  Check(out >= 0);
  const CopyResult result = CopyExpanding(path, out);
  struct stat st {};
  Check(fstat(out, &st) == 0);
  if (result.Status == CopyResult::Ok)
    Check(info->Compressed ? st.st_size == info->Length : st.st_size == std::int64_t(size));
  close(out);
  return 0;
}
