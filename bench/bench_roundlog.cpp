// SPDX-License-Identifier: GPL-3.0-or-later
// The round log after a lifetime of play, a million rounds drawn by the game's own generator: how long the
// game's thread spends recording one more round, how soon what the statistics open on (totals, the last ten
// rounds and the credits' course) is read from a freshly opened log, how many bytes a round takes on disk,
// and how long such a log of the schema before takes to migrate. The log lies beside the benchmark, on
// the build's disk rather than on a memory file system.
#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/benchsupport.h"
#include "game/record/roundlog.h"
#include "game/record/roundschema.h"
#include "game/rules/draw.h"
#include "game/rules/payout.h"

using namespace talvix;

namespace {

constexpr int LifetimeRounds = 1'000'000;
constexpr int TimedRounds = 2000;
constexpr int TimedOpenings = 9;

class FixedClock final : public Clock {
 public:
  TimeOfDay UtcTimeOfDay() const override { return Time; }
  std::int64_t Ticks() const override { return 0; }
  TimeOfDay Time;
};

TimeOfDay Reading(const QDateTime& at) {
  const QDate d = at.date();
  const QTime t = at.time();
  return {t.hour(), t.minute(), t.second(), t.msec(), d.year(), d.month(), d.day()};
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Rounds as the rules settle them: six picks (one to ten, by turns), a stake of one to ten, a round every
// nine seconds, borrowing when the credits run low.
class Player {
 public:
  // The next round, settled; its facts point into this player's state until the next call.
  SettledRound Next() {
    const int picks = int(N % MaxPicks) + 1;
    const int stake = int(N * 7 % 10) + 1;
    S.Spots.fill(ssOpen);
    for (int j = 0; j < picks; ++j) S.Spot(int((N * 11 + std::uint64_t(j) * 29) % SpotCount)) = ssPicked;
    if (S.Credits < stake) {
      S.Credits += 1000;
      S.Borrowed += 1000;
    }
    S.Credits -= stake;
    const QDateTime at = Start.addMSecs(std::int64_t(N) * 9000 + std::int64_t(N % 1000));
    Clk.Time = Reading(at);
    const TimeOfDay drawnAt = DrawNumbers(S, Clk);
    S.Hits = 0;
    S.HitList.fill(-1);
    S.BonusDrawn = false;
    for (const DrawnBall& b : S.Balls) {
      if (b.Number == BonusBall)
        S.BonusDrawn = true;
      else if (S.Spot(b.Number) == ssPicked)
        S.Hit(S.Hits++) = b.Number;
    }
    std::int32_t bonusSpot = -1;
    std::optional<TimeOfDay> bonusAt;
    if (S.BonusDrawn) {
      Clk.Time = Reading(at.addMSecs(2500));
      TimeOfDay chosenAt;
      bonusSpot = PickBonusSpot(S, Clk, &chosenAt);
      if (bonusSpot >= 0) {
        bonusAt = chosenAt;
        S.Hit(S.Hits++) = bonusSpot;
      }
    }
    const std::int64_t win = std::int64_t{PayoutMultiplier(picks, S.Hits)} * stake * (S.BonusDrawn ? 2 : 1);
    S.Credits += std::int32_t(win);
    S.LastBet = stake;
    ++N;
    return {S, drawnAt, bonusAt, bonusSpot, win};
  }

 private:
  GameState S;
  FixedClock Clk;
  std::uint64_t N = 0;
  const QDateTime Start = QDateTime(QDate(2024, 1, 1), QTime(8, 0), QTimeZone::utc());
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/roundlog-XXXXXX"));
  const QString path = dir.filePath(QStringLiteral("rounds.sqlite"));
  Player player;

  std::vector<double> recorded;
  const auto writing = std::chrono::steady_clock::now();
  {
    RoundLog log(path);
    if (!log.IsOpen()) return 1;
    std::vector<RoundRecord> batch;
    for (int i = 0; i < LifetimeRounds; ++i) {
      batch.push_back(MakeRoundRecord(player.Next()));
      if (batch.size() == 10'000) {
        if (!log.Append(batch)) return 1;
        batch.clear();
      }
    }
    std::printf("a lifetime of %d rounds written in batches in %.1f s\n", LifetimeRounds,
                Ms(std::chrono::steady_clock::now() - writing) / 1000);
    // The game's own way, one round at a time on top of the lifetime.
    for (int i = 0; i < TimedRounds; ++i) {
      const SettledRound round = player.Next();
      const auto start = std::chrono::steady_clock::now();
      log.RecordRound(round);
      recorded.push_back(Ms(std::chrono::steady_clock::now() - start));
    }
  }
  const std::int64_t rounds = LifetimeRounds + TimedRounds;
  std::sort(recorded.begin(), recorded.end());
  std::printf("a round recorded in %.3f ms (median)\n", Median(recorded));
  std::printf("  (99th percentile %.3f ms, slowest %.3f ms, of %d rounds)\n", recorded[recorded.size() * 99 / 100],
              recorded.back(), TimedRounds);

  std::vector<double> opened;
  for (int i = 0; i < TimedOpenings; ++i) {
    const auto start = std::chrono::steady_clock::now();
    RoundLog log(path);
    const std::optional<RoundTotals> totals = log.Totals();
    const std::vector<RoundRecord> last = log.LastRounds(10);
    const std::vector<CreditPoint> series = log.CreditSeries(1000);
    const std::vector<SetAsideLog> aside = log.SetAside();
    opened.push_back(Ms(std::chrono::steady_clock::now() - start));
    if (!totals || totals->Rounds != rounds || last.size() != 10 || series.size() != 1000 || !aside.empty()) {
      std::fprintf(stderr, "bench_roundlog: the log does not read back as written\n");
      return 1;
    }
  }
  // The window's own opening on such a log is measured by bench_statistics.
  std::printf("the log's totals, last ten rounds and credits' course of 1,000,000 rounds read in %.1f ms\n",
              Median(opened));
  std::printf("  (first opening %.1f ms; %lld rounds in the log)\n", opened.front(), static_cast<long long>(rounds));

  std::int64_t bytes = 0;
  for (const char* suffix : {"", "-wal", "-shm"}) bytes += QFileInfo(path + QLatin1String(suffix)).size();
  std::printf("%.1f bytes per round\n", double(bytes) / double(rounds));

  // The same log as the version before kept it, without the sums of stakes squared and the index of the
  // time played, migrated once when it is first opened.
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
    db.setDatabaseName(path);
    QSqlQuery q(db);
    if (!db.open() || !q.exec(QStringLiteral("DROP INDEX round_rows_played_ms")) ||
        !q.exec(QStringLiteral("ALTER TABLE spot_totals DROP COLUMN stake_squared_high")) ||
        !q.exec(QStringLiteral("ALTER TABLE spot_totals DROP COLUMN stake_squared_low")) ||
        !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(StakeSquaredSince - 1))) {
      std::fprintf(stderr, "bench_roundlog: the log cannot be made of the version before\n");
      return 1;
    }
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("older"));
  const auto migrating = std::chrono::steady_clock::now();
  {
    const RoundLog log(path);
    if (!log.IsOpen()) return 1;
  }
  std::printf("a log of the version before, %lld rounds, migrated in %.1f s\n", static_cast<long long>(rounds),
              Ms(std::chrono::steady_clock::now() - migrating) / 1000);
  return 0;
}
