#include "tiles.h"

namespace {
constexpr int Width = 48;
constexpr int Height = 32;
constexpr int Band = 4;
}  // namespace

QImage SpotTile(QColor face, QColor band) {
  QImage tile(Width, Height, QImage::Format_RGB32);
  tile.fill(Qt::black);  // the outline
  const QRgb faceRgb = face.rgb();
  const QRgb bandRgb = band.rgb();
  // Set pixel by pixel: the mitres are exact 45-degree staircases, and no edge may blend two colours.
  const int right = Width - 2;    // last column inside the outline
  const int bottom = Height - 2;  // last line inside the outline
  for (int y = 1; y <= bottom; ++y) {
    for (int x = 1; x <= right; ++x) {
      const bool inRightBand = x > right - Band && y - 1 >= right - x;
      const bool inBottomBand = y > bottom - Band && x - 1 >= bottom - y;
      tile.setPixel(x, y, inRightBand || inBottomBand ? bandRgb : faceRgb);
    }
  }
  return tile;
}
