// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sound/wavefile.h"

#include <algorithm>

namespace talvix {

namespace {
// Little-endian numbers at `at`, which the caller has checked to lie inside `b`.
quint32 LittleEndian(const QByteArray& b, qsizetype at, int bytes) {
  quint32 v = 0;
  // Starting at the highest byte leaves the first one in the low bits: 0x44 0xAC gives 0xAC44,
  // 44100. The cast to uchar keeps a byte of 0x80 or more from being sign-extended over the
  // others.
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uchar>(b.at(at + i));
  return v;
}
quint32 Le32(const QByteArray& b, qsizetype at) { return LittleEndian(b, at, 4); }
quint16 Le16(const QByteArray& b, qsizetype at) { return static_cast<quint16>(LittleEndian(b, at, 2)); }

// One sample of `bits` at `at`, as a signed 16-bit value; 8-bit samples are unsigned around 128.
qint16 Sample(const QByteArray& b, qsizetype at, int bits) {
  // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
  if (bits == 8) return static_cast<qint16>((static_cast<uchar>(b.at(at)) - 128) * 256);
  return static_cast<qint16>(Le16(b, at));
}
}  // namespace

std::optional<Wave> ReadWave(const QByteArray& file) {
  if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") return std::nullopt;
  qsizetype format = -1;  // where the format chunk's 16 bytes start
  // A chunk needs eight bytes for its id and length; fewer left over end the walk.
  for (qsizetype at = 12; at + 8 <= file.size();) {
    const QByteArray id = file.mid(at, 4);
    const qsizetype length = Le32(file, at + 4);
    const qsizetype body = at + 8;
    // All later reads inside the chunk rely on this check. The loop condition keeps `body` within
    // the file, so the difference is never negative.
    if (length > file.size() - body) return std::nullopt;
    if (id == "fmt ") {
      if (length < 16) return std::nullopt;
      const quint16 tag = Le16(file, body);
      const quint16 channels = Le16(file, body + 2);
      const quint16 bits = Le16(file, body + 14);
      if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return std::nullopt;
      format = body;
    } else if (id == "data") {
      // The samples cannot be interpreted before a format chunk has given their layout.
      if (format < 0) return std::nullopt;
      const int channels = Le16(file, format + 2);
      const quint32 rate = Le32(file, format + 4);
      const int block = Le16(file, format + 12);
      const int bits = Le16(file, format + 14);
      // This also makes `block` 1 to 4, so the division below is never by zero.
      if (rate < LeastRate || rate > MostRate || block != channels * bits / 8) return std::nullopt;
      // Bytes after the last whole frame are dropped: 10 bytes in blocks of 4 give 2 frames.
      const qsizetype frames = length / block;
      if (frames > qsizetype{LongestSoundSeconds} * rate) return std::nullopt;
      Wave wave;
      wave.Rate = static_cast<int>(rate);
      wave.Samples.reserve(static_cast<std::size_t>(frames) * 2);
      for (qsizetype f = 0; f < frames; ++f) {
        const qsizetype frame = body + f * block;
        const qint16 left = Sample(file, frame, bits);
        wave.Samples.push_back(left);
        wave.Samples.push_back(channels == 2 ? Sample(file, frame + bits / 8, bits) : left);
      }
      return wave;
    }
    // Chunks start at even distances, so one of 5 bytes is followed by a padding byte that its
    // length does not count.
    at = body + length + (length & 1);
  }
  return std::nullopt;
}

StereoSamples Resampled(const StereoSamples& samples, int from, int to) {
  if (from < LeastRate || from > MostRate || to < LeastRate || to > MostRate) return {};
  // Empty input must leave here, since `frames - 1` below would wrap around.
  if (from == to || samples.empty()) return samples;
  const std::size_t frames = samples.size() / 2;
  // Cut at the bound, so that a caller's slip cannot turn into a huge copy.
  const std::size_t longest = static_cast<std::size_t>(LongestSoundSeconds) * static_cast<std::size_t>(to) + 1;
  // 3 frames brought from 11025 to 22050 give 6.
  const auto outFrames = std::min(longest, static_cast<std::size_t>(static_cast<double>(frames) * to / from));
  StereoSamples out(outFrames * 2);
  for (std::size_t f = 0; f < outFrames; ++f) {
    const double at = static_cast<double>(f) * from / to;
    const auto i = static_cast<std::size_t>(at);
    // The last input frame has no successor and is blended with itself: in that example output
    // frame 5 falls at 2.5, where `i` and `next` are both 2.
    const std::size_t next = std::min(i + 1, frames - 1);
    const double w = at - static_cast<double>(i);
    for (std::size_t c = 0; c < 2; ++c)
      out[f * 2 + c] = static_cast<qint16>(samples[i * 2 + c] * (1 - w) + samples[next * 2 + c] * w);
  }
  return out;
}

}  // namespace talvix
