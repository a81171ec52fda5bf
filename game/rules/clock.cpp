// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/clock.h"

#include <time.h>

#include <chrono>

namespace talvix {

// Reads the system's clocks: the UTC wall clock, split into date and time of day, and the
// monotonic clock in nanoseconds.
TimeOfDay SystemClock::UtcTimeOfDay() const {
  using namespace std::chrono;
  // A single reading serves both date and time, so the two agree even at midnight.
  const auto now = system_clock::now();
  const auto today = floor<days>(now);
  const auto sinceMidnight = duration_cast<milliseconds>(now - today).count();
  const year_month_day date{today};
  TimeOfDay t;
  t.Year = static_cast<int>(date.year());
  t.Month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.Day = static_cast<int>(static_cast<unsigned>(date.day()));
  // 3,723,004 ms after midnight becomes 1 h, 2 min, 3 s and 4 ms.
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
