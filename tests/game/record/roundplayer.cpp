// SPDX-License-Identifier: GPL-3.0-or-later
// A second game for the round log's tests: plays rounds on a virtual clock into the log at argv[1], as
// many as argv[2] says (0: until it is killed), and prints "recorded" once each round is in the log.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "game/record/roundlog.h"
#include "tests/game/rules/virtualwindow.h"

using namespace talvix;

namespace {
class Confirming final : public RoundRecorder {
 public:
  explicit Confirming(RoundLog& log) : Log(log) {}
  void RecordRound(const SettledRound& round) override {
    const RoundRecord r = MakeRoundRecord(round);
    if (!Log.Append(std::span(&r, 1))) return;
    std::fputs("recorded\n", stdout);
    std::fflush(stdout);
  }
  RoundLog& Log;
};
}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  RoundLog log(QString::fromLocal8Bit(argv[1]));
  Confirming recorder(log);
  VirtualWindow w;
  w.G.Recorder = &recorder;
  w.G.State.SoundOn = false;
  for (int spot : {3, 17, 33, 48, 61, 77}) w.G.State.Spot(spot - 1) = ssPicked;
  const long rounds = std::atol(argv[2]);
  for (long n = 0; rounds == 0 || n < rounds; ++n) {
    const long ms = n * 3011 % 86'400'000;
    w.Time = {int(ms / 3'600'000), int(ms / 60'000 % 60), int(ms / 1000 % 60), int(ms % 1000), 2026, 12, 24};
    if (w.G.State.Credits < 1) w.G.BorrowCredits(1000);
    w.G.State.Bet = 1;
    --w.G.State.Credits;
    w.G.StartBtnClick();
  }
  return 0;
}
