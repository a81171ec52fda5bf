// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/art/generator/tiles.h"

namespace talvix::artgen {

namespace {
constexpr int Width = 48;
constexpr int Height = 32;
constexpr int Band = 4;
}  // namespace

QImage SpotTile(QColor face, QColor band, int scale) {
  QImage tile(Width * scale, Height * scale, QImage::Format_RGB32);
  tile.fill(Qt::black);  // the outline
  const QRgb faceRgb = face.rgb();
  const QRgb bandRgb = band.rgb();
  // Set pixel by pixel at the device resolution: the mitres are exact 45-degree staircases of device
  // pixels, and no edge may blend two colours.
  const int outline = scale;
  const int bandWidth = Band * scale;
  const int right = Width * scale - 1 - outline;    // last column inside the outline
  const int bottom = Height * scale - 1 - outline;  // last line inside the outline
  for (int y = outline; y <= bottom; ++y) {
    for (int x = outline; x <= right; ++x) {
      const bool inRightBand = x > right - bandWidth && y - outline >= right - x;
      const bool inBottomBand = y > bottom - bandWidth && x - outline >= bottom - y;
      tile.setPixel(x, y, inRightBand || inBottomBand ? bandRgb : faceRgb);
    }
  }
  return tile;
}

}  // namespace talvix::artgen
