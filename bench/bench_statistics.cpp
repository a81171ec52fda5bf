// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window on a long round log: how long it takes to open beside the game on a log of many
// rounds drawn by the game's own generator, the last 200 of them this session (opening the log, reading
// its totals, the credits' course, the last rounds and the session's rounds, filling the pictures and
// tables), beside adding up every round of the log as the window once did, and how long one more round
// takes to follow. The log lies beside the benchmark.
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/benchsupport.h"
#include "game/windows/statisticsentry.h"
#include "tests/game/stats/playedrounds.h"

using namespace talvix;

namespace {

constexpr int SessionRounds = 200;
constexpr int TimedOpenings = 5;
constexpr int Batch = 10'000;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char* argv[]) {
  // The window is drawn, not shown to anyone: no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_statistics-XXXXXX"));
  const QString path = dir.filePath(QStringLiteral("rounds.sqlite"));
  RoundLog log(path);
  QDateTime next(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
  int logged = 0;
  for (const int size : {10'000, 100'000, 1'000'000}) {
    // Evenings of Batch rounds one after the other, each the next of the log's rounds in time.
    std::vector<RoundRecord> last;
    while (logged < size) {
      last = Evening(Batch, next, 1u + static_cast<unsigned>(logged));
      if (!log.Append(last)) return 1;
      next = last.back().PlayedAt;
      logged += Batch;
    }
    const QDateTime sessionStart = last[last.size() - SessionRounds].PlayedAt;

    std::vector<double> opened;
    for (int i = 0; i < TimedOpenings; ++i) {
      QWidget game;
      const auto begin = std::chrono::steady_clock::now();
      TStatistics* window = OpenStatistics(&game, sessionStart, path);
      opened.push_back(Ms(std::chrono::steady_clock::now() - begin));
      if (window->Figures(TStatistics::scAllTime).Totals().Rounds != logged ||
          window->Figures(TStatistics::scSession).Totals().Rounds != SessionRounds) {
        std::fprintf(stderr, "bench_statistics: the window does not show the log as written\n");
        return 1;
      }
    }

    const auto adding = std::chrono::steady_clock::now();
    Tally every;
    log.ForEachRound([&](const RoundRecord& r) {
      every.Add(r);
      return true;
    });
    const double added = Ms(std::chrono::steady_clock::now() - adding);

    QWidget game;
    TStatistics* window = OpenStatistics(&game, sessionStart, path);
    std::vector<RoundRecord> one = Evening(1, next, 99u);
    next = one.back().PlayedAt;
    const auto following = std::chrono::steady_clock::now();
    log.Append(one);
    window->FollowSource();
    const double followed = Ms(std::chrono::steady_clock::now() - following);
    ++logged;

    if (size == 1'000'000) std::printf("statistics of 1,000,000 rounds opened in %.1f ms\n", Median(opened));
    std::printf(
        "%7d rounds: window opened in %6.1f ms (median of %d, first %.1f ms); every round added up in "
        "%6.1f ms; one more round followed in %5.1f ms\n",
        size, Median(opened), TimedOpenings, opened.front(), added, followed);
    std::fflush(stdout);
  }
  return 0;
}
