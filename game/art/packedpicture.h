// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture as the build packs it into the programs' resources: "TVXP", then its width, height and QImage
// format as 32-bit numbers in the machine's byte order, then its rows of 4-byte pixels without padding.
// The resource compiler deflates it; when the board first shows it, it is inflated and copied, which
// costs a fifth of decoding the artist's PNG and keeps the program as small.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <cstring>

namespace talvix::packed {

inline constexpr char Magic[4] = {'T', 'V', 'X', 'P'};
inline constexpr qsizetype HeaderBytes = 16;

// The format a picture is held in: the board's pictures are opaque and copied as rectangles, so they are
// held without alpha; the emblems keep their transparent backgrounds.
inline QImage::Format FormatFor(const QImage& picture) {
  return picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

inline QByteArray Pack(const QImage& source) {
  const QImage picture = source.convertToFormat(FormatFor(source));
  const std::uint32_t header[3] = {std::uint32_t(picture.width()), std::uint32_t(picture.height()),
                                   std::uint32_t(picture.format())};
  const qsizetype rowBytes = qsizetype(picture.width()) * 4;
  QByteArray bytes(Magic, sizeof Magic);
  bytes.append(reinterpret_cast<const char*>(header), sizeof header);
  for (int y = 0; y < picture.height(); ++y)
    bytes.append(reinterpret_cast<const char*>(picture.constScanLine(y)), rowBytes);
  return bytes;
}

// The picture packed in `size` bytes at `data`, or a null image where they hold none.
inline QImage Unpack(const uchar* data, qsizetype size) {
  if (size < HeaderBytes || std::memcmp(data, Magic, sizeof Magic) != 0) return {};
  std::uint32_t header[3];
  std::memcpy(header, data + sizeof Magic, sizeof header);
  const auto [width, height, format] = header;
  if (width == 0 || height == 0 || width > 8192 || height > 8192 ||
      (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
      size != HeaderBytes + qsizetype(width) * height * 4)
    return {};
  QImage picture(static_cast<int>(width), static_cast<int>(height), static_cast<QImage::Format>(format));
  const qsizetype rowBytes = qsizetype(width) * 4;
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(picture.scanLine(y), data + HeaderBytes + y * rowBytes, std::size_t(rowBytes));
  return picture;
}

}  // namespace talvix::packed
