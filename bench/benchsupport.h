// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benchmark programs share.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/rules/clock.h"

namespace talvix {

// The middle value of `v` (the upper one of an even count).
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The real tick counter with a fixed time of day, so that a draw's balls are known beforehand.
class FixedDayClock final : public Clock {
 public:
  FixedDayClock() = default;
  explicit FixedDayClock(TimeOfDay t) : Time(t) {}
  TimeOfDay UtcTimeOfDay() const override { return Time; }
  std::int64_t Ticks() const override { return Real.Ticks(); }
  TimeOfDay Time;
  SystemClock Real;
};

}  // namespace talvix
