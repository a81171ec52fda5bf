// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The round log's schema, its migrations and the statements its totals are kept by. The rows are stored
// compactly in `round_rows` (a lifetime of play is a million rounds); the view `rounds` shows them by the
// columns a player reads with `sqlite3`.
//
// Stored form: played_ms is the draw's clock reading in milliseconds since 1970 UTC, from which the view
// derives played_at and draw_seed (the milliseconds since midnight); picks and balls hold one character
// per number, the character with code NumberCharOffset + the number (0 the bonus ball), in order.

#include <QStringList>

namespace talvix {

// Kept in PRAGMA user_version; 0 is a new, empty file.
inline constexpr int SchemaVersion = 2;
inline constexpr int NumberCharOffset = 40;  // '(' .. 'x': printable, one byte each in UTF-8

// The statements that take a log of version `from` to version from + 1, run in one transaction with the
// user_version set last. From version 1 they add the sums of stakes squared at 0: the caller then counts
// them from the rows (SQLite's integers cannot hold them) in the same transaction.
QStringList MigrationFrom(int from);

// The sums of stakes squared were added in this version.
inline constexpr int StakeSquaredSince = 2;
// A sum of stakes squared is stored as high × StakeSquaredBase + low, 0 ≤ low < StakeSquaredBase, so that
// a player reading the table sees its decimal digits in two pieces.
inline constexpr long long StakeSquaredBase = 1'000'000'000'000'000'000;

// What opening a log reads, so that damage there is found before the log is used.
inline constexpr const char* ProbeQueries[] = {
    "SELECT rounds FROM totals",
    "SELECT count(*) FROM spot_totals",
    "SELECT count(*) FROM number_totals",
    "SELECT count(*) FROM set_aside",
    "SELECT * FROM round_rows ORDER BY id DESC LIMIT 1",
};

inline constexpr const char* UpdateTotalsSql =
    "UPDATE totals SET rounds = ?, staked = ?, won = ?, borrowed = ?, played_ms = ?, bonus_balls = ?, "
    "bonus_spots = ?, biggest_win = ?, first_played_ms = ?, last_played_ms = ?, last_credits = ?, "
    "last_borrowed = ?";
inline constexpr const char* SelectSpotTotalsSql =
    "SELECT spots, rounds, staked, won, hits_0, hits_1, hits_2, hits_3, hits_4, hits_5, hits_6, hits_7, "
    "hits_8, hits_9, hits_10, stake_squared_high, stake_squared_low FROM spot_totals";
inline constexpr const char* UpdateSpotTotalsSql =
    "UPDATE spot_totals SET rounds = ?, staked = ?, won = ?, hits_0 = ?, hits_1 = ?, hits_2 = ?, hits_3 = ?, "
    "hits_4 = ?, hits_5 = ?, hits_6 = ?, hits_7 = ?, hits_8 = ?, hits_9 = ?, hits_10 = ?, stake_squared_high = ?, "
    "stake_squared_low = ? WHERE spots = ?";

}  // namespace talvix
