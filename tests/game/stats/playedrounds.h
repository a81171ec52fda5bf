// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rounds played as the rules play them (DrawNumbers, the scoring of each ball, PickBonusSpot, the payout)
// and written down as the round log keeps them, for the tests and the window's fixture.

#include <QDateTime>
#include <random>
#include <vector>

#include "game/record/roundrecord.h"
#include "game/rules/clock.h"
#include "game/rules/draw.h"
#include "game/rules/payout.h"

namespace talvix {

class ReadingClock final : public Clock {
 public:
  TimeOfDay Reading;
  TimeOfDay UtcTimeOfDay() const override { return Reading; }
  std::int64_t Ticks() const override { return 0; }
};

inline TimeOfDay TimeOfDayOf(const QDateTime& at) {
  const QTime t = at.toUTC().time();
  return {t.hour(), t.minute(), t.second(), t.msec()};
}

// `picks` ascending, 1..80. Credits and Borrowed are left for the caller.
inline RoundRecord PlayedRound(const std::vector<int>& picks, TimeOfDay drawnAt, TimeOfDay bonusAt, int stake) {
  GameState state;
  for (const int p : picks) state.Spot(p - 1) = ssPicked;
  ReadingClock clock;
  clock.Reading = drawnAt;
  DrawNumbers(state, clock);
  bool bonusBall = false;
  for (const DrawnBall& b : state.Balls) {
    if (b.Number == BonusBall)
      bonusBall = true;
    else if (state.Spot(b.Number) == ssPicked)
      state.Hit(state.Hits++) = b.Number;
  }
  RoundRecord r;
  r.DrawSeed = SeedOf(drawnAt);
  r.Picks = picks;
  r.Stake = stake;
  for (std::size_t i = 0; i < r.Balls.size(); ++i)
    r.Balls[i] = state.Balls[i].Number == BonusBall ? 0 : state.Balls[i].Number + 1;
  if (bonusBall) {
    clock.Reading = bonusAt;
    const std::int32_t b = PickBonusSpot(state, clock);
    if (b >= 0) {
      r.BonusSeed = SeedOf(bonusAt);
      r.BonusSpot = b + 1;
      state.Hit(state.Hits++) = b;
    }
  }
  r.Hits = state.Hits;
  const std::int32_t m = PayoutMultiplier(static_cast<int>(picks.size()), state.Hits);
  r.Win = m < 1 ? 0 : std::int64_t{m} * stake * (bonusBall ? 2 : 1);
  return r;
}

// A player's evening: `count` rounds from `start`, a round every 15 to 40 seconds, one to ten spots picked
// at random and a stake of 1 to 10, credits carried from 1000 and 500 borrowed whenever they run short.
inline std::vector<RoundRecord> Evening(int count, const QDateTime& start, unsigned seed) {
  std::mt19937 chance(seed);
  std::vector<RoundRecord> rounds;
  QDateTime at = start;
  std::int64_t credits = StartCredits, borrowed = StartCredits;
  for (int i = 0; i < count; ++i) {
    at = at.addMSecs(std::uniform_int_distribution<int>(15'000, 40'000)(chance));
    std::vector<int> all(SpotCount);
    for (int n = 0; n < SpotCount; ++n) all[static_cast<std::size_t>(n)] = n + 1;
    std::shuffle(all.begin(), all.end(), chance);
    std::vector<int> picks(all.begin(), all.begin() + std::uniform_int_distribution<int>(1, MaxPicks)(chance));
    std::sort(picks.begin(), picks.end());
    const int stake = std::uniform_int_distribution<int>(1, 10)(chance);
    if (credits < stake) {
      credits += 500;
      borrowed += 500;
    }
    RoundRecord r = PlayedRound(picks, TimeOfDayOf(at), TimeOfDayOf(at.addMSecs(9'000)), stake);
    credits += r.Win - stake;
    r.Id = i + 1;
    r.PlayedAt = at;
    r.Credits = credits;
    r.Borrowed = borrowed;
    rounds.push_back(r);
  }
  return rounds;
}

}  // namespace talvix
