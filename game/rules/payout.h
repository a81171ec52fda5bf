// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace talvix {

// Credits paid per credit bet for `spots` picked and `hits` drawn; 0 for every combination that pays nothing,
// including every one outside 1 ≤ spots ≤ 10, 0 ≤ hits ≤ spots.
std::int32_t PayoutMultiplier(std::int32_t spots, std::int32_t hits);

}  // namespace talvix
