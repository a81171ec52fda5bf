// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The round log: one row per settled round in an SQLite file that a player reads with the `sqlite3`
// program (the view `rounds`), and running totals beside the rows, so that the statistics open at once
// however long the log has grown.
//
// A RoundLog is one connection, used on the thread that made it. The game keeps one and records every
// settled round through it; the statistics window may open one of its own on the same file, and two games
// may record at the same time. Opening is the same for every use: a missing file (and its folder) is
// created; a file that is damaged, not a database at all or of a newer schema is set aside beside the log
// under a new name, byte for byte and never deleted, and a new log is started; an older schema is migrated
// forward.
// Errors: nothing is thrown. A log that cannot be made, opened or written says so in the logging category
// "talvix.record" (once, until it works again) and records nothing meanwhile; the round is played and paid
// all the same. The readers return nothing (an empty result or false) when the log cannot be read.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "game/record/roundrecord.h"
#include "game/record/roundtotals.h"
#include "game/rules/roundrecorder.h"

namespace talvix {

// $XDG_DATA_HOME/talvix/rounds.sqlite, ~/.local/share/talvix/rounds.sqlite where the variable is unset;
// empty when no home can be known or its name cannot be carried by Qt's file classes.
QString RoundLogPath();

// A log file that could not be used and was moved aside.
struct SetAsideLog {
  enum Reason { saDamaged, saNewerSchema };  // saDamaged also stands for a file that is no database at all
  // Where the file lies now, beside the log; its -wal and -shm files, if any, beside it with those suffixes.
  QString Path;
  QDateTime At;  // UTC, when it was moved
  Reason Why = saDamaged;

  bool operator==(const SetAsideLog&) const = default;
};

// One point of the credits' course: the credits and the borrowed total after round Id.
struct CreditPoint {
  std::int64_t Id = 0;
  std::int64_t Credits = 0;
  std::int64_t Borrowed = 0;

  bool operator==(const CreditPoint&) const = default;
};

// The rounds played at or after a time, and the one logged just before them.
struct PlayedSince {
  std::optional<RoundRecord> Before;  // the newest round played before the time, if any
  std::vector<RoundRecord> Rounds;    // ascending id
};

// The record of a settled round from the rules' own facts: numbers as a player reads them, the seeds from
// the clock readings that made them.
RoundRecord MakeRoundRecord(const SettledRound& round);

class RoundLog final : public RoundRecorder {
 public:
  // When the file is first opened: at once, or when the first round is written, so that a game's start
  // reads nothing that its first paint does not need.
  enum Opening { OpenAtOnce, OpenWhenWritten };
  // Opens (and if need be creates, migrates or sets aside and starts anew) the log at `path`; an empty
  // path gives a log that records nothing, with a warning.
  explicit RoundLog(const QString& path = RoundLogPath(), Opening opening = OpenAtOnce);
  ~RoundLog() override;
  RoundLog(const RoundLog&) = delete;
  RoundLog& operator=(const RoundLog&) = delete;

  // Whether the log can be read and written now.
  bool IsOpen() const;
  const QString& Path() const;

  // Writing. RecordRound appends MakeRoundRecord(round) in a transaction of its own.
  void RecordRound(const SettledRound& round) override;
  // Appends the rounds in order in one transaction, each with the next id, and adds them to the totals;
  // false, with nothing appended, when the log cannot take them or a record is out of its fields' ranges
  // (then it says why in the logging category). The Id fields given are ignored.
  bool Append(std::span<const RoundRecord> rounds);

  // Reading; each call reads one consistent state of the log, also while another game writes.
  // The totals over every round; none when the log cannot be read.
  std::optional<RoundTotals> Totals() const;
  // The newest `count` rounds, newest first.
  std::vector<RoundRecord> LastRounds(int count) const;
  // Every round in ascending id, until `visit` returns false; false when the log could not be read to the
  // end (after the rounds visited so far).
  bool ForEachRound(const std::function<bool(const RoundRecord&)>& visit) const;
  // The credits' course: at most maxPoints ≥ 2 points, rounds evenly spaced by id, the first and the newest
  // round always included; every round when there are no more than maxPoints.
  std::vector<CreditPoint> CreditSeries(int maxPoints) const;
  // The rounds played at or after `at` (UTC, by the time stored with each) and the newest round played
  // before it; nothing when `at` is invalid. Reads only those rounds, however long the log.
  PlayedSince RoundsSince(const QDateTime& at) const;
  // Runs `reads`, calls of the readers above, in one read transaction, so that together they read one
  // state of the log; false, without calling it, when the log cannot be read.
  bool ReadTogether(const std::function<void()>& reads) const;
  // Every log ever set aside at this path, oldest first, those of earlier runs included.
  std::vector<SetAsideLog> SetAside() const;

 private:
  struct Connection;
  std::unique_ptr<Connection> Db;
};

}  // namespace talvix
