// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/clock.h"

#include <chrono>

namespace talvix {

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

std::int64_t SystemClock::Ticks() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace talvix
