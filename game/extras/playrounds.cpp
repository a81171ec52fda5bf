// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/extras/playrounds.h"

#include <algorithm>

namespace talvix {

namespace {
// The stake still counts as the player's and borrowed credits don't: 90 credits, a bet of 10 and
// 50 borrowed make 50. Widening the first term makes the whole sum 64-bit.
std::int64_t Balance(const GameState& s) { return std::int64_t{s.Credits} + s.Bet - s.Borrowed; }
}  // namespace

PlayRounds::PlayRounds(Game& game, int rounds, int lossLimit)
    : G(game), Total(std::max(rounds, 1)), LossLimit(std::max(lossLimit, 0)) {}

std::int64_t PlayRounds::Net() const { return Balance(G.State) - StartBalance; }

bool PlayRounds::CanStart() const {
  const GameState& s = G.State;
  if (CountPicks(s) < 1) return false;
  // With no stake placed, the last one must be covered in full: a LastBet of 10 needs at least 10
  // credits.
  return s.Bet > 0 || (s.LastBet >= 1 && s.Credits >= s.LastBet);
}

// Relies on StartBtnClick returning only when the round is over, since the loss is measured right
// after it. Stop can therefore only arrive from within a call made here, and is acted on before
// the next round.
PlayRounds::PlayEnd PlayRounds::Run(const std::function<void()>& progress) {
  if (Active || G.State.RoundRunning) return peNone;
  Active = true;
  Asked = false;
  StartBalance = Balance(G.State);
  PlayEnd why = peDone;
  for (Current = 1; Current <= Total; ++Current) {
    if (Current > 1 && Asked) {
      why = peAsked;
      break;
    }
    if (!CanStart()) {
      // Start's own notice says why, once, for the first round only; later rounds end quietly.
      if (Current == 1) G.StartBtnClick();
      why = Current == 1 ? peRefused : peCredits;
      break;
    }
    if (progress) progress();
    G.StartBtnClick();
    if (LossLimit > 0 && -Net() >= LossLimit) {
      // Reaching the limit in the last round cuts nothing short, so it counts as done.
      why = Current < Total ? peLossLimit : peDone;
      break;
    }
  }
  // A loop that ran out leaves Current at Total + 1; without this the caption would say "round 11
  // of 10".
  Current = std::min(Current, Total);
  Active = false;
  return why;
}

QString NetText(std::int64_t net) {
  if (net > 0) return QStringLiteral("+") + QString::number(net);
  if (net < 0) return QStringLiteral("\u2212") + QString::number(-net);
  return QStringLiteral("0");
}

QString PlayRounds::Caption() const {
  return QStringLiteral("Orvanta \u2014 ") + Announcement() + QStringLiteral(", net ") + NetText(Net());
}

QString PlayRounds::Announcement() const { return QStringLiteral("round %1 of %2").arg(Current).arg(Total); }

}  // namespace talvix
