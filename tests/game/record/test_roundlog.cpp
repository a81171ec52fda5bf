// SPDX-License-Identifier: GPL-3.0-or-later
// The round log: rounds played on a virtual clock and recorded as the rules settled them, the view that a
// player reads with sqlite3, the running totals against a recount, and the faults of a log on a real disk.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <csignal>
#include <linux/capability.h>
#include <random>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "game/record/roundlog.h"
#include "game/record/roundschema.h"
#include "game/rules/draw.h"
#include "tests/game/rules/virtualwindow.h"
#include "tests/support/patience.h"

using namespace talvix;

namespace {

// What the round log's category said while the test ran.
QStringList Warnings;
QtMessageHandler OtherMessages = nullptr;
void KeepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (context.category && qstrcmp(context.category, "talvix.record") == 0)
    Warnings << text;
  else if (OtherMessages)
    OtherMessages(type, context, text);
}

TimeOfDay Reading(const QDateTime& at) {
  const QDate d = at.date();
  const QTime t = at.time();
  return {t.hour(), t.minute(), t.second(), t.msec(), d.year(), d.month(), d.day()};
}

// Records into a log (if any) and keeps what the rules told it.
class Tee final : public RoundRecorder {
 public:
  explicit Tee(RoundLog* log) : Log(log) {}
  void RecordRound(const SettledRound& round) override {
    States.push_back(round.State);
    Wins.push_back(round.Win);
    if (Log) Log->RecordRound(round);
  }
  RoundLog* Log;
  std::vector<GameState> States;
  std::vector<std::int64_t> Wins;
};

// A game on the virtual clock that plays a fixed course of rounds: one to ten picks, stakes of one to ten
// credits or the last stake again, a borrowing now and then, the clock running over midnight, and the
// bonus spot chosen 1.5 s after the draw was seeded.
class Table {
 public:
  explicit Table(RoundLog* log) : Told(log) {
    W.G.Recorder = &Told;
    W.G.State.SoundOn = false;
  }
  static QDateTime DrawTime(int k) {
    return QDateTime(QDate(2026, 12, 22), QTime(23, 58, 0), QTimeZone::utc()).addMSecs(std::int64_t{k} * 7001 + k % 3);
  }
  void Play(int k) {
    W.G.State.Spots.fill(ssOpen);
    for (int j = 0; j <= k % 10; ++j) W.G.State.Spot((k * 7 + j * 13) % SpotCount) = ssPicked;
    if (k % 7 == 6) W.G.BorrowCredits(10);
    const int bet = k % 10 + 1;
    if (k % 3 != 2 || W.G.State.Credits < W.G.State.LastBet) {
      if (W.G.State.Credits < bet) W.G.BorrowCredits(100);
      W.G.State.Bet = bet;
      W.G.State.Credits -= bet;
    }
    W.Time = Reading(DrawTime(k));
    W.After(1500, [this, k] { W.Time = Reading(DrawTime(k).addMSecs(1500)); });
    W.G.StartBtnClick();
  }
  VirtualWindow W;
  Tee Told;
};

QString Spelled(const std::vector<int>& numbers) {
  QStringList words;
  for (const int n : numbers) words << QString::number(n);
  return words.join(QLatin1Char(' '));
}

// What a player reads in the view for the round that left `s`, with the test's own reading of the board.
struct ExpectedRow {
  QString Picks, Balls;
  QVariant BonusSpot;
};
ExpectedRow Expect(const GameState& s) {
  ExpectedRow e;
  std::vector<int> picks, balls;
  for (int i = 0; i < SpotCount; ++i)
    if (s.Spots[i] == ssPicked) picks.push_back(i + 1);
  for (const DrawnBall& b : s.Balls) balls.push_back(b.Number == BonusBall ? 0 : b.Number + 1);
  e.Picks = Spelled(picks);
  e.Balls = Spelled(balls);
  // The bonus spot is the one hit that no ball brought out.
  for (int h = 0; h < s.Hits; ++h)
    if (std::find(balls.begin(), balls.end(), s.HitList[h] + 1) == balls.end()) e.BonusSpot = s.HitList[h] + 1;
  return e;
}

