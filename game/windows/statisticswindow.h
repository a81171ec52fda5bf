// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics window "Statistics": the figures of the logged rounds for this session and for all time,
// each as a picture and as a table a screen reader reads, the last rounds with their receipts, and the
// export of every round as comma-separated values. Not modal: it stays open beside the game and follows
// each new round.

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/record/roundlog.h"  // SetAsideLog
#include "game/record/roundrecord.h"
#include "game/record/statistics.h"

namespace Ui {
class TStatistics;
}

namespace talvix {

// What the window opens on, read as one state of the source.
struct SourceFigures {
  RoundTotals Totals;                // over every round
  std::vector<CreditPoint> Credits;  // the credits' course, as RoundLog::CreditSeries gives it
  std::vector<RoundRecord> Last;     // the newest rounds, newest first
  PlayedSince Session;               // the rounds since the session started
};

// Where the window reads its rounds: the round log, or a fixed list in a test.
class RoundSource {
 public:
  virtual ~RoundSource() = default;
  // The totals, the credits' course in at most `creditPoints` points, the newest LastRoundsKept rounds and
  // the rounds played since `sessionStart` (none when it is invalid); empty when the source cannot be read.
  virtual SourceFigures Figures(const QDateTime& sessionStart, int creditPoints) const = 0;
  // Every round in ascending id until `visit` returns false; false when the rounds could not be read to
  // the end.
  virtual bool ForEachRound(const std::function<bool(const RoundRecord&)>& visit) const = 0;
  // The newest `count` rounds, newest first.
  virtual std::vector<RoundRecord> LastRounds(int count) const = 0;
  // The logs set aside because they were damaged, oldest first.
  virtual std::vector<SetAsideLog> SetAside() const = 0;
};

class HeatMap;

class TStatistics final : public QDialog {
  Q_OBJECT
 public:
  static constexpr int HelpContext = 41006;
  enum Scope { scSession = 0, scAllTime = 1 };

  // `sessionStart`: when the game started; the rounds played since then are this session. Invalid when no
  // game runs beside the window: then the session is empty and the window opens on all time.
  TStatistics(const RoundSource& source, QDateTime sessionStart, QWidget* parent = nullptr);
  ~TStatistics() override;

  // Reads the figures of the source anew: all time from its totals, the session from its own rounds.
  void Reload();
  // Adds the rounds that the source has gained since the newest one shown.
  void FollowSource();
  // Adds one round that follows every round shown.
  void AddRound(const RoundRecord& round);

  // Writes every round of the source to `path` as comma-separated lines; false, with the reason in
  // `error`, when the file cannot be written (then no partial file is left behind).
  bool ExportCsv(const QString& path, QString* error = nullptr) const;

  void SetScope(Scope scope);
  const Tally& Figures(Scope scope) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ExportButtonClick();
  void ShowFigures();
  void ShowSummary();
  void ShowReturn();
  void ShowHits();
  void ShowNumbers();
  void ShowCredits();
  void ShowLastRounds();
  void ShowSetAside();
  // The figures of the scope chosen in the window.
  const Tally& Shown() const;

  std::unique_ptr<Ui::TStatistics> Ui;
  const RoundSource& Source;
  QDateTime SessionStart;
  std::unique_ptr<Tally> AllTime;
  std::unique_ptr<Tally> Session;
  std::int64_t NewestId = 0;
  HeatMap* Heat = nullptr;
  class Charts;
  std::unique_ptr<Charts> Pictures;
};

}  // namespace talvix
