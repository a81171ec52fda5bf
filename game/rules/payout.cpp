// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/payout.h"

#include <array>

namespace talvix {

namespace {
// Row = spots picked (1..10), column = hits (0..10).
constexpr std::array<std::array<std::int32_t, 11>, 10> Table{{
    {0, 1},
    {0, 0, 3},
    {0, 0, 2, 9},
    {0, 0, 1, 3, 25},
    {0, 0, 1, 2, 6, 28},
    {0, 0, 0, 2, 4, 25, 100},
    {0, 0, 0, 1, 3, 12, 58, 200},
    {0, 0, 0, 0, 2, 5, 52, 250, 1000},
    {0, 0, 0, 0, 1, 5, 26, 56, 400, 2000},
    {0, 0, 0, 0, 1, 4, 10, 30, 100, 500, 5000},
}};
}  // namespace

std::int32_t PayoutMultiplier(std::int32_t spots, std::int32_t hits) {
  // Checked before the table is indexed: past this line the row lies in 0..9 and the column in
  // 0..10, so neither subscript can leave the arrays.
  if (spots < 1 || spots > 10 || hits < 0 || hits > spots) return 0;
  // Rows start at one spot, hence the minus one; columns start at zero hits. 8 spots with 6 hits
  // reads row 7, column 6: 52.
  return Table[static_cast<std::size_t>(spots - 1)][static_cast<std::size_t>(hits)];
}

}  // namespace talvix
