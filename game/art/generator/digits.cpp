// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/art/generator/digits.h"

#include <QColor>
#include <array>
#include <algorithm>
#include <cstdlib>

#include "game/art/digitsheet.h"

namespace talvix::artgen {

namespace {
// The bars live in a 12 x 17 box at column 2, line 2 of each glyph's cell.
constexpr int BoxLeft = 2;
constexpr int BoxTop = 2;
constexpr int BoxWidth = 12;
constexpr int BoxHeight = 17;
constexpr int Thick = 3;
static_assert(BoxLeft + BoxWidth <= GlyphWidth && BoxTop + BoxHeight <= GlyphHeight);

enum Segment { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };  // A top, then clockwise, G middle

constexpr std::array<int, 10> DigitSegments = {
    A | B | C | D | E | F,      // 0
    0,                          // 1 has its own centred bar
    A | B | G | E | D,          // 2
    A | B | G | C | D,          // 3
    F | G | B | C,              // 4
    A | F | G | C | D,          // 5
    A | F | G | E | D | C,      // 6
    A | B | C,                  // 7
    A | B | C | D | E | F | G,  // 8
    A | B | C | D | F | G,      // 9
};

// The bar geometry at `scale` device pixels per pixel; at 1 it is the sheet's own.
struct Box {
  int S;
  int W = BoxWidth * S;
  int H = BoxHeight * S;
  int T = Thick * S;
  int M = H / 2;  // centre line of the middle bar
};

// Whether box pixel (u, v) belongs to one of `segments`. Each bar is cut at 45 degrees where it meets
// its neighbours, leaving a diagonal gap, so the corners read as bevelled.
bool Lit(const Box& b, int segments, int u, int v) {
  const int mu = b.W - 1 - u;  // mirrored column, for the right-hand bars
  const int mv = b.H - 1 - v;  // mirrored line, for the lower bars
  const auto topBar = [&b](int col, int line) {
    return line < b.T && col >= line + b.S && col <= b.W - 1 - b.S - line;
  };
  // Side bars: mitred at the corner, pointed towards the middle bar.
  const auto upperSide = [&b](int col, int line) {
    return col < b.T && line >= col + b.S && line <= b.M - b.S - std::abs(2 * col - (b.T - 1)) / 2;
  };
  if ((segments & A) && topBar(u, v)) return true;
  if ((segments & D) && topBar(u, mv)) return true;
  if ((segments & F) && upperSide(u, v)) return true;
  if ((segments & B) && upperSide(mu, v)) return true;
  if ((segments & E) && upperSide(u, mv)) return true;
  if ((segments & C) && upperSide(mu, mv)) return true;
  if (segments & G) {
    const int twice = std::abs(2 * v - (b.H - 1));  // twice the distance from the bar's centre line
    const int e = twice / 2;
    if (twice <= b.T - 1 && u >= e + b.T && u <= b.W - 1 - b.T - e) return true;
  }
  return false;
}

// The 1: one bar three pixels wide in columns 7 to 9 of the cell, pointed at both ends.
bool LitOne(const Box& b, int u, int v) {
  const int twice = std::abs(2 * (u + BoxLeft * b.S) + 1 - 17 * b.S);  // twice the distance from the bar's axis
  if (twice > 3 * b.S - 1) return false;
  const int inset = (twice - (b.S - 1)) / 2;
  return v >= inset && v <= b.H - 1 - inset;
}

// The dot: 3 x 4 in columns 1 to 3, lines 15 to 18 of its cell, its four corners rounded off.
bool LitDot(int scale, int col, int line) {
  if (col < scale || col >= 4 * scale || line < 15 * scale || line >= 19 * scale) return false;
  const int dx = std::min(col - scale, 4 * scale - 1 - col);
  const int dy = std::min(line - 15 * scale, 19 * scale - 1 - line);
  return dx + dy >= scale;
}
}  // namespace

QImage DigitSheet(int scale) {
  static const std::array<QColor, DigitRows> rowColours = {
      QColor(0, 0, 255), QColor(0, 255, 255),   QColor(0, 255, 0),   QColor(255, 0, 255),
      QColor(255, 0, 0), QColor(255, 255, 255), QColor(255, 255, 0),
  };
  const Box box{scale};
  QImage sheet(DigitSheetWidth * scale, DigitSheetHeight * scale, QImage::Format_RGB32);
  sheet.fill(Qt::black);
  for (int row = 0; row < DigitRows; ++row) {
    const QRgb colour = rowColours[row].rgb();
    const int top = RowPitch * row * scale;
    for (int d = 0; d < 10; ++d) {
      for (int v = 0; v < box.H; ++v)
        for (int u = 0; u < box.W; ++u)
          if (d == 1 ? LitOne(box, u, v) : Lit(box, DigitSegments[d], u, v))
            sheet.setPixel((GlyphPitch * d + BoxLeft) * scale + u, top + BoxTop * scale + v, colour);
    }
    for (int line = 0; line < GlyphHeight * scale; ++line)
      for (int col = 0; col < DotWidth * scale; ++col)
        if (LitDot(scale, col, line)) sheet.setPixel(DotLeft * scale + col, top + line, colour);
  }
  return sheet;
}

}  // namespace talvix::artgen
