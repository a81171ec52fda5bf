// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rounds kept in a list, read as the window reads the round log.

#include <algorithm>

#include "game/windows/statisticswindow.h"

namespace talvix {

class ListSource final : public RoundSource {
 public:
  std::vector<RoundRecord> Rounds;
  std::vector<SetAsideLog> Aside;
  bool Readable = true;

  bool ForEachRound(const std::function<bool(const RoundRecord&)>& visit) const override {
    for (const RoundRecord& r : Rounds)
      if (!visit(r)) return true;
    return Readable;
  }
  std::vector<RoundRecord> LastRounds(int count) const override {
    std::vector<RoundRecord> last(Rounds.rbegin(),
                                  Rounds.rbegin() + std::min<std::ptrdiff_t>(count, std::ssize(Rounds)));
    return last;
  }
  std::vector<SetAsideLog> SetAside() const override { return Aside; }
};

}  // namespace talvix
