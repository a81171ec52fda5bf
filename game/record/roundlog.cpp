// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/record/roundlog.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>
#include <algorithm>
#include <atomic>

#include "common/files/files.h"
#include "common/home/home.h"
#include "game/record/recordlog.h"
#include "game/record/roundschema.h"
#include "game/rules/draw.h"

namespace talvix {

namespace {

// Another game may be in the middle of writing its round; its transactions take well under a millisecond.
constexpr int BusyTimeoutMs = 2000;
constexpr std::int64_t MsPerDay = 86'400'000;

// SQLite's primary result codes: a failed statement, and two that mean the file is not a sound database.
constexpr int SqliteError = 1;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

int SqliteCode(const QSqlError& e) {
  bool ok = false;
  const int code = e.nativeErrorCode().toInt(&ok);
  return ok ? code & 0xff : -1;
}

bool IsDamage(const QSqlError& e) {
  const int code = SqliteCode(e);
  return code == SqliteCorrupt || code == SqliteNotADatabase;
}

QString NewConnectionName() {
  static std::atomic<int> next{0};
  return QStringLiteral("talvix.record.%1").arg(next++);
}

QString ReasonName(SetAsideLog::Reason why) {
  return why == SetAsideLog::saNewerSchema ? QStringLiteral("newer") : QStringLiteral("damaged");
}

// The stored form of a spot, a pick or a ball: one character each (see roundschema.h).
QString Encode(const int* values, std::size_t count) {
  QString text(static_cast<qsizetype>(count), QChar());
  for (std::size_t i = 0; i < count; ++i)
    text[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(values[i] + NumberCharOffset));
  return text;
}

std::vector<int> Decode(const QString& text) {
  std::vector<int> values;
  values.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) values.push_back(int(c.unicode()) - NumberCharOffset);
  return values;
}

// Whether the record can be stored and read back as it is, and whether its fields are in their ranges.
bool Valid(const RoundRecord& r) {
  if (!r.PlayedAt.isValid() || r.PlayedAt.toMSecsSinceEpoch() < 0) return false;
  if (r.PlayedAt.toMSecsSinceEpoch() % MsPerDay != r.DrawSeed) return false;
  if (r.BonusSeed && *r.BonusSeed >= MsPerDay) return false;
  if (r.Picks.empty() || r.Picks.size() > MaxPicks) return false;
  for (std::size_t i = 0; i < r.Picks.size(); ++i)
    if (r.Picks[i] < 1 || r.Picks[i] > SpotCount || (i > 0 && r.Picks[i] <= r.Picks[i - 1])) return false;
  std::array<bool, SpotCount + 1> seen{};
  for (const int b : r.Balls) {
    if (b < 0 || b > SpotCount || seen[static_cast<std::size_t>(b)]) return false;
    seen[static_cast<std::size_t>(b)] = true;
  }
  if (r.BonusSpot && std::find(r.Picks.begin(), r.Picks.end(), *r.BonusSpot) == r.Picks.end()) return false;
  return r.Stake >= 0 && r.Hits >= 0 && r.Hits <= int(r.Picks.size()) && r.Win >= 0;
}

// std::int64_t is not Qt's qint64 on every platform, and QVariant knows only the latter.
QVariant Var(std::int64_t value) { return QVariant(qint64{value}); }

// UTC readings as Qt's own UTC (written with "Z"), not as a time zone that happens to be UTC.
QDateTime FromMs(const QVariant& ms) {
  return ms.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), QTimeZone::utc()).toUTC();
}
QVariant ToMs(const QDateTime& at) { return at.isValid() ? Var(at.toMSecsSinceEpoch()) : QVariant(); }

// A sum of stakes squared in its two stored pieces (see roundschema.h).
Int128 StakeSquaredOf(const QVariant& high, const QVariant& low) {
  return Int128{high.toLongLong()} * StakeSquaredBase + low.toLongLong();
}
void BindStakeSquared(QSqlQuery& q, Int128 sum) {
  q.addBindValue(Var(static_cast<std::int64_t>(sum / StakeSquaredBase)));
  q.addBindValue(Var(static_cast<std::int64_t>(sum % StakeSquaredBase)));
}

