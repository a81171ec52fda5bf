// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window on a long round log: how long it takes to open on a log of many rounds drawn by
// the game's own generator (reading every round, adding up the figures and filling the pictures and
// tables), and how long one more round takes to follow. The log lies beside the benchmark.
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/windows/statisticsentry.h"
#include "tests/game/stats/playedrounds.h"

using namespace talvix;

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char* argv[]) {
  // The window is drawn, not shown to anyone: no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_statistics-XXXXXX"));
  const QString path = dir.filePath(QStringLiteral("rounds.sqlite"));
  RoundLog log(path);
  const QDateTime start(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
  int logged = 0;
  for (const int size : {10'000, 100'000, 300'000}) {
    std::vector<RoundRecord> more =
        Evening(size - logged, start.addDays(logged / 1000), 1u + static_cast<unsigned>(logged));
    if (!log.Append(more)) return 1;
    logged = size;
    QWidget game;
    const auto begin = std::chrono::steady_clock::now();
    TStatistics* window = OpenStatistics(&game, QDateTime::currentDateTimeUtc(), path);
    const auto opened = std::chrono::steady_clock::now();
    std::vector<RoundRecord> next = Evening(1, start.addDays(400), 99u);
    log.Append(next);
    window->FollowSource();
    const auto followed = std::chrono::steady_clock::now();
    ++logged;
    std::printf("%7d rounds: opened in %8.1f ms, one more round followed in %6.1f ms\n", size, Ms(opened - begin),
                Ms(followed - opened));
    std::fflush(stdout);
  }
  return 0;
}
