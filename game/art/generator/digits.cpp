#include "digits.h"

#include <QColor>
#include <array>
#include <cstdlib>

namespace {
constexpr int SheetWidth = 188;
constexpr int SheetHeight = 147;
constexpr int RowPitch = 21;
constexpr int CellPitch = 16;
constexpr int DotLeft = 176;

// The bars live in a 12 x 17 box at column 2, line 2 of each 15 x 20 cell.
constexpr int BoxLeft = 2;
constexpr int BoxTop = 2;
constexpr int BoxWidth = 12;
constexpr int BoxHeight = 17;
constexpr int Thick = 3;
constexpr int Middle = BoxHeight / 2;  // centre line of the middle bar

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

// Whether box pixel (u, v) belongs to one of `segments`. Each bar is cut at 45 degrees where it meets
// its neighbours, leaving a one-pixel diagonal gap, so the corners read as bevelled.
bool Lit(int segments, int u, int v) {
  const int mu = BoxWidth - 1 - u;   // mirrored column, for the right-hand bars
  const int mv = BoxHeight - 1 - v;  // mirrored line, for the lower bars
  const auto topBar = [](int col, int line) { return line < Thick && col >= line + 1 && col <= BoxWidth - 2 - line; };
  // Side bars: mitred at the corner, pointed towards the middle bar.
  const auto upperSide = [](int col, int line) {
    return col < Thick && line >= col + 1 && line <= Middle - 1 - std::abs(col - Thick / 2);
  };
  if ((segments & A) && topBar(u, v)) return true;
  if ((segments & D) && topBar(u, mv)) return true;
  if ((segments & F) && upperSide(u, v)) return true;
  if ((segments & B) && upperSide(mu, v)) return true;
  if ((segments & E) && upperSide(u, mv)) return true;
  if ((segments & C) && upperSide(mu, mv)) return true;
  if (segments & G) {
    const int e = std::abs(v - Middle);
    if (e <= Thick / 2 && u >= e + Thick && u <= BoxWidth - 1 - Thick - e) return true;
  }
  return false;
}

// The 1: one bar in columns 7 to 9 of the cell, pointed at both ends.
bool LitOne(int u, int v) {
  const int col = u + BoxLeft;
  if (col == 8) return true;
  return (col == 7 || col == 9) && v >= 1 && v <= BoxHeight - 2;
}

// The dot: 3 x 4 in columns 1 to 3, lines 15 to 18 of its cell, its four corners rounded off.
bool LitDot(int col, int line) {
  if (col < 1 || col > 3 || line < 15 || line > 18) return false;
  const bool edgeColumn = col == 1 || col == 3;
  const bool edgeLine = line == 15 || line == 18;
  return !(edgeColumn && edgeLine);
}
}  // namespace

QImage DigitSheet() {
  static const std::array<QColor, 7> rowColours = {
      QColor(0, 0, 255),   QColor(0, 255, 255),   QColor(0, 255, 0),  QColor(255, 0, 255),
      QColor(255, 0, 0),   QColor(255, 255, 255), QColor(255, 255, 0),
  };
  QImage sheet(SheetWidth, SheetHeight, QImage::Format_RGB32);
  sheet.fill(Qt::black);
  for (int row = 0; row < 7; ++row) {
    const QRgb colour = rowColours[row].rgb();
    const int top = RowPitch * row;
    for (int d = 0; d < 10; ++d) {
      for (int v = 0; v < BoxHeight; ++v)
        for (int u = 0; u < BoxWidth; ++u)
          if (d == 1 ? LitOne(u, v) : Lit(DigitSegments[d], u, v))
            sheet.setPixel(CellPitch * d + BoxLeft + u, top + BoxTop + v, colour);
    }
    for (int line = 0; line < 20; ++line)
      for (int col = 0; col < 4; ++col)
        if (LitDot(col, line)) sheet.setPixel(DotLeft + col, top + line, colour);
  }
  return sheet;
}