// Counts the sums of stakes squared of every spot count from the rows, inside the caller's transaction.
bool CountStakeSquared(QSqlQuery& q) {
  std::array<Int128, MaxPicks + 1> sums{};
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT length(picks), stake FROM round_rows"))) return false;
  while (q.next()) {
    const int spots = q.value(0).toInt();
    const std::int64_t stake = q.value(1).toLongLong();
    if (spots >= 1 && spots <= MaxPicks) sums[static_cast<std::size_t>(spots)] += Int128{stake} * stake;
  }
  if (q.lastError().isValid()) return false;
  for (int spots = 1; spots <= MaxPicks; ++spots) {
    q.prepare(QStringLiteral("UPDATE spot_totals SET stake_squared_high = ?, stake_squared_low = ? WHERE spots = ?"));
    BindStakeSquared(q, sums[static_cast<std::size_t>(spots)]);
    q.addBindValue(spots);
    if (!q.exec()) return false;
  }
  return true;
}

constexpr const char* RowColumns =
    "id, played_ms, bonus_seed, picks, stake, balls, bonus_spot, hits, win, credits, borrowed";

// A row of round_rows selected with RowColumns; none when its stored form does not decode.
std::optional<RoundRecord> RowRecord(const QSqlQuery& q) {
  RoundRecord r;
  r.Id = q.value(0).toLongLong();
  r.PlayedAt = FromMs(q.value(1));
  r.DrawSeed = static_cast<std::uint32_t>(q.value(1).toLongLong() % MsPerDay);
  if (!q.value(2).isNull()) r.BonusSeed = static_cast<std::uint32_t>(q.value(2).toLongLong());
  r.Picks = Decode(q.value(3).toString());
  r.Stake = q.value(4).toInt();
  const std::vector<int> balls = Decode(q.value(5).toString());
  if (balls.size() != BallCount) return std::nullopt;
  std::copy(balls.begin(), balls.end(), r.Balls.begin());
  if (!q.value(6).isNull()) r.BonusSpot = q.value(6).toInt();
  r.Hits = q.value(7).toInt();
  r.Win = q.value(8).toLongLong();
  r.Credits = q.value(9).toLongLong();
  r.Borrowed = q.value(10).toLongLong();
  if (!Valid(r)) return std::nullopt;
  return r;
}

}  // namespace

QString RoundLogPath() {
  const QByteArray native = common::NativeDataHome();
  if (native.isEmpty() || !common::CarriedByQt(native)) return QString();
  return common::DataHome() + QStringLiteral("/talvix/rounds.sqlite");
}

RoundRecord MakeRoundRecord(const SettledRound& round) {
  const GameState& s = round.State;
  const TimeOfDay& t = round.DrawnAt;
  RoundRecord r;
  r.PlayedAt =
      QDateTime(QDate(t.Year, t.Month, t.Day), QTime(t.Hour, t.Minute, t.Second, t.Millisecond), QTimeZone::utc())
          .toUTC();
  r.DrawSeed = SeedOf(t);
  if (round.BonusChosenAt) r.BonusSeed = SeedOf(*round.BonusChosenAt);
  for (int i = 0; i < SpotCount; ++i)
    if (s.Spot(i) == ssPicked) r.Picks.push_back(i + 1);
  r.Stake = s.LastBet;
  for (int i = 0; i < BallCount; ++i) r.Balls[static_cast<std::size_t>(i)] = RecordedBall(s.Ball(i).Number);
  if (round.BonusSpot >= 0) r.BonusSpot = round.BonusSpot + 1;
  r.Hits = s.Hits;
  r.Win = round.Win;
  r.Credits = s.Credits;
  r.Borrowed = s.Borrowed;
  return r;
}

// The open file, or nothing while it cannot be opened; the prepared statements of the writer.
struct RoundLog::Connection {
  enum Verdict { vOk, vDamaged, vNewer, vUnavailable };

  explicit Connection(QString path) : Path(std::move(path)) {}
  ~Connection() { Close(); }

  QString Path;
  QString Name;
  QSqlDatabase Db;
  std::optional<QSqlQuery> Insert;
  std::optional<QSqlQuery> UpdateSpots;
  std::optional<QSqlQuery> UpdateNumber;
  std::optional<QSqlQuery> UpdateTotals;
  // A warning was given and nothing has worked since: the next failure stays quiet.
  bool Warned = false;
  // A file set aside in this run, to be noted in the new log that takes its place.
  std::optional<SetAsideLog> PendingNote;

