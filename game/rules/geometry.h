// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where things lie on the main window, in client pixels of its 632 × 394 creation size.

#include <QRect>

namespace talvix {

inline constexpr int ClientWidth = 632;
inline constexpr int ClientHeight = 394;

// The painted cell of spot 0 ≤ index < 80: 48 × 32 pixels.
constexpr QRect SpotCell(int index) { return QRect(10 + 54 * (index % 10), 50 + 38 * (index / 10), 48, 32); }

// The spot whose cell holds (x, y), both far edges included, or −1 for none.
constexpr int SpotAt(int x, int y) {
  for (int i = 0; i < 80; ++i) {
    const QRect c = SpotCell(i);
    if (c.left() <= x && x <= c.left() + 48 && c.top() <= y && y <= c.top() + 32) return i;
  }
  return -1;
}

// The 31 × 31 square of ball strip slot 0 ≤ slot < 20; slot 0 is at the bottom left.
constexpr QRect StripSlot(int slot) { return QRect(560 + 32 * (slot % 2), 325 - 32 * (slot / 2), 31, 31); }

}  // namespace talvix
