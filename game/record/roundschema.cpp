// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/record/roundschema.h"

#include "game/rules/gamestate.h"

namespace talvix {

namespace {

// The SQL expression that spells the numbers of the stored text `column` (at most `count` of them) as
// decimals with one blank between.
QString Spelled(const char* column, int count) {
  // Each number is held as one character whose code is the number plus NumberCharOffset, so
  // subtracting the offset gives it back; SQLite's substr counts characters from 1.
  const auto number = [&](int i) {
    // The outer parentheses are needed: in SQLite || binds tighter than -, so without them the
    // blank would be joined on before the subtraction.
    return QStringLiteral("(unicode(substr(%1, %2, 1)) - %3)").arg(QLatin1String(column)).arg(i).arg(NumberCharOffset);
  };
  QString sql = number(1);
  // Past the end of the text unicode() gives NULL, which makes the joined piece NULL, and ifnull
  // drops it together with its blank: a text holding 7 and 12 reads "7 12" whatever `count` is.
  // The first number has no such guard, so an empty text reads as NULL.
  for (int i = 2; i <= count; ++i) sql += QStringLiteral(" || ifnull(' ' || %1, '')").arg(number(i));
  return sql;
}

// The draw seed has no column; the view derives it as the milliseconds since midnight UTC. A
// played_ms of 86401500 shows as 1970-01-02T00:00:01.500Z with draw_seed 1500.
QStringList FirstSchema() {
  QStringList sql{
      QStringLiteral("CREATE TABLE round_rows ("
                     "id INTEGER PRIMARY KEY, played_ms INTEGER NOT NULL, bonus_seed INTEGER, picks TEXT NOT NULL, "
                     "stake INTEGER NOT NULL, balls TEXT NOT NULL, bonus_spot INTEGER, hits INTEGER NOT NULL, "
                     "win INTEGER NOT NULL, credits INTEGER NOT NULL, borrowed INTEGER NOT NULL)"),
      // No QString::arg here: the format strings hold '%' sequences of their own.
      QStringLiteral("CREATE VIEW rounds AS SELECT id, "
                     "strftime('%Y-%m-%dT%H:%M:%S', played_ms / 1000, 'unixepoch') || "
                     "printf('.%03dZ', played_ms % 1000) AS played_at, "
                     "played_ms % 86400000 AS draw_seed, bonus_seed, ") +
          Spelled("picks", MaxPicks) + QStringLiteral(" AS picks, stake, ") + Spelled("balls", BallCount) +
          QStringLiteral(" AS balls, bonus_spot, hits, win, credits, borrowed FROM round_rows"),
      QStringLiteral("CREATE TABLE totals (rounds INTEGER NOT NULL, staked INTEGER NOT NULL, won INTEGER NOT NULL, "
                     "borrowed INTEGER NOT NULL, played_ms INTEGER NOT NULL, bonus_balls INTEGER NOT NULL, "
                     "bonus_spots INTEGER NOT NULL, biggest_win INTEGER NOT NULL, first_played_ms INTEGER, "
                     "last_played_ms INTEGER, last_credits INTEGER NOT NULL, last_borrowed INTEGER NOT NULL)"),
      QStringLiteral("INSERT INTO totals VALUES (0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, 0)"),
      QStringLiteral("CREATE TABLE spot_totals (spots INTEGER PRIMARY KEY, rounds INTEGER NOT NULL, "
                     "staked INTEGER NOT NULL, won INTEGER NOT NULL, hits_0 INTEGER NOT NULL, hits_1 INTEGER NOT NULL, "
                     "hits_2 INTEGER NOT NULL, hits_3 INTEGER NOT NULL, hits_4 INTEGER NOT NULL, "
                     "hits_5 INTEGER NOT NULL, hits_6 INTEGER NOT NULL, hits_7 INTEGER NOT NULL, "
                     "hits_8 INTEGER NOT NULL, hits_9 INTEGER NOT NULL, hits_10 INTEGER NOT NULL)"),
      QStringLiteral("CREATE TABLE number_totals (number INTEGER PRIMARY KEY, drawn INTEGER NOT NULL, "
                     "picked INTEGER NOT NULL, hit INTEGER NOT NULL)"),
      QStringLiteral("CREATE TABLE set_aside (id INTEGER PRIMARY KEY, at TEXT NOT NULL, path TEXT NOT NULL, "
                     "reason TEXT NOT NULL)"),
  };
  // The values fill the table's 15 columns by position, hits_0 to hits_10 included, so a larger
  // MaxPicks would need more columns.
  for (int spots = 1; spots <= MaxPicks; ++spots)
    sql << QStringLiteral("INSERT INTO spot_totals VALUES (%1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)").arg(spots);
  // Both ends are included because the numbers are those of RecordedBall: 0 is the bonus ball, and
  // ball 79 of the rules is 80.
  for (int n = 0; n <= SpotCount; ++n) sql << QStringLiteral("INSERT INTO number_totals VALUES (%1, 0, 0, 0)").arg(n);
  return sql;
}

}  // namespace

// One call moves the schema up by one version, so a new file takes both steps, 0 to 1 and then 1
// to 2. For any other `from` only the version statement comes back.
QStringList MigrationFrom(int from) {
  QStringList sql;
  // SQLite reports user_version 0 for a database that has never set it.
  if (from == 0) sql = FirstSchema();
  // SQLite accepts an added NOT NULL column only with a default that isn't NULL; rows already
  // there read as 0.
  if (from == 1)
    sql = QStringList{
        QStringLiteral("ALTER TABLE spot_totals ADD COLUMN stake_squared_high INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE spot_totals ADD COLUMN stake_squared_low INTEGER NOT NULL DEFAULT 0"),
        // The rounds of a session are found by the time they were played.
        QStringLiteral("CREATE INDEX round_rows_played_ms ON round_rows (played_ms)"),
    };
  // Placed last, so that a run stopped by an earlier statement doesn't reach the new version
  // number.
  sql << QStringLiteral("PRAGMA user_version = %1").arg(from + 1);
  return sql;
}

}  // namespace talvix