  bool IsOpen() const { return Db.isOpen(); }

  void Warn(const QString& what) {
    if (Warned) return;
    Warned = true;
    qCWarning(lcRoundLog).noquote() << what << "- rounds are played and paid, but not recorded until it works again";
  }

  void Close() {
    Insert.reset();
    UpdateSpots.reset();
    UpdateNumber.reset();
    UpdateTotals.reset();
    if (Name.isEmpty()) return;
    Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Name);
    Name.clear();
  }

  // Opens the log if it is not open: creates the folder and the file, sets aside a file that cannot be
  // a log of this game, creates or migrates the schema.
  bool Open() {
    if (IsOpen()) return true;
    if (Path.isEmpty()) {
      Warn(QStringLiteral("The round log has no place: the home folder is unknown or its name cannot be used"));
      return false;
    }
    const QString folder = QFileInfo(Path).absolutePath();
    if (const int e = common::MakeFolders(QFile::encodeName(folder))) {
      Warn(QStringLiteral("The round log's folder %1 cannot be made: %2")
               .arg(folder, common::FileResult{common::FileResult::Failed, e}.Reason()));
      return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
      QString error;
      Verdict v = QFileInfo::exists(Path) ? Probe(error) : vOk;
      // A probe that could not look (a log left without its shared-memory index cannot be read without
      // writing) leaves the verdict to the opening itself.
      if (v == vOk || v == vUnavailable) v = OpenForWriting(error);
      if (v == vOk) return true;
      Close();
      if (v == vUnavailable || attempt > 0) {
        Warn(QStringLiteral("The round log %1 cannot be opened: %2").arg(Path, error));
        return false;
      }
      if (!SetAsideFile(v == vNewer ? SetAsideLog::saNewerSchema : SetAsideLog::saDamaged)) return false;
    }
    return false;
  }

  // Looks at an existing file through a connection that cannot change it, so that a file to be set aside
  // is moved exactly as it was found.
  Verdict Probe(QString& error) {
    const QString name = NewConnectionName();
    Verdict v = vOk;
    {
      QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      probe.setDatabaseName(Path);
      probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
      if (!probe.open()) {
        error = probe.lastError().text();
        v = IsDamage(probe.lastError()) ? vDamaged : vUnavailable;
      } else {
        QSqlQuery q(probe);
        // A query of the log's own tables that fails outright (no such table) means a file of another kind.
        const auto run = [&](const QString& sql, bool ofTheLog = false) {
          if (v != vOk) return false;
          if (q.exec(sql)) return q.next();
          error = q.lastError().text();
          v = IsDamage(q.lastError()) || (ofTheLog && SqliteCode(q.lastError()) == SqliteError) ? vDamaged
                                                                                                : vUnavailable;
          return false;
        };
        if (run(QStringLiteral("PRAGMA user_version"))) {
          const int version = q.value(0).toInt();
          if (version > SchemaVersion) {
            v = vNewer;
            error = QStringLiteral("its schema %1 is newer than this game's %2").arg(version).arg(SchemaVersion);
          } else if (version == 0) {
            // A new, empty file is fine; one with tables of its own is no round log.
            if (run(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.value(0).toInt() > 0) {
              v = vDamaged;
              error = QStringLiteral("it is not a round log");
            }
          } else {
            // The pages every opening reads: the totals and the newest rounds.
            for (const char* sql : ProbeQueries)
              if (run(QString::fromLatin1(sql), true)) q.finish();
          }
        }
        q.finish();
      }
      probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return v;
  }

  Verdict OpenForWriting(QString& error) {
    Name = NewConnectionName();
    Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
    Db.setDatabaseName(Path);
    Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    QSqlQuery q(Db);
    const auto fail = [&](const QSqlError& e) {
      error = e.text();
      if (Db.isOpen()) q.exec(QStringLiteral("ROLLBACK"));
      return IsDamage(e) ? vDamaged : vUnavailable;
    };
    if (!Db.open()) return fail(Db.lastError());
    // WAL lets a reader look while a game writes, and a commit costs no wait for the disk; a crash loses
    // at most the round in flight. On a file system that cannot share memory the log stays in its old mode.
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    q.finish();
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return fail(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return fail(q.lastError());
    const int version = q.value(0).toInt();
    q.finish();
    if (version > SchemaVersion) {
      q.exec(QStringLiteral("ROLLBACK"));
      error = QStringLiteral("its schema %1 is newer than this game's %2").arg(version).arg(SchemaVersion);
      return vNewer;
    }
    for (int from = version; from < SchemaVersion; ++from) {
      const QStringList migration = MigrationFrom(from);
      for (const QString& sql : migration.mid(0, migration.size() - 1))
        if (!q.exec(sql)) return fail(q.lastError());
      if (from + 1 == StakeSquaredSince && !CountStakeSquared(q)) return fail(q.lastError());
      if (!q.exec(migration.back())) return fail(q.lastError());
    }
    if (PendingNote) {
      q.prepare(QStringLiteral("INSERT INTO set_aside (at, path, reason) VALUES (?, ?, ?)"));
      q.addBindValue(PendingNote->At.toString(Qt::ISODateWithMs));
      q.addBindValue(PendingNote->Path);
      q.addBindValue(ReasonName(PendingNote->Why));
      if (!q.exec()) return fail(q.lastError());
    }
    if (!q.exec(QStringLiteral("COMMIT"))) return fail(q.lastError());
    PendingNote.reset();

    Insert.emplace(Db);
    UpdateSpots.emplace(Db);
    UpdateNumber.emplace(Db);
    UpdateTotals.emplace(Db);
    if (!Insert->prepare(QStringLiteral("INSERT INTO round_rows (played_ms, bonus_seed, picks, stake, balls, "
                                        "bonus_spot, hits, win, credits, borrowed) VALUES (?,?,?,?,?,?,?,?,?,?)")) ||
        !UpdateSpots->prepare(QString::fromLatin1(UpdateSpotTotalsSql)) ||
        !UpdateNumber->prepare(
            QStringLiteral("UPDATE number_totals SET drawn = ?, picked = ?, hit = ? WHERE number = ?")) ||
        !UpdateTotals->prepare(QString::fromLatin1(UpdateTotalsSql)))
      return fail(Insert->lastError().isValid() ? Insert->lastError() : Db.lastError());
    return vOk;
  }

  // Renames the file (and its companions) beside itself, never over another file.
  bool SetAsideFile(SetAsideLog::Reason why) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QString base = Path;
    if (base.endsWith(QStringLiteral(".sqlite"))) base.chop(7);
    base += QStringLiteral(".%1-%2").arg(ReasonName(why), now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString aside = base + QStringLiteral(".sqlite");
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal")); ++n)
      aside = base + QStringLiteral("-%1.sqlite").arg(n);
    if (!QFile::rename(Path, aside)) {
      Warn(QStringLiteral("The round log %1 cannot be used (%2) nor set aside").arg(Path, ReasonName(why)));
      return false;
    }
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
      const QString from = Path + QLatin1String(companion);
      if (QFileInfo::exists(from) && !QFile::rename(from, aside + QLatin1String(companion)))
        qCWarning(lcRoundLog).noquote() << "The round log's" << from << "cannot be set aside with" << aside;
    }
    qCWarning(lcRoundLog).noquote() << "The round log" << Path
                                    << (why == SetAsideLog::saNewerSchema ? "was written by a newer game"
                                                                          : "is damaged or no database")
                                    << "- it is kept as" << aside << "and a new log is started";
    PendingNote = SetAsideLog{aside, now, why};
    return true;
  }

  // Reads the totals inside the caller's transaction.
  std::optional<RoundTotals> LoadTotals(QSqlError& error) const {
    RoundTotals t;
    QSqlQuery q(Db);
    q.setForwardOnly(true);
    const auto failed = [&] {
      error = q.lastError();
      return std::nullopt;
    };
    if (!q.exec(QStringLiteral("SELECT rounds, staked, won, borrowed, played_ms, bonus_balls, bonus_spots, "
                               "biggest_win, first_played_ms, last_played_ms, last_credits, last_borrowed "
                               "FROM totals")) ||
        !q.next())
      return failed();
    t.Rounds = q.value(0).toLongLong();
    t.Staked = q.value(1).toLongLong();
    t.Won = q.value(2).toLongLong();
    t.Borrowed = q.value(3).toLongLong();
    t.PlayedMs = q.value(4).toLongLong();
    t.BonusBalls = q.value(5).toLongLong();
    t.BonusSpots = q.value(6).toLongLong();
    t.BiggestWin = q.value(7).toLongLong();
    t.FirstPlayedAt = FromMs(q.value(8));
    t.LastPlayedAt = FromMs(q.value(9));
    t.LastCredits = q.value(10).toLongLong();
    t.LastBorrowed = q.value(11).toLongLong();
    if (!q.exec(QString::fromLatin1(SelectSpotTotalsSql))) return failed();
    while (q.next()) {
      const int spots = q.value(0).toInt();
      if (spots < 1 || spots > MaxPicks) continue;
      SpotCountTotals& s = t.BySpots[static_cast<std::size_t>(spots)];
      s.Rounds = q.value(1).toLongLong();
      s.Staked = q.value(2).toLongLong();
      s.Won = q.value(3).toLongLong();
      for (int h = 0; h <= MaxPicks; ++h) s.ByHits[static_cast<std::size_t>(h)] = q.value(4 + h).toLongLong();
      s.StakeSquared = StakeSquaredOf(q.value(5 + MaxPicks), q.value(6 + MaxPicks));
    }
    if (!q.exec(QStringLiteral("SELECT number, drawn, picked, hit FROM number_totals"))) return failed();
    while (q.next()) {
      const int n = q.value(0).toInt();
      if (n < 0 || n > SpotCount) continue;
      t.Drawn[static_cast<std::size_t>(n)] = q.value(1).toLongLong();
      t.Picked[static_cast<std::size_t>(n)] = q.value(2).toLongLong();
      t.Hit[static_cast<std::size_t>(n)] = q.value(3).toLongLong();
    }
    return t;
  }

  // Writes the totals that changed from `before` to `after`, inside the caller's transaction.
  bool StoreTotals(const RoundTotals& before, const RoundTotals& after, QSqlError& error) {
    const auto run = [&](QSqlQuery& q) {
      if (q.exec()) return true;
      error = q.lastError();
      return false;
    };
    QSqlQuery& t = *UpdateTotals;
    for (const QVariant& v :
         {Var(after.Rounds), Var(after.Staked), Var(after.Won), Var(after.Borrowed), Var(after.PlayedMs),
          Var(after.BonusBalls), Var(after.BonusSpots), Var(after.BiggestWin), ToMs(after.FirstPlayedAt),
          ToMs(after.LastPlayedAt), Var(after.LastCredits), Var(after.LastBorrowed)})
      t.addBindValue(v);
    if (!run(t)) return false;
    for (int p = 1; p <= MaxPicks; ++p) {
      const SpotCountTotals& s = after.BySpots[static_cast<std::size_t>(p)];
      if (s == before.BySpots[static_cast<std::size_t>(p)]) continue;
      QSqlQuery& q = *UpdateSpots;
      q.addBindValue(Var(s.Rounds));
      q.addBindValue(Var(s.Staked));
      q.addBindValue(Var(s.Won));
      for (const std::int64_t h : s.ByHits) q.addBindValue(Var(h));
      BindStakeSquared(q, s.StakeSquared);
      q.addBindValue(p);
      if (!run(q)) return false;
    }
    for (std::size_t n = 0; n <= SpotCount; ++n) {
      if (after.Drawn[n] == before.Drawn[n] && after.Picked[n] == before.Picked[n] && after.Hit[n] == before.Hit[n])
        continue;
      QSqlQuery& q = *UpdateNumber;
      q.addBindValue(Var(after.Drawn[n]));
      q.addBindValue(Var(after.Picked[n]));
      q.addBindValue(Var(after.Hit[n]));
      q.addBindValue(int(n));
      if (!run(q)) return false;
    }
    return true;
  }

  // Appends the rounds and their totals in one transaction.
  bool Write(std::span<const RoundRecord> rounds, QSqlError& error) {
    QSqlQuery q(Db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
      error = q.lastError();
      return false;
    }
    const auto rollBack = [&] {
      q.exec(QStringLiteral("ROLLBACK"));
      return false;
    };
    const std::optional<RoundTotals> before = LoadTotals(error);
    if (!before) return rollBack();
    RoundTotals after = *before;
    QSqlQuery& insert = *Insert;
    for (const RoundRecord& r : rounds) {
      insert.addBindValue(Var(r.PlayedAt.toMSecsSinceEpoch()));
      insert.addBindValue(r.BonusSeed ? Var(*r.BonusSeed) : QVariant());
      insert.addBindValue(Encode(r.Picks.data(), r.Picks.size()));
      insert.addBindValue(r.Stake);
      insert.addBindValue(Encode(r.Balls.data(), r.Balls.size()));
      insert.addBindValue(r.BonusSpot ? QVariant(*r.BonusSpot) : QVariant());
      insert.addBindValue(r.Hits);
      insert.addBindValue(Var(r.Win));
      insert.addBindValue(Var(r.Credits));
      insert.addBindValue(Var(r.Borrowed));
      if (!insert.exec()) {
        error = insert.lastError();
        return rollBack();
      }
      after.Add(r);
    }
    if (!StoreTotals(*before, after, error)) return rollBack();
    if (!q.exec(QStringLiteral("COMMIT"))) {
      error = q.lastError();
      return rollBack();
    }
    return true;
  }

  // Runs `read` in one read transaction, so that what it reads is one state of the log; within another
  // snapshot, in that one.
  template <typename Read>
  bool Snapshot(Read&& read) const {
    if (!IsOpen()) return false;
    if (InSnapshot) return read();
    QSqlQuery q(Db);
    if (!q.exec(QStringLiteral("BEGIN"))) return false;
    InSnapshot = true;
    const bool ok = read();
    InSnapshot = false;
    q.exec(QStringLiteral("COMMIT"));
    return ok;
  }
  mutable bool InSnapshot = false;
};

// Every entry below may write (a page, the shared-memory index, a checkpoint): under a file size limit
// that must fail the write, not end the game.
RoundLog::RoundLog(const QString& path, Opening opening) : Db(std::make_unique<Connection>(path)) {
  if (opening == OpenWhenWritten) return;
  const common::FileSizeSignalIgnored ignored;
  Db->Open();
}

RoundLog::~RoundLog() {
  const common::FileSizeSignalIgnored ignored;
  Db.reset();
}

bool RoundLog::IsOpen() const { return Db->IsOpen(); }

const QString& RoundLog::Path() const { return Db->Path; }

void RoundLog::RecordRound(const SettledRound& round) {
  const RoundRecord r = MakeRoundRecord(round);
  Append(std::span(&r, 1));
}

bool RoundLog::Append(std::span<const RoundRecord> rounds) {
  const common::FileSizeSignalIgnored ignored;
  for (const RoundRecord& r : rounds)
    if (!Valid(r)) {
      qCWarning(lcRoundLog).noquote() << "A round with fields out of their ranges is not recorded, played at"
                                      << r.PlayedAt.toString(Qt::ISODateWithMs);
      return false;
    }
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!Db->Open()) return false;
    QSqlError error;
    if (Db->Write(rounds, error)) {
      Db->Warned = false;
      return true;
    }
    if (!IsDamage(error) || attempt > 0) {
      Db->Warn(QStringLiteral("The round log %1 cannot be written: %2").arg(Db->Path, error.text()));
      return false;
    }
    // Damage found while writing: the file goes aside as it is and a new log takes the round.
    Db->Close();
    if (!Db->SetAsideFile(SetAsideLog::saDamaged)) return false;
  }
  return false;
}

