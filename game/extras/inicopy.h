// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// INI bytes read, and changed, through QSettings. QSettings reads and writes only named files, so the bytes
// go through a private copy; the real file is then never opened by anything but the bounded reader and the
// one-piece writer. Ini is empty when no copy could be made.

#include <QByteArray>
#include <QSettings>
#include <QTemporaryFile>
#include <optional>

namespace talvix {

struct IniCopy {
  QTemporaryFile File;
  std::optional<QSettings> Ini;
  explicit IniCopy(const QByteArray& bytes) {
    if (!File.open() || File.write(bytes) != bytes.size() || !File.flush()) return;
    Ini.emplace(File.fileName(), QSettings::IniFormat);
  }
};

}  // namespace talvix
