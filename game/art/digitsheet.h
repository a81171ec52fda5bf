// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout of the counters' glyph sheet "Digits", in pixels of its 1x picture: seven colour rows, each of
// the ten digits 0..9 in a cell of its own and a narrow dot at the row's end; the cell after the 9 of row 2
// is left black, the blank glyph.

#include <QRect>

namespace talvix {

inline constexpr int DigitSheetWidth = 188;
inline constexpr int DigitSheetHeight = 147;
inline constexpr int DigitRows = 7;
inline constexpr int GlyphWidth = 15;
inline constexpr int GlyphHeight = 20;
inline constexpr int GlyphPitch = 16;  // from one digit's cell to the next
inline constexpr int RowPitch = 21;    // from one colour row to the next
inline constexpr int DotLeft = 176;
inline constexpr int DotWidth = 4;

// The glyph of digit 0 ≤ digit ≤ 9 in colour row 0 ≤ row < DigitRows.
constexpr QRect DigitGlyph(int digit, int row) {
  return QRect(GlyphPitch * digit, RowPitch * row, GlyphWidth, GlyphHeight);
}
// The dot (a "." or "," of a counter) in colour row `row`.
constexpr QRect DotGlyph(int row) { return QRect(DotLeft, RowPitch * row, DotWidth, GlyphHeight); }
// The blank, which every row's counter uses.
inline constexpr QRect BlankGlyph = DigitGlyph(10, 2);

}  // namespace talvix