// A connection of the test's own to the log file, closed with the object.
class Sql {
 public:
  explicit Sql(const QString& path) : Name(QStringLiteral("test.%1").arg(++Count)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
    db.setDatabaseName(path);
    db.open();
  }
  ~Sql() {
    QSqlDatabase::database(Name).close();
    QSqlDatabase::removeDatabase(Name);
  }
  // The first column of the first row, or an invalid value when the query fails.
  QVariant Value(const QString& sql, const QVariantList& bound = {}) const {
    QSqlQuery q(QSqlDatabase::database(Name));
    q.prepare(sql);
    for (const QVariant& v : bound) q.addBindValue(v);
    if (!q.exec() || !q.next()) return QVariant();
    return q.value(0);
  }
  std::vector<QVariantList> Rows(const QString& sql) const {
    QSqlQuery q(QSqlDatabase::database(Name));
    std::vector<QVariantList> rows;
    if (!q.exec(sql)) return rows;
    while (q.next()) {
      QVariantList row;
      for (int c = 0; c < q.record().count(); ++c) row << q.value(c);
      rows.push_back(row);
    }
    return rows;
  }
  QString Name;
  static inline int Count = 0;
};

// The totals counted again from the view's columns alone.
RoundTotals Recount(const QString& path) {
  const Sql sql(path);
  RoundTotals t;
  const QVariantList all = sql.Rows(QStringLiteral(
      "SELECT count(*), ifnull(sum(stake), 0), ifnull(sum(win), 0), ifnull(max(win), 0), count(bonus_spot), "
      "(SELECT played_at FROM rounds ORDER BY id LIMIT 1), (SELECT played_at FROM rounds ORDER BY id DESC LIMIT 1), "
      "ifnull((SELECT credits FROM rounds ORDER BY id DESC LIMIT 1), 0), "
      "ifnull((SELECT borrowed FROM rounds ORDER BY id DESC LIMIT 1), 0) FROM rounds"))[0];
  t.Rounds = all[0].toLongLong();
  t.Staked = all[1].toLongLong();
  t.Won = all[2].toLongLong();
  t.BiggestWin = all[3].toLongLong();
  t.BonusSpots = all[4].toLongLong();
  if (t.Rounds > 0) {
    t.FirstPlayedAt = QDateTime::fromString(all[5].toString(), Qt::ISODateWithMs);
    t.LastPlayedAt = QDateTime::fromString(all[6].toString(), Qt::ISODateWithMs);
  }
  t.LastCredits = all[7].toLongLong();
  t.LastBorrowed = all[8].toLongLong();
  t.Borrowed =
      sql.Value(QStringLiteral("SELECT ifnull(sum(max(0, borrowed - before)), 0) FROM (SELECT borrowed, "
                               "lag(borrowed) OVER (ORDER BY id) AS before FROM rounds) WHERE before IS NOT NULL"))
          .toLongLong();
  t.PlayedMs = sql.Value(QStringLiteral("SELECT ifnull(sum(gap), 0) FROM (SELECT CAST(round((julianday(played_at) - "
                                        "julianday(lag(played_at) OVER (ORDER BY id))) * 86400000) AS INTEGER) AS gap "
                                        "FROM rounds) WHERE gap > 0 AND gap < %1")
                             .arg(PlayBreakMs))
                   .toLongLong();
  for (const QVariantList& r : sql.Rows(QStringLiteral(
           "SELECT length(picks) - length(replace(picks, ' ', '')) + 1 AS spots, hits, count(*), sum(stake), "
           "sum(win), sum(stake * stake) FROM rounds GROUP BY spots, hits"))) {
    SpotCountTotals& s = t.BySpots[r[0].toUInt()];
    s.Rounds += r[2].toLongLong();
    s.Staked += r[3].toLongLong();
    s.Won += r[4].toLongLong();
    s.StakeSquared += r[5].toLongLong();
    s.ByHits[r[1].toUInt()] += r[2].toLongLong();
  }
  for (int n = 0; n <= SpotCount; ++n) {
    const QString like = QStringLiteral("% ") + QString::number(n) + QStringLiteral(" %");
    const QString words = QStringLiteral("' ' || %1 || ' ' LIKE ?");
    t.Drawn[n] =
        sql.Value(QStringLiteral("SELECT count(*) FROM rounds WHERE ") + words.arg(QStringLiteral("balls")), {like})
            .toLongLong();
    t.Picked[n] =
        sql.Value(QStringLiteral("SELECT count(*) FROM rounds WHERE ") + words.arg(QStringLiteral("picks")), {like})
            .toLongLong();
    t.Hit[n] = sql.Value(QStringLiteral("SELECT count(*) FROM rounds WHERE ") + words.arg(QStringLiteral("picks")) +
                             QStringLiteral(" AND (") + words.arg(QStringLiteral("balls")) +
                             QStringLiteral(" OR bonus_spot = ?)"),
                         {like, like, n})
                   .toLongLong();
  }
  t.BonusBalls = t.Drawn[0];
  return t;
}

