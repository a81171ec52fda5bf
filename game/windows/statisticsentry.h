// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ways into the statistics window: on its own (`talvix --statistics`) and beside the game (its menu),
// each reading the round log through a connection of its own.

#include <QDateTime>
#include <QPointer>
#include <QString>

#include "game/record/roundlog.h"
#include "game/rules/roundrecorder.h"
#include "game/windows/statisticswindow.h"

namespace talvix {

// The round log as a source of rounds.
class LogSource final : public RoundSource {
 public:
  explicit LogSource(const RoundLog& log) : Log(log) {}
  SourceFigures Figures(const QDateTime& sessionStart, int creditPoints) const override;
  bool ForEachRound(const std::function<bool(const RoundRecord&)>& visit) const override;
  std::vector<RoundRecord> LastRounds(int count) const override;
  std::vector<SetAsideLog> SetAside() const override;

 private:
  const RoundLog& Log;
};

// `talvix --statistics`: the window on the log at `logPath`, all time, with no game beside it. Runs the
// event loop until the window is closed and returns the program's exit status. Needs the QApplication.
int RunStatistics(const QString& logPath = RoundLogPath());

// The game's menu: opens the statistics window beside `game` (which owns it) or raises the one already
// open. `sessionStart`: when the game started; its rounds since then are this session.
TStatistics* OpenStatistics(QWidget* game, const QDateTime& sessionStart, const QString& logPath = RoundLogPath());

// The game's recorder with the open statistics window following it: each round goes to `log` and then
// into the statistics window open beside `game`, if any. Hand the game this in place of the log.
class StatisticsFollower final : public RoundRecorder {
 public:
  StatisticsFollower(RoundRecorder& log, QWidget* game) : Log(log), Game(game) {}
  void RecordRound(const SettledRound& round) override;

 private:
  RoundRecorder& Log;
  QPointer<QWidget> Game;
};

}  // namespace talvix
