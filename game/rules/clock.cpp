// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/clock.h"

#include <time.h>

#include <chrono>

namespace talvix {

// Reads the system clock for the UTC time of day and the monotonic clock for elapsed nanoseconds.
// Whole-number division splits the day: 3,725,004 ms gives hour 1, minute 2, second 5 and
// millisecond 4.
TimeOfDay SystemClock::UtcTimeOfDay() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceMidnight = duration_cast<milliseconds>(now - floor<days>(now)).count();
  TimeOfDay t;
  t.Hour = static_cast<int>(sinceMidnight / 3'600'000);
  t.Minute = static_cast<int>(sinceMidnight / 60'000 % 60);
  t.Second = static_cast<int>(sinceMidnight / 1000 % 60);
  t.Millisecond = static_cast<int>(sinceMidnight % 1000);
  return t;
}

std::int64_t SystemClock::Nanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

}  // namespace talvix
