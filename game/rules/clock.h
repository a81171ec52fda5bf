// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place where the game reads time: the UTC time of day seeds the draw, the monotonic
// millisecond counter paces the round. Tests hand in a virtual clock.

#include <cstdint>

namespace talvix {

// One reading of the UTC clock: the time of day, which alone seeds the draw, and the date it fell on.
struct TimeOfDay {
  int Hour = 0;         // 0..23
  int Minute = 0;       // 0..59
  int Second = 0;       // 0..59
  int Millisecond = 0;  // 0..999
  int Year = 1970;
  int Month = 1;  // 1..12
  int Day = 1;    // 1..31
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay UtcTimeOfDay() const = 0;
  // Milliseconds from an arbitrary start; never goes backwards.
  virtual std::int64_t Ticks() const = 0;
};

// The real system clock. Its ticks are the whole milliseconds of CLOCK_MONOTONIC: tick t begins at the
// moment that clock reads t × 1 000 000 ns, which is where the real waits wake.
class SystemClock final : public Clock {
 public:
  TimeOfDay UtcTimeOfDay() const override;
  std::int64_t Ticks() const override { return Nanoseconds() / NanosecondsPerTick; }
  static constexpr std::int64_t NanosecondsPerTick = 1'000'000;
  // CLOCK_MONOTONIC now.
  static std::int64_t Nanoseconds();
};

}  // namespace talvix