QString Describe(const RoundTotals& t) {
  QString s = QStringLiteral(
                  "rounds %1 staked %2 won %3 borrowed %4 played %5 bonus %6/%7 biggest %8 first %9 last %10 "
                  "credits %11 borrowed %12;")
                  .arg(t.Rounds)
                  .arg(t.Staked)
                  .arg(t.Won)
                  .arg(t.Borrowed)
                  .arg(t.PlayedMs)
                  .arg(t.BonusBalls)
                  .arg(t.BonusSpots)
                  .arg(t.BiggestWin)
                  .arg(t.FirstPlayedAt.toString(Qt::ISODateWithMs), t.LastPlayedAt.toString(Qt::ISODateWithMs))
                  .arg(t.LastCredits)
                  .arg(t.LastBorrowed);
  for (int p = 1; p <= MaxPicks; ++p) {
    const SpotCountTotals& c = t.BySpots[p];
    s += QStringLiteral(" [%1: %2 %3 %4 %5 |")
             .arg(p)
             .arg(c.Rounds)
             .arg(c.Staked)
             .arg(c.Won)
             .arg(static_cast<qint64>(c.StakeSquared));
    for (const std::int64_t h : c.ByHits) s += QStringLiteral(" %1").arg(h);
    s += QLatin1Char(']');
  }
  for (int n = 0; n <= SpotCount; ++n)
    s += QStringLiteral(" %1:%2/%3/%4").arg(n).arg(t.Drawn[n]).arg(t.Picked[n]).arg(t.Hit[n]);
  return s;
}

// Plays `rounds` rounds of the fixed course into a log at `path` and closes it.
void Fill(const QString& path, int rounds) {
  RoundLog log(path);
  Table table(&log);
  for (int k = 0; k < rounds; ++k) table.Play(k);
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void Write(const QString& path, const QByteArray& bytes, qint64 at = 0) {
  QFile f(path);
  QVERIFY(f.open(at == 0 ? QIODevice::WriteOnly : QIODevice::ReadWrite));
  f.seek(at);
  f.write(bytes);
}

// Writes to regular files fail beyond `bytes` for as long as it lives, as on a full disk. SIGXFSZ is left
// as it is: the log must keep it from ending the program.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &Saved);
    rlimit limit = Saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &Saved); }
  rlimit Saved{};
};

// Root ignores permissions by CAP_DAC_OVERRIDE; without it in the effective set (it stays permitted, to
// be taken back) a read-only folder is read-only for root too. A user without it changes nothing.
class PermissionsApply {
 public:
  PermissionsApply() {
    if (syscall(SYS_capget, &Header, Saved) != 0) return;
    __user_cap_data_struct less[2] = {Saved[0], Saved[1]};
    less[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    Changed = syscall(SYS_capset, &Header, less) == 0;
  }
  ~PermissionsApply() {
    if (Changed) syscall(SYS_capset, &Header, Saved);
  }
  __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct Saved[2]{};
  bool Changed = false;
};

QString PlayerProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/roundplayer"); }

}  // namespace

