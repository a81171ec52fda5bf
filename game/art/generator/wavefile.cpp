// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/art/generator/wavefile.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace talvix::artgen {

namespace {
// Builds the whole wave image in memory, with header fields and samples least significant byte
// first, then writes it in one go, so a short write shows up as false.
void PutU32(QByteArray& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(QByteArray& out, std::uint16_t v) {
  out.append(static_cast<char>(v & 0xff));
  out.append(static_cast<char>(v >> 8));
}
}  // namespace

bool WriteWave(const QString& path, const std::vector<double>& samples, int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  QByteArray out;
  out.append("RIFF");
  // This size counts what follows it: 36 header bytes plus the data, so two samples give 40.
  PutU32(out, 36 + dataBytes);
  out.append("WAVE");
  out.append("fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<std::uint32_t>(sampleRate));
  PutU32(out, static_cast<std::uint32_t>(sampleRate) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out.append("data");
  PutU32(out, dataBytes);
  for (double s : samples) {
    // Scaling by 32767 keeps both ends within 16 bits: -1.0 becomes -32767, 1.0 becomes 32767.
    const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}

}  // namespace talvix::artgen
