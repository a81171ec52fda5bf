// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/countertext.h"

namespace talvix {

namespace {
struct TextRule {
  CounterKind Counter;
  CounterMoment Moment;
  int Leading;
  int Trailing;
};

// A left-aligned counter (credits) wipes with trailing blanks, the right-aligned ones with leading blanks.
constexpr TextRule Rules[] = {
    // A stake can take a digit off the credits (1000 becomes 999).
    {ckCredits, cmStake, 0, 2},
    // The count-up and borrowing only add: their blanks wipe nothing the number could have left, and keep
    // the game's look of the places right of it.
    {ckCredits, cmCountUp, 0, 3},
    {ckCredits, cmBorrow, 0, 4},
    // The last round's win, up to six digits (5000 × a bet of 10 × 2), and a seventh place to spare.
    {ckWinnings, cmRound, 6, 0},
    // Ten picks falling to nine leave the 1 of 10.
    {ckSpots, cmShown, 2, 0},
    // The stake of 10 that the full repaint shows, when a new bet starts again at 1.
    {ckBet, cmStake, 1, 0},
};
}  // namespace

QString CounterText(CounterKind counter, CounterMoment moment, std::int64_t value) {
  const QString number = QString::number(value);
  for (const TextRule& r : Rules)
    if (r.Counter == counter && r.Moment == moment)
      return QString(r.Leading, QLatin1Char(' ')) + number + QString(r.Trailing, QLatin1Char(' '));
  // Every other text is the number alone: the surface was erased, or the counter cannot have shrunk.
  return number;
}

std::int64_t ShownValue(CounterKind counter, const GameState& state) {
  switch (counter) {
    case ckCredits:
      return state.Credits;
    case ckSpots:
      return CountPicks(state);
    case ckBet:
      return state.LastBet;
    case ckHits:
      return state.Hits;
    case ckWinnings:
      return 0;
  }
  return 0;
}

}  // namespace talvix