std::optional<RoundTotals> RoundLog::Totals() const {
  const common::FileSizeSignalIgnored ignored;
  std::optional<RoundTotals> totals;
  Db->Snapshot([&] {
    QSqlError error;
    totals = Db->LoadTotals(error);
    return totals.has_value();
  });
  return totals;
}

std::vector<RoundRecord> RoundLog::LastRounds(int count) const {
  const common::FileSizeSignalIgnored ignored;
  std::vector<RoundRecord> rounds;
  if (count < 1) return rounds;
  Db->Snapshot([&] {
    QSqlQuery q(Db->Db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM round_rows ORDER BY id DESC LIMIT ?").arg(QLatin1String(RowColumns)));
    q.addBindValue(count);
    if (!q.exec()) return false;
    while (q.next())
      if (auto r = RowRecord(q)) rounds.push_back(std::move(*r));
    return true;
  });
  return rounds;
}

bool RoundLog::ForEachRound(const std::function<bool(const RoundRecord&)>& visit) const {
  const common::FileSizeSignalIgnored ignored;
  return Db->Snapshot([&] {
    QSqlQuery q(Db->Db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM round_rows ORDER BY id").arg(QLatin1String(RowColumns)))) return false;
    while (q.next()) {
      const std::optional<RoundRecord> r = RowRecord(q);
      if (!r) {
        qCWarning(lcRoundLog) << "Round" << q.value(0).toLongLong() << "of the round log does not read back";
        continue;
      }
      if (!visit(*r)) return true;
    }
    // A read that stopped on an error ends like the last row; only the error tells them apart.
    return !q.lastError().isValid();
  });
}

PlayedSince RoundLog::RoundsSince(const QDateTime& at) const {
  const common::FileSizeSignalIgnored ignored;
  PlayedSince played;
  if (!at.isValid()) return played;
  Db->Snapshot([&] {
    QSqlQuery q(Db->Db);
    q.setForwardOnly(true);
    // From the newest round back, not by the index of the time played: the round wanted is among the newest.
    q.prepare(QStringLiteral("SELECT %1 FROM round_rows WHERE +played_ms < ? ORDER BY id DESC LIMIT 1")
                  .arg(QLatin1String(RowColumns)));
    q.addBindValue(Var(at.toMSecsSinceEpoch()));
    if (!q.exec()) return false;
    if (q.next()) played.Before = RowRecord(q);
    q.finish();
    // By the index: the planner would rather read every row in id order than sort the few it finds.
    q.prepare(
        QStringLiteral("SELECT %1 FROM round_rows INDEXED BY round_rows_played_ms WHERE played_ms >= ? ORDER BY id")
            .arg(QLatin1String(RowColumns)));
    q.addBindValue(Var(at.toMSecsSinceEpoch()));
    if (!q.exec()) return false;
    while (q.next())
      if (auto r = RowRecord(q)) played.Rounds.push_back(std::move(*r));
    return true;
  });
  return played;
}

bool RoundLog::ReadTogether(const std::function<void()>& reads) const {
  const common::FileSizeSignalIgnored ignored;
  return Db->Snapshot([&] {
    reads();
    return true;
  });
}

std::vector<CreditPoint> RoundLog::CreditSeries(int maxPoints) const {
  const common::FileSizeSignalIgnored ignored;
  std::vector<CreditPoint> points;
  maxPoints = std::max(maxPoints, 2);
  Db->Snapshot([&] {
    QSqlQuery q(Db->Db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT min(id), max(id) FROM round_rows")) || !q.next() || q.value(0).isNull())
      return false;
    const std::int64_t first = q.value(0).toLongLong(), last = q.value(1).toLongLong();
    q.finish();
    const std::int64_t span = last - first;
    if (span < maxPoints) {
      if (!q.exec(QStringLiteral("SELECT id, credits, borrowed FROM round_rows ORDER BY id"))) return false;
      while (q.next()) points.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()});
      return true;
    }
    q.prepare(QStringLiteral("SELECT id, credits, borrowed FROM round_rows WHERE id >= ? ORDER BY id LIMIT 1"));
    for (int i = 0; i < maxPoints; ++i) {
      q.addBindValue(Var(first + span * i / (maxPoints - 1)));
      if (!q.exec()) return false;
      if (q.next() && (points.empty() || points.back().Id != q.value(0).toLongLong()))
        points.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()});
      q.finish();
    }
    return true;
  });
  return points;
}

std::vector<SetAsideLog> RoundLog::SetAside() const {
  const common::FileSizeSignalIgnored ignored;
  std::vector<SetAsideLog> logs;
  Db->Snapshot([&] {
    QSqlQuery q(Db->Db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT at, path, reason FROM set_aside ORDER BY id"))) return false;
    while (q.next())
      logs.push_back({q.value(1).toString(), QDateTime::fromString(q.value(0).toString(), Qt::ISODateWithMs),
                      q.value(2).toString() == ReasonName(SetAsideLog::saNewerSchema) ? SetAsideLog::saNewerSchema
                                                                                      : SetAsideLog::saDamaged});
    return true;
  });
  return logs;
}

}  // namespace talvix
