// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rounds kept in a list, read as the window reads the round log.

#include <algorithm>

#include "game/windows/statisticswindow.h"

namespace talvix {

// Answers the statistics queries from public fields the caller fills, computing afresh on each
// call. Rounds must run oldest first, since the session split, the credit course and the last
// rounds all go by list order.
class ListSource final : public RoundSource {
 public:
  std::vector<RoundRecord> Rounds;
  std::vector<SetAsideLog> Aside;
  bool Readable = true;

  // Counts every round, as the log keeps its totals.
  SourceFigures Figures(const QDateTime& sessionStart, int creditPoints) const override {
    SourceFigures read;
    std::vector<CreditPoint> credits;
    for (const RoundRecord& r : Rounds) {
      read.Totals.Add(r);
      credits.push_back({r.Id, r.Credits, r.Borrowed});
      // Each earlier round overwrites Before, leaving the one nearest the session's start.
      if (!sessionStart.isValid()) continue;
      if (r.PlayedAt >= sessionStart)
        read.Session.Rounds.push_back(r);
      else
        read.Session.Before = r;
    }
    // At least two, so the division by points - 1 holds; 400 rounds at 50 points take indices 0,
    // 8, 16 up to 399, both ends kept.
    const std::size_t points = static_cast<std::size_t>(std::max(creditPoints, 2));
    if (credits.size() <= points)
      read.Credits = credits;
    else
      for (std::size_t i = 0; i < points; ++i) read.Credits.push_back(credits[i * (credits.size() - 1) / (points - 1)]);
    read.Last = LastRounds(static_cast<int>(LastRoundsKept));
    return read;
  }
  bool ForEachRound(const std::function<bool(const RoundRecord&)>& visit) const override {
    for (const RoundRecord& r : Rounds)
      if (!visit(r)) return true;
    // Readable counts only after a full walk; a visitor that stops early gets true regardless.
    return Readable;
  }
  std::vector<RoundRecord> LastRounds(int count) const override {
    // Newest first, with count capped at the rounds held.
    std::vector<RoundRecord> last(Rounds.rbegin(),
                                  Rounds.rbegin() + std::min<std::ptrdiff_t>(count, std::ssize(Rounds)));
    return last;
  }
  std::vector<SetAsideLog> SetAside() const override { return Aside; }
};

}  // namespace talvix