class TestRoundLog : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { OtherMessages = qInstallMessageHandler(KeepWarnings); }
  void cleanupTestCase() { qInstallMessageHandler(OtherMessages); }
  void init() { Warnings.clear(); }

  void everyRowIsTheStateAfterItsRound() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rounds.sqlite"));
    constexpr int Rounds = 60;
    RoundLog log(path);
    QVERIFY(log.IsOpen());
    Table table(&log);
    for (int k = 0; k < Rounds; ++k) table.Play(k);
    QCOMPARE(int(table.Told.States.size()), Rounds);

    const Sql sql(path);
    const auto rows = sql.Rows(QStringLiteral("SELECT * FROM rounds ORDER BY id"));
    QCOMPARE(int(rows.size()), Rounds);
    int bonusSpots = 0;
    std::int64_t lastId = 0;
    for (int k = 0; k < Rounds; ++k) {
      const GameState& s = table.Told.States[k];
      const ExpectedRow e = Expect(s);
      const QVariantList& r = rows[k];
      const QDateTime at = Table::DrawTime(k);
      QVERIFY(r[0].toLongLong() > lastId);
      lastId = r[0].toLongLong();
      QCOMPARE(r[1].toString(), at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
      QCOMPARE(r[2].toInt(), at.time().msecsSinceStartOfDay());
      if (e.BonusSpot.isNull()) {
        QVERIFY(r[3].isNull());
        QVERIFY(r[7].isNull());
      } else {
        ++bonusSpots;
        QCOMPARE(r[3].toInt(), at.addMSecs(1500).time().msecsSinceStartOfDay());
        QCOMPARE(r[7].toInt(), e.BonusSpot.toInt());
      }
      QCOMPARE(r[4].toString(), e.Picks);
      QCOMPARE(r[5].toInt(), s.LastBet);
      QCOMPARE(r[6].toString(), e.Balls);
      QCOMPARE(r[8].toInt(), s.Hits);
      QCOMPARE(r[9].toLongLong(), table.Told.Wins[k]);
      QCOMPARE(r[10].toInt(), s.Credits);
      QCOMPARE(r[11].toInt(), s.Borrowed);
    }
    QVERIFY(bonusSpots > 0);  // the course brings out bonus spots, and a later clock reading chose them

    // The API reads the same rounds back: the newest first, and all of them in order.
    const std::vector<RoundRecord> last = log.LastRounds(10);
    QCOMPARE(int(last.size()), 10);
    std::vector<RoundRecord> all;
    QVERIFY(log.ForEachRound([&](const RoundRecord& r) {
      all.push_back(r);
      return true;
    }));
    QCOMPARE(int(all.size()), Rounds);
    for (int i = 0; i < 10; ++i) QCOMPARE(last[i], all[Rounds - 1 - i]);
    for (int k = 0; k < Rounds; ++k) {
      QCOMPARE(all[k].PlayedAt, Table::DrawTime(k));
      QCOMPARE(Spelled(all[k].Picks), Expect(table.Told.States[k]).Picks);
      QCOMPARE(Spelled(std::vector<int>(all[k].Balls.begin(), all[k].Balls.end())), Expect(table.Told.States[k]).Balls);
    }
    QVERIFY(Warnings.isEmpty());
  }

  // The game's log touches no file until its first round, and then records that round as any log does.
  void openedWhenFirstWritten() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("talvix/rounds.sqlite"));
    RoundLog log(path, RoundLog::OpenWhenWritten);
    QVERIFY(!log.IsOpen());
    QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
    Table table(&log);
    table.Play(0);
    QVERIFY(log.IsOpen());
    QCOMPARE(int(Sql(path).Rows(QStringLiteral("SELECT id FROM rounds")).size()), 1);
    QVERIFY(Warnings.isEmpty());
  }

  void workedExampleReadsInSqlite3() {
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) QSKIP("the sqlite3 program is missing");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("talvix/rounds.sqlite"));
    {
      RoundLog log(path);
      VirtualWindow w;  // its clock reads 2026-12-22 12:34:56.789 UTC
      w.G.Recorder = &log;
      for (const int n : {22, 29, 40}) w.G.State.Spot(n - 1) = ssPicked;
      w.G.State.Bet = 1;
      --w.G.State.Credits;
      w.G.StartBtnClick();
      QCOMPARE(w.G.State.Credits, 1017);

      RoundRecord expected;
      expected.Id = 1;
      expected.PlayedAt = QDateTime(QDate(2026, 12, 22), QTime(12, 34, 56, 789), QTimeZone::utc());
      expected.DrawSeed = 45296789;
      expected.Picks = {22, 29, 40};
      expected.Stake = 1;
      expected.Balls = {40, 22, 29, 2, 57, 37, 9, 41, 66, 7, 14, 79, 75, 0, 76, 13, 51, 15, 50, 72};
      expected.Hits = 3;
      expected.Win = 18;
      expected.Credits = 1017;
      expected.Borrowed = 1000;
      const std::vector<RoundRecord> read = log.LastRounds(1);
      QCOMPARE(int(read.size()), 1);
      QCOMPARE(read[0], expected);
    }
    const auto run = [&](const QStringList& args) {
      QProcess p;
      p.start(sqlite3, args);
      if (!p.waitForFinished(PatienceMs) || p.exitCode() != 0) return QString::fromUtf8(p.readAllStandardError());
      return QString::fromUtf8(p.readAllStandardOutput());
    };
    QCOMPARE(run({QStringLiteral("-header"), QStringLiteral("-separator"), QStringLiteral("|"), path,
                  QStringLiteral("SELECT * FROM rounds")}),
             QStringLiteral("id|played_at|draw_seed|bonus_seed|picks|stake|balls|bonus_spot|hits|win|credits|borrowed\n"
                            "1|2026-12-22T12:34:56.789Z|45296789||22 29 40|1|"
                            "40 22 29 2 57 37 9 41 66 7 14 79 75 0 76 13 51 15 50 72||3|18|1017|1000\n"));
    QCOMPARE(run({QStringLiteral("-separator"), QStringLiteral(" "), path,
                  QStringLiteral("SELECT typeof(id), typeof(played_at), typeof(draw_seed), typeof(bonus_seed), "
                                 "typeof(picks), typeof(stake), typeof(balls), typeof(bonus_spot), typeof(hits), "
                                 "typeof(win), typeof(credits), typeof(borrowed) FROM rounds")}),
             QStringLiteral("integer text integer null text integer text null integer integer integer integer\n"));
  }

  void totalsEqualARecount() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rounds.sqlite"));
    RoundLog log(path);
    QCOMPARE(Describe(*log.Totals()), Describe(Recount(path)));  // an empty log
    Table table(&log);
    for (int k = 0; k < 150; ++k) table.Play(k);
    const RoundTotals totals = *log.Totals();
    QCOMPARE(Describe(totals), Describe(Recount(path)));
    QVERIFY(totals == Recount(path));
    QCOMPARE(totals.Rounds, std::int64_t{150});
    QVERIFY(totals.Borrowed > 0 && totals.PlayedMs > 0 && totals.BonusBalls > 0);
    // Played ms: the gaps of the course are 7001 or 7002 ms each, none a break.
    QVERIFY(totals.PlayedMs >= 149 * 7001 && totals.PlayedMs <= 149 * 7002);

    // The credits' course: evenly spaced rounds, the first and the newest among them.
    const std::vector<CreditPoint> series = log.CreditSeries(11);
    QCOMPARE(int(series.size()), 11);
    QCOMPARE(series.front().Id, std::int64_t{1});
    QCOMPARE(series.back().Id, std::int64_t{150});
    QCOMPARE(series.back().Credits, std::int64_t{table.W.G.State.Credits});
    for (const CreditPoint& p : series) QCOMPARE(p.Credits, std::int64_t{table.Told.States[p.Id - 1].Credits});
    QCOMPARE(int(log.CreditSeries(1000).size()), 150);
  }

  void olderLogIsMigratedWithItsRows() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rounds.sqlite"));
    Fill(path, 90);
    {
      // The log as the version before kept it: no sums of stakes squared, no index of the time played.
      const Sql sql(path);
      QSqlQuery q(QSqlDatabase::database(sql.Name));
      for (const char* older :
           {"DROP INDEX round_rows_played_ms", "ALTER TABLE spot_totals DROP COLUMN stake_squared_high",
            "ALTER TABLE spot_totals DROP COLUMN stake_squared_low", "PRAGMA user_version = 1"})
        QVERIFY2(q.exec(QString::fromLatin1(older)), qPrintable(q.lastError().text()));
    }
    const RoundLog log(path);
    QVERIFY(log.IsOpen());
    QVERIFY(log.SetAside().empty());
    const Sql sql(path);
    QCOMPARE(sql.Value(QStringLiteral("PRAGMA user_version")).toInt(), SchemaVersion);
    QCOMPARE(sql.Value(QStringLiteral("SELECT count(*) FROM rounds")).toInt(), 90);
    const RoundTotals totals = *log.Totals();
    QCOMPARE(Describe(totals), Describe(Recount(path)));
    QVERIFY(totals == Recount(path));
    QVERIFY(totals.BySpots[4].StakeSquared > 0);
    QVERIFY(sql.Rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM round_rows WHERE played_ms >= 0"))
                .front()
                .back()
                .toString()
                .contains(QStringLiteral("round_rows_played_ms")));
  }

  void roundsSince_data() {
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<int>("before");  // the id of the round before, 0 for none
    QTest::addColumn<int>("first");   // the first id since, 0 for none
    QTest::newRow("the first draw") << Table::DrawTime(0) << 0 << 1;
    QTest::newRow("a draw's own millisecond") << Table::DrawTime(25) << 25 << 26;
    QTest::newRow("a millisecond after it") << Table::DrawTime(25).addMSecs(1) << 26 << 27;
    QTest::newRow("after the last draw") << Table::DrawTime(40) << 40 << 0;
    QTest::newRow("no time") << QDateTime() << 0 << 0;
  }
  void roundsSince() {
    QFETCH(QDateTime, at);
    QFETCH(int, before);
    QFETCH(int, first);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rounds.sqlite"));
    Fill(path, 40);
    const RoundLog log(path);
    const PlayedSince since = log.RoundsSince(at);
    QCOMPARE(since.Before ? int(since.Before->Id) : 0, before);
    std::vector<RoundRecord> expected;
    if (first > 0) {
      log.ForEachRound([&](const RoundRecord& r) {
        if (r.Id >= first) expected.push_back(r);
        return true;
      });
    }
    QCOMPARE(since.Rounds.size(), expected.size());
    QVERIFY(since.Rounds == expected);
    if (since.Before) QVERIFY(since.Before->PlayedAt < at);
  }

  void faults_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("warning");     // a pattern of the warning it leaves; empty: none
    QTest::addColumn<bool>("keepsEarlier");   // the rounds recorded before it stay in the log
    QTest::addColumn<bool>("recordsDuring");  // the rounds played during it reach the log
    QTest::addColumn<int>("setAside");        // -1: nothing set aside; else the SetAsideLog::Reason
    QTest::newRow("a file where the folder should be") << "file for folder"
                                                       << "folder .* cannot be made" << false << false << -1;
    QTest::newRow("a folder that cannot be written") << "read-only"
                                                     << "cannot be opened" << false << false << -1;
    QTest::newRow("a full disk") << "full"
                                 << "cannot be written" << true << false << -1;
    QTest::newRow("a damaged file") << "damaged"
                                    << "damaged or no database" << false << true << int(SetAsideLog::saDamaged);
    QTest::newRow("not a database") << "no database"
                                    << "damaged or no database" << false << true << int(SetAsideLog::saDamaged);
    QTest::newRow("a newer schema") << "newer"
                                    << "written by a newer game" << false << true << int(SetAsideLog::saNewerSchema);
    QTest::newRow("two games at once") << "two games"
                                       << "" << true << true << -1;
    QTest::newRow("the game killed while writing") << "killed"
                                                   << "" << true << true << -1;
  }

  void faults() {
    QFETCH(QString, fault);
    QFETCH(QString, warning);
    QFETCH(bool, keepsEarlier);
    QFETCH(bool, recordsDuring);
    QFETCH(int, setAside);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("talvix"));
    const QString path = folder + QStringLiteral("/rounds.sqlite");
    std::int64_t earlier = 0;  // rounds in the log before the game opens it
    QByteArray original;       // the file that must be set aside as it is
    std::optional<PermissionsApply> permissions;
    QProcess other;  // the second game
    std::int64_t otherRounds = 0;

    if (fault == QLatin1String("file for folder")) {
      Write(folder, "in the way");
    } else if (fault == QLatin1String("read-only")) {
      QVERIFY(QDir().mkpath(folder));
      QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
      permissions.emplace();
    } else if (fault == QLatin1String("no database")) {
      QVERIFY(QDir().mkpath(folder));
      Write(path, "[Settings]\nSound=1\n");
    } else if (fault == QLatin1String("killed")) {
      // A game killed at random moments of its writing, again and again: each time the rounds it had
      // confirmed are all there, and at most the one in flight besides.
      std::mt19937 random(28);
      for (int kill = 0; kill < 20; ++kill) {
        QProcess p;
        p.start(PlayerProgram(), {path, QStringLiteral("0")});
        QVERIFY(p.waitForStarted(PatienceMs));
        const int wanted = 1 + int(random() % 25);
        int confirmed = 0;
        while (confirmed < wanted && p.waitForReadyRead(PatienceMs))
          confirmed += int(p.readAllStandardOutput().count('\n'));
        QVERIFY(confirmed >= wanted);
        usleep(static_cast<useconds_t>(random() % 1000));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(PatienceMs));
        confirmed += int(p.readAllStandardOutput().count('\n'));
        QCOMPARE(p.readAllStandardError(), QByteArray());
        const std::int64_t rows = Sql(path).Value(QStringLiteral("SELECT count(*) FROM round_rows")).toLongLong();
        QVERIFY2(rows >= earlier + confirmed && rows <= earlier + confirmed + 1,
                 qPrintable(QStringLiteral("%1 rows after %2 + %3 confirmed").arg(rows).arg(earlier).arg(confirmed)));
        earlier = rows;
      }
    } else if (fault != QLatin1String("two games")) {
      Fill(path, 3);
      earlier = 3;
      if (fault == QLatin1String("damaged")) {
        // The log's schema, on the first page after the file's header, overwritten.
        Write(path, QByteArray(4096 - 100, '\xa5'), 100);
      } else if (fault == QLatin1String("newer")) {
        QVERIFY(Sql(path).Rows(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion + 1)).empty());
      }
    }
    if (setAside >= 0) original = Bytes(path);
    QVERIFY(!QTest::currentTestFailed());

    Table game(nullptr), twin(nullptr);
    {
      RoundLog log(path);
      game.Told.Log = &log;
      if (fault == QLatin1String("two games")) {
        otherRounds = 300;
        other.start(PlayerProgram(), {path, QString::number(otherRounds)});
        QVERIFY(other.waitForReadyRead(PatienceMs));  // its first round is in
      }
      {
        std::optional<FileSizeLimit> full;
        if (fault == QLatin1String("full")) full.emplace(0);
        for (int k = 0; k < 3; ++k) {
          game.Play(k);
          twin.Play(k);
        }
      }
      // The fault lifted, the same log records the next round.
      permissions.reset();
      if (fault == QLatin1String("file for folder")) QFile::remove(folder);
      if (fault == QLatin1String("read-only"))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      game.Play(3);
      twin.Play(3);
      if (otherRounds > 0) {
        // It may have ended already, noticed while the game played: waiting for it then reports nothing.
        QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished(PatienceMs));
        QCOMPARE(other.exitStatus(), QProcess::NormalExit);
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(std::int64_t(other.readAllStandardOutput().count('\n')), otherRounds);
        QCOMPARE(other.readAllStandardError(), QByteArray());
      }
    }
    // Played and paid as always.
    QVERIFY(game.W.Notices.isEmpty());
    QCOMPARE(game.W.G.State.Credits, twin.W.G.State.Credits);
    QCOMPARE(game.W.G.State.Borrowed, twin.W.G.State.Borrowed);
    QCOMPARE(game.W.G.State.LastBet, twin.W.G.State.LastBet);
    QCOMPARE(game.Told.Wins, twin.Told.Wins);

    if (warning.isEmpty()) {
      QVERIFY2(Warnings.isEmpty(), qPrintable(Warnings.join(QLatin1Char('\n'))));
    } else {
      QVERIFY2(Warnings.filter(QRegularExpression(warning)).size() == 1, qPrintable(Warnings.join(QLatin1Char('\n'))));
    }
    Warnings.clear();

    RoundLog after(path);
    QVERIFY(after.IsOpen());
    const Sql sql(path);
    QCOMPARE(sql.Value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const std::int64_t rows = (keepsEarlier ? earlier : 0) + (recordsDuring ? 3 : 0) + 1 + otherRounds;
    QCOMPARE(after.Totals()->Rounds, rows);
    QCOMPARE(Describe(*after.Totals()), Describe(Recount(path)));
    // The game's last round, recorded after the fault, is the one it played.
    QCOMPARE(sql.Value(QStringLiteral("SELECT credits FROM rounds WHERE played_at = ?"),
                       {Table::DrawTime(3).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))}),
             QVariant(qint64{game.W.G.State.Credits}));

    const std::vector<SetAsideLog> aside = after.SetAside();
    if (setAside < 0) {
      QVERIFY(aside.empty());
      QCOMPARE(QDir(folder).entryList({QStringLiteral("*.sqlite")}), QStringList{QStringLiteral("rounds.sqlite")});
    } else {
      QCOMPARE(int(aside.size()), 1);
      QCOMPARE(int(aside[0].Why), setAside);
      QCOMPARE(QFileInfo(aside[0].Path).absolutePath(), folder);
      QVERIFY(aside[0].At.isValid());
      QCOMPARE(Bytes(aside[0].Path), original);
    }
    QVERIFY(Warnings.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestRoundLog)
#include "test_roundlog.moc"
