// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/statisticsentry.h"

#include <QApplication>
#include <QScreen>

#include "common/windows/placement.h"

namespace talvix {

namespace {

// The log and its source live as long as the window that reads them.
struct OpenLog {
  explicit OpenLog(const QString& path) : Log(path), Source(Log) {}
  RoundLog Log;
  LogSource Source;
};

TStatistics* MakeWindow(const QString& logPath, const QDateTime& sessionStart, QWidget* parent) {
  auto* log = new OpenLog(logPath);
  auto* window = new TStatistics(log->Source, sessionStart, parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  // Emitted once the window's own destructor has run, when nothing reads the log any more.
  QObject::connect(window, &QObject::destroyed, [log] { delete log; });
  return window;
}

// The statistics window open beside `game`, if any.
TStatistics* OpenBeside(const QWidget& game) {
  return game.findChild<TStatistics*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

SourceFigures LogSource::Figures(const QDateTime& sessionStart, int creditPoints) const {
  SourceFigures read;
  Log.ReadTogether([&] {
    if (const std::optional<RoundTotals> totals = Log.Totals()) read.Totals = *totals;
    read.Credits = Log.CreditSeries(creditPoints);
    read.Last = Log.LastRounds(static_cast<int>(LastRoundsKept));
    read.Session = Log.RoundsSince(sessionStart);
  });
  return read;
}

bool LogSource::ForEachRound(const std::function<bool(const RoundRecord&)>& visit) const {
  return Log.ForEachRound(visit);
}

std::vector<RoundRecord> LogSource::LastRounds(int count) const { return Log.LastRounds(count); }

std::vector<SetAsideLog> LogSource::SetAside() const { return Log.SetAside(); }

int RunStatistics(const QString& logPath) {
  TStatistics* window = MakeWindow(logPath, QDateTime(), nullptr);
  common::CenterOnScreen(window);
  window->show();
  return QApplication::exec();
}

TStatistics* OpenStatistics(QWidget* game, const QDateTime& sessionStart, const QString& logPath) {
  TStatistics* window = OpenBeside(*game);
  if (!window) {
    window = MakeWindow(logPath, sessionStart, game);
    // Beside the game, to the right of its frame, as far as the screen allows.
    common::FitOnScreen(window, common::MovedBy(game->frameGeometry().topRight(), QPoint(8, 0)));
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void StatisticsFollower::RecordRound(const SettledRound& round) {
  Log.RecordRound(round);
  if (!Game) return;
  if (TStatistics* window = OpenBeside(*Game)) window->FollowSource();
}

}  // namespace talvix
